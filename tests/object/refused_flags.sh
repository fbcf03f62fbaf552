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

# flags | what the message must say
if [[ $arch == i386 ]]; then
  bits=-m32
  refused=(
    "-m32 -ffast-math|-ffast-math breaks"
    "-m32 -ffinite-math-only|-ffinite-math-only breaks"
    "-m32 -mlong-double-64|long double must be the x87 80-bit format"
    "-m64|compile it for 32-bit x86"
    "-m32 -msse2 -mfpmath=sse|-mfpmath=sse would"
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
  )
fi

for compiler in "$@"; do
  command -v "$compiler" >/dev/null || { echo "$0: no compiler '$compiler'" >&2; exit 2; }
  for routine in divsc3 divsc3_correctly_rounded; do
    source=$source_dir/src/$arch/$routine.cpp
    if "$compiler" $bits -std=gnu++20 -O2 -fPIC -frounding-math -I"$source_dir/include" \
        -I"$source_dir/src" -c "$source" -o "$work/plain.o" 2>"$work/plain.log"; then
      pass "$compiler: builds $arch/$routine.cpp with $bits -O2"
    else
      fail "$compiler: does not build $arch/$routine.cpp with $bits -O2: $(cat "$work/plain.log")"
    fi
    for entry in "${refused[@]}"; do
      IFS='|' read -r flags message <<<"$entry"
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
