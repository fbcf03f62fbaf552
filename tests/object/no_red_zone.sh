#!/bin/bash
# no_red_zone.sh OBJECT...
# Each OBJECT, an x86-64 freestanding build, which code compiled with
# -mno-red-zone links, must keep nothing below the stack pointer: no
# instruction's memory operand lies at a negative offset from %rsp.  The
# unwind checks overwrite that memory at every instruction of a call.
set -uo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 OBJECT..." >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/checks.sh"

for file in "$@"; do
  [[ -f $file ]] || { echo "$0: no such object: $file" >&2; exit 2; }
  below=$(objdump -d --no-show-raw-insn "$file" | grep -E '[^0-9a-z_]-0x[0-9a-f]+\(%rsp' || true)
  [[ -z $below ]] && pass "$file: no memory operand below the stack pointer" ||
    fail "$file: memory operands below the stack pointer, in the red zone: $below"
done

finish
