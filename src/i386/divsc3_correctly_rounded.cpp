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
// routine's result, bit for bit: an integer test of the operands' bits on
// entry sends those to the standard quotient before any floating-point step.
//
// Fast path.  A product of two binary32 values has at most 48 significant
// bits, so at 64-bit precision ac, bd, bc, ad, c^2 and d^2 are exact, and
// each part carries three roundings whatever cancels: the numerator's sum,
// the denominator's sum and the division.  The estimate x~ lies within
// 3.01 2^-63 |X| of X in every rounding direction (docs/correct-rounding.md).
//
// Rounding test, in two stages.  First, x~ rounded to binary64 lies within
// 2.01 units in its last place of X; every rounding boundary of binary32 and
// every threshold of the flags is a multiple of 2^28 of those units (a
// number of at most 25 significant bits), so when the lower 28 bits of its
// significand are 3 or more from 0 and from 2^28, X rounds as x~ does and
// raises the same flags.  That takes integer instructions, and decides all
// but about 2 in 10^8 random parts.  The rest, and exact parts, which always
// fail it, go on.  Exact parts whose every step was exact (small integers)
// are found next, in the caller's direction: c^2 + d^2 and the numerator
// summed exactly, c^2 + d^2 of at most 39 bits, x~ of at most 25 and x~ s
// equal to the numerator make x~ the part.  The others go on to the second
// stage: lo = x~ (1 - 2^-55) and
// hi = x~ (1 + 2^-55), each rounded once more, still bracket X.  When both,
// rounded to binary64, lie strictly between the same two numbers of 25
// bits, so does X, and x~ rounded is the result, with X's flags.
//
// Exact quotients, which lie on a boundary in every part that is a binary32
// value (a midpoint, to nearest), fail the test; before the slow path a
// cheaper test finds those whose dividend is exactly (x~ + y~ i)(c + d i),
// and then the slow path's short cut (below) runs in assembly.
//
// Slow path.  The number r of at most 25 significant bits nearest to x~
// (Veltkamp's splitting) is the one rounding boundary or flag threshold X
// can lie on or beside, and the sign of X - r is that of
//
//     ac + bd - (rc) c_high - (rc) c_low - (rd) d_high - (rd) d_low,
//
// where c_high and c_low are the upper and lower 12 bits of c's significand:
// every term is exact at 64 bits, and the sign of their exact sum comes from
// error-free additions (or, where the sums are exact and c^2 + d^2 short,
// from one subtraction).  X = r, or a value just beside r on X's side,
// rounded once in the caller's direction, is the result.
//
// Flags.  Each part raises what IEEE 754 has its rounding raise, tininess
// detected after rounding as the x87's own stores detect it: the fast path's
// steps before its final stores raise at most inexact, which a part that the
// rounding test decides is.  The paths that decide exact parts read the
// caller's flags, which the routine saves on entry, and put them back before
// their final roundings; the slow path does so around its own work.
//
// The fast path runs at 64-bit precision: under a caller's precision control
// of 24 bits, which it finds from the arithmetic itself, it sets 64 bits,
// keeping the rounding direction, and puts the caller's control word back
// before it returns or leaves for the slow path.  At 53 bits the products
// are still exact, and the fast path runs as it is, its first test asking
// for 7 units where x~ lies within 6.02 of X; what that does not decide goes
// on at 64 bits.  The slow path works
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

// The x87 status word: the exception flags in bits 0-5, the stack fault and
// error summary in bits 6 and 7.
using status_word = unsigned short;
constexpr status_word inexact_flag = 0x20;

inline status_word current_status_word() {
  status_word sw;
  __asm__ volatile("fnstsw %0" : "=m"(sw) : : "memory");
  return sw;
}

// The status word's lower byte made `status`'s, through the stored
// environment: fnstenv masks every exception, and fldenv puts the masks back.
inline void set_status_flags(status_word status) {
  if ((status & 0xffu) == 0) {
    __asm__ volatile("fnclex" : : : "memory");
    return;
  }
  struct {
    unsigned short control, unused1, status, unused2;
    unsigned rest[5];
  } environment;
  __asm__ volatile("fnstenv %0" : "=m"(environment) : : "memory");
  environment.status = static_cast<unsigned short>(
      (environment.status & 0xff00u) | (status & 0xffu));
  __asm__ volatile("fldenv %0" : : "m"(environment) : "memory");
}

