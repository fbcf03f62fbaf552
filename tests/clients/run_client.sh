#!/bin/bash
# run_client.sh COMPILER SOURCE OBJECT DIRECT_CALLS WORKDIR [FLAGS...]
# Compiles SOURCE with COMPILER for OBJECT's architecture (i686 or x86-64),
# with FLAGS, links it with OBJECT while tracing
# __divsc3, and checks that the link took OBJECT's definition and that the
# program's `/` gives what DIRECT_CALLS gets from calling __divsc3 by name.
set -uo pipefail

if [[ $# -lt 5 ]]; then
  echo "usage: $0 COMPILER SOURCE OBJECT DIRECT_CALLS WORKDIR [FLAGS...]" >&2
  exit 2
fi
compiler=$1 source=$2 object=$3 direct=$4 work=$5
shift 5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/checks.sh"
command -v "$compiler" >/dev/null || { echo "$0: no compiler '$compiler'" >&2; exit 2; }
mkdir -p "$work"

if readelf -hW "$object" | grep -q 'Class: *ELF64'; then
  target=(-m64 -march=x86-64)
else
  target=(-m32 -march=i686)
fi
name=$(basename "$compiler")-$(basename "${source%.*}")
program=$work/$name
if ! "$compiler" "${target[@]}" -O2 "$@" -I"$here" -o "$program" "$source" \
    "$object" -lm -Wl,--trace-symbol=__divsc3 >"$program.link" 2>&1; then
  echo "FAIL: $compiler could not build $source:"
  cat "$program.link"
  exit 1
fi
if ! grep -q 'reference to __divsc3' "$program.link"; then
  echo "FAIL: $compiler expanded the division in line; nothing calls __divsc3"
  exit 1
fi
if ! took_divsc3_from "$object" "$program.link"; then
  echo "FAIL: the link did not take __divsc3 from $object:"
  cat "$program.link"
  exit 1
fi
echo "ok: $compiler's code for $(basename "$source") calls __divsc3 from $object"

if ! diff <("$direct") <("$program"); then
  echo "FAIL: the '/' results above (>) differ from the direct calls (<)"
  exit 1
fi
echo "ok: all $("$direct" | wc -l) quotients equal the direct calls bit for bit"
