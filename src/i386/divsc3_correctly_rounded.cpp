// SPDX-License-Identifier: BSL-1.0
//
// __divsc3, correctly rounded: for finite a, b, c, d and (c, d) != (0, 0),
// each part of (a + b i) / (c + d i) is the exact value
//
//     X = (ac + bd) / (c^2 + d^2),   Y = (bc - ad) / (c^2 + d^2)
//
// rounded once to binary32 in the caller's rounding direction, subnormals
// and overflow as IEEE 754 has them.  An exact zero part is the zero that
// IEEE 754 gives the exact sum ac + bd (or bc + (-ad)) in the caller's
// direction: +0, or -0 when rounding downward, and -0 in every direction
// when both terms are -0.  Every other operand set gets the standard
// routine's result, bit for bit.
//
// Fast path.  A product of two binary32 values has at most 48 significant
// bits, so at 64-bit precision ac, bd, bc, ad, c^2 and d^2 are exact, and
// each part carries three roundings whatever cancels: the numerator's sum,
// the denominator's sum and the division.  The estimate x~ lies within
// 3.01 2^-63 |X| of X in every rounding direction (docs/correct-rounding.md).
//
// Rounding test, in two stages.  First, x~ rounded to binary64 lies within
// 2.01 units in its last place of X; every rounding boundary of binary32 is
// a multiple of 2^28 of those units, so when the lower 28 bits of its
// significand are 3 or more from 0 and from 2^28, X rounds as x~ does.  That
// takes integer instructions, and decides all but about 2 in 10^8 random
// parts.  The rest, and exact parts, which always fail it, go on to the
// second stage: lo = x~ (1 - 2^-55) and hi = x~ (1 + 2^-55), each rounded
// once more, still bracket X.  Rounding to binary32 is monotonic, so when lo
// and hi round to the same binary32 value, so does X, and that value is the
// result.  Otherwise X lies within 2^-54 |X| of a rounding boundary.
//
// Exact quotients, which lie on a boundary in every part that is a binary32
// value (a midpoint, to nearest), fail the test; before the slow path a
// cheaper test finds those whose dividend is exactly (x~ + y~ i)(c + d i).
//
// Slow path.  The boundary r nearest to x~ is a binary32 value (directed
// rounding) or a midpoint between two (to nearest), with at most 25
// significant bits, and the sign of X - r is that of
//
//     ac + bd - (rc) c_high - (rc) c_low - (rd) d_high - (rd) d_low,
//
// where c_high and c_low are the upper and lower 12 bits of c's significand:
// every term is exact at 64 bits, and the sign of their exact sum comes from
// error-free additions (or, where the sums are exact and c^2 + d^2 short,
// from one subtraction).  X = r, or a value just beside r on X's side,
// rounded once in the caller's direction, is the result.
//
// The fast path runs at 64-bit precision: under a caller's precision control
// of 24 or 53 bits, which it finds from the arithmetic itself, it sets 64
// bits, keeping the rounding direction, and puts the caller's control word
// back before it returns or leaves for the slow path.  The slow path works
// to nearest at 64 bits and rounds the result in the caller's direction.

// The target and flags the arithmetic needs, checked first.
#include "x87_only.h"

#include "divsc3.h"
#include "smith.h"

namespace {

using divsc3_smith::delivered;
using divsc3_smith::extended;

// The x87 control word: rounding control in bits 10-11, precision control
// in bits 8-9.
using control_word = unsigned short;
constexpr control_word rounding_control = 0x0c00, precision_control = 0x0300;
constexpr control_word to_nearest = 0x0000, downward = 0x0400;
constexpr control_word extended_precision = 0x0300;

inline control_word current_control_word() {
  control_word cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw) : : "memory");
  return cw;
}

// The memory clobber keeps every computation that reads or writes memory
// on its side of the change.
inline void set_control_word(control_word cw) {
  __asm__ volatile("fldcw %0" : : "m"(cw) : "memory");
}

inline unsigned bits(float v) { return __builtin_bit_cast(unsigned, v); }
inline float from_bits(unsigned v) { return __builtin_bit_cast(float, v); }

constexpr unsigned largest_finite_bits = 0x7f7fffffu;
constexpr extended two_to_128 = 0x1p128L;

