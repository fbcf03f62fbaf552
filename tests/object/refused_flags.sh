#!/bin/bash
# refused_flags.sh ARCH SOURCE_DIR COMPILER...
# Each COMPILER must refuse to build either routine for ARCH (i386 or
# x86_64), with the routine's own message, under a flag or target that would
# break its arithmetic, and build it with the routine's own flags.
set -uo pipefail

if [[ $# -lt 3 || ! $1 =~ ^(i386|x86_64)$ ]]; then
  echo "usage: $0 i386|x86_64 SOURCE_DIR COMPILER..." >&2
  exit 2
fi
arch=$1 source_dir=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# flags | what the message must say | what clang's must say, where it
# differs: clang defines no macro for -mno-80387 but refuses the function of
# long double type that x87_only.h declares for it, and "same code" where
# clang ignores the flag, which it does with -msoft-float on x86, and must
# then build the very code it builds without it.
if [[ $arch == i386 ]]; then
  bits=-m32
  refused=(
    "-m32 -ffast-math|-ffast-math breaks"
    "-m32 -ffinite-math-only|-ffinite-math-only breaks"
    "-m32 -mlong-double-64|long double must be the x87 80-bit format"
    "-m64|compile it for 32-bit x86"
    "-m32 -msse2 -mfpmath=sse|-mfpmath=sse would"
    "-m32 -mno-80387|-mno-80387 (or -msoft-float) leaves no x87|x87_needed_so_compile_without_mno_80387"
    "-m32 -msoft-float|-mno-80387 (or -msoft-float) leaves no x87|same code"
  )
else
  # On x86-64 SSE maths is the default and harmless, as the routine does no
  # float arithmetic; a long double that is not the x87's is not.
  bits=-m64
  refused=(
    "-m64 -ffast-math|-ffast-math breaks"
    "-m64 -ffinite-math-only|-ffinite-math-only breaks"
    "-m64 -mlong-double-64|long double must be the x87 80-bit format"
    "-m64 -mlong-double-128|long double must be the x87 80-bit format"
    "-m32|compile it for 64-bit x86"
    "-mx32|compile it for i686 (-m32) or x86-64 (-m64)"
    "-m64 -mno-80387|-mno-80387 (or -msoft-float) leaves no x87|x87_needed_so_compile_without_mno_80387"
    "-m64 -msoft-float|-mno-80387 (or -msoft-float) leaves no x87|same code"
  )
fi

for compiler in "$@"; do
  command -v "$compiler" >/dev/null || { echo "$0: no compiler '$compiler'" >&2; exit 2; }
  clang=$("$compiler" -dM -E -x c++ /dev/null | grep -c '^#define __clang__ ')
  for routine in divsc3 divsc3_correctly_rounded; do
    source=$source_dir/src/$arch/$routine.cpp
    plain=(-std=gnu++20 -O2 -fPIC -frounding-math -I"$source_dir/include" -I"$source_dir/src")
    if "$compiler" $bits "${plain[@]}" -c "$source" -o "$work/plain.o" 2>"$work/plain.log"; then
      pass "$compiler: builds $arch/$routine.cpp with $bits -O2"
    else
      fail "$compiler: does not build $arch/$routine.cpp with $bits -O2: $(cat "$work/plain.log")"
    fi
    for entry in "${refused[@]}"; do
      IFS='|' read -r flags message clang_message <<<"$entry"
      [[ $clang -eq 1 && -n $clang_message ]] && message=$clang_message
      if [[ $message == "same code" ]]; then
        # shellcheck disable=SC2086 # $flags holds several flags
        if "$compiler" $flags "${plain[@]}" -c "$source" -o "$work/same.o" 2>"$work/same.log" &&
            cmp -s <(objdump -d "$work/plain.o" | tail -n +3) <(objdump -d "$work/same.o" | tail -n +3); then
          pass "$compiler $flags: ignored, $routine.cpp's code as without it"
        else
          fail "$compiler $flags: $routine.cpp not built, or built to other code: $(head -5 "$work/same.log")"
        fi
        continue
      fi
      # shellcheck disable=SC2086 # $flags holds several flags
      if "$compiler" $flags -std=gnu++20 -O2 -I"$source_dir/include" -I"$source_dir/src" \
          -c "$source" -o "$work/refused.o" 2>"$work/refused.log"; then
        fail "$compiler $flags: built $routine.cpp"
      elif grep -qF -- "$message" "$work/refused.log"; then
        pass "$compiler $flags: refused $routine.cpp, saying \"$message ...\""
      else
        fail "$compiler $flags: failed on $routine.cpp without the routine's message:" \
          "$(head -5 "$work/refused.log")"
      fi
    done
  done
done

finish
