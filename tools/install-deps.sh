#!/bin/bash
# install-deps.sh GROUP...: makes sure that what the named groups need is
# there, on Debian 12 for amd64 (i386 libraries through multiarch, -m32
# through g++-multilib) or for native i386.
#   build     the product alone: the routine's object and its archive (a C++
#             compiler that targets i686, CMake, make, binutils)
#   tools     cdiv, whose --explain runs the model (MPFR and GMP for i386)
#   test      the test suite: the routine built with g++ and with clang++,
#             GoogleTest, MPFR and GMP for i386, the libFuzzer run-time for
#             i386, valgrind, binutils, pkg-config, for the proofs Gappa and
#             Python 3 with SymPy, gdb for the unwind checks, and
#             dpkg-buildflags (dpkg-dev) for CI's build under packager flags
#   bench     the benchmarks (Google Benchmark for i386, valgrind, gdb)
#   accuracy  the accuracy report (GMP and MPFR for i386, gnuplot)
# On amd64 the libraries are needed for x86-64 as well, where make builds
# and checks the x86-64 objects beside the i686 ones.  A compiler chosen
# through CC or CXX (clang, clang++-15, g++-11, i686-linux-gnu-g++, ...) is
# added to what the groups need.
#
# When everything is there it prints nothing and exits 0.  Otherwise, run as
# root it installs only what is missing and says what, with apt's output in
# the file DEPS_LOG names (a temporary file if unset), shown only if apt
# fails; run as another user it
# prints the one command that installs it and exits 1.  It never removes a
# package unless told to: when installing would remove one (Debian's i686
# cross compiler and g++-multilib exclude each other), it changes nothing,
# names the packages, says what removing them breaks and exits 1;
# REMOVE_CONFLICTS=yes goes ahead.  Where there is no dpkg, it looks for the
# tools and tries to link the libraries, names what is missing and exits 1 if
# anything is.
#
# No `grep -q` reads a pipe here: under pipefail, grep leaving early kills
# the writer with SIGPIPE and the whole test fails at random.
set -euo pipefail

usage() {
  echo "usage: $0 {build|tools|test|bench|accuracy}..." >&2
  exit 2
}
[[ $# -gt 0 ]] || usage
groups=()
for group in "$@"; do
  case "$group" in
    build | tools | test | bench | accuracy) groups+=("$group") ;;
    *) echo "$0: unknown group '$group'" >&2; usage ;;
  esac
done

in_groups() {
  local group
  for group in "${groups[@]}"; do
    [[ $group == "$1" ]] && return 0
  done
  return 1
}

# The compilers named in CC and CXX, as the command (first word) alone.
chosen_compilers=()
for variable in CC CXX; do
  value=${!variable:-}
  [[ -n $value ]] && chosen_compilers+=("${value%% *}")
done

