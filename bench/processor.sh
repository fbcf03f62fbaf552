#!/bin/bash
# processor.sh: prints the processor that a benchmark runs on (vendor,
# family, model and model name, from /proc/cpuinfo), the date and the
# commit, the first lines of every speed figure's record.
set -uo pipefail
cpuinfo=/proc/cpuinfo
field() { awk -F': *' -v k="$1" '$1 ~ "^"k"[ \t]*$" { print $2; exit }' "$cpuinfo"; }
if [[ -r $cpuinfo ]] && [[ -n $(field vendor_id) ]]; then
  echo "processor: $(field vendor_id), family $(field 'cpu family'), model $(field model) ($(field 'model name'))"
else
  echo "processor: unknown ($cpuinfo gives no vendor): name it beside any figure below"
fi
commit=$(git -C "$(dirname "$0")" rev-parse --short HEAD 2>/dev/null) || commit="unknown (not a git checkout)"
if [[ $commit != unknown* ]] && [[ -n $(git -C "$(dirname "$0")" status --porcelain --untracked-files=no 2>/dev/null) ]]; then
  commit="$commit with uncommitted changes"
fi
echo "measured: $(date -u '+%Y-%m-%d %H:%M UTC'), commit $commit"
