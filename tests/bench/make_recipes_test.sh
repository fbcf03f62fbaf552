#!/bin/bash
# make_recipes_test.sh SOURCE_DIR: every recipe of the Makefile, as make -n
# prints it for this host, is shell that bash can parse.  make test does not
# run make bench or the other long targets, and an argument of $(call ...)
# cut short at a comma (it happened to bench's x86-64 headings) leaves an
# echo without its closing quote, which only running the target showed.
set -uo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 SOURCE_DIR" >&2
  exit 2
fi
source "$(cd "$(dirname "$0")" && pwd)/../support/checks.sh"
# A make of its own, not a part of the one that runs the tests.
unset MAKEFLAGS MFLAGS MAKELEVEL

goals=(all test bench bench-paths accuracy fuzz soak install deb-test clean)
if ! recipes=$(make -s -n -C "$1" BUILD=/nonexistent/build "${goals[@]}" 2>&1); then
  fail "make -n did not print the recipes:"
  echo "$recipes"
elif [[ -z $recipes ]]; then
  fail "make -n printed no recipe"
elif ! errors=$(bash -n <<<"$recipes" 2>&1); then
  fail "a recipe is not valid shell: $errors"
  echo "the recipes as make -n printed them:"
  cat -n <<<"$recipes"
else
  pass "the recipes of ${goals[*]} parse as shell ($(wc -l <<<"$recipes") lines)"
fi
finish
