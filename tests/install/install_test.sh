#!/bin/bash
# install_test.sh SOURCE_DIR BUILD_DIR WORKDIR
# Installs the product twice and uses each installation as a user would, from
# the installed files alone:
#   - BUILD_DIR itself, with cmake --install --prefix, at its own libdir;
#   - a product-only configure of SOURCE_DIR (same compiler, no test
#     dependencies) for prefix /usr with the multiarch libdir
#     lib/i386-linux-gnu or lib/x86_64-linux-gnu, installed under DESTDIR, so
#     that the package is used from a place other than the prefix it was
#     configured for.  For an x86-64 BUILD_DIR an i686 product-only build is
#     installed beside it, and each architecture's consumer must find its
#     own architecture's package there.
# Each installation is consumed through find_package (divsc3::divsc3, the
# divsc3::object target and the divsc3_OBJECT path, and the correctly rounded
# object's divsc3::correctly_rounded and divsc3::correctly_rounded_object) and
# through pkg-config (--cflags --libs, --variable=object and the correctly
# rounded object's variables); each program must take __divsc3 from the
# installed archive or object it asked for and divide right.
set -uo pipefail

if [[ $# -ne 3 || ! -d $1 || ! -f $2/CMakeCache.txt ]]; then
  echo "usage: $0 SOURCE_DIR BUILD_DIR WORKDIR (BUILD_DIR a configured build)" >&2
  exit 2
fi
source_dir=$(cd "$1" && pwd -P) build_dir=$(cd "$2" && pwd -P) work=$3
here=$(cd "$(dirname "$0")" && pwd -P)
# shellcheck source=../support/checks.sh
source "$here/../support/checks.sh"
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd -P)
expected="0x3ee147ae 0x3da3d70a 0x3ee147ae 0x3da3d70a"
# Only the installation under test may answer pkg-config.
unset PKG_CONFIG_PATH

cached() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"; }
compiler=$(cached CMAKE_CXX_COMPILER)
toolchain=$(cached CMAKE_TOOLCHAIN_FILE)
# A relative toolchain file, as given to the first configure, is the source
# tree's.
if [[ -n $toolchain && $toolchain != /* && ! -f $build_dir/$toolchain ]]; then
  toolchain=$source_dir/$toolchain
fi
freestanding=$(cached DIVSC3_FREESTANDING)
arch=$(cached DIVSC3_ARCH)
build_libdir=$(cached CMAKE_INSTALL_LIBDIR)
toolchain_args=()
[[ -n $toolchain ]] && toolchain_args=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")

# run LOG COMMAND...: runs COMMAND with its output in LOG; shows LOG if it fails.
run() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 && return 0
  fail "$* failed:"
  cat "$log"
  return 1
}

# definer LOG: the one file that defined __divsc3 in the link that LOG traces
# (-Wl,--trace-symbol=__divsc3), as a resolved path, with (MEMBER) for an
# archive's member; fails if no file or more than one did.  GNU ld starts
# each line with its own name, lld does not, and lld also lists the shared
# libraries that define the symbol ("shared definition"), which a definition
# in an object or archive always overrides.
definer() {
  local lines file member=""
  lines=$(grep ': definition of __divsc3$' "$1" | sed -E 's/^[^ :]*ld(\.[a-z]+)?: //') ||
    return 1
  [[ -n $lines && $(wc -l <<<"$lines") -eq 1 ]] || return 1
  file=${lines%: definition of __divsc3}
  if [[ $file =~ ^(.*)\((.*)\)$ ]]; then
    file=${BASH_REMATCH[1]} member="(${BASH_REMATCH[2]})"
  fi
  echo "$(realpath "$file")$member"
}

# check_program PROGRAM LOG WHAT FILE: the link in LOG took __divsc3 from
# FILE (an object, or ARCHIVE(MEMBER)) and from nothing else, and then
# PROGRAM divides right.
check_program() {
  local program=$1 log=$2 what=$3 origin=$4 output
  if [[ $(definer "$log") == "$origin" ]]; then
    pass "$what: the link took __divsc3 from $origin"
  else
    # A program that may divide with another __divsc3 is never run.
    fail "$what: the link did not take __divsc3 from $origin alone:"
    grep __divsc3 "$log"
    rm -f "$program"
    return
  fi
  output=$("$program")
  if [[ $output == "$expected" ]]; then
    pass "$what: (1+2i)/(3+4i) is right"
  else
    fail "$what: printed '$output', not '$expected'"
  fi
}

# pc ARGS...: pkg-config ARGS divsc3, from the installation in $lib alone.
pc() { PKG_CONFIG_LIBDIR=$lib/pkgconfig pkg-config "$@" divsc3; }

# turned_away BITS ADVICE MESSAGE [CMAKE-ARGUMENTS...]: in consume, a BITS-bit
# (32 or 64) configuration of the consumer, given the package in $lib
# directly, fails with MESSAGE (white space aside), which tells it to ADVICE.
turned_away() {
  local bits=$1 advice=$2 message=$3 log=$work/$name-configure-$1.log
  shift 3
  if cmake -S "$here/consumer" -B "$work/$name-cmake-$bits" -DCMAKE_PREFIX_PATH="$root" \
      -Ddivsc3_DIR="$lib/cmake/divsc3" "$@" >"$log" 2>&1; then
    fail "$name: a $bits-bit configuration found the $arch package"
  elif tr -s ' \n' '  ' <"$log" | grep -qF -- "$message"; then
    pass "$name: a $bits-bit configuration is told to $advice"
  else
    fail "$name: a $bits-bit configuration failed without saying what to do:"
    cat "$log"
  fi
}

# consume NAME ROOT LIBDIR ARCH: uses the installation for ARCH (i386 or
# x86_64) whose prefix is now at ROOT, with its libraries in ROOT/LIBDIR.
consume() {
  local name=$1 root=$2 libdir=$3 arch=$4 file member program origin
  local lib=$root/$libdir bits=-m64 files=()
  [[ $arch == i386 ]] && bits=-m32 files=("$libdir/cmake/divsc3/i686-linux-gnu.cmake")
  for file in include/divsc3.h "$libdir/libdivsc3.a" "$libdir/divsc3.o" \
      "$libdir/libdivsc3_correctly_rounded.a" "$libdir/divsc3_correctly_rounded.o" \
      "$libdir/cmake/divsc3/divsc3Config.cmake" "${files[@]}" \
      "$libdir/pkgconfig/divsc3.pc"; do
    if [[ -f $root/$file ]]; then
      pass "$name: installed $file"
    else
      fail "$name: missing $file"
    fi
  done
  if cmp -s "$source_dir/LICENSE" "$root/share/doc/divsc3/LICENSE"; then
    pass "$name: installed the licence as share/doc/divsc3/LICENSE"
  else
    fail "$name: share/doc/divsc3/LICENSE is missing or differs from LICENSE"
  fi
  member=$(ar t "$lib/libdivsc3.a")
  cr_member=$(ar t "$lib/libdivsc3_correctly_rounded.a")

  # Through the CMake package.  On an x86-64 host the i686 package's consumer
  # takes the toolchain file installed with it, and a 64-bit configuration is
  # turned away with a message that names it.  A 64-bit search does not look
  # in a libdir lib/i386-linux-gnu, so there the package is named directly.
  # The x86-64 package turns a 32-bit configuration away in the same way.
  local consumer_toolchain=()
  if [[ $arch == x86_64 ]]; then
    turned_away 32 "take the i686 package" \
      "must be 64-bit too. A 32-bit (-m32) project takes the i686 package" \
      -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/i686-linux-gnu.cmake"
  elif [[ -n $toolchain ]]; then
    consumer_toolchain=(-DCMAKE_TOOLCHAIN_FILE="$lib/cmake/divsc3/i686-linux-gnu.cmake")
    turned_away 64 "use the installed toolchain file" \
      "must be 32-bit too. On an x86-64 host, configure this project in a fresh build folder with the toolchain file installed beside this package, -DCMAKE_TOOLCHAIN_FILE=$lib/cmake/divsc3/i686-linux-gnu.cmake"
  fi
  local dir=$work/$name-cmake
  if run "$work/$name-configure.log" cmake -S "$here/consumer" -B "$dir" \
      -DCMAKE_PREFIX_PATH="$root" "${consumer_toolchain[@]}"; then
    for program in consumer consumer_object consumer_object_path \
        consumer_correctly_rounded consumer_correctly_rounded_object; do
      case $program in
        consumer) origin="$lib/libdivsc3.a($member)" ;;
        consumer_correctly_rounded)
          origin="$lib/libdivsc3_correctly_rounded.a($cr_member)" ;;
        consumer_correctly_rounded_object) origin=$lib/divsc3_correctly_rounded.o ;;
        *) origin=$lib/divsc3.o ;;
      esac
      run "$work/$name-$program.log" cmake --build "$dir" --target $program &&
        check_program "$dir/$program" "$work/$name-$program.log" \
          "$name, find_package, $program" "$origin"
    done
  fi

  # Through pkg-config, with the archive and with the object it names.
  local flags object license cr_object cr_libs
  if flags=$(pc --cflags --libs) && object=$(pc --variable=object) &&
      license=$(pc --variable=license) &&
      cr_object=$(pc --variable=correctly_rounded_object) &&
      cr_libs=$(pc --variable=correctly_rounded_libs); then
    if [[ $(realpath "$object") == "$lib/divsc3.o" ]]; then
      pass "$name: the .pc names the installed object"
    else
      fail "$name: the .pc's object is $object, not $lib/divsc3.o"
    fi
    if [[ $license == BSL-1.0 ]]; then
      pass "$name: the .pc names the licence"
    else
      fail "$name: the .pc's license is '$license', not BSL-1.0"
    fi
    # shellcheck disable=SC2086 # the flags are words
    run "$work/$name-pc_archive.log" "${CC:-gcc}" $bits -std=gnu11 -o "$work/$name-pc_archive" \
      "$here/consumer/consumer.c" $flags -Wl,--trace-symbol=__divsc3 &&
      check_program "$work/$name-pc_archive" "$work/$name-pc_archive.log" \
        "$name, pkg-config --cflags --libs" "$lib/libdivsc3.a($member)"
    flags=$(pc --cflags)
    [[ $freestanding == ON ]] || flags+=" -lm"
    # shellcheck disable=SC2086
    run "$work/$name-pc_object.log" "${CC:-gcc}" $bits -std=gnu11 -o "$work/$name-pc_object" \
      "$here/consumer/consumer.c" "$object" $flags -Wl,--trace-symbol=__divsc3 &&
      check_program "$work/$name-pc_object" "$work/$name-pc_object.log" \
        "$name, pkg-config --variable=object" "$lib/divsc3.o"
    # shellcheck disable=SC2086
    run "$work/$name-pc_cr_archive.log" "${CC:-gcc}" $bits -std=gnu11 -o "$work/$name-pc_cr_archive" \
      "$here/consumer/consumer.c" $(pc --cflags) $cr_libs -Wl,--trace-symbol=__divsc3 &&
      check_program "$work/$name-pc_cr_archive" "$work/$name-pc_cr_archive.log" \
        "$name, pkg-config --variable=correctly_rounded_libs" \
        "$lib/libdivsc3_correctly_rounded.a($cr_member)"
    # shellcheck disable=SC2086
    run "$work/$name-pc_cr_object.log" "${CC:-gcc}" $bits -std=gnu11 -o "$work/$name-pc_cr_object" \
      "$here/consumer/consumer.c" "$cr_object" $flags -Wl,--trace-symbol=__divsc3 &&
      check_program "$work/$name-pc_cr_object" "$work/$name-pc_cr_object.log" \
        "$name, pkg-config --variable=correctly_rounded_object" \
        "$lib/divsc3_correctly_rounded.o"
  else
    fail "$name: pkg-config does not know divsc3 in $lib/pkgconfig"
  fi
}

# multiarch_libdir ARCH: Debian's libdir for ARCH.
multiarch_libdir() {
  if [[ $1 == x86_64 ]]; then echo lib/x86_64-linux-gnu; else echo lib/i386-linux-gnu; fi
}

# product ARCH TOOLCHAIN...: a product-only build for /usr with ARCH's
# multiarch libdir, made in the background meanwhile; its job in $product_job.
product() {
  local arch=$1
  shift
  (cmake -S "$source_dir" -B "$work/product-$arch" "$@" \
    -DCMAKE_CXX_COMPILER="$compiler" -DDIVSC3_FREESTANDING="${freestanding:-OFF}" \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR="$(multiarch_libdir "$arch")" &&
    cmake --build "$work/product-$arch") >"$work/product-$arch-build.log" 2>&1 &
  product_job=$!
}
product "$arch" "${toolchain_args[@]}"
jobs=("$arch:$product_job")
if [[ $arch == x86_64 ]]; then
  product i386 -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/i686-linux-gnu.cmake"
  jobs+=("i386:$product_job")
fi

# The build under test, at its own libdir.
run "$work/install.log" cmake --install "$build_dir" --prefix "$work/prefix" &&
  consume prefix "$work/prefix" "$build_libdir" "$arch"

# Each product under the same DESTDIR; then each one's consumer.
installed=()
for job in "${jobs[@]}"; do
  if ! wait "${job#*:}"; then
    fail "the ${job%%:*} product-only configure and build failed:"
    cat "$work/product-${job%%:*}-build.log"
  elif DESTDIR=$work/destdir run "$work/product-${job%%:*}-install.log" \
      cmake --install "$work/product-${job%%:*}"; then
    installed+=("${job%%:*}")
  fi
done
build_toolchain=$toolchain
for product_arch in "${installed[@]}"; do
  toolchain=$build_toolchain
  [[ $arch == x86_64 && $product_arch == i386 ]] &&
    toolchain=$source_dir/cmake/i686-linux-gnu.cmake
  consume "multiarch-$product_arch" "$work/destdir/usr" "$(multiarch_libdir "$product_arch")" \
    "$product_arch"
done

finish
