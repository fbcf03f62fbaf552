#!/bin/bash
# instruction_count.sh DRIVER [--fail-on-call]
# Runs DRIVER (10^4 ordinary calls of __divsc3) under callgrind and prints
# the instructions executed inside __divsc3 per call, callees included, and
# every call that __divsc3 makes.  With --fail-on-call it exits 1 if there
# is any.  The count is a report: it depends on the compiler.
set -euo pipefail

usage() {
  echo "usage: $0 DRIVER [--fail-on-call]" >&2
  exit 2
}
[[ $# -ge 1 && $# -le 2 ]] || usage
driver=$1
fail_on_call=false
if [[ $# -eq 2 ]]; then
  [[ $2 == --fail-on-call ]] || usage
  fail_on_call=true
fi
[[ -x $driver ]] || { echo "$0: not an executable: $driver" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "$0: valgrind is not installed" >&2; exit 2; }

calls=10000
out=$(mktemp)
trap 'rm -f "$out"' EXIT
driver=$(realpath "$driver")
if ! valgrind --tool=callgrind --callgrind-out-file="$out" "$driver" \
    >/dev/null 2>"$out.log"; then
  echo "$0: $driver failed under callgrind:" >&2
  cat "$out.log" >&2
  rm -f "$out.log"
  exit 2
fi
rm -f "$out.log"

# With --tree=calling, each function's line (marked *) is followed by one
# line (marked >) for each function it calls.
tree=$(callgrind_annotate --tree=calling --inclusive=yes "$out" 2>/dev/null)
entry=$(grep -E '^ *[0-9,]+ .*\* +\?*:?.*__divsc3 ' <<<"$tree" | head -1 || true)
[[ -n $entry ]] || { echo "$0: callgrind saw no __divsc3 in $driver" >&2; exit 2; }
total=$(awk '{ gsub(",", "", $1); print $1 }' <<<"$entry")
callees=$(awk '/\* .*__divsc3 /{ inside = 1; next } inside && /^ *[0-9,]+ .*> / { print; next } { inside = 0 }' <<<"$tree")

echo "instructions inside __divsc3: $total over $calls calls," \
     "$(awk -v t="$total" -v n="$calls" 'BEGIN { printf "%.1f", t / n }') per call"
if [[ -z $callees ]]; then
  echo "calls made by __divsc3: none"
else
  echo "calls made by __divsc3:"
  echo "$callees"
  $fail_on_call && exit 1
fi
exit 0
