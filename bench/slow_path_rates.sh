#!/bin/bash
# slow_path_rates.sh DRIVER [COUNT]: how often the correctly rounded object
# leaves its fast path for the slow path, by operand class and environment.
# gdb counts the hits of a breakpoint on divsc3_slow_path while DRIVER
# (slow_path_calls, linked with the object) makes COUNT calls (default
# 100000) per class and environment; the program runs at full speed between
# hits.  When it cannot count (gdb cannot set the breakpoint, the driver is
# stripped or does not exit normally) it says why and exits 1.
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

# count CLASS MODE PRECISION: prints the calls of the slow path in one run of
# the driver, or says why it could not count them and fails.  No hit line
# means no hit only when the breakpoint was set at an address and the driver
# ran to a normal exit.
count() {
  local output hits
  output=$(gdb -batch -nx -ex 'set breakpoint pending on' \
    -ex 'break divsc3_slow_path' -ex 'ignore 1 2000000000' -ex run \
    -ex 'info breakpoints' --args "$driver" "$@" "$count" 2>&1)
  if ! grep -Eq '^1 +breakpoint +keep +y +0x[0-9a-f]+ ' <<<"$output"; then
    echo "$0: gdb could not set a breakpoint on divsc3_slow_path in $driver" \
      "(a stripped driver, or one without the correctly rounded object?):" >&2
    sed 's/^/  gdb: /' <<<"$output" | tail -8 >&2
    return 1
  fi
  if ! grep -q '^\[Inferior 1 (process [0-9]*) exited normally\]' <<<"$output"; then
    echo "$0: $driver $* $count did not run to a normal exit, so its calls were not counted:" >&2
    sed 's/^/  gdb: /' <<<"$output" | tail -8 >&2
    return 1
  fi
  hits=$(sed -n 's/.*already hit \([0-9]*\) time.*/\1/p' <<<"$output")
  echo "${hits:-0}"
}

printf '%-16s %-12s %9s %10s %12s\n' class rounding precision calls "slow path"
for class in well_scaled wide_exponents cancelling small_integers exact_quotients; do
  for environment in "nearest 64" "downward 64" "upward 64" "toward-zero 64" \
      "nearest 53" "nearest 24"; do
    read -r mode precision <<<"$environment"
    hits=$(count "$class" "$mode" "$precision") || exit 1
    printf '%-16s %-12s %9s %10s %12s\n' "$class" "$mode" "$precision" "$count" \
      "$hits ($(awk -v h="$hits" -v n="$count" 'BEGIN { printf "%.3g", h / n }'))"
  done
done
