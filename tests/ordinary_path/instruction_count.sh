#!/bin/bash
# instruction_count.sh DRIVER OBJECT [--budget N]
# DRIVER A and DRIVER B make 10^4 ordinary calls of the __divsc3 in OBJECT,
# all on formula A and all on formula B.  Prints, for each formula, the
# instructions executed inside __divsc3 per call, callees included, as
# callgrind counts them, and every call that __divsc3 makes.  Fails if
# __divsc3 makes any call, as callgrind sees it, or if its code in OBJECT
# holds a call instruction of any kind: callgrind does not count a call to
# the next instruction (a PIC thunk) as a call.  With --budget N it also
# fails above N instructions per call on either formula.
set -euo pipefail

usage() {
  echo "usage: $0 DRIVER OBJECT [--budget N]" >&2
  exit 2
}
[[ $# -eq 2 || $# -eq 4 ]] || usage
driver=$1 object=$2 budget=""
if [[ $# -eq 4 ]]; then
  [[ $3 == --budget && $4 =~ ^[0-9]+$ ]] || usage
  budget=$4
fi
[[ -x $driver ]] || { echo "$0: not an executable: $driver" >&2; exit 2; }
[[ -f $object ]] || { echo "$0: no such object: $object" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "$0: valgrind is not installed" >&2; exit 2; }

status=0

# The routine's own code, from its symbol to the next one.
code=$(objdump -d --no-show-raw-insn "$object" |
  awk '/^[0-9a-f]+ <__divsc3>:$/ { inside = 1; next } /^[0-9a-f]+ <.*>:$/ { inside = 0 } inside')
[[ -n $code ]] || { echo "$0: no __divsc3 in $object" >&2; exit 2; }
calls_in_code=$(grep -E '\scall' <<<"$code" || true)
if [[ -n $calls_in_code ]]; then
  echo "FAIL: the code of __divsc3 holds call instructions:"
  echo "$calls_in_code"
  status=1
else
  echo "ok: the code of __divsc3 holds no call: $(grep -c . <<<"$code") instructions in the" \
    "object, the whole function with its jump to the NaN path (an ordinary call" \
    "executes fewer of them, counted below)"
fi

calls=10000
out=$(mktemp)
trap 'rm -f "$out" "$out.log"' EXIT
for formula in A B; do
  if ! valgrind --tool=callgrind --callgrind-out-file="$out" "$(realpath "$driver")" \
      "$formula" >/dev/null 2>"$out.log"; then
    echo "$0: $driver $formula failed under callgrind:" >&2
    cat "$out.log" >&2
    exit 2
  fi

  # With --tree=calling, each function's line (marked *) is followed by one
  # line (marked >) for each function it calls.
  tree=$(callgrind_annotate --tree=calling --inclusive=yes "$out" 2>/dev/null)
  entry=$(grep -E '^ *[0-9,]+ .*\* +\?*:?.*__divsc3 ' <<<"$tree" | head -1 || true)
  [[ -n $entry ]] || { echo "$0: callgrind saw no __divsc3 in $driver $formula" >&2; exit 2; }
  total=$(awk '{ gsub(",", "", $1); print $1 }' <<<"$entry")
  callees=$(awk '/\* .*__divsc3 /{ inside = 1; next } inside && /^ *[0-9,]+ .*> / { print; next } { inside = 0 }' <<<"$tree")
  per_call=$(awk -v t="$total" -v n="$calls" 'BEGIN { printf "%.1f", t / n }')

  echo "formula $formula: $per_call instructions executed per ordinary call of __divsc3," \
    "callees included ($total over $calls calls)"
  if [[ -z $callees ]]; then
    echo "formula $formula: calls made by __divsc3: none"
  else
    echo "FAIL: formula $formula: calls made by __divsc3:"
    echo "$callees"
    status=1
  fi
  if [[ -n $budget ]]; then
    if awk -v p="$per_call" -v b="$budget" 'BEGIN { exit !(p <= b) }'; then
      echo "ok: formula $formula within the budget of $budget instructions per call"
    else
      echo "FAIL: formula $formula above the budget of $budget instructions per call"
      status=1
    fi
  fi
done
exit $status
