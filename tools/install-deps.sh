#!/bin/bash
# install-deps.sh GROUP...: installs, from Debian with i386 multiarch, the
# packages that the named groups need, and only those that are missing.
#   build     the object, the archive and cdiv (MPFR for i386: the model
#             behind cdiv --explain)
#   test      the test suite (GoogleTest for i386, clang, MPFR for i386, ...)
#   bench     the benchmarks (Google Benchmark for i386, valgrind)
#   accuracy  the accuracy report (GMP and MPFR for i386, gnuplot)
# Run as root it installs what is missing and says so; run as another user
# it prints the command to run and fails.
set -euo pipefail

usage() {
  echo "usage: $0 {build|test|bench|accuracy}..." >&2
  exit 2
}
[[ $# -gt 0 ]] || usage

packages=()
for group in "$@"; do
  case "$group" in
    build) packages+=(make cmake g++ g++-multilib binutils libmpfr-dev:i386) ;;
    test) packages+=(make cmake g++ g++-multilib binutils clang libclang-rt-14-dev
                     libgtest-dev:i386 libmpfr-dev:i386 pkgconf valgrind) ;;
    bench) packages+=(libbenchmark-dev:i386 valgrind) ;;
    accuracy) packages+=(libmpfr-dev:i386 libgmp-dev:i386 gnuplot-nox) ;;
    *) echo "$0: unknown group '$group'" >&2; usage ;;
  esac
done

need_i386=false
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  need_i386=true
fi

missing=()
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ "$status" == installed ]] || missing+=("$package")
done

if [[ ${#missing[@]} -eq 0 ]] && ! $need_i386; then
  exit 0
fi

command=""
if $need_i386; then command="dpkg --add-architecture i386 && "; fi
command+="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"

if [[ $(id -u) -ne 0 ]]; then
  echo "Missing packages: ${missing[*]:-none}" >&2
  $need_i386 && echo "The i386 architecture is not enabled in dpkg." >&2
  echo "Run as root, then try again:" >&2
  echo "  $command" >&2
  exit 1
fi

$need_i386 && echo "install-deps: enabling the i386 architecture in dpkg"
echo "install-deps: installing ${missing[*]}"
if $need_i386; then dpkg --add-architecture i386; fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