if ! command -v dpkg-query >/dev/null 2>&1; then
  # Not Debian: say what is missing, install nothing.
  missing=()
  tool() {
    local name
    for name in "$@"; do
      command -v "$name" >/dev/null 2>&1 || missing+=("the tool $name")
    done
  }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  echo 'int main() { return 0; }' >"$work/main.cpp"
  # links COMPILER WHAT ARGS...: a tiny 32-bit program links with ARGS.
  links() {
    local compiler=$1 what=$2
    shift 2
    command -v "$compiler" >/dev/null 2>&1 || return 0 # named as a tool already
    "$compiler" -m32 "$@" -o "$work/a.out" >/dev/null 2>&1 || missing+=("$what")
  }
  cxx=${CXX:-g++}
  cxx=${cxx%% *}
  tool cmake make "$cxx" ar
  if command -v cmake >/dev/null 2>&1; then
    version=$(cmake --version | sed -n '1s/[^0-9]*\([0-9][0-9.]*\).*/\1/p')
    [[ $(printf '%s\n' 3.25 "$version" | sort -V | head -1) == 3.25 ]] ||
      missing+=("CMake 3.25 or later (this is $version)")
  fi
  for compiler in "${chosen_compilers[@]}"; do tool "$compiler"; done
  links "$cxx" "a 32-bit C++ run-time for $cxx (-m32)" -x c++ "$work/main.cpp"
  if in_groups test; then
    tool g++ gcc clang clang++ readelf objdump nm valgrind pkg-config gappa gdb python3
    if command -v python3 >/dev/null 2>&1 && ! python3 -c 'import sympy' >/dev/null 2>&1; then
      missing+=("SymPy for python3")
    fi
    links g++ "a 32-bit C++ run-time for g++ (-m32)" -x c++ "$work/main.cpp"
    links clang++ "a 32-bit C++ run-time for clang++ (-m32)" -x c++ "$work/main.cpp"
    links "$cxx" "GoogleTest for 32-bit x86 (-lgtest)" -x c++ "$work/main.cpp" -lgtest -pthread
    echo 'extern "C" int LLVMFuzzerTestOneInput(const char *, unsigned long) { return 0; }' \
      >"$work/fuzz.cpp"
    links clang++ "clang's libFuzzer run-time for i386 (-fsanitize=fuzzer)" \
      -fsanitize=fuzzer "$work/fuzz.cpp"
  fi
  if in_groups tools || in_groups test || in_groups accuracy; then
    links "$cxx" "MPFR for 32-bit x86 (-lmpfr)" -x c++ "$work/main.cpp" -lmpfr -lgmp
    links "$cxx" "GMP for 32-bit x86 (-lgmp)" -x c++ "$work/main.cpp" -lgmp
  fi
  if in_groups bench; then
    tool valgrind gdb
    links "$cxx" "Google Benchmark for 32-bit x86 (-lbenchmark)" -x c++ "$work/main.cpp" \
      -lbenchmark -pthread
  fi
  in_groups accuracy && tool gnuplot
  [[ ${#missing[@]} -eq 0 ]] && exit 0
  echo "install-deps: this is not a Debian system, so nothing can be installed here." >&2
  echo "Install these, then try again:" >&2
  printf '  %s\n' "${missing[@]}" | sort -u >&2
  exit 1
fi

native=$(dpkg --print-architecture)
case "$native" in
  amd64) i386=":i386" multilib=(g++-multilib) ;;
  i386) i386="" multilib=() ;;
  *)
    echo "install-deps: the routine is 32-bit x86 code; build it on an amd64 or i386" \
      "Debian host, not $native" >&2
    exit 1
    ;;
esac

# compiler_packages NAME: the Debian packages that provide the compiler NAME
# and its -m32 run-time, and for the test group clang's libFuzzer run-time;
# fails for a compiler that it does not know and that is not installed.
compiler_packages() {
  local name=${1##*/} version
  case "$name" in
    clang | clang++) echo clang "${multilib[@]}" ;;
    clang-[0-9]* | clang++-[0-9]*)
      version=${name##*-}
      echo "clang-$version" "${multilib[@]}"
      # libFuzzer's run-time: Debian 12 packs it in libclang-rt-N-dev for
      # some versions and in libclang-common-N-dev (clang-N's own
      # dependency) for others.
      if in_groups test; then
        local policy
        policy=$(apt-cache policy "libclang-rt-$version-dev" 2>/dev/null || true)
        [[ $policy =~ Candidate:\ [0-9] ]] && echo "libclang-rt-$version-dev"
      fi
      ;;
    gcc | g++ | cc | c++) echo g++ "${multilib[@]}" ;;
    gcc-[0-9]* | g++-[0-9]*)
      version=${name##*-}
      echo "g++-$version"
      if [[ -n $i386 ]]; then echo "g++-$version-multilib"; fi
      ;;
    # The cross compiler on amd64; the native one's own name on i386.
    i686-linux-gnu-gcc | i686-linux-gnu-g++)
      if [[ -n $i386 ]]; then echo g++-i686-linux-gnu; else echo g++; fi
      ;;
    i686-linux-gnu-gcc-[0-9]* | i686-linux-gnu-g++-[0-9]*)
      version=${name##*-}
      if [[ -n $i386 ]]; then echo "g++-$version-i686-linux-gnu"; else echo "g++-$version"; fi
      ;;
    *) command -v "$1" >/dev/null 2>&1 ;;
  esac
}