inline unsigned bits(float v) { return __builtin_bit_cast(unsigned, v); }
inline float from_bits(unsigned v) { return __builtin_bit_cast(float, v); }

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
// Unrolled, so that the expansion can live in registers rather than in
// memory, which x87 values are slow to move through.  First, the sum
// rounded step by step: it lies within (n - 1) 2^-64 (1 + 2^-60) of the
// terms' magnitudes' sum of the exact one (Higham, "Accuracy and Stability
// of Numerical Algorithms", 2nd ed., section 4.2), so when it is larger than
// 2^-58 of their computed magnitudes' sum, which is that sum within the same
// factor, it has the exact sum's sign.
template <int n> int sign_of_sum(const extended (&terms)[n]) {
  extended sum = 0, magnitude = 0;
#pragma GCC unroll 8
  for (int k = 0; k < n; ++k) {
    sum += terms[k];
    magnitude += __builtin_fabsl(terms[k]);
  }
  if (__builtin_fabsl(sum) > magnitude * 0x1p-58L) return sum > 0 ? 1 : -1;
  extended expansion[n];
#pragma GCC unroll 8
  for (int k = 0; k < n; ++k) {
    extended carry = terms[k];
#pragma GCC unroll 8
    for (int i = 0; i < k; ++i)
      two_sum(carry, expansion[i], carry, expansion[i]);
    expansion[k] = carry;
  }
#pragma GCC unroll 8
  for (int i = n - 1; i >= 0; --i)
    if (expansion[i] != 0) return expansion[i] > 0 ? 1 : -1;
  return 0;
}

// The number of at most 25 significant bits nearest to the estimate, of any
// exponent: Veltkamp's splitting, to nearest, rounds v to 64 - 39 = 25 bits.
// Every rounding boundary of binary32 in every direction (each binary32
// value, each midpoint of two, 2^128 - 2^103 and 2^128) and every threshold
// of the flags (2^-126 - 2^-151 and 2^-126 - 2^-150, where tininess after
// rounding starts to nearest and upward) has at most 25 bits, so a value in
// the same open interval between such numbers as X rounds as X does and
// raises X's flags.
inline extended nearest_25_bits(extended v) {
  const extended scaled = v * (0x1p39L + 1);
  return scaled - (scaled - v);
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

// The side of the number r on which X = (p + q) / s lies, as the sign of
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
// correctly rounded, and raises its flags.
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
  const extended r = nearest_25_bits(estimate);
  const int side = side_of(p, q, numerator, s, s_exact && error == 0, r, c, d);
  if (side == 0) return r;
  // Any value strictly between r and the next number of 25 bits rounds as X
  // does, with X's flags.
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

// __divsc3 jumps here, with the caller's control word, flags and arguments
// as they were on entry, for operands it does not take (an infinity, a
// NaN, a zero divisor) and for parts its tests cannot decide.  The symbol
// stays local to the object.
[[gnu::used, gnu::noinline, gnu::cold]] delivered
slow_path(float a, float b, float c, float d) __asm__("divsc3_slow_path");

delivered slow_path(float a, float b, float c, float d) {
  if (!is_ordinary(a, b, c, d))
    return divsc3_smith::standard_quotient(a, b, c, d);
  const status_word caller_status = current_status_word();
  const control_word caller = current_control_word();
  const operands in{a, b, c, d};
  extended out[2];
  const auto working = static_cast<control_word>(
      (caller & ~(rounding_control | precision_control)) | to_nearest |
      extended_precision);
  // The default environment needs no change of control word.
  if (working != caller) set_control_word(working);
  decide(in, caller & rounding_control, out);
  if (working != caller) set_control_word(caller);
  // The caller's flags, then the denormal flag as loading the operands
  // raises it, and one rounding of each part in the caller's direction,
  // which raises the part's flags.  The work above raised at most inexact
  // and, for subnormal operands, the denormal flag: when the caller had
  // inexact, there is nothing to take back.
  if ((caller_status & inexact_flag) == 0) set_status_flags(caller_status);
  unsigned x, y;
  __asm__ volatile("flds %2\n\tfstp %%st(0)\n\tflds %3\n\tfstp %%st(0)\n\t"
                   "flds %4\n\tfstp %%st(0)\n\tflds %5\n\tfstp %%st(0)\n\t"
                   "fldt %6\n\tfstps %0\n\tfldt %7\n\tfstps %1"
                   : "=m"(x), "=m"(y)
                   : "m"(in.a), "m"(in.b), "m"(in.c), "m"(in.d), "m"(out[0]),
                     "m"(out[1])
                   : "st", "memory");
  return x | static_cast<delivered>(y) << 32;
}

} // namespace

