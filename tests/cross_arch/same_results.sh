#!/bin/bash
# same_results.sh PROGRAM_I386 PROGRAM_X86_64: the lattice results of the
# i686 and the x86-64 routine (lattice_results.cpp) must be the same bytes
# in every environment; at the first difference, names the case.
set -uo pipefail
[[ $# -eq 2 && -x $1 && -x $2 ]] || { echo "usage: $0 PROGRAM_I386 PROGRAM_X86_64" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/checks.sh"

difference=$(cmp <("$1") <("$2") 2>&1)
status=$?
if [[ $status -eq 0 ]]; then
  size=$("$1" | wc -c)
  pass "i686 and x86-64 give the same bits for all $((size / 8)) lattice divisions" \
    "(810000 in each of the 12 x87 environments)"
elif [[ $difference =~ differ:\ byte\ ([0-9]+) ]]; then
  call=$(((BASH_REMATCH[1] - 1) / 8))
  environment=$((call / 810000)) tuple=$((call % 810000))
  modes=(nearest downward upward toward-zero) precisions=(64 53 24)
  fail "i686 and x86-64 differ, rounding ${modes[environment / 3]}," \
    "precision ${precisions[environment % 3]}, at lattice tuple $tuple" \
    "(indices $((tuple / 27000)), $((tuple / 900 % 30)), $((tuple / 30 % 30)), $((tuple % 30)))"
else
  fail "the results could not be compared: $difference"
fi
finish