# Debian's i686 cross compiler and g++-multilib exclude each other on amd64:
# with the cross compiler the product and cdiv build, but the tests, which
# build with g++ -m32 and clang -m32 too, need the multilib host.
cross=false
for compiler in "${chosen_compilers[@]}"; do
  if [[ -n $i386 && ${compiler##*/} == i686-linux-gnu-* ]]; then
    cross=true
    multilib=()
    if in_groups test || in_groups bench; then
      echo "install-deps: the tests and benchmarks build with g++ -m32 and clang -m32," \
        "which need g++-multilib, and Debian does not install it beside the i686" \
        "cross compiler $compiler; run them with the default compilers" >&2
      exit 1
    fi
  fi
done

packages=(make cmake binutils)
$cross || packages+=(g++ "${multilib[@]}")
for compiler in "${chosen_compilers[@]}"; do
  extra=$(compiler_packages "$compiler") || {
    echo "install-deps: the compiler '$compiler' is not installed, and this script" \
      "does not know which Debian package provides it" >&2
    exit 1
  }
  read -ra extra -d "" <<<"$extra" || true # one word a package, over several lines
  packages+=("${extra[@]}")
done
in_groups tools && packages+=("libmpfr-dev$i386" "libgmp-dev$i386")
# The Debian default clang's run-time package holds libFuzzer for i386 on
# both hosts (on amd64 beside the x86-64 one).
in_groups test && packages+=(clang libclang-rt-dev "libgtest-dev$i386" "libmpfr-dev$i386"
  "libgmp-dev$i386" pkgconf valgrind gappa gdb python3 python3-sympy dpkg-dev
  clang-format)
in_groups bench && packages+=("libbenchmark-dev$i386" valgrind gdb)
in_groups accuracy && packages+=("libmpfr-dev$i386" "libgmp-dev$i386" gnuplot-nox)
# On amd64 the x86-64 objects are built and checked too, with the native
# libraries, named with their architecture: dpkg-query takes a bare name for
# its installed i386 package.
if [[ -n $i386 ]]; then
  in_groups tools && packages+=(libmpfr-dev:amd64 libgmp-dev:amd64)
  in_groups test && packages+=(libgtest-dev:amd64 libmpfr-dev:amd64 libgmp-dev:amd64)
  in_groups bench && packages+=(libbenchmark-dev:amd64)
  in_groups accuracy && packages+=(libmpfr-dev:amd64 libgmp-dev:amd64)
fi

missing=()
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ $status == installed ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

# The i386 architecture is needed only for i386 packages on an amd64 host.
add_i386=false
foreign=$'\n'$(dpkg --print-foreign-architectures)$'\n'
if [[ -n $i386 && " ${missing[*]} " == *":i386 "* && $foreign != *$'\n'i386$'\n'* ]]; then
  add_i386=true
fi
root=false
[[ $(id -u) -eq 0 ]] && root=true
export DEBIAN_FRONTEND=noninteractive

# apt's own output goes to a log, DEPS_LOG (the Makefile names one in the
# build folder), shown only when apt fails; install-deps says what it does
# in a line of its own.
log=${DEPS_LOG:-}
if $root; then
  if [[ -z $log ]]; then
    log=$(mktemp --tmpdir divsc3-install-deps.XXXXXX.log)
  else
    mkdir -p "$(dirname "$log")"
    : >"$log"
  fi
fi
# apt_logged ARGS...: apt-get ARGS with its output in the log; on failure
# the log's end and where the whole of it is.
apt_logged() {
  echo "+ apt-get $*" >>"$log"
  if ! apt-get "$@" >>"$log" 2>&1; then
    echo "install-deps: apt-get $1 failed; the end of its output:" >&2
    tail -n 40 "$log" | sed 's/^/  /' >&2
    echo "install-deps: the whole output is in $log" >&2
    exit 1
  fi
}

# Fresh package lists, so that the simulation below sees what apt would do;
# this changes no installed package.
if $root; then
  echo "install-deps: reading the package lists (apt's output: $log)"
  apt_logged update -q
fi

# What apt would remove to install the missing packages, from a simulation
# that needs no root and changes nothing.  Before the i386 architecture is
# enabled apt does not know the i386 packages, which conflict with nothing
# here, so they are left out of it.
simulated=("${missing[@]}")
$add_i386 && mapfile -t simulated < <(printf '%s\n' "${missing[@]}" | sed '/:i386$/d')
removals=()
if [[ ${#simulated[@]} -gt 0 ]]; then
  simulation=$(apt-get install -s --no-install-recommends "${simulated[@]}" 2>/dev/null || true)
  mapfile -t removals < <(sed -n 's/^Remv \([^ ]*\).*/\1/p' <<<"$simulation")
fi

# breaks PACKAGE: what this machine loses when PACKAGE is removed.
breaks() {
  case "$1" in
    gcc-multilib | g++-multilib | gcc-*-multilib | g++-*-multilib | lib*32*)
      echo "$1: -m32 with gcc, g++ and clang, so every 32-bit build on this" \
        "machine (this project's 'make test' included)" ;;
    *i686-linux-gnu*) echo "$1: the i686-linux-gnu-gcc and i686-linux-gnu-g++ cross compilers" ;;
    *) echo "$1: whatever on this machine uses it" ;;
  esac
}

if [[ ${#removals[@]} -gt 0 && ${REMOVE_CONFLICTS:-} != yes ]]; then
  echo "install-deps: installing ${missing[*]} would remove ${removals[*]}," \
    "which Debian does not install beside it; nothing was changed." >&2
  echo "Removing them would take away:" >&2
  for package in "${removals[@]}"; do echo "  $(breaks "$package")" >&2; done
  echo "To build without removing anything, use the compilers that are installed:" \
    "plain 'make' builds the same object with g++ -m32." >&2
  echo "To remove them and go ahead, give REMOVE_CONFLICTS=yes to the same command" \
    "(make REMOVE_CONFLICTS=yes CC=... CXX=...); the next build with the other" \
    "compilers would then stop the same way before putting them back." >&2
  exit 1
fi

# --no-remove: apt stops rather than remove what the simulation did not show.
no_remove=(--no-remove)
[[ ${#removals[@]} -gt 0 ]] && no_remove=()

if ! $root; then
  command=""
  $add_i386 && command="dpkg --add-architecture i386 && "
  command+="apt-get update && apt-get install -y --no-install-recommends"
  command+=" ${no_remove[*]} ${missing[*]}"
  echo "install-deps: missing for '${groups[*]}': ${missing[*]}" >&2
  $add_i386 && echo "install-deps: and the i386 architecture is not enabled in dpkg" >&2
  [[ ${#removals[@]} -gt 0 ]] &&
    echo "install-deps: installing them removes ${removals[*]}, as REMOVE_CONFLICTS=yes allows" >&2
  echo "Run this as root, then try again:" >&2
  echo "  $command" >&2
  exit 1
fi

if $add_i386; then
  echo "install-deps: enabling the i386 architecture in dpkg"
  dpkg --add-architecture i386
  apt_logged update -q
fi
echo "install-deps: installing ${missing[*]}"
[[ ${#removals[@]} -gt 0 ]] &&
  echo "install-deps: and removing ${removals[*]}, as REMOVE_CONFLICTS=yes allows"
apt_logged install -y -q --no-install-recommends "${no_remove[@]}" "${missing[@]}"
echo "install-deps: installed (apt's output: $log)"