// Classified by the bits, so that a quiet NaN raises no flag here.
inline bool is_ordinary(float a, float b, float c, float d) {
  using divsc3_smith::infinity_bits;
  using divsc3_smith::magnitude_bits;
  return magnitude_bits(a) < infinity_bits &&
         magnitude_bits(b) < infinity_bits &&
         magnitude_bits(c) < infinity_bits &&
         magnitude_bits(d) < infinity_bits &&
         (magnitude_bits(c) | magnitude_bits(d)) != 0;
}

// Knuth's TwoSum: sum + error = x + y exactly, when rounding to nearest.
[[gnu::always_inline]] inline void two_sum(extended x, extended y,
                                           extended &sum, extended &error) {
  const extended s = x + y;
  const extended y_virtual = s - x;
  const extended x_virtual = s - y_virtual;
  error = (x - x_virtual) + (y - y_virtual);
  sum = s;
}

// The sign of the exact sum of the terms, to nearest.  Shewchuk's
// Grow-Expansion adds each term to a nonoverlapping expansion of those
// before it, which stays nonoverlapping and sums to them exactly, so its
// largest nonzero component has the sign of the sum.
template <int n> int sign_of_sum(const extended (&terms)[n]) {
  extended expansion[n];
  for (int k = 0; k < n; ++k) {
    extended carry = terms[k];
    for (int i = 0; i < k; ++i)
      two_sum(carry, expansion[i], carry, expansion[i]);
    expansion[k] = carry;
  }
  for (int i = n - 1; i >= 0; --i)
    if (expansion[i] != 0) return expansion[i] > 0 ? 1 : -1;
  return 0;
}

// The rounding boundary nearest to the estimate, in the caller's direction:
// the binary32 value nearest to it when rounding in a directed mode (the
// largest finite one for an estimate beyond it: above that there is none),
// or the midpoint of the two binary32 values around it when rounding to
// nearest (above the largest finite value, the midpoint between it and
// 2^128, where rounding to nearest overflows).
[[gnu::always_inline]] inline extended nearest_boundary(extended estimate,
                                                        control_word rounding) {
  const extended magnitude = __builtin_fabsl(estimate);
  // Through its bits, so that the value is rounded to binary32 for sure.
  const unsigned nearest_bits = bits(static_cast<float>(magnitude));
  const unsigned below_bits = extended(from_bits(nearest_bits)) > magnitude
                                  ? nearest_bits - 1
                                  : nearest_bits;
  const extended below = from_bits(below_bits);
  const extended above = below_bits == largest_finite_bits
                             ? two_to_128
                             : extended(from_bits(below_bits + 1));
  extended boundary;
  if (rounding == to_nearest)
    boundary = (below + above) / 2;
  else if (below_bits == largest_finite_bits)
    boundary = below;
  else
    boundary = magnitude - below <= above - magnitude ? below : above;
  return estimate < 0 ? -boundary : boundary;
}

// A binary32 value's significand with its lower 12 bits cleared: at most 12
// significant bits, and so is what it leaves, v - upper_half(v), exactly.
inline extended upper_half(float v) { return from_bits(bits(v) & 0xfffff000u); }

// Whether v has at most 39 significant bits: Veltkamp's splitting, to
// nearest, rounds v to 39 bits.
inline bool at_most_39_bits(extended v) {
  const extended scaled = v * (0x1p25L + 1);
  return scaled - (scaled - v) == v;
}

// The side of the boundary r on which X = (p + q) / s lies, as the sign of
// p + q - r s.  `exact` says that p + q and s were summed exactly and s has
// at most 39 bits, so that r s, with r of at most 25 bits, is exact too, and
// one subtraction, which keeps the sign, gives it (small integers, most
// exact quotients).  Otherwise the sign comes from the six exact terms
// p + q - (rc) c_high - (rc) c_low - (rd) d_high - (rd) d_low.
[[gnu::always_inline]] inline int side_of(extended p, extended q,
                                          extended numerator, extended s,
                                          bool exact, extended r, float c,
                                          float d) {
  if (exact) {
    const extended difference = numerator - r * s;
    return difference > 0 ? 1 : difference < 0 ? -1 : 0;
  }
  const extended rc = r * c, rd = r * d;
  const extended c_high = upper_half(c), d_high = upper_half(d);
  const extended terms[6] = {p,
                             q,
                             -(rc * c_high),
                             -(rc * (c - c_high)),
                             -(rd * d_high),
                             -(rd * (d - d_high))};
  return sign_of_sum(terms);
}

