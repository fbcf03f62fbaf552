#!/bin/bash
# slow_path_rates_test.sh SCRIPT STAND_IN WORKDIR: bench/slow_path_rates.sh
# against a stand-in driver whose calls of divsc3_slow_path are known.  It
# counts them, a zero included; a stripped driver, one that exits with an
# error and a missing symbol are failures with a message, never a table of
# zeros.
set -uo pipefail

if [[ $# -ne 3 ]]; then
  echo "usage: $0 SLOW_PATH_RATES STAND_IN WORKDIR" >&2
  exit 2
fi
script=$1 stand_in=$2 work=$3
source "$(cd "$(dirname "$0")" && pwd)/../support/checks.sh"
mkdir -p "$work"

# The counts: 1000 calls to nearest at 64 bits in well_scaled, none elsewhere.
output=$(bash "$script" "$stand_in" 10000 2>&1)
status=$?
if [[ $status -eq 0 &&
  $(grep -cE '^well_scaled +nearest +64 +10000 +1000 \(0\.1\)$' <<<"$output") -eq 1 &&
  $(grep -cE ' 10000 +0 \(0\)$' <<<"$output") -eq 29 ]]; then
  pass "the calls are counted: 1000 in one row, 0 in the 29 others"
else
  fail "the stand-in's calls were not counted right (status $status):"
  echo "$output"
fi

# expect_failure WHAT MESSAGE COMMAND...: the script fails, says MESSAGE and
# prints no row of counts.
expect_failure() {
  local what=$1 message=$2
  shift 2
  output=$("$@" 2>&1)
  status=$?
  if [[ $status -ne 0 && $output == *"$message"* && $output != *" 0 (0)"* ]]; then
    pass "$what: exit $status, with a message"
  else
    fail "$what: exit $status, output:"
    echo "$output"
  fi
}

cp "$stand_in" "$work/stripped"
strip "$work/stripped"
expect_failure "a stripped driver" "could not set a breakpoint on divsc3_slow_path" \
  bash "$script" "$work/stripped" 100
expect_failure "a driver without the slow path" "could not set a breakpoint" \
  bash "$script" /bin/true 100
expect_failure "a driver that exits 3" "did not run to a normal exit" \
  env SLOW_PATH_STAND_IN_EXIT=3 bash "$script" "$stand_in" 100

finish
