#!/bin/bash
# format_test.sh SOURCE_DIR: every C and C++ file of the tree is laid out as
# .clang-format says, by the clang-format of Debian 12 (version 14), which
# tools/install-deps.sh installs for the tests.  Another major version lays
# some lines out differently, so with none or another one the test is
# skipped (exit 77), and says so.
set -uo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 SOURCE_DIR" >&2
  exit 2
fi
source "$(cd "$(dirname "$0")" && pwd)/../support/checks.sh"
cd "$1" || exit 2

formatter=
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null 2>&1 &&
    [[ $("$candidate" --version) =~ version\ 14\. ]]; then
    formatter=$candidate
    break
  fi
done
if [[ -z $formatter ]]; then
  echo "skipped: no clang-format 14 here (the tree is laid out by Debian 12's)"
  exit 77
fi

mapfile -t files < <(find accuracy bench include model src tests tools -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) | sort)
if [[ ${#files[@]} -eq 0 ]]; then
  fail "no C or C++ file found under $(pwd)"
else
  for file in "${files[@]}"; do
    if ! report=$("$formatter" --dry-run -Werror "$file" 2>&1); then
      fail "$file is not laid out as .clang-format says:"
      head -20 <<<"$report"
    fi
  done
  [[ $failures -eq 0 ]] && pass "${#files[@]} files laid out as .clang-format says ($formatter)"
fi
finish