// The fast path and the rounding test, as the i386 System V convention has
// them: a, b, c, d at 4, 8, 12 and 16(%esp) on entry, the result in EAX
// (real part) and EDX (imaginary part).  A frame of 56 bytes holds the
// caller's control word and the working one, the caller's status word, the
// parts x and y, 2^-55, written from an immediate so that the path reads no
// constant from memory and needs no PIC register, and x~ and y~ rounded to
// binary64 for the rounding test's first stage, whose space its second stage
// reuses for the brackets and the flags' rebuilding for an x87 environment.
// Each value is read back at the size it was written with, or as a half of
// it, so that every load is forwarded from its store.
//
//   0  caller's control word     2  working control word
//   4  caller's status word      8  x     12  y     16  2^-55
//   24 x~ as binary64, or hi_x at 24 and lo_x at 32
//   32 y~ as binary64, or hi_y at 40 and lo_y at 48
//   24-51 the x87 environment, when the flags are rebuilt
//   60, 64, 68, 72: a, b, c, d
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

	# One part of the short cut, to nearest at 64 bits, with the part's
	# exact numerator n on top and the exact denominator s at %st(\s),
	# which the register names need as \s1 = \s + 1 and \s3 = \s + 3:
	# n -> v, the value whose rounding is the part's, with its flags (the
	# slow path's short cut, docs/correct-rounding.md section 5): r, the
	# quotient rounded to 25 bits by Veltkamp's splitting, and v = r, or
	# r +- |n/s| 2^-40 on the side of r that n - r s gives, r s being
	# exact.  A zero n stays as it is.  2^39 + 1 is the 64-bit integer at
	# 28(%esp), 2^-40 the binary32 at 36(%esp).
	.macro	divsc3_cr_short_part s1, s3
	fldz
	fucomip	%st(1), %st
	je	.Ldivsc3_cr_short_zero\@
	fld	%st(0)
	fdiv	%st(\s1), %st                     # t = n / s, n
	fildll	28(%esp)                          # 2^39 + 1, t, n
	fmul	%st(1), %st                       # u = t (2^39 + 1), t, n
	fld	%st(0)
	fsub	%st(2), %st                       # u - t, u, t, n
	fsubrp	%st, %st(1)                       # r = u - (u - t), t, n
	fld	%st(0)
	fmul	%st(\s3), %st                     # r s, r, t, n
	fsubrp	%st, %st(3)                       # r, t, n - r s
	fxch	%st(1)
	fabs
	fmuls	36(%esp)                          # m = |t| 2^-40, r, n - r s
	fldz
	fucomip	%st(3), %st
	je	.Ldivsc3_cr_short_on\@             # X = r
	jb	.Ldivsc3_cr_short_above\@          # X > r
	fchs
.Ldivsc3_cr_short_above\@:
	faddp	%st, %st(1)                       # v = r +- m, n - r s
	jmp	.Ldivsc3_cr_short_done\@
.Ldivsc3_cr_short_on\@:
	fstp	%st(0)                            # v = r, n - r s
.Ldivsc3_cr_short_done\@:
	fstp	%st(1)                            # v
.Ldivsc3_cr_short_zero\@:
	.endm

	# The exception flags as the caller had them on entry, plus, with
	# \denormal = 1, the denormal flag if this call's loads raised it: the
	# status word is left alone when it already holds just those, cleared
	# when they are none, and otherwise rewritten in the stored environment.
	# EAX, ECX and EDX are lost; the register stack is not touched.
	.macro	divsc3_cr_caller_flags denormal
	fnstsw	%ax
	movzbl	4(%esp), %ecx                     # the caller's flags, SF, ES
	.if \denormal
	movl	%eax, %edx
	andl	$0x02, %edx
	orl	%edx, %ecx
	.endif
	movl	%eax, %edx
	xorl	%ecx, %edx
	testb	$0x3f, %dl
	jz	.Ldivsc3_cr_flags_kept\@
	testb	$0xff, %cl
	jnz	.Ldivsc3_cr_flags_written\@
	fnclex
	jmp	.Ldivsc3_cr_flags_kept\@
.Ldivsc3_cr_flags_written\@:
	fnstenv	24(%esp)                          # masks every exception ...
	movb	%cl, 28(%esp)                     # the status word's lower byte
	fldenv	24(%esp)                          # ... and puts the masks back
