#!/bin/bash
# cdiv_test.sh CDIV: cdiv's output for a few divisions and its refusal of bad
# operands, each with exit status 2 and a message that names the operand.
set -uo pipefail

if [[ $# -ne 1 || ! -x $1 ]]; then
  echo "usage: $0 PATH_TO_CDIV" >&2
  exit 2
fi
cdiv=$1
source "$(cd "$(dirname "$0")" && pwd)/../support/checks.sh"
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

# expect STATUS STDOUT_PATTERN STDERR_PATTERN -- ARGS...: the patterns are
# extended regular expressions matched against the whole of each stream.
expect() {
  local status=$1 out_pattern=$2 err_pattern=$3
  shift 4
  local out err got
  out=$("$cdiv" "$@" 2>"$errors") && got=0 || got=$?
  err=$(cat "$errors")
  if [[ $got -ne $status ]] || ! [[ $out =~ ^${out_pattern}$ ]] ||
      ! [[ $err =~ ^${err_pattern}$ ]]; then
    fail "cdiv $* gave status $got, output:"
    echo "$out"
    echo "and errors:"
    echo "$err"
  else
    pass "cdiv $*"
  fi
}

nl=$'\n'

expect 0 "\(1 \+ 2i\) / \(3 \+ 4i\) = 0\.44 \+ 0\.08i${nl}real part: 0\.44 \(bits 0x3ee147ae\)${nl}imag part: 0\.08 \(bits 0x3da3d70a\)" "" -- 1 2 3 4
# An inexact decimal is rounded to nearest, with a note.
expect 0 "\(0\.1 \+ 0i\) / \(1 \+ 0i\) = 0\.1 \+ 0i${nl}real part: 0\.1 \(bits 0x3dcccccd\)${nl}imag part: 0 \(bits 0x00000000\)" \
  "cdiv: note: operand A '0\.1' is not exact in binary32; rounded to nearest: .*" -- 0.1 0 1 0
# Hex floats, signed zeros and the sign of a zero divisor's infinity.
expect 0 "\(1 \+ 1i\) / \(-0 \+ 0i\) = -inf - inf\*i${nl}real part: -inf \(bits 0xff800000\)${nl}imag part: -inf \(bits 0xff800000\)" "" -- 0x1p0 1 -0 0
# Shortest round-trip decimals for a subnormal result.
expect 0 "\(1e-45 \+ 0i\) / \(1 \+ 0i\) = 1e-45 \+ 0i${nl}real part: 1e-45 \(bits 0x00000001\)${nl}imag part: 0 \(bits 0x00000000\)" "" -- 0x1p-149 0 1 0
# Raw bits, nan and -nan; a NaN part is shown as a NaN with its bits.
expect 0 "\(inf \+ 0i\) / \(0 \+ 1i\) = -?nan - inf\*i${nl}real part: -?nan \(bits 0x[0-9a-f]{8}\)${nl}imag part: -inf \(bits 0xff800000\)" "" -- bits:0x7f800000 0 0 1
expect 0 "\(-nan \+ nan\*i\) / \(1 \+ 0i\) = -?nan \+ -?nan\*i${nl}.*" "" -- -nan nan 1 0
# Negative operands are not taken for options.
expect 0 "\(-1 - 2i\) / \(inf \+ 0i\) = -0 - 0i${nl}real part: -0 \(bits 0x80000000\)${nl}imag part: -0 \(bits 0x80000000\)" "" -- -1 -2 inf 0

# Bad operands.
expect 2 "" "cdiv: expected 4 operands A B C D, got 3${nl}Try 'cdiv --help'\." -- 1 2 3
expect 2 "" "cdiv: expected 4 operands A B C D, got 5${nl}Try 'cdiv --help'\." -- 1 2 3 4 5
expect 2 "" "cdiv: operand B 'x': not a number" -- 1 x 3 4
expect 2 "" "cdiv: operand A '': not a number" -- "" 1 2 3
expect 2 "" "cdiv: operand D '0x': not a number" -- 1 2 3 0x
expect 2 "" "cdiv: operand C '1\.5e': not a number" -- 1 2 1.5e 4
expect 2 "" "cdiv: operand A '1e39': out of range: too large for binary32, it rounds to infinity" -- 1e39 0 1 1
expect 2 "" "cdiv: operand D '1e-50': out of range: too small for binary32, it rounds to zero" -- 1 0 1 1e-50
expect 2 "" "cdiv: operand A 'bits:0x123456789': raw bits must be written bits:0x followed by 1 to 8 hex digits" -- bits:0x123456789 0 1 1
expect 2 "" "cdiv: operand D 'bits:0xzz': raw bits must be written .*" -- 1 2 3 bits:0xzz
expect 0 "usage: cdiv \[OPTION\]\.\.\. A B C D.*--explain.*bits:0x7fa00000.*Exit status.*" "" -- --help
# -h is --help, wherever it stands; after '--' it is an operand.
help=$("$cdiv" --help)
for args in "-h" "1 2 -h 3"; do
  # shellcheck disable=SC2086 # the arguments split on purpose
  if out=$("$cdiv" $args 2>&1) && [[ $out == "$help" ]]; then
    pass "cdiv $args prints the usage on standard output and exits 0"
  else
    fail "cdiv $args gave status $?, output:"
    echo "$out"
  fi
done
expect 2 "" "cdiv: operand D '-h': not a number" -- 1 2 3 -- -h
expect 0 "cdiv \(divsc3\) [0-9]+\.[0-9]+\.[0-9]+" "" -- --version

# Options: getopt_long's, anywhere on the line; an unknown one is named as an
# option, and '--' ends them.
expect 2 "" "cdiv: unknown option '--bogus'${nl}Try 'cdiv --help'\." -- --bogus 1 2 3 4
expect 2 "" "cdiv: unknown option '--bogus'${nl}Try 'cdiv --help'\." -- 1 2 3 4 --bogus
expect 2 "" "cdiv: option '--rounding' needs a value${nl}Try 'cdiv --help'\." -- 1 2 3 4 --rounding
expect 2 "" "cdiv: operand A '--bogus': not a number" -- -- --bogus 1 2 3
expect 0 "\(1 \+ 2i\) / \(-3 - 4i\) = -0\.44 - 0\.08i${nl}.*" "" -- 1 2 -- -3 -4
expect 0 ".*${nl}bound-ulps .* error-ulps 0\.08 0\.24" "" -- 1 2 3 4 --bound
expect 0 ".*${nl}bound-ulps .* error-ulps 0\.08 0\.24" "" -- 1 2 --bound 3 4
# --rounding and --precision set the environment of a plain division, said on
# a line after the parts, and the default environment is not named.
expect 0 "\(1 \+ 2i\) / \(3 \+ 4i\) = 0\.44000003 \+ 0\.080000006i${nl}real part: 0\.44000003 \(bits 0x3ee147af\)${nl}imag part: 0\.080000006 \(bits 0x3da3d70b\)${nl}environment: rounding upward, 64-bit precision control" "" -- --rounding upward 1 2 3 4
expect 0 ".*bits 0x3ee147ae.*bits 0x3da3d70a\)" "" -- 1 2 3 4 --rounding=nearest --precision 64
expect 0 ".*bits 0x3ee147af.*bits 0x3da3d70b\)${nl}environment: rounding upward, 24-bit precision control" "" -- 1 2 3 4 --precision=24 --rounding upward

# --explain: the path from the model, checked against the routine.
expect 0 "\(1 \+ 2i\) / \(3 \+ 4i\) = 0\.44 \+ 0\.08i${nl}.*${nl}  formula A, since \|c\| < \|d\|: divide through by d${nl}  ratio       = c / d +  = 0xcp-4 \(0\.75\)${nl}  denominator = c \* ratio \+ d +  = 0x6\.4p\+0 \(6\.25\)${nl}.*  NaN path: not taken, since x is not NaN; no recovery${nl}  reason: an ordinary quotient: each part is rounded once to binary32${nl}  model's quotient: 0\.44 \+ 0\.08i \(bits 0x3ee147ae, 0x3da3d70a\): equals the standard routine's result, bit for bit${nl}${nl}the correctly rounded routine gives the same result" "" -- --explain 1 2 3 4
expect 0 ".*  formula B, since \|c\| = \|d\|: a tie divides through by c${nl}.*  NaN path: taken, since x is NaN; recovery run, since y is NaN too: case 1 \(zero divisor\)${nl}  x becomes -inf \(-inf\)${nl}  y becomes -inf \(-inf\)${nl}  reason: divisor is zero: the quotient is infinite, with the sign of c${nl}.*equals the standard routine's result, bit for bit${nl}${nl}the correctly rounded routine gives the same result" "" -- --explain 1 1 -0 0
expect 0 ".*  NaN path: taken, since x is NaN; recovery run, since y is NaN too: case 3 \(infinite divisor\)${nl}.*  reason: divisor is infinite and dividend finite: .*equals the standard routine's result, bit for bit${nl}${nl}the correctly rounded routine gives the same result" "" -- --explain 1 -2 inf -inf
# x is NaN, so the routine takes its NaN path, but y is not, so the
# recovery does not run.
expect 0 ".*  NaN path: taken, since x is NaN; recovery not run, since y is not NaN${nl}  reason: only one part is NaN: the quotient is delivered as computed${nl}.*" "" -- --explain inf 0 0 1
# Where a NaN part's bits differ between model and routine, both are shown
# and the comparison says that NaN parts are compared as NaN: the routine's
# x here is 0xffc00000, the model's 0x7fc00000; a signalling NaN operand
# comes out of the routine quieted as 0x7fe00000.
expect 0 ".*real part: -nan \(bits 0xffc00000\)${nl}.*  model's quotient: nan - inf\*i \(bits 0x7fc00000, 0xff800000\): equal to the standard routine's result \(bits 0xffc00000, 0xff800000\), NaN parts compared as NaN${nl}.*" "" -- --explain inf 0 0 1
expect 0 ".*  model's quotient: nan \+ nan\*i \(bits 0x7fc00000, 0x7fc00000\): equal to the standard routine's result \(bits 0x7fe00000, 0x7fe00000\), NaN parts compared as NaN${nl}.*" "" -- --explain bits:0x7fa00000 0 1 0
# y alone NaN: the ordinary path delivers it.
expect 0 ".*  y           = .* = nan \(nan\)${nl}  NaN path: not taken, since x is not NaN; no recovery${nl}  reason: only one part is NaN: .*" "" -- --explain inf 0 1 0
expect 2 "" "cdiv: expected 4 operands A B C D, got 3${nl}Try 'cdiv --help'\." -- --explain 1 2 3
expect 2 "" "cdiv: expected 4 operands A B C D, got 3${nl}Try 'cdiv --help'\." -- 1 --explain 2 3
# The correctly rounded routine: each finite part the exact quotient rounded
# once, where the standard one's cancelling real part is 2.7e-20 off; --explain
# shows the other routine's result where it differs.
expect 0 "\(10366955 - 8312022i\) / \(8312022 \+ 10366955i\) = 0 - 1i${nl}real part: 0 \(bits 0x00000000\)${nl}imag part: -1 \(bits 0xbf800000\)" "" -- --correctly-rounded 10366955 -8312022 8312022 10366955
expect 0 ".* = -2\.6700571e-20 - 1i${nl}.*equals the standard routine's result, bit for bit${nl}${nl}the correctly rounded routine gives 0 - 1i, different in the real part${nl}  standard:          real 0x9efc2e05, imag 0xbf800000${nl}  correctly rounded: real 0x00000000, imag 0xbf800000" "" -- --explain 10366955 -8312022 8312022 10366955
expect 0 ".* = 0 - 1i${nl}.*equals the standard routine's result, bit for bit${nl}${nl}the standard routine gives -2\.6700571e-20 - 1i, different in the real part${nl}.*" "" -- 10366955 -8312022 8312022 10366955 --explain --correctly-rounded
expect 2 "" "cdiv: --bound is the standard routine's proved bound; it does not go with --correctly-rounded${nl}Try 'cdiv --help'\." -- --correctly-rounded --bound 1 2 3 4
# The model runs in the environment that --rounding and --precision set, and
# agrees with the routine there.
expect 0 ".*environment: rounding upward, 53-bit precision control${nl}${nl}path \(software model: 53-bit working precision, rounding upward\)${nl}.*: equals the standard routine's result, bit for bit${nl}.*" "" -- --explain --rounding upward --precision 53 1 2 3 4
expect 0 ".*path \(software model: 24-bit working precision, rounding downward\)${nl}.*: equals the standard routine's result, bit for bit${nl}.*" "" -- 1 3 7 11 --explain --rounding downward --precision 24

# --bound: each part's proved bound and actual error, in ulps of the correctly
# rounded part, and the machine-readable line last.  A well-scaled quotient's
# bound is barely above half an ulp.
expect 0 "\(1 \+ 2i\) / \(3 \+ 4i\) = 0\.44 \+ 0\.08i${nl}.*rounding to nearest, 64-bit precision${nl}.*  real part: error 0\.08 ulps, bound 0\.50000000000[0-9]+ ulps: within the bound${nl}.*  imag part: error 0\.24 ulps, bound 0\.50000000000[0-9]+ ulps: within the bound${nl}.*${nl}bound-ulps 0\.50000000000[1-9][0-9]* 0\.50000000000[1-9][0-9]* error-ulps 0\.08 0\.24" "" -- --bound 1 2 3 4
# The environment the division runs in: 24-bit precision control, upward.
expect 0 ".* = 0\.44000003 \+ 0\.080000006i${nl}.*rounding upward, 24-bit precision${nl}.*${nl}bound-ulps 7\.5472015[0-9]* 12\.520004[0-9]* error-ulps 0\.92 0\.76" "" -- --bound --precision 24 --rounding upward 1 2 3 4
# y lies exactly on a subnormal midpoint: correct rounding gives the even
# 0x000ccccc, the routine 0x000ccccd, half an ulp off and within the bound.
expect 0 ".*imag part: 1\.175495e-39 \(bits 0x000ccccd\)${nl}.*correctly rounded 1\.175493e-39 \(bits 0x000ccccc\)${nl}.*${nl}bound-ulps 0\.5000000000[0-9]+ 0\.5000000000[0-9]+ error-ulps 0\.5 0\.5" "" -- --bound 0x1p-149 0x1p-126 1 3
# The labels of the figures below each part's verdict.
expect 0 ".*${nl}    exact part X \(to double\) = 0x1\.c28f5c28f5c29p-2 \(0\.44\), correctly rounded 0\.44 \(bits 0x3ee147ae\)${nl}    E = 0x1\.[0-9a-f]+p-64, the proved bound on \|x~ - X\|, x~ being the extended part before delivery${nl}    interval \[round32\(X - E\), round32\(X \+ E\)\] = \[0\.44, 0\.44\]${nl}  imag part: .*${nl}    exact part Y \(to double\) = .*${nl}    E = 0x1\.[0-9a-f]+p-65, the proved bound on \|y~ - Y\|, .*" "" -- --bound 1 2 3 4
# Where |X| + E exceeds the largest finite value M the part may overflow and
# the bound in ulps does not hold: to zero or away from the overflow's
# direction the part is delivered as M, 1.45e25 ulps from X = 0x1.8p187, and
# is judged by the interval alone; toward the overflow it is an infinity.
# Every direction, both signs.
overflowing() { # MODE A expected-part expected-verdict
  expect 0 ".*real part: $3 \(bits 0x[0-9a-f]{8}\)${nl}.*  real part: error $4 ulps, no bound in ulps \(\|X\| \+ E exceeds the largest finite binary32 value, so the part may overflow\): $5${nl}.*${nl}bound-ulps n/a [01](\.5)? error-ulps $4 0" "" -- --bound --rounding "$1" "$2" 0 0x1p-60 0
}
big='1\.450710983537555e\+25'
overflowing nearest 0x1.8p127 inf inf "within the bound's interval, which allows the overflow"
overflowing nearest -0x1.8p127 -inf inf "within the bound's interval, which allows the overflow"
overflowing upward 0x1.8p127 inf inf "within the bound's interval, which allows the overflow"
overflowing upward -0x1.8p127 '-3\.4028235e\+38' "$big" "within the bound's interval"
overflowing downward 0x1.8p127 '3\.4028235e\+38' "$big" "within the bound's interval"
overflowing downward -0x1.8p127 -inf inf "within the bound's interval, which allows the overflow"
overflowing toward-zero 0x1.8p127 '3\.4028235e\+38' "$big" "within the bound's interval"
overflowing toward-zero -0x1.8p127 '-3\.4028235e\+38' "$big" "within the bound's interval"
# A part of M itself has |X| + E > M: no bound in ulps, though it is exact.
# One ulp below M, |X| + E <= M and the bound in ulps holds again, upward
# too.
expect 0 ".*  real part: error 0 ulps, no bound in ulps .*: within the bound's interval${nl}.*${nl}bound-ulps n/a 1 error-ulps 0 0" "" -- --bound --rounding toward-zero bits:0x7f7fffff 0 1 0
expect 0 ".*  real part: error 0 ulps, bound 1\.0[0-9]* ulps: within the bound${nl}.*${nl}bound-ulps 1\.0[0-9]* 1 error-ulps 0 0" "" -- --bound --rounding upward bits:0x7f7ffffe 0 1 0
expect 0 ".*real part: inf \(bits 0x7f800000\)${nl}.*real part: error inf ulps, no bound in ulps .*: within the bound's interval, which allows the overflow${nl}.*${nl}bound-ulps n/a 0\.5 error-ulps inf 0" "" -- --bound bits:0x7f7fffff 0 0.5 0
# Operands off the ordinary path, and bad options.
expect 2 "" "cdiv: --bound: an operand is infinite; the bound covers only finite operands over a nonzero divisor" -- --bound 1 inf 2 2
expect 2 "" "cdiv: --bound: an operand is a NaN; the bound covers only finite operands over a nonzero divisor" -- --bound 1 1 nan 2
expect 2 "" "cdiv: --bound: the divisor is zero; the bound covers only finite operands over a nonzero divisor" -- --bound 1 0 -0 0
expect 2 "" "cdiv: --rounding 'up': not nearest, downward, upward or toward-zero" -- --bound --rounding up 1 2 3 4
expect 2 "" "cdiv: --precision '32': not 64, 53 or 24" -- --bound --precision 32 1 2 3 4
expect 2 "" "cdiv: expected 4 operands A B C D, got 3${nl}Try 'cdiv --help'\." -- --bound --rounding upward 1 2 3
expect 2 "" "cdiv: expected 4 operands A B C D, got 2${nl}Try 'cdiv --help'\." -- --explain --rounding upward 1 2
expect 0 "usage: cdiv \[OPTION\]\.\.\. A B C D${nl}.*  --rounding MODE   divide in rounding mode MODE.*  --precision BITS  divide under x87 precision control.*  exact part X    the exact real part.*  E               the proved bound on \|x~ - X\|.*  interval        \[round32\(X - E\), round32\(X \+ E\)\].*bound-ulps R I error-ulps R I.*n/a where there is no bound in ulps.*Exit status: 0 on success, 1 if --explain finds that the model and the${nl}routine disagree or --bound finds a part outside its bound, 2 on an unknown${nl}option, .*" "" -- --help

finish
