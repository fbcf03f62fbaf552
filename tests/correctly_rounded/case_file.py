"""The constructed case files' one way out, for the scripts that build them
(exact_steps.py, thresholds.py, exact_parts.py, precision_53.py): the lines to the file that
the command line names, or to stdout for -, with a clear message and status
1 when the file cannot be written; and the check that the command line names one."""
import os
import sys


def usage_error(argv, doc):
    """Whether the command line names no single output; then the usage, the last line of the
    script's docstring `doc`, goes to stderr."""
    if len(argv) == 2:
        return False
    print(doc.rstrip().rsplit("\n", 1)[-1], file=sys.stderr)
    return True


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