.Ldivsc3_cr_flags_kept\@:
	.endm

	# The fast path, at 64-bit precision in the caller's direction: the
	# quotient in EAX and EDX, or a jump to \brackets with x~ and y~ on the
	# register stack, y~ on top, when the first test cannot decide a part.
	.macro	divsc3_cr_fast brackets, margin=2, window=4
	# Exact products, rounded sums, two divisions.   register stack, top first
	flds	72(%esp)                          # d
	fmul	%st(0), %st                       # d^2
	flds	68(%esp)                          # c, d^2
	fmul	%st(0), %st                       # c^2, d^2
	faddp	%st, %st(1)                       # S = c^2 + d^2
	flds	60(%esp)
	fmuls	68(%esp)                          # ac, S
	flds	64(%esp)
	fmuls	72(%esp)                          # bd, ac, S
	faddp	%st, %st(1)                       # ac + bd, S
	fdiv	%st(1), %st                       # x~ = (ac + bd) / S, S
	flds	64(%esp)
	fmuls	68(%esp)                          # bc, x~, S
	flds	60(%esp)
	fmuls	72(%esp)                          # ad, bc, x~, S
	fsubrp	%st, %st(1)                       # bc - ad, x~, S
	fdivp	%st, %st(2)                       # x~, y~ = (bc - ad) / S, ...

	# The first rounding test, on each part rounded to binary64: d, within
	# 2.01 units in its last place of X, must lie 3 or more of them from
	# every multiple of 2^28 of them.  Every binary32 value, midpoint,
	# overflow threshold and tininess threshold near d is such a multiple,
	# in the subnormal range too, where they lie further apart.  Each part
	# goes out as x~ rounded, and that store raises the part's inexact,
	# underflow and overflow flags as X's rounding would; nothing before it
	# raises more than inexact, which a part decided here is.  A zero part
	# passes, as the exact zero it is, unless both are: then nothing in the
	# call may raise inexact, and c^2 + d^2 may have.
	fsts	8(%esp)                           # x
	fstl	24(%esp)                          # x~ to binary64
	fxch	%st(1)                            # y~, x~
	fsts	12(%esp)                          # y
	fstl	32(%esp)                          # y~ to binary64
	divsc3_cr_first_test 24(%esp), 28(%esp), \brackets, , \margin, \window
	divsc3_cr_first_test 32(%esp), 36(%esp), \brackets, 28(%esp), \margin, \window
	fucompp                                   # stack empty
	movl	8(%esp), %eax
	movl	12(%esp), %edx
	.endm

	# Whether the binary32 at \v is 0 or an integer of magnitude below
	# 2^(\top + 1): on to \fail if not.  EAX and ECX are lost.
	.macro	divsc3_cr_small_integer v, top, fail
	movl	\v, %eax
	andl	$0x7fffffff, %eax
	jz	.Ldivsc3_cr_small_integer_done\@
	movl	%eax, %ecx
	shrl	$23, %ecx
	subl	$127, %ecx                        # the exponent
	cmpl	$\top, %ecx
	ja	\fail                             # below 1 or too large
	addl	$9, %ecx
	cmpl	$32, %ecx
	jae	.Ldivsc3_cr_small_integer_done\@  # no fraction bits left
	shll	%cl, %eax                         # the fraction bits, alone
	jnz	\fail
.Ldivsc3_cr_small_integer_done\@:
	.endm

	# One part's check for integer operands, with y~, x~ on the register
	# stack and the part's estimate at %st(\e1 - 1): on to \done if the part
	# passed the first test or is zero, or if its estimate is its binary64
	# rounding with the lower 28 bits of its fraction 0, a number of at most
	# 25 bits; otherwise on to \fail.  ECX is lost.
	.macro	divsc3_cr_integer_part e1, low, done, fail
	testl	$0x7ff00000, \low+4(%esp)
	jz	\done
	movl	\low(%esp), %ecx
	addl	$2, %ecx
	andl	$0x0fffffff, %ecx
	cmpl	$4, %ecx
	ja	\done
	cmpl	$2, %ecx
	jne	\fail
	fldl	\low(%esp)
	fucomip	%st(\e1), %st
	jne	\fail
	jp	\fail
	.endm

	# The exact parts stage for integer operands, |a|, |b| below 2^32 and
	# |c|, |d| below 2^19: every product and sum is an integer below 2^52,
	# exact, and c^2 + d^2 is below 2^39, so that an estimate of at most 25
	# bits is the exact part (docs/correct-rounding.md, section 4) and the
	# only check left is that.  Other operands go on to \general, with y~,
	# x~ on the stack as on entry; parts this does not decide, to \brackets.
	.macro	divsc3_cr_integer_parts general, brackets, decided
	divsc3_cr_small_integer 60(%esp), 31, \general
	divsc3_cr_small_integer 64(%esp), 31, \general
	divsc3_cr_small_integer 68(%esp), 18, \general
	divsc3_cr_small_integer 72(%esp), 18, \general
	divsc3_cr_integer_part 2, 24, .Ldivsc3_cr_integer_x\@, \brackets
.Ldivsc3_cr_integer_x\@:
	divsc3_cr_integer_part 1, 32, .Ldivsc3_cr_integer_y\@, \brackets
.Ldivsc3_cr_integer_y\@:
	fucompp                                   # stack empty
	movl	8(%esp), %eax
	movl	12(%esp), %edx
	jmp	\decided
	.endm

	# One part's check for the exact parts stage, with s, y~, x~ on the
	# register stack and the part's estimate at %st(\e1 - 1), its binary64
	# rounding at \low and \low+4, its numerator's products loaded by
	# \products (p on top of q): on to \done if the part passed the first
	# test or is zero, or if its estimate is its binary64 rounding, a
	# multiple of 2^28 units of its last place (so of at most 25 bits),
	# its numerator was summed exactly and x~ s is that sum; otherwise on
	# to \fail with the stack as it was.  ECX is lost.
	.macro	divsc3_cr_exact_part e1, low, products, done, fail
	testl	$0x7ff00000, \low+4(%esp)
	jz	\done                             # a zero part
	movl	\low(%esp), %ecx
	addl	$2, %ecx
	andl	$0x0fffffff, %ecx
	cmpl	$4, %ecx
	ja	\done                             # decided by the first test
	cmpl	$2, %ecx
	jne	\fail                             # beside a multiple, not on it
	fldl	\low(%esp)
	fucomip	%st(\e1), %st                     # x~ of at most 25 bits?
	jne	\fail
	jp	\fail
	\products                                # q, p, s, y~, x~
	fld	%st(1)
	fadd	%st(1), %st                       # n, q, p, s, ...
	fld	%st(0)
	fsub	%st(2), %st                       # n - q, n, q, p, s, ...
	fucomip	%st(3), %st
	jne	.Ldivsc3_cr_exact_part_fail\@
	jp	.Ldivsc3_cr_exact_part_fail\@
	fld	%st(0)
	fsub	%st(3), %st                       # n - p, n, q, p, s, ...
	fucomip	%st(2), %st
	jne	.Ldivsc3_cr_exact_part_fail\@
	jp	.Ldivsc3_cr_exact_part_fail\@
	fstp	%st(1)
	fstp	%st(1)                            # n, s, y~, x~
	fld	%st(\e1)
	fmul	%st(2), %st                       # x~ s, n, s, y~, x~
	fucomip	%st(1), %st
	fstp	%st(0)                            # s, y~, x~
	jne	\fail
	jp	\fail
	jmp	\done
