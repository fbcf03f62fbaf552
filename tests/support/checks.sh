# Sourced by the test scripts: a tally of checks, and the link-trace check
# shared by the scripts that link programs against the object.

failures=0

# GNU make tells the makes below it that its output is a terminal
# (MAKE_TERMOUT, MAKE_TERMERR), and CMake then colours what they write, into
# the log files too; the scripts' builds write only to log files.
unset MAKE_TERMOUT MAKE_TERMERR CLICOLOR_FORCE

pass() { echo "ok: $*"; }

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# finish: the summary line, and exit status 1 if any check failed.
finish() {
  if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
  exit 0
}

# took_divsc3_from OBJECT LOG: true if the linker's --trace-symbol=__divsc3
# output in LOG shows that __divsc3 was defined by OBJECT and by nothing else.
# GNU ld starts each line with its own name, lld does not; lld also lists the
# shared libraries that define the symbol ("shared definition"), which a
# definition in an object always overrides.
took_divsc3_from() {
  local object=$1 log=$2 definitions
  definitions=$(grep ': definition of __divsc3$' "$log" | sed -E 's/^[^ :]*ld(\.[a-z]+)?: //')
  [[ $definitions == "$object: definition of __divsc3" ]]
}
