#!/bin/bash
# soak.sh N SEED THREADS SUITE...: N random cases against the model for each
# SUITE (the random suite linked with one compiler's build of the routine),
# shared evenly by its distributions (N rounded up to a multiple of their
# number), on THREADS threads, from SEED.  It first times a short run of the
# first suite and prints how long the whole soak should take; each suite's
# block starts with a line that names the compiler.
set -euo pipefail

if [[ $# -lt 4 ]]; then
  echo "usage: $0 N SEED THREADS SUITE..." >&2
  exit 2
fi
n=$1 seed=$2 threads=$3
shift 3
for value in "$n" "$seed" "$threads"; do
  [[ $value =~ ^[1-9][0-9]*$ ]] || { echo "$0: not a positive whole number: '$value'" >&2; exit 2; }
done

# The compiler that built the routine a suite links, from its name.
compiler_of() {
  case ${1##*/} in
    *_gcc) echo "g++" ;;
    *_clang) echo "clang++" ;;
    *) echo "${1##*/}" ;;
  esac
}

distributions=$("$1" --gtest_list_tests --gtest_filter='Distributions/*' | grep -c '^  ') || {
  echo "$0: $1 lists no distributions" >&2
  exit 1
}
per_distribution=$(((n + distributions - 1) / distributions))

# The estimate: a run of up to 100000 cases per distribution, timed.
sample=$((per_distribution < 100000 ? per_distribution : 100000))
start=$(date +%s.%N)
DIVSC3_RANDOM_CASES=$sample DIVSC3_THREADS=$threads DIVSC3_SEED=$seed \
  "$1" --gtest_filter='Distributions/*' >/dev/null || {
  echo "$0: the timing run of $1 failed; run it alone to see why" >&2
  exit 1
}
end=$(date +%s.%N)
estimate=$(awk -v s="$start" -v e="$end" -v k="$sample" -v n="$per_distribution" -v m="$#" \
  'BEGIN { t = (e - s) * n / k * m; if (t < 60) printf "%.0f s", t;
           else if (t < 3600) printf "%.0f min", t / 60; else printf "%.1f h", t / 3600 }')
echo "soak: $((per_distribution * distributions)) cases for each of $# builds" \
  "($per_distribution for each of $distributions distributions) on $threads threads," \
  "seed $seed: about $estimate in all, from a timed run of $sample cases per distribution"

for suite in "$@"; do
  echo
  echo "== the routine built by $(compiler_of "$suite") ($suite)"
  DIVSC3_RANDOM_CASES=$per_distribution DIVSC3_THREADS=$threads DIVSC3_SEED=$seed "$suite"
done