.Ldivsc3_cr_exact_part_fail\@:
	fstp	%st(0)
	fstp	%st(0)
	fstp	%st(0)                            # s, y~, x~
	jmp	\fail
	.endm

	.macro	divsc3_cr_real_products
	flds	60(%esp)
	fmuls	68(%esp)                          # ac
	flds	64(%esp)
	fmuls	72(%esp)                          # bd, ac
	.endm

	.macro	divsc3_cr_imaginary_products
	flds	64(%esp)
	fmuls	68(%esp)                          # bc
	flds	60(%esp)
	fmuls	72(%esp)
	fchs                                      # -(ad), bc
	.endm

	# The exact parts stage, in the caller's direction at 64 bits, with y~,
	# x~ on the register stack, for a call whose first test failed: exact
	# parts of small integers, whose sums and quotients the fast path
	# computed exactly.  When c^2 + d^2 was summed exactly and has at most
	# 39 significant bits, a part of at most 25 bits whose numerator was
	# summed exactly is exact if x~ s, exact, is that numerator: then x~ is
	# X, and the store of x~ rounded is the part with X's flags; no step
	# of the call raised more.  When each part is exact so or passed the
	# first test, on to \decided with the quotient in EAX and EDX;
	# otherwise on to \brackets with y~, x~ on the stack.  Each sum is
	# checked exact in any direction: s = p + q rounded is p + q exactly
	# when s - q = p and s - p = q, since the difference from the larger
	# term is always exact.
	.macro	divsc3_cr_exact_parts brackets, decided
	flds	72(%esp)
	fmul	%st(0), %st                       # d^2, y~, x~
	flds	68(%esp)
	fmul	%st(0), %st                       # c^2, d^2, y~, x~
	fld	%st(1)
	fadd	%st(1), %st                       # s, c^2, d^2, y~, x~
	fld	%st(0)
	fsub	%st(2), %st                       # s - c^2, s, ...
	fucomip	%st(3), %st
	jne	.Ldivsc3_cr_exact_parts_fail\@
	jp	.Ldivsc3_cr_exact_parts_fail\@
	fld	%st(0)
	fsub	%st(3), %st                       # s - d^2, s, ...
	fucomip	%st(2), %st
	jne	.Ldivsc3_cr_exact_parts_fail\@
	jp	.Ldivsc3_cr_exact_parts_fail\@
	fstp	%st(1)
	fstp	%st(1)                            # s, y~, x~
	# s has at most 39 bits when its significand's lower 25 bits are 0.
	fld	%st(0)
	fstpt	40(%esp)
	testl	$0x01ffffff, 40(%esp)
	jnz	.Ldivsc3_cr_exact_parts_fail_1\@
	divsc3_cr_exact_part 3, 24, divsc3_cr_real_products, .Ldivsc3_cr_exact_x\@, .Ldivsc3_cr_exact_parts_fail_1\@
.Ldivsc3_cr_exact_x\@:
	divsc3_cr_exact_part 2, 32, divsc3_cr_imaginary_products, .Ldivsc3_cr_exact_y\@, .Ldivsc3_cr_exact_parts_fail_1\@
.Ldivsc3_cr_exact_y\@:
	fstp	%st(0)
	fucompp                                   # stack empty
	movl	8(%esp), %eax
	movl	12(%esp), %edx
	jmp	\decided
.Ldivsc3_cr_exact_parts_fail\@:
	fstp	%st(0)
	fstp	%st(0)
