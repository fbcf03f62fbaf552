#!/bin/bash
# install_deps_test.sh INSTALL_DEPS: runs tools/install-deps.sh against stand-ins
# for dpkg, dpkg-query, apt-cache, apt-get and id on PATH, so that nothing on
# this machine is read or changed, and checks what it would install, that it
# never removes a package unasked, and what it says.
set -uo pipefail

if [[ $# -ne 1 || ! -f $1 ]]; then
  echo "usage: $0 PATH_TO_INSTALL_DEPS" >&2
  exit 2
fi
script=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(cd "$(dirname "$0")" && pwd)/../support/checks.sh"
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT

# The stand-ins read the machine they pretend to be from files in $stubs:
# arch (dpkg's architecture), installed (one package a line), removes (what
# installing anything would remove), uid; apt-get appends each real install's
# arguments to the file calls, and dpkg each --add-architecture.
cat >"$stubs/dpkg" <<'STUB'
#!/bin/bash
case $1 in
  --print-architecture) cat "$STUBS/arch" ;;
  --print-foreign-architectures) [[ $(cat "$STUBS/arch") == amd64 ]] && echo i386 ;;
  --add-architecture) echo "dpkg $*" >>"$STUBS/calls" ;;
esac
exit 0
STUB
cat >"$stubs/dpkg-query" <<'STUB'
#!/bin/bash
grep -qx -- "${!#}" "$STUBS/installed" && printf installed
STUB
# A long answer: a reader that stops at the first match makes the writer's
# next write fail with SIGPIPE.
cat >"$stubs/apt-cache" <<'STUB'
#!/bin/bash
printf '%s:\n  Installed: (none)\n  Candidate: 1:16.0.6-15~deb12u1\n' "${!#}"
seq 1 200000
STUB
# apt-get talks as the real one does; with a file apt_fails it fails the
# install as the real one does for a package that it cannot find.
cat >"$stubs/apt-get" <<'STUB'
#!/bin/bash
echo "Reading package lists... (apt-get $1)"
[[ $1 == update ]] && exit 0
if [[ " $* " == *" -s "* ]]; then
  while read -r package; do echo "Remv $package [1.0]"; done <"$STUBS/removes"
  exit 0
fi
echo "apt-get $*" >>"$STUBS/calls"
if [[ -f $STUBS/apt_fails ]]; then
  echo "E: Unable to locate package ${!#}" >&2
  exit 100
