#!/bin/bash
# install_test.sh SOURCE_DIR BUILD_DIR WORKDIR
# Installs the build into a fresh prefix, then builds a small consumer from
# the installed files alone: through find_package(divsc3) (the archive, and
# the object that the package names) and through pkg-config.
set -uo pipefail

if [[ $# -ne 3 || ! -d $1 || ! -d $2 ]]; then
  echo "usage: $0 SOURCE_DIR BUILD_DIR WORKDIR" >&2
  exit 2
fi
source_dir=$(cd "$1" && pwd) build_dir=$(cd "$2" && pwd) work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/checks.sh"
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
prefix=$work/prefix
expected="0x3ee147ae 0x3da3d70a 0x3ee147ae 0x3da3d70a"

# check_consumer PROGRAM LOG WHAT ORIGIN: the link in LOG took __divsc3 from
# ORIGIN, and the program divides right.
check_consumer() {
  local program=$1 log=$2 what=$3 origin=$4 output
  if took_divsc3_from "$origin" "$log"; then
    pass "$what: the link took __divsc3 from $origin"
  else
    fail "$what: the link did not take __divsc3 from $origin:"
    grep __divsc3 "$log"
  fi
  output=$("$program")
  [[ $output == "$expected" ]] && pass "$what: (1+2i)/(3+4i) is right" ||
    fail "$what: printed '$output', not '$expected'"
}

if ! cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log"; then
  fail "cmake --install failed"
  cat "$work/install.log"
  exit 1
fi
for file in include/divsc3.h lib/libdivsc3.a lib/divsc3.o \
    lib/cmake/divsc3/divsc3Config.cmake lib/pkgconfig/divsc3.pc; do
  [[ -f $prefix/$file ]] && pass "installed $file" || fail "missing $file"
done

# Through the CMake package.
if cmake -S "$here/consumer" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/i686-linux-gnu.cmake" \
    >"$work/configure.log" 2>&1 &&
    cmake --build "$work/cmake" --target consumer >"$work/consumer.log" 2>&1 &&
    cmake --build "$work/cmake" --target consumer_object \
      >"$work/consumer_object.log" 2>&1; then
  check_consumer "$work/cmake/consumer" "$work/consumer.log" \
    "find_package, divsc3::divsc3" "$prefix/lib/libdivsc3.a(divsc3.cpp.o)"
  check_consumer "$work/cmake/consumer_object" "$work/consumer_object.log" \
    "find_package, divsc3_OBJECT" "$prefix/lib/divsc3.o"
else
  fail "the CMake consumer did not build:"
  cat "$work"/configure.log "$work"/consumer*.log 2>/dev/null
fi

# Through pkg-config, with the archive and with the object it names.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
if flags=$(pkg-config --cflags --libs divsc3) &&
    object=$(pkg-config --variable=object divsc3) &&
    libdir=$(pkg-config --variable=libdir divsc3); then
  # shellcheck disable=SC2086 # the flags are words
  gcc -m32 -std=gnu11 -o "$work/pc_archive" "$here/consumer/consumer.c" $flags \
    -Wl,--trace-symbol=__divsc3 >"$work/pc_archive.log" 2>&1 &&
    check_consumer "$work/pc_archive" "$work/pc_archive.log" \
      "pkg-config, -ldivsc3" "$libdir/libdivsc3.a(divsc3.cpp.o)" ||
    { fail "the pkg-config consumer did not build:"; cat "$work/pc_archive.log"; }
  # shellcheck disable=SC2086
  gcc -m32 -std=gnu11 -o "$work/pc_object" "$here/consumer/consumer.c" \
    $(pkg-config --cflags divsc3) "$object" -lm -Wl,--trace-symbol=__divsc3 \
    >"$work/pc_object.log" 2>&1 &&
    check_consumer "$work/pc_object" "$work/pc_object.log" \
      "pkg-config, object" "$object" ||
    { fail "the pkg-config object consumer did not build:"; cat "$work/pc_object.log"; }
else
  fail "pkg-config does not know divsc3"
fi

finish