.Ldivsc3_cr_exact_parts_fail_1\@:
	fstp	%st(0)                            # y~, x~
	jmp	\brackets
	.endm

	# The first test of one part, from its binary64 bits: on to \brackets
	# unless the significand's lower 28 bits are 3 or more from 0 and from
	# 2^28.  A zero part passes, unless the other part, whose upper half is
	# at \other, is zero too.  No part is infinite or NaN: the operands are
	# finite and the divisor nonzero.
	.macro	divsc3_cr_first_test low, high, brackets, other, margin, window
	testl	$0x7ff00000, \high               # a zero exponent: a zero part
	jz	.Ldivsc3_cr_zero\@
	movl	\low, %ecx
	addl	$\margin, %ecx
	andl	$0x0fffffff, %ecx
	cmpl	$\window, %ecx                    # within \margin of a multiple of 2^28
	jbe	\brackets
	.ifnb	\other
	jmp	.Ldivsc3_cr_passed\@
.Ldivsc3_cr_zero\@:
	testl	$0x7ff00000, \other
	jz	\brackets                         # both parts zero
.Ldivsc3_cr_passed\@:
	.else
.Ldivsc3_cr_zero\@:
	.endif
	.endm

	# Whether a part's brackets, rounded to binary64 at \hi and \lo, lie
	# strictly inside one interval between consecutive multiples of 2^28
	# units of their last place, that is between consecutive numbers of 25
	# significant bits: the same bits 28 to 59, and lower 28 bits not 0.
	# If not, on to \undecided.  EAX, ECX and EDX are lost.
	.macro	divsc3_cr_one_interval hi, lo, undecided
	movl	\hi(%esp), %eax
	testl	$0x0fffffff, %eax
	jz	\undecided
	movl	\hi+4(%esp), %edx
	shrdl	$28, %edx, %eax
	movl	\lo(%esp), %ecx
	testl	$0x0fffffff, %ecx
	jz	\undecided
	movl	\lo+4(%esp), %edx
	shrdl	$28, %edx, %ecx
	cmpl	%eax, %ecx
	jne	\undecided
	.endm

	# The second rounding test, for the parts that the first did not decide,
	# with y~, x~ on the register stack: each part's brackets
	# x~ (1 - 2^-55) and x~ (1 + 2^-55) rounded to binary64.  When both lie
	# inside one interval between numbers of 25 significant bits, so do X
	# and x~, which lies between them: X and x~ are on the same side of
	# every rounding boundary and of every threshold of the flags, and x,
	# already stored, is the part with its flags.  Then on to \decided with
	# the quotient in EAX and EDX, or else to \undecided with the stack
	# empty.
	.macro	divsc3_cr_brackets undecided, decided
	flds	16(%esp)                          # 2^-55, y~, x~
	fld1
	fadd	%st(1), %st                       # 1 + 2^-55, 2^-55, y~, x~
	fld1
	fsubp	%st, %st(2)                       # 1 + 2^-55, 1 - 2^-55, y~, x~
	fld	%st(3)
	fmul	%st(1), %st
	fstpl	24(%esp)                          # hi_x
	fld	%st(3)
	fmul	%st(2), %st
	fstpl	32(%esp)                          # lo_x
	fld	%st(2)
	fmul	%st(1), %st
	fstpl	40(%esp)                          # hi_y
	fld	%st(2)
	fmul	%st(2), %st
	fstpl	48(%esp)                          # lo_y
	fucompp
	fucompp                                   # stack empty
	divsc3_cr_one_interval 24, 32, \undecided
	divsc3_cr_one_interval 40, 48, \undecided
	movl	8(%esp), %eax
	movl	12(%esp), %edx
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
	# An infinity or a NaN among the operands, or a zero divisor: the
	# standard quotient, from the slow path, before any step can raise a
	# flag.  Compared as integers: twice the bits are 0xff000000 or more
	# exactly for infinities and NaNs.
	movl	4(%esp), %ecx
	leal	(%ecx,%ecx), %eax
	cmpl	$0xff000000, %eax
	jae	divsc3_slow_path
	movl	8(%esp), %ecx
	leal	(%ecx,%ecx), %eax
	cmpl	$0xff000000, %eax
	jae	divsc3_slow_path
	movl	12(%esp), %ecx
	leal	(%ecx,%ecx), %eax
	cmpl	$0xff000000, %eax
	jae	divsc3_slow_path
	movl	16(%esp), %edx
	leal	(%edx,%edx), %eax
	cmpl	$0xff000000, %eax
	jae	divsc3_slow_path
	orl	%edx, %ecx
	addl	%ecx, %ecx
	jz	divsc3_slow_path
	subl	$56, %esp
	.cfi_def_cfa_offset 60
	# The caller's flags, for the paths that must take back what their
	# steps raised.
	fnstsw	4(%esp)
	# Only at 64-bit precision is (1 + 2^-55) - 1 exactly 2^-55: the test
	# asks the arithmetic for its precision without reading the control
	# word, which is slow.
	movl	$0x24000000, 16(%esp)             # 2^-55 as binary32
	flds	16(%esp)                          # 2^-55
	fld1
	fadd	%st(1), %st                       # 1 + 2^-55, 2^-55
	fld1
	fsubrp	%st, %st(1)                       # (1 + 2^-55) - 1, 2^-55
	fucomip	%st(1), %st                       # 2^-55
	fstp	%st(0)                            # stack empty
	jne	.Ldivsc3_cr_precision
	divsc3_cr_fast .Ldivsc3_cr_exact_parts
