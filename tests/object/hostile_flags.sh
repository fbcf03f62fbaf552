#!/bin/bash
# hostile_flags.sh SOURCE_DIR OBJECT COMPILER TOOLCHAIN_FILE SIGNS WORKDIR
# Configures the product alone under flag sets that packagers pass, each in
# a build folder of its own with the same COMPILER and the same way of
# transferring signs (SIGNS: copysignf, or freestanding for the
# DIVSC3_FREESTANDING build), and checks that every build's object is OBJECT
# (the default build's) byte for byte, and so is the correctly rounded
# object beside it: the routines' flags are their own, and nothing from
# CFLAGS, CXXFLAGS, CPPFLAGS, LDFLAGS, the build type or LTO reaches them.
# TOOLCHAIN_FILE may be "none".
set -uo pipefail

if [[ $# -ne 6 || ! $5 =~ ^(copysignf|freestanding)$ ]]; then
  echo "usage: $0 SOURCE_DIR OBJECT COMPILER TOOLCHAIN_FILE copysignf|freestanding WORKDIR" >&2
  exit 2
fi
source_dir=$1 object=$2 compiler=$3 toolchain=$4 signs=$5 work=$6
freestanding=OFF
[[ $signs == freestanding ]] && freestanding=ON
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/checks.sh"
objects=("$object" "$(dirname "$object")/divsc3_correctly_rounded.o")
for file in "${objects[@]}"; do
  [[ -f $file ]] || { echo "$0: no such object: $file" >&2; exit 2; }
done
mkdir -p "$work"

# name | CFLAGS and CXXFLAGS | CPPFLAGS | LDFLAGS | extra CMake settings
debian="-g -O2 -ffile-prefix-map=$source_dir=. -flto=auto -ffat-lto-objects"
debian+=" -fstack-protector-strong -Wformat -Werror=format-security -fcf-protection"
# Under LTO the product must not need the compiler's archiver (llvm-ar-N is
# not installed with Debian's clang-N), so it is named as a file that does not
# exist.
no_archiver=$work/no-such-compiler-ar
flag_sets=(
  "debian-hardening-lto|$debian|-Wdate-time -D_FORTIFY_SOURCE=2|-flto=auto -ffat-lto-objects -Wl,-z,relro -Wl,-z,now|-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON -DCMAKE_CXX_COMPILER_AR=$no_archiver"
  "debug-O0|-O0 -g3|-DDEBUG|-g|-DCMAKE_BUILD_TYPE=Debug"
  "sse-maths|-msse2 -mfpmath=sse -O3|||-DCMAKE_BUILD_TYPE=Release"
  "frame-pointer-fast-math|-fno-omit-frame-pointer -ffast-math -mlong-double-64 -fno-pic|-DDIVSC3_FREESTANDING -DNDEBUG|-Wl,-O1|-DCMAKE_POSITION_INDEPENDENT_CODE=ON"
)

toolchain_option=()
[[ $toolchain != none ]] && toolchain_option=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")

for set in "${flag_sets[@]}"; do
  IFS='|' read -r name flags cppflags ldflags extra <<<"$set"
  build=$work/$name
  rm -rf "$build"
  # shellcheck disable=SC2086 # $extra holds several settings
  if ! CFLAGS="$flags" CXXFLAGS="$flags" CPPFLAGS="$cppflags" LDFLAGS="$ldflags" \
      cmake -S "$source_dir" -B "$build" "${toolchain_option[@]}" \
      -DCMAKE_CXX_COMPILER="$compiler" -DDIVSC3_FREESTANDING=$freestanding $extra \
      >"$build.log" 2>&1 ||
     ! cmake --build "$build" --target divsc3_o divsc3 divsc3_correctly_rounded_o \
       divsc3_correctly_rounded >>"$build.log" 2>&1; then
    fail "$name: the product did not build:"
    tail -20 "$build.log"
    continue
  fi
  for file in "${objects[@]}"; do
    built=$build/$(basename "$file")
    if cmp -s "$file" "$built"; then
      pass "$name: $(basename "$file") is the default build's, byte for byte"
    else
      fail "$name: $(basename "$file") differs from the default build's:"
      diff <(objdump -d "$file" | tail -n +3) <(objdump -d "$built" | tail -n +3) | head -20
    fi
  done
done

# Where LTO does need the compiler's archiver (the model's archive, for the
# tools and tests), configuring without it says which and where to get it.
log=$work/lto-without-archiver.log
if CXXFLAGS=-flto cmake -S "$source_dir" -B "$work/lto-without-archiver" \
    "${toolchain_option[@]}" -DCMAKE_CXX_COMPILER="$compiler" -DDIVSC3_TOOLS=ON \
    -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON -DCMAKE_CXX_COMPILER_AR="$no_archiver" \
    >"$log" 2>&1; then
  fail "LTO without the compiler's archiver configured the tools"
elif tr -s ' \n' '  ' <"$log" |
    grep -Eq "needs the compiler's archiver, (llvm|gcc)-ar-[0-9]+ \(Debian: apt-get install (llvm|gcc)-[0-9]+\)"; then
  pass "LTO without the compiler's archiver names the archiver and its package"
else
  fail "LTO without the compiler's archiver failed without naming it:"
  tail -20 "$log"
fi

finish
