#!/bin/bash
# check_object.sh ARCH WORKDIR --copysignf|--freestanding OBJECT...
#                 [--copysignf|--freestanding OBJECT...]
# What the relocatable objects for ARCH (i386 or x86_64) must be, read off
# with readelf and objdump: ELF32 for the 80386 or ELF64 for x86-64, only
# position-independent relocations, __divsc3 global and hidden, no writable
# data, a non-executable stack and the CET property, with endbr32 or endbr64
# at the entry; on x86-64 no SSE instruction that reads or writes MXCSR,
# flags included, beside moves of bits, and no memory operand below the
# stack pointer (in the red zone, which code built with -mno-red-zone does
# not keep).  Nothing may be undefined but copysignf in the OBJECTs after
# --copysignf, nothing at all in those after --freestanding, which transfer
# signs in line (the GOT aside, on i386).  Then for each OBJECT a shared
# object built from a dividing file and the object must link with -z text
# -z defs, work, and not export __divsc3.
set -uo pipefail

usage() {
  echo "usage: $0 i386|x86_64 WORKDIR --copysignf|--freestanding OBJECT..." \
    "[--copysignf|--freestanding OBJECT...]" >&2
  exit 2
}
[[ $# -ge 4 && $1 =~ ^(i386|x86_64)$ ]] || usage
arch=$1 work=$2
shift 2
# Each OBJECT with the way its routine transfers signs.
objects=() signs=() kind=""
for argument in "$@"; do
  case $argument in
  --copysignf | --freestanding) kind=${argument#--} ;;
  -*) usage ;;
  *)
    [[ -n $kind ]] || usage
    objects+=("$argument") signs+=("$kind")
    ;;
  esac