.Ldivsc3_cr_decided:
	addl	$56, %esp
	.cfi_remember_state
	.cfi_def_cfa_offset 4
	ret

	.cfi_restore_state
.Ldivsc3_cr_exact_parts:
	divsc3_cr_integer_parts .Ldivsc3_cr_general_exact_parts, .Ldivsc3_cr_brackets, .Ldivsc3_cr_decided
.Ldivsc3_cr_general_exact_parts:
	divsc3_cr_exact_parts .Ldivsc3_cr_brackets, .Ldivsc3_cr_decided
.Ldivsc3_cr_brackets:
	divsc3_cr_brackets .Ldivsc3_cr_undecided, .Ldivsc3_cr_decided

	# A precision control of 24 or 53 bits: 64 bits, keeping the caller's
	# rounding direction, and the caller's control word back at the end,
	# with no second precision test: where the precision cannot be set (an
	# emulator's x87), the path must still end.  The fast path has a copy of
	# its own here, so that the common path keeps no note of whether the
	# word was changed.  The precision test raised inexact, which every
	# part decided by the rounding test is.
	#
	# At 53 bits, which (1 + 2^-30) - 1 = 2^-30 tells from 24, the products
	# are exact still, and the fast path runs as it stands, with no change of
	# control word: x~, its own binary64 rounding, lies within 6.02 units in
	# its last place of X, and the first test asks for 7.  What it does not
	# decide goes on at 64 bits.
.Ldivsc3_cr_precision:
	movl	$0x30800000, 20(%esp)             # 2^-30 as binary32
	flds	20(%esp)
	fld1
	fadd	%st(1), %st
	fld1
	fsubrp	%st, %st(1)                       # (1 + 2^-30) - 1, 2^-30
	fucomip	%st(1), %st
	fstp	%st(0)                            # stack empty
	jne	.Ldivsc3_cr_precision_64
	divsc3_cr_fast .Ldivsc3_cr_precision_53_undecided, 6, 12
	addl	$56, %esp
	.cfi_remember_state
	.cfi_def_cfa_offset 4
	ret

	.cfi_restore_state
.Ldivsc3_cr_precision_53_undecided:
	fucompp                                   # stack empty
.Ldivsc3_cr_precision_64:
	fnstcw	0(%esp)
	movzwl	0(%esp), %eax
	orl	$0x300, %eax
	movw	%ax, 2(%esp)
	fldcw	2(%esp)
	divsc3_cr_fast .Ldivsc3_cr_precision_brackets
.Ldivsc3_cr_precision_decided:
	fldcw	0(%esp)
	addl	$56, %esp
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
	# exact parts, rounded once in the caller's direction, with the caller's
	# flags put back first, so that these roundings raise the parts' flags
	# and nothing else does; an exact zero part keeps the zero that the
	# caller's direction gave it above.  Anything else goes on to the short
	# cut below.
.Ldivsc3_cr_undecided:
	fnstcw	0(%esp)                           # the caller's control word
.Ldivsc3_cr_to_nearest:
	movzwl	0(%esp), %eax
	andl	$0xf0ff, %eax
	orl	$0x300, %eax
	movw	%ax, 2(%esp)
	fldcw	2(%esp)                           # to nearest, 64 bits
	movl	$0x2000001, 24(%esp)              # 2^25 + 1, Veltkamp's factor
	flds	72(%esp)
	fmul	%st(0), %st
	flds	68(%esp)
	fmul	%st(0), %st
	faddp	%st, %st(1)                       # S
	flds	60(%esp)
	fmuls	68(%esp)
	flds	64(%esp)
	fmuls	72(%esp)
	faddp	%st, %st(1)
	fdiv	%st(1), %st                       # x~, S
	flds	64(%esp)
	fmuls	68(%esp)
	flds	60(%esp)
	fmuls	72(%esp)
	fsubrp	%st, %st(1)
	fdivp	%st, %st(2)                       # x~, y~
	fildl	24(%esp)                          # 2^25 + 1, x~, y~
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
	fmuls	68(%esp)                          # x~ c, x~, y~
	fld	%st(2)
	fmuls	72(%esp)
	fchs                                      # -(y~ d), x~ c, x~, y~
	divsc3_cr_two_sum                         # e, s, x~, y~
	divsc3_cr_is_sum 60(%esp)                 # x~, y~
	# The imaginary part: TwoSum(x~ d, y~ c) is b, exactly.
	fld	%st(0)
	fmuls	72(%esp)                          # x~ d, x~, y~
	fld	%st(2)
	fmuls	68(%esp)                          # y~ c, x~ d, x~, y~
	divsc3_cr_two_sum
	divsc3_cr_is_sum 64(%esp)
