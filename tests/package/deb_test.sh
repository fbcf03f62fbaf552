#!/bin/bash
# deb_test.sh CHROOT_TOOL ROOT_PREFIX: the Debian package as Debian builds
# and tests it, in fresh Debian 12 roots made by CHROOT_TOOL (debian-chroot)
# at ROOT_PREFIX-i386 and ROOT_PREFIX-amd64, as root, from the committed
# tree:
#   - in each root: the build dependencies, `dpkg-buildpackage -b -us -uc`
#     (Debian's hardening and LTO flags, the test suite as the build-time
#     test), lintian with no error and no warning, the package installed and
#     its autopkgtest consumers run;
#   - in the amd64 root, also the i386 package installed beside the amd64
#     one (Multi-Arch: same), and the consumers built with -m32 against it.
# Run as root; the roots are kept for the next run (delete one to start from
# nothing).
set -euo pipefail
if [[ $# -ne 2 ]]; then
  echo "usage: $0 CHROOT_TOOL ROOT_PREFIX" >&2
  exit 2
fi
tool=$1 prefix=$2
[[ -x $tool ]] || { echo "$0: no chroot tool at $tool" >&2; exit 2; }
[[ $(id -u) == 0 ]] || { echo "$0: the roots need root: run it as root" >&2; exit 2; }
project=$(git rev-parse --show-toplevel)
[[ -z $(git -C "$project" status --porcelain --untracked-files=no) ]] ||
  echo "$0: note: the roots get the committed tree; uncommitted changes are not tested" >&2

# Build, lint, install and test the package in the root, as root.
build_and_test='
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
cd /root/project
apt-get update -q >/root/apt.log 2>&1
apt-get install -y -q --no-install-recommends dpkg-dev debhelper lintian autopkgtest \
  >>/root/apt.log 2>&1 || { cat /root/apt.log; exit 1; }
apt-get build-dep -y -q ./ >>/root/apt.log 2>&1 || { cat /root/apt.log; exit 1; }
# A kept amd64 root holds the packages of both architectures from the last
# run, and with Multi-Arch: same dpkg reinstalls one only beside the other,
# whose .deb is gone by then: the last run goes first.
for package in $(dpkg-query -W -f "\${binary:Package}\n" "libdivsc3-dev*" 2>/dev/null || true); do
  dpkg --purge "$package" >>/root/apt.log 2>&1
done
rm -f /root/*.deb /root/*.changes /root/*.buildinfo
# Without the build-time test first: it needs none of the test dependencies.
DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck dpkg-buildpackage -b -us -uc \
  >/root/build-nocheck.log 2>&1 || { tail -100 /root/build-nocheck.log; exit 1; }
grep -q "dh_auto_test" /root/build-nocheck.log && grep -q "tests passed" /root/build-nocheck.log &&
  { echo "deb-test: nocheck ran the tests" >&2; exit 1; }
rm -f /root/*.deb /root/*.changes /root/*.buildinfo
dpkg-buildpackage -b -us -uc >/root/build.log 2>&1 || { tail -100 /root/build.log; exit 1; }
grep -q "100% tests passed" /root/build.log ||
  { echo "deb-test: the build-time test did not run" >&2; exit 1; }
echo "deb-test: $(dpkg --print-architecture): built $(cd /root && ls *.deb)"
lintian --fail-on error,warning --display-info /root/*.changes
echo "deb-test: $(dpkg --print-architecture): lintian clean"
apt-get install -y -q --reinstall /root/libdivsc3-dev_*.deb >>/root/apt.log 2>&1
autopkgtest --no-built-binaries /root/project -- null
'
for arch in i386 amd64; do
  echo "deb-test: $arch root at $prefix-$arch"
  "$tool" "$arch" "$prefix-$arch" "$build_and_test"
done

# Both architectures side by side on amd64, and a -m32 consumer.
cp "$prefix-i386"/root/libdivsc3-dev_*_i386.deb "$prefix-amd64/root/"
"$tool" amd64 "$prefix-amd64" '
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
dpkg --add-architecture i386
apt-get update -q >/root/apt.log 2>&1
apt-get install -y -q gcc-multilib /root/libdivsc3-dev_*_i386.deb /root/libdivsc3-dev_*_amd64.deb \
  >>/root/apt.log 2>&1 || { cat /root/apt.log; exit 1; }
dpkg -l "libdivsc3-dev:*" | grep "^ii"
DIVSC3_TEST_M32=1 bash /root/project/debian/tests/consumers
'
echo "deb-test: passed"