// One part whose numerator is p + q, exact products both, over s = c^2 + d^2
// to nearest: the value whose rounding in the caller's direction is the part
// correctly rounded.
[[gnu::always_inline]] inline extended decide_part(extended p, extended q,
                                                   extended s, bool s_exact,
                                                   float c, float d,
                                                   control_word rounding) {
  extended numerator, error;
  two_sum(p, q, numerator, error);
  if (numerator == 0) {
    // An exact zero, with the sign that the caller's direction gives p + q.
    const bool p_negative = __builtin_signbit(p),
               q_negative = __builtin_signbit(q);
    const bool negative = p == 0 && q == 0 && p_negative == q_negative
                              ? p_negative
                              : rounding == downward;
    return negative ? -0.0L : 0.0L;
  }
  const extended estimate = numerator / s;
  const extended r = nearest_boundary(estimate, rounding);
  const int side = side_of(p, q, numerator, s, s_exact && error == 0, r, c, d);
  if (side == 0) return r;
  // Any value strictly between r and the next boundary rounds as X does.
  return r + side * (__builtin_fabsl(estimate) * 0x1p-40L);
}

struct operands {
  float a, b, c, d;
};

// Both parts, under a control word set to nearest at 64 bits.  Out of line
// and through memory, so that none of it moves across a change of control
// word.
[[gnu::noinline]] void decide(const operands &in, control_word rounding,
                              extended out[2]) {
  const extended a = in.a, b = in.b, c = in.c, d = in.d;
  extended s, error;
  two_sum(c * c, d * d, s, error);
  const bool s_exact = error == 0 && at_most_39_bits(s);
  out[0] = decide_part(a * c, b * d, s, s_exact, in.c, in.d, rounding);
  out[1] = decide_part(b * c, -(a * d), s, s_exact, in.c, in.d, rounding);
}

// The fast path jumps here, with the caller's control word and arguments
// as they were on entry, when its rounding test fails or a part comes out
// infinite or NaN.  The symbol stays local to the object.
[[gnu::used, gnu::noinline, gnu::cold]] delivered
slow_path(float a, float b, float c, float d) __asm__("divsc3_slow_path");

delivered slow_path(float a, float b, float c, float d) {
  if (!is_ordinary(a, b, c, d))
    return divsc3_smith::standard_quotient(a, b, c, d);
  const control_word caller = current_control_word();
  const operands in{a, b, c, d};
  extended out[2];
  set_control_word(static_cast<control_word>(
      (caller & ~(rounding_control | precision_control)) | to_nearest |
      extended_precision));
  decide(in, caller & rounding_control, out);
  set_control_word(caller);
  // One rounding of each, in the caller's direction.
  const divsc3_smith::parts result{static_cast<float>(out[0]),
                                   static_cast<float>(out[1])};
  return __builtin_bit_cast(delivered, result);
}

} // namespace