.Ldivsc3_cr_deliver:
	fldcw	0(%esp)                           # the caller's direction
	# The steps before raised at most inexact, the denormal flag, and
	# underflow or overflow where the fast path stored a part x~ rounded
	# that is tiny or not below the largest finite value: when the caller
	# had inexact, a part that is zero or whose stored bits lie strictly
	# between 2^-126's and the largest finite value's leaves nothing to
	# take back, and the status word is not read.
	testb	$0x20, 4(%esp)
	jz	.Ldivsc3_cr_rebuild
	movl	8(%esp), %eax
	andl	$0x7fffffff, %eax
	subl	$0x00800001, %eax
	cmpl	$0x7f7fffff - 0x00800001, %eax
	jb	.Ldivsc3_cr_x_kept
	fldz
	fucomip	%st(1), %st
	jne	.Ldivsc3_cr_rebuild
.Ldivsc3_cr_x_kept:
	movl	12(%esp), %eax
	andl	$0x7fffffff, %eax
	subl	$0x00800001, %eax
	cmpl	$0x7f7fffff - 0x00800001, %eax
	jb	.Ldivsc3_cr_flags_kept
	fldz
	fucomip	%st(2), %st
	je	.Ldivsc3_cr_flags_kept
.Ldivsc3_cr_rebuild:
	divsc3_cr_caller_flags 1
.Ldivsc3_cr_flags_kept:
	fldz
	fucomip	%st(1), %st
	je	.Ldivsc3_cr_zero_x                 # no NaN gets here
	fsts	8(%esp)
.Ldivsc3_cr_zero_x:
	fstp	%st(0)                            # y~
	fldz
	fucomip	%st(1), %st
	je	.Ldivsc3_cr_zero_y
	fsts	12(%esp)
.Ldivsc3_cr_zero_y:
	fstp	%st(0)                            # stack empty
	movl	8(%esp), %eax
	movl	12(%esp), %edx
	addl	$56, %esp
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
	# The short cut: with c^2 + d^2 and both numerators summed exactly and
	# c^2 + d^2 of at most 39 bits, as for all small integers, each part's
	# side of its nearest number of 25 bits comes from one subtraction.
	movl	$0x2000001, 24(%esp)              # 2^25 + 1, Veltkamp's factor
	movl	$1, 28(%esp)
	movl	$0x80, 32(%esp)                   # 2^39 + 1 as a 64-bit integer
	movl	$0x2b800000, 36(%esp)             # 2^-40 as binary32
	flds	72(%esp)
	fmul	%st(0), %st                       # d^2
	flds	68(%esp)
	fmul	%st(0), %st                       # c^2, d^2
	divsc3_cr_two_sum                         # e, s
	fldz
	fucomip	%st(1), %st
	fstp	%st(0)                            # s
	jne	.Ldivsc3_cr_no_short_1
	jp	.Ldivsc3_cr_no_short_1
	fildl	24(%esp)
	fmul	%st(1), %st                       # t = s (2^25 + 1), s
	fld	%st(0)
	fsub	%st(2), %st
	fsubrp	%st, %st(1)                       # t - (t - s), s
	fucomip	%st(1), %st                       # s at most 39 bits?
	jne	.Ldivsc3_cr_no_short_1
	jp	.Ldivsc3_cr_no_short_1
	flds	60(%esp)
	fmuls	68(%esp)                          # ac, s
	flds	64(%esp)
	fmuls	72(%esp)                          # bd, ac, s
	divsc3_cr_two_sum                         # e, n, s
	fldz
	fucomip	%st(1), %st
	fstp	%st(0)                            # n, s
	jne	.Ldivsc3_cr_no_short_2
	jp	.Ldivsc3_cr_no_short_2
	divsc3_cr_short_part 2, 4                 # v_x, s
	flds	64(%esp)
	fmuls	68(%esp)                          # bc, v_x, s
	flds	60(%esp)
	fmuls	72(%esp)
	fchs                                      # -(ad), bc, v_x, s
	divsc3_cr_two_sum                         # e, n, v_x, s
	fldz
	fucomip	%st(1), %st
	fstp	%st(0)                            # n, v_x, s
	jne	.Ldivsc3_cr_no_short_3
	jp	.Ldivsc3_cr_no_short_3
	divsc3_cr_short_part 3, 5                 # v_y, v_x, s
	fxch	%st(2)
	fstp	%st(0)                            # v_x, v_y
	jmp	.Ldivsc3_cr_deliver
.Ldivsc3_cr_no_short_3:
	fstp	%st(0)
.Ldivsc3_cr_no_short_2:
	fstp	%st(0)
.Ldivsc3_cr_no_short_1:
	fstp	%st(0)                            # stack empty
	# Anything else goes to the slow path, with the caller's flags.
	fldcw	0(%esp)                           # the caller's control word
	divsc3_cr_caller_flags 0
	addl	$56, %esp                         # arguments intact
	.cfi_def_cfa_offset 4
	jmp	divsc3_slow_path
	.cfi_endproc
	.size	__divsc3, .-__divsc3
	.popsection
)");
