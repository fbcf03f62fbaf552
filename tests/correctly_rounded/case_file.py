"""The constructed case files' one way out, for the scripts that build them
(exact_steps.py, thresholds.py, exact_parts.py, precision_53.py): the lines to the file that
the command line names, or to stdout for -, with a clear message and status
1 when the file cannot be written."""
import os
import sys


def write(argv, lines):
    text = "\n".join(lines) + "\n"
    if argv[1] == "-":
        sys.stdout.write(text)
        return 0
    try:
        with open(argv[1], "w", encoding="ascii") as out:
            out.write(text)
    except OSError as error:
        print(f"{os.path.basename(argv[0])}: cannot write {argv[1]}: {error.strerror}",
              file=sys.stderr)
        return 1
    return 0
