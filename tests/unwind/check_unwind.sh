#!/bin/bash
# check_unwind.sh PROGRAM copysignf|freestanding
# PROGRAM is unwind_caller.cpp linked with the routine, built to transfer
# signs by copysignf calls or, freestanding, in line.  Debuggers, profilers
# and crash reporters walk out of __divsc3 by its call-frame information, so:
#  - the FDEs in .eh_frame must cover every byte of __divsc3, from its symbol
#    to its symbol's size;
#  - under gdb, at every instruction that a call executes, on either formula,
#    on the NaN path and in the recovery step (copysignf included, where the
#    build calls it), the stack must unwind to the caller at its return
#    address and stack pointer, and on to main (step_and_unwind.py);
#  - with the 128 bytes below the stack pointer overwritten before every
#    instruction, as a signal or an interrupt may do, the call must return
#    the quotient that the program computes outside gdb.
set -uo pipefail

if [[ $# -ne 2 || ! $2 =~ ^(copysignf|freestanding)$ ]]; then
  echo "usage: $0 PROGRAM copysignf|freestanding" >&2
  exit 2
fi
program=$1 signs=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/checks.sh"
[[ -x $program ]] || { echo "$0: not an executable: $program" >&2; exit 2; }
for tool in readelf gdb; do
  command -v $tool >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done

read -r value size < <(readelf -sW "$program" |
  awk '$4 == "FUNC" && $7 != "UND" && $8 == "__divsc3" { print $2, $3 }')
[[ -n ${value:-} ]] || { echo "$0: no __divsc3 in $program's symbol table" >&2; exit 2; }
start=$((16#$value))
end=$((start + size))

# Each FDE of .eh_frame as "begin end", sorted; the covered stretch grows
# from the routine's first byte as long as the next FDE starts inside it.
covered=$start
while read -r begin finish; do
  ((begin <= covered && finish > covered)) && covered=$finish
done < <(readelf --debug-dump=frames "$program" |
  awk '/^Contents of the / { eh = ($4 == ".eh_frame") }
       eh && / FDE / && match($0, /pc=[0-9a-f]+\.\.[0-9a-f]+/) {
         split(substr($0, RSTART + 3, RLENGTH - 3), pc, /\.\./)
         print pc[1], pc[2] }' |
  while read -r b f; do echo $((16#$b)) $((16#$f)); done | sort -n)
if ((size > 0 && covered >= end)); then
  pass "FDEs cover all of __divsc3 ($(printf '%#x' $start)..$(printf '%#x' $end))"
else
  fail "FDEs cover __divsc3 ($(printf '%#x' $start)..$(printf '%#x' $end), $size bytes)" \
    "only up to $(printf '%#x' "$covered")"
fi

# what, operands, and a function that the call must enter on its way: the
# recovery step's copysignf, which the freestanding build does not call.
sign_transfer=copysignf
[[ $signs == freestanding ]] && sign_transfer=""
runs=(
  "formula A|1 2 3 4|"
  "formula B|4 3 2 1|"
  "a real part exactly on a midpoint (the correctly rounded exact-quotient test)|16777215 16777216 1 1|"
  "precision control 53 (the correctly rounded path that sets 64 bits)|1 2 3 4 53|"
  "precision control 24, undecided after setting 64 bits|16777215 16777216 1 1 24|"
  "x NaN but not y, delivered as computed|inf 0 0 1|"
  "recovery case 1|1 1 0 0|$sign_transfer"
  "recovery case 3|1 1 inf -nan|$sign_transfer"
)
for run in "${runs[@]}"; do
  IFS='|' read -r what operands must_reach <<<"$run"
  # shellcheck disable=SC2086 # the operands are four or five words
  quotient=$("$program" $operands) || { fail "$what: $program $operands failed"; continue; }
  # shellcheck disable=SC2086 # the operands are four or five words
  out=$(DIVSC3_SIZE=$size DIVSC3_MUST_REACH=$must_reach timeout 120 \
    gdb -nx -batch -x "$here/step_and_unwind.py" --args "$program" $operands 2>&1)
  status=$?
  last=$(grep -E '^(ok|FAIL): ' <<<"$out" | tail -1)
  if [[ $status -eq 0 && $last == ok:* ]]; then
    if grep -qxF -- "$quotient" <<<"$out"; then
      pass "$what: ${last#ok: }, $quotient as outside gdb"
    else
      fail "$what: under gdb, with the stack below the stack pointer overwritten," \
        "$(grep -m1 '^quotient: ' <<<"$out" || echo 'no quotient'), where the program gives $quotient"
    fi
  else
    grep -E '^(FAIL: |  )' <<<"$out" | sed '$d'
    [[ -n $last ]] || echo "$out"
    fail "$what (gdb exit status $status): ${last#FAIL: }"
  fi
done
finish
