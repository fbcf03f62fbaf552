#!/bin/bash
# processor.sh PROCESSOR_PROGRAM: prints the processor that a benchmark runs
# on (vendor, family, model and model name, as processor.h reads them from
# /proc/cpuinfo for every benchmark, by PROCESSOR_PROGRAM, processor.cpp),
# the date and the commit, the first lines of every speed figure's record.
set -uo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 PROCESSOR_PROGRAM" >&2; exit 2; }
"$1" || { echo "$0: $1 did not run" >&2; exit 1; }
commit=$(git -C "$(dirname "$0")" rev-parse --short HEAD 2>/dev/null) || commit="unknown (not a git checkout)"
if [[ $commit != unknown* ]] && [[ -n $(git -C "$(dirname "$0")" status --porcelain --untracked-files=no 2>/dev/null) ]]; then
  commit="$commit with uncommitted changes"
fi
echo "measured: $(date -u '+%Y-%m-%d %H:%M UTC'), commit $commit"