// The fast path and the rounding test, as the i386 System V convention has
// them: a, b, c, d at 4, 8, 12 and 16(%esp) on entry, the result in EAX
// (real part) and EDX (imaginary part).  A frame of 32 bytes holds the
// caller's control word and the working one, x~ and y~ rounded to binary64
// for the rounding test's first stage, whose space its second stage reuses
// for the brackets rounded to binary32, the parts x and y, and 2^-55,
// written from an immediate so that the path reads no constant from memory
// and needs no PIC register.  Each value is read back at the size it was
// written with, or as a half of it, so that every load is forwarded from
// its store.
//
//   0  caller's control word     2  working control word
//   4  x~ as binary64, or hi_x at 4 and lo_x at 8
//   12 y~ as binary64, or hi_y at 12 and lo_y at 16
//   20  2^-55   24  x   28  y   36, 40, 44, 48: a, b, c, d
__asm__(R"(
	# q, p -> e, s: Knuth's TwoSum to nearest, s + e = p + q exactly:
	# s = p + q, e = (p - (s - (s - p))) + (q - (s - p)).
	.macro	divsc3_cr_two_sum
	fld	%st(1)
	fadd	%st(1), %st                       # s, q, p
	fld	%st(0)
	fsub	%st(3), %st                       # s - p, s, q, p
	fld	%st(1)
	fsub	%st(1), %st                       # s - (s - p), s - p, s, q, p
	fsubrp	%st, %st(4)                       # s - p, s, q, p - (s - (s - p))
	fsubrp	%st, %st(2)                       # s, q - (s - p), p - ...
	fxch	%st(2)
	faddp	%st, %st(1)                       # e, s
	.endm

	# e, s, x~, y~ -> x~, y~ when e = 0 and s = v; otherwise to the slow path.
	.macro	divsc3_cr_is_sum v
	fldz
	fucomip	%st(1), %st
	jne	.Ldivsc3_cr_not_exact_4
	jp	.Ldivsc3_cr_not_exact_4
	fstp	%st(0)                            # s, x~, y~
	flds	\v
	fucomip	%st(1), %st
	jne	.Ldivsc3_cr_not_exact_3
	jp	.Ldivsc3_cr_not_exact_3
	fstp	%st(0)                            # x~, y~
	.endm

	# The fast path, at 64-bit precision in the caller's direction: the
	# quotient in EAX and EDX, or a jump to \brackets with x~ and y~ on the
	# register stack, y~ on top, when the first test cannot decide a part.
	.macro	divsc3_cr_fast brackets
	# Exact products, rounded sums, two divisions.   register stack, top first
	flds	48(%esp)                          # d
	fmul	%st(0), %st                       # d^2
	flds	44(%esp)                          # c, d^2
	fmul	%st(0), %st                       # c^2, d^2
	faddp	%st, %st(1)                       # S = c^2 + d^2
	flds	36(%esp)
	fmuls	44(%esp)                          # ac, S
	flds	40(%esp)
	fmuls	48(%esp)                          # bd, ac, S
	faddp	%st, %st(1)                       # ac + bd, S
	fdiv	%st(1), %st                       # x~ = (ac + bd) / S, S
	flds	40(%esp)
	fmuls	44(%esp)                          # bc, x~, S
	flds	36(%esp)
	fmuls	48(%esp)                          # ad, bc, x~, S
	fsubrp	%st, %st(1)                       # bc - ad, x~, S
	fdivp	%st, %st(2)                       # x~, y~ = (bc - ad) / S, ...

	# The first rounding test, on each part rounded to binary64: d, within
	# 2.01 units in its last place of X, must lie 3 or more of them from
	# every multiple of 2^28 of them.  Every binary32 value, midpoint
	# and overflow threshold near d is such a multiple, in the subnormal
	# range too, where they lie further apart.  A zero part passes, as the
	# zero it is.  Each part goes out as x~ rounded.
	fsts	24(%esp)                          # x
	fstl	4(%esp)                           # x~ to binary64
	fxch	%st(1)                            # y~, x~
	fsts	28(%esp)                          # y
	fstl	12(%esp)                          # y~ to binary64
	divsc3_cr_first_test 4(%esp), 8(%esp), \brackets
	divsc3_cr_first_test 12(%esp), 16(%esp), \brackets
	fucompp                                   # stack empty
	movl	24(%esp), %eax
	movl	28(%esp), %edx
	.endm

	# The first test of one part, from its binary64 bits: on to \brackets
	# unless the significand's lower 28 bits are 3 or more from 0 and from
	# 2^28.  A zero part passes.  An infinite or NaN part goes on with the
	# rest: its lower 29 bits are 0, as an infinity's are, and as a NaN's
	# are whose payload came from a binary32 operand or is the default one.
	.macro	divsc3_cr_first_test low, high, brackets
	testl	$0x7ff00000, \high               # a zero exponent: a zero part
	jz	.Ldivsc3_cr_zero\@
	movl	\low, %ecx
	addl	$2, %ecx
	andl	$0x0fffffff, %ecx
	cmpl	$4, %ecx                          # within 2 of a multiple of 2^28
	jbe	\brackets
.Ldivsc3_cr_zero\@:
	.endm

	# The second rounding test, for the parts that the first did not decide,
	# with y~, x~ on the register stack: each part's brackets
	# x~ (1 - 2^-55) and x~ (1 + 2^-55) rounded to binary32.  When both round
	# to the same value, x~ between them does too, and so does X: on to
	# \decided with the quotient in EAX and EDX, or to \undecided with the
	# stack empty.
	.macro	divsc3_cr_brackets undecided, decided
	flds	20(%esp)                          # 2^-55, y~, x~
	fld1
	fadd	%st(1), %st                       # 1 + 2^-55, 2^-55, y~, x~
	fld1
	fsubp	%st, %st(2)                       # 1 + 2^-55, 1 - 2^-55, y~, x~
	fld	%st(3)
	fmul	%st(1), %st
	fstps	4(%esp)                           # hi_x
	fld	%st(3)
	fmul	%st(2), %st
	fstps	8(%esp)                           # lo_x
	fld	%st(2)
	fmul	%st(1), %st
	fstps	12(%esp)                          # hi_y
	fld	%st(2)
	fmul	%st(2), %st
	fstps	16(%esp)                          # lo_y
	fucompp
	fucompp                                   # stack empty
	movl	4(%esp), %ecx
	cmpl	8(%esp), %ecx
	jne	\undecided
	movl	12(%esp), %ecx
	cmpl	16(%esp), %ecx
	jne	\undecided
	movl	24(%esp), %eax
	movl	28(%esp), %edx
	# An infinite or NaN part: overflow, or operands the fast path does not
	# take (an infinity, a NaN, a zero divisor).
	leal	(%eax,%eax), %ecx
	cmpl	$0xff000000, %ecx
	jae	\undecided
	leal	(%edx,%edx), %ecx
	cmpl	$0xff000000, %ecx
	jae	\undecided
	jmp	\decided
	.endm

	.pushsection .text
	.p2align 4
	.globl	__divsc3
	.hidden	__divsc3
	.type	__divsc3, @function
__divsc3:
	# The frame's offsets are stated absolutely: clang's assembler does not
	# restore, with .cfi_restore_state, what it counts relative offsets from.
	.cfi_startproc
	endbr32
	subl	$32, %esp
	.cfi_def_cfa_offset 36
	# Only at 64-bit precision is (1 + 2^-55) - 1 exactly 2^-55: the test
	# asks the arithmetic for its precision without reading the control
	# word, which is slow.
	movl	$0x24000000, 20(%esp)             # 2^-55 as binary32
	flds	20(%esp)                          # 2^-55
	fld1
	fadd	%st(1), %st                       # 1 + 2^-55, 2^-55
	fld1
	fsubrp	%st, %st(1)                       # (1 + 2^-55) - 1, 2^-55
	fucomip	%st(1), %st                       # 2^-55
	fstp	%st(0)                            # stack empty
	jne	.Ldivsc3_cr_precision
	divsc3_cr_fast .Ldivsc3_cr_brackets
.Ldivsc3_cr_decided:
	addl	$32, %esp
	.cfi_remember_state
	.cfi_def_cfa_offset 4
	ret

	.cfi_restore_state
.Ldivsc3_cr_brackets:
	divsc3_cr_brackets .Ldivsc3_cr_undecided, .Ldivsc3_cr_decided

	# A precision control of 24 or 53 bits: 64 bits, keeping the caller's
	# rounding direction, and the caller's control word back at the end,
	# with no second precision test: where the precision cannot be set (an
	# emulator's x87), the path must still end.  The fast path has a copy of its own
	# here, so that the common path keeps no note of whether the word was
	# changed.
.Ldivsc3_cr_precision:
	fnstcw	0(%esp)
	movzwl	0(%esp), %eax
	orl	$0x300, %eax
	movw	%ax, 2(%esp)
	fldcw	2(%esp)
	divsc3_cr_fast .Ldivsc3_cr_precision_brackets
.Ldivsc3_cr_precision_decided:
	fldcw	0(%esp)
	addl	$32, %esp
	.cfi_remember_state
	.cfi_def_cfa_offset 4
	ret

	.cfi_restore_state
.Ldivsc3_cr_precision_brackets:
	divsc3_cr_brackets .Ldivsc3_cr_to_nearest, .Ldivsc3_cr_precision_decided

	# An exact quotient, common with small integers, lies on a rounding
	# boundary in every part that is a binary32 value (or, to nearest, a
	# midpoint), and no rounding test decides it.  Its test is cheap: to
	# nearest at 64 bits, the estimates x~ and y~ have at most 39 bits each
	# (Veltkamp's split leaves them whole), so that x~ c, y~ d, x~ d and
	# y~ c are exact, and TwoSum finds x~ c - y~ d = a and x~ d + y~ c = b
	# exactly.  Then (x~ + y~ i)(c + d i) is the dividend: x~ and y~ are the
	# exact parts, rounded once in the caller's direction; an exact zero
	# part keeps the zero that the caller's direction gave it above.
	# Anything else, and infinite or NaN operands, go to the slow path.
.Ldivsc3_cr_undecided:
	fnstcw	0(%esp)                           # the caller's control word
.Ldivsc3_cr_to_nearest:
	movzwl	0(%esp), %eax
	andl	$0xf0ff, %eax
	orl	$0x300, %eax
	movw	%ax, 2(%esp)
	fldcw	2(%esp)                           # to nearest, 64 bits
	movl	$0x2000001, 4(%esp)               # 2^25 + 1, Veltkamp's factor
	flds	48(%esp)
	fmul	%st(0), %st
	flds	44(%esp)
	fmul	%st(0), %st
	faddp	%st, %st(1)                       # S
	flds	36(%esp)
	fmuls	44(%esp)
	flds	40(%esp)
	fmuls	48(%esp)
	faddp	%st, %st(1)
	fdiv	%st(1), %st                       # x~, S
	flds	40(%esp)
	fmuls	44(%esp)
	flds	36(%esp)
	fmuls	48(%esp)
	fsubrp	%st, %st(1)
	fdivp	%st, %st(2)                       # x~, y~
	fildl	4(%esp)                           # 2^25 + 1, x~, y~
	fld	%st(1)
	fmul	%st(1), %st                       # t = x~ (2^25 + 1), 2^25 + 1, x~, y~
	fld	%st(0)
	fsub	%st(3), %st
	fsubr	%st(1), %st                       # t - (t - x~), t, 2^25 + 1, x~, y~
	fucomip	%st(3), %st                       # x~ at most 39 bits?
	fstp	%st(0)                            # 2^25 + 1, x~, y~
	jne	.Ldivsc3_cr_not_exact_3
	jp	.Ldivsc3_cr_not_exact_3
	fmul	%st(2), %st                       # t = y~ (2^25 + 1), x~, y~
	fld	%st(0)
	fsub	%st(3), %st
	fsubr	%st(1), %st                       # t - (t - y~), t, x~, y~
	fucomip	%st(3), %st                       # y~ at most 39 bits?
	fstp	%st(0)                            # x~, y~
	jne	.Ldivsc3_cr_not_exact_2
	jp	.Ldivsc3_cr_not_exact_2
	# The real part: TwoSum(x~ c, -(y~ d)) is a, exactly.
	fld	%st(0)
	fmuls	44(%esp)                          # x~ c, x~, y~
	fld	%st(2)
	fmuls	48(%esp)
	fchs                                      # -(y~ d), x~ c, x~, y~
	divsc3_cr_two_sum                         # e, s, x~, y~
	divsc3_cr_is_sum 36(%esp)                 # x~, y~
	# The imaginary part: TwoSum(x~ d, y~ c) is b, exactly.
	fld	%st(0)
	fmuls	48(%esp)                          # x~ d, x~, y~
	fld	%st(2)
	fmuls	44(%esp)                          # y~ c, x~ d, x~, y~
	divsc3_cr_two_sum
	divsc3_cr_is_sum 40(%esp)
	fldcw	0(%esp)                           # the caller's direction
	fldz
	fucomip	%st(1), %st
	je	.Ldivsc3_cr_zero_x                 # no NaN gets here
	fsts	24(%esp)
.Ldivsc3_cr_zero_x:
	fstp	%st(0)                            # y~
	fldz
	fucomip	%st(1), %st
	je	.Ldivsc3_cr_zero_y
	fsts	28(%esp)
.Ldivsc3_cr_zero_y:
	fstp	%st(0)                            # stack empty
	movl	24(%esp), %eax
	movl	28(%esp), %edx
	addl	$32, %esp
	.cfi_remember_state
	.cfi_def_cfa_offset 4
	ret

	.cfi_restore_state
.Ldivsc3_cr_not_exact_4:
	fstp	%st(0)
.Ldivsc3_cr_not_exact_3:
	fstp	%st(0)
.Ldivsc3_cr_not_exact_2:
	fstp	%st(0)
	fstp	%st(0)                            # stack empty
	fldcw	0(%esp)                           # the caller's control word
	addl	$32, %esp                         # arguments intact
	.cfi_def_cfa_offset 4
	jmp	divsc3_slow_path
	.cfi_endproc
	.size	__divsc3, .-__divsc3
	.popsection
)");
