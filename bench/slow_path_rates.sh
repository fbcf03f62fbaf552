#!/bin/bash
# slow_path_rates.sh DRIVER [COUNT]: how often the correctly rounded object
# leaves its fast path for the slow path, by operand class and environment.
# gdb counts the hits of a breakpoint on divsc3_slow_path while DRIVER
# (slow_path_calls, linked with the object) makes COUNT calls (default
# 100000) per class and environment; the program runs at full speed between
# hits.
set -uo pipefail
if [[ $# -lt 1 || $# -gt 2 || ! -x $1 ]]; then
  echo "usage: $0 PATH_TO_SLOW_PATH_CALLS [COUNT]" >&2
  exit 2
fi
driver=$1 count=${2:-100000}
case $count in '' | 0 | *[!0-9]*)
  echo "$0: COUNT must be a positive whole number, not '$count'" >&2
  exit 2 ;;
esac
command -v gdb >/dev/null || { echo "$0: gdb is not installed" >&2; exit 2; }

printf '%-16s %-12s %9s %10s %12s\n' class rounding precision calls "slow path"
for class in well_scaled wide_exponents cancelling small_integers exact_quotients; do
  for environment in "nearest 64" "downward 64" "upward 64" "toward-zero 64" \
      "nearest 53" "nearest 24"; do
    read -r mode precision <<<"$environment"
    hits=$(gdb -batch -nx -ex 'set breakpoint pending on' \
      -ex 'break divsc3_slow_path' -ex 'ignore 1 2000000000' -ex run \
      -ex 'info breakpoints' --args "$driver" "$class" "$mode" "$precision" \
      "$count" 2>/dev/null | sed -n 's/.*already hit \([0-9]*\) time.*/\1/p')
    printf '%-16s %-12s %9s %10s %12s\n' "$class" "$mode" "$precision" "$count" \
      "${hits:-0} ($(awk -v h="${hits:-0}" -v n="$count" 'BEGIN { printf "%.3g", h / n }'))"
  done
done