fi
echo "Setting up ${!#} ..."
STUB
cat >"$stubs/id" <<'STUB'
#!/bin/bash
cat "$STUBS/uid"
STUB
chmod +x "$stubs"/*

# machine ARCH UID INSTALLED REMOVES: what the stand-ins report.
machine() {
  echo "$1" >"$stubs/arch"
  echo "$2" >"$stubs/uid"
  tr ' ' '\n' <<<"$3" >"$stubs/installed"
  tr ' ' '\n' <<<"$4" | sed '/^$/d' >"$stubs/removes"
  : >"$stubs/calls"
  rm -f "$stubs/apt_fails"
}

# run VARIABLES... -- GROUPS...: install-deps under the stand-ins, its
# status in $status, its output in $output, what it changed in $calls.
run() {
  local variables=()
  while [[ $1 != -- ]]; do variables+=("$1"); shift; done
  shift
  output=$(env TMPDIR="$stubs" "${variables[@]}" STUBS="$stubs" PATH="$stubs:$PATH" bash "$script" "$@" 2>&1)
  status=$?
  calls=$(cat "$stubs/calls")
}

# Everything that a default amd64 test build needs, but for what is named.
base="make cmake binutils g++ g++-multilib clang libclang-rt-dev libgtest-dev:i386"
base+=" libmpfr-dev:i386 libgmp-dev:i386 pkgconf valgrind gappa dpkg-dev clang-format"
base+=" clang-16 clang-15 clang-14 clang-13"

# The libFuzzer run-time of clang-16 is found every time, whatever the length
# of apt-cache's answer.
lost=0
for _ in 1 2 3 4 5 6 7 8; do
  machine amd64 0 "$base" ""
  run CC=clang-16 CXX=clang++-16 -- build test
  [[ $status -eq 0 && $calls == *" libclang-rt-16-dev"* ]] || lost=$((lost + 1))
done
if [[ $lost -eq 0 ]]; then
  pass "clang-16's libclang-rt-16-dev is installed in each of 8 runs"
else
  fail "clang-16's libclang-rt-16-dev was missed in $lost of 8 runs; last output:"
  echo "$output"
fi

# An install that removes nothing says --no-remove, so that apt stops rather
# than remove a package.
machine amd64 0 "${base/ valgrind/}" ""
run -- build test
if [[ $status -eq 0 && $calls == "apt-get install "*"--no-remove"*" valgrind" ]]; then
  pass "an ordinary install runs apt-get with --no-remove"
else
  fail "an ordinary install ran '$calls', status $status:"
  echo "$output"
fi

# apt's output goes to the log that DEPS_LOG names, not to the console,
# which gets install-deps' own lines and where the log is; when apt fails,
# the console gets its output too and a non-zero status.
machine amd64 0 "${base/ valgrind/}" ""
run DEPS_LOG="$stubs/deps.log" -- build test
if [[ $status -eq 0 && $output != *"Reading package lists"* && $output != *"Setting up"* &&
  $output == *"install-deps: installing "*valgrind* && $output == *"$stubs/deps.log"* ]] &&
  grep -q '^Setting up valgrind' "$stubs/deps.log"; then
  pass "apt's output goes to the log, and the console says where"
else
  fail "apt's output on the console or not in the log (status $status):"
  echo "$output"
fi
machine amd64 0 "${base/ valgrind/}" ""
touch "$stubs/apt_fails"
run DEPS_LOG="$stubs/deps.log" -- build test
if [[ $status -ne 0 && $output == *"E: Unable to locate package valgrind"* &&
  $output == *"the whole output is in $stubs/deps.log"* ]]; then
  pass "when apt fails, its output is shown, with the log's name, and the status is not 0"
else
  fail "a failing apt gave status $status, output:"
  echo "$output"
fi

# The cross prefix beside g++-multilib: nothing changed, the conflict named,
# what it breaks, and how to go ahead.
cross=(CC=i686-linux-gnu-gcc CXX=i686-linux-gnu-g++)
machine amd64 0 "$base" "g++-multilib gcc-multilib"
run "${cross[@]}" -- build tools
if [[ $status -ne 0 && -z $calls && $output == *"would remove g++-multilib gcc-multilib"* &&
  $output == *"g++-multilib: -m32 with gcc, g++ and clang"* &&
  $output == *"nothing was changed"* && $output == *"REMOVE_CONFLICTS=yes"* ]]; then
  pass "the cross prefix beside g++-multilib stops, changing nothing, and names the conflict"
else
  fail "the cross prefix beside g++-multilib gave status $status and ran '$calls':"
  echo "$output"
fi
run "${cross[@]}" REMOVE_CONFLICTS=yes -- build tools
if [[ $status -eq 0 && $calls == "apt-get install "*g++-i686-linux-gnu* &&
  $calls != *--no-remove* && $output == *"removing g++-multilib gcc-multilib"* ]]; then
  pass "REMOVE_CONFLICTS=yes installs the cross compiler and says what it removes"
else
  fail "REMOVE_CONFLICTS=yes gave status $status and ran '$calls':"
  echo "$output"
fi
# As another user: the same stop, before the command to run as root.
machine amd64 1000 "$base" "g++-multilib gcc-multilib"
run "${cross[@]}" -- build tools
if [[ $status -ne 0 && -z $calls && $output == *"would remove g++-multilib"* ]]; then
  pass "as another user, the cross prefix beside g++-multilib names the conflict"
else
  fail "as another user, the cross prefix gave status $status:"
  echo "$output"
fi

# Back from the cross compiler: putting g++-multilib back would remove it.
machine amd64 0 "${base/ g++-multilib/} g++-i686-linux-gnu" "g++-i686-linux-gnu"
run -- build tools
if [[ $status -ne 0 && -z $calls &&
  $output == *"g++-i686-linux-gnu: the i686-linux-gnu-gcc and i686-linux-gnu-g++ cross compilers"* ]]; then
  pass "g++-multilib beside the cross compiler stops, changing nothing, and names it"
else
  fail "g++-multilib beside the cross compiler gave status $status and ran '$calls':"
  echo "$output"
fi

# As another user with something missing: the one command, and no change.
machine amd64 1000 "${base/ gappa/}" ""
run -- build test
if [[ $status -eq 1 && -z $calls && $output == *"apt-get install -y --no-install-recommends --no-remove gappa"* ]]; then
  pass "as another user, it prints the command that installs what is missing"
else
  fail "as another user with gappa missing: status $status, output:"
  echo "$output"
fi

finish