done
((${#objects[@]} > 0)) || usage
if [[ $arch == x86_64 ]]; then
  class=ELF64 machine="Advanced Micro Devices X86-64" bits=-m64 endbr=endbr64
  # PC-relative references and calls through the PLT.
  relocations="R_X86_64_PC32 R_X86_64_PLT32"
  got=""
else
  class=ELF32 machine="Intel 80386" bits=-m32 endbr=endbr32
  # PC-relative references, calls through the PLT, and GOT-relative data.
  relocations="R_386_GOTOFF R_386_GOTPC R_386_PC32 R_386_PLT32"
  got="_GLOBAL_OFFSET_TABLE_ "
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/checks.sh"
for file in "${objects[@]}"; do
  [[ -f $file ]] || { echo "$0: no such object: $file" >&2; exit 2; }
done
mkdir -p "$work"

undefined_symbols() {
  readelf -sW "$1" | awk '$7 == "UND" && $8 != "" { print $8 }' | sort | tr '\n' ' '
}

check_common() {
  local file=$1 header symbol sections
  header=$(readelf -hW "$file")
  grep -q "Class: *$class" <<<"$header" &&
    grep -q 'Type: *REL ' <<<"$header" &&
    grep -q "Machine: *$machine" <<<"$header" &&
    pass "$file is an $class relocatable object for the $machine" ||
    fail "$file is not an $class relocatable object for the $machine"

  # An absolute relocation in code would be a text relocation in a shared
  # object.
  local types unexpected
  types=$(readelf -rW "$file" | awk '/^[0-9a-f]+ / { print $3 }' | sort -u | tr '\n' ' ')
  unexpected=$(for type in $types; do [[ " $relocations " == *" $type "* ]] || echo "$type"; done)
  [[ -z $unexpected ]] && pass "relocations are position-independent: $types" ||
    fail "relocations of other types: $(echo $unexpected)"

  local first
  first=$(objdump -d --no-show-raw-insn "$file" |
    awk '/^[0-9a-f]+ <__divsc3>:$/ { getline; print }')
  [[ $first == *"$endbr"* ]] && pass "__divsc3 starts with $endbr" ||
    fail "__divsc3 does not start with $endbr: $first"

  if [[ $arch == x86_64 ]]; then
    # Arithmetic, comparison and conversion in SSE registers, and every
    # instruction that reads or writes MXCSR.
    local sse
    sse=$(objdump -d --no-show-raw-insn "$file" |
      grep -E '\s(v?(u?comis|cvt|add|sub|mul|div|sqrt|min|max|cmp|round|rcp|rsqrt|hadd|hsub|dp|fn?m(add|sub))[a-z0-9]*[sp][sd]|v?ldmxcsr|v?stmxcsr|fxsave|fxrstor|xsave|xrstor)\b' || true)
    [[ -z $sse ]] && pass "no SSE instruction that reads or writes MXCSR" ||
      fail "SSE instructions that read or write MXCSR: $sse"
    local below
    below=$(objdump -d --no-show-raw-insn "$file" | grep -E '[^0-9a-z_]-0x[0-9a-f]+\(%rsp' || true)
    [[ -z $below ]] && pass "no memory operand below the stack pointer" ||
      fail "memory operands below the stack pointer, in the red zone: $below"
  fi

  symbol=$(readelf -sW "$file" | awk '$8 == "__divsc3" { print $4, $5, $6, $7 }')
  if [[ $symbol =~ ^FUNC\ GLOBAL\ HIDDEN\ [0-9]+$ ]]; then
    pass "__divsc3 is FUNC GLOBAL HIDDEN and defined"
  else
    fail "__divsc3 is '$symbol', not a defined FUNC GLOBAL HIDDEN"
  fi

  # A symbol of default visibility would be exported again from every module
  # that links the object, an inline function's weak copy included.
  symbol=$(readelf -sW "$file" |
    awk '($5 == "GLOBAL" || $5 == "WEAK") && $6 == "DEFAULT" && $7 != "UND" { print $8 }' |
    tr '\n' ' ')
  [[ -z $symbol ]] && pass "no symbol but hidden ones is defined globally" ||
    fail "globally defined with default visibility: $symbol"

  # After the index: name, type, address, offset, size (hex), entry size,
  # flags (W for writable; absent for sections with no flags at all).
  sections=""
  while read -r name _ _ _ size _ flags _; do
    [[ $flags == *W* && $((16#$size)) -gt 0 ]] && sections+="$name "
  done < <(readelf -SW "$file" | sed -n 's/^ *\[ *[0-9]*\] //p')
  [[ -z $sections ]] && pass "no writable section holds anything" ||
    fail "writable sections with contents: $sections"

  if readelf -SW "$file" | grep -q '\.note\.GNU-stack'; then
    readelf -SW "$file" | grep '\.note\.GNU-stack' | grep -q ' X ' &&
      fail ".note.GNU-stack asks for an executable stack" ||
      pass ".note.GNU-stack asks for a non-executable stack"
  else
    fail "no .note.GNU-stack section"
  fi

  readelf -nW "$file" | grep -q 'x86 feature: IBT, SHSTK' &&
    pass "the IBT and SHSTK properties are set" ||
    fail "the x86 feature property does not say IBT, SHSTK"
}

for i in "${!objects[@]}"; do
  file=${objects[i]}
  echo "== $file (${signs[i]})"
  check_common "$file"
  undefined=$(undefined_symbols "$file")
  if [[ ${signs[i]} == copysignf ]]; then
    [[ $undefined == "${got}copysignf " ]] &&
      pass "undefined symbols are exactly ${got}copysignf" ||
      fail "undefined symbols are: $undefined"
  else
    [[ $undefined != *copysignf* ]] && pass "the freestanding object needs no copysignf" ||
      fail "the freestanding object still references copysignf: $undefined"
    [[ $undefined == "" || $undefined == "$got" ]] &&
      pass "it needs nothing${got:+ but the GOT}" || fail "undefined symbols are: $undefined"
  fi
done

# shared_object_with OBJECT NAME: a shared object built from a dividing file
# and OBJECT, and a program that uses it.
shared_object_with() {
  local object=$1 name=$2 library output
  echo "== a shared object with $name linked in"
  library=$work/lib$name.so
  if ! gcc $bits -std=gnu11 -O2 -fPIC -shared -Wl,-z,text -Wl,-z,defs \
      -Wl,--trace-symbol=__divsc3 -o "$library" "$here/divides.c" "$object" \
      -lm >"$work/$name-link.log" 2>&1; then
    fail "could not link a shared object with -z text -z defs"
    return
  fi
  pass "linked with -z text -z defs"
  took_divsc3_from "$object" "$work/$name-link.log" &&
    pass "the link took __divsc3 from $object" ||
    fail "the link did not take __divsc3 from $object: $(cat "$work/$name-link.log")"
  readelf -dW "$library" | grep -q TEXTREL && fail "it has text relocations" ||
    pass "it has no text relocations"
  if readelf --dyn-syms -W "$library" | grep -q '__divsc3'; then
    fail "it exports __divsc3"
  else
    pass "it does not export __divsc3"
  fi
  if gcc $bits -std=gnu11 -o "$work/uses_$name" "$here/uses_library.c" \
      -L"$work" -l"$name" -Wl,-rpath,"$work"; then
    output=$("$work/uses_$name")
    [[ $output == "0x3ee147ae 0x3da3d70a" ]] &&
      pass "a program that uses it gets (1+2i)/(3+4i) = 0.44 + 0.08i" ||
      fail "a program that uses it gets '$output'"
  else
    fail "a program could not link against it"
  fi
}

for file in "${objects[@]}"; do
  shared_object_with "$file" "$(basename "$file" .o)"
done

finish
