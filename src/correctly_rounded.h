// SPDX-License-Identifier: BSL-1.0
//
// __divsc3, correctly rounded, for both architectures: for finite a, b, c, d
// and (c, d) != (0, 0), each part of (a + b i) / (c + d i) is the exact value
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
// and then a short cut: where c^2 + d^2 and the numerators sum exactly and
// c^2 + d^2 has at most 39 bits, the side of r (below) from one subtraction.
//
// Slow path.  The number r of at most 25 significant bits nearest to an
// estimate x~ within 2^-52 of X (Veltkamp's splitting) is the one rounding
// boundary or flag threshold X can lie on or beside, and the sign of X - r
// is that of
//
//     ac + bd - (rc) c_high - (rc) c_low - (rd) d_high - (rd) d_low,
//
// where c_high and c_low are the upper and lower 12 bits of c's significand:
// every term is exact at 64 bits.  Their rounded sum has the exact sum's sign
// when it is above 2^-60 (|ac| + |bd|); below that, error-free additions
// give it.  X = r, or a value just beside r on X's side, rounded once in the
// caller's direction, is the result.
//
// Flags.  Each part raises what IEEE 754 has its rounding raise, tininess
// detected after rounding as the x87's own stores detect it: the fast path's
// steps before its final stores raise at most inexact, which a part that the
// rounding test decides is.  The paths that decide exact parts read the
// caller's flags, which the routine saves on entry, and put them back before
// their final roundings; the slow path does so when both parts are exact and
// the caller had no inexact, the one case where its work's inexact shows.
//
// The fast path runs at the caller's precision control, 64 or 53 bits: the
// products are exact at both, and its first test asks for 8 units where x~
// lies within 2.01 of X at 64 bits and 6.02 at 53.  Only a call that fails
// it, and whose operands are not small integers (which need no test at any
// precision), asks the arithmetic itself for the precision; at 24 bits,
// where every call fails it, and for what the test leaves at 53, it puts
// the caller's flags back, sets 64 bits, keeping the rounding direction,
// runs again, and puts the caller's control word back before it returns or
// leaves for the slow path.  The slow path works to nearest at 64 bits and
// rounds the result in the caller's direction.
//
// The fast path, the rounding tests, the exact parts and the short cut are
// assembly (correctly_rounded_x87.inc), the slow path is the C++ below, its
// common steps an assembly statement of their own; each architecture's
// source adds its entry.  The rounding direction is the x87
// control word's, on x86-64 too, where MXCSR, its flush-to-zero and
// denormals-are-zero bits included, does not take part in x87 arithmetic,
// and the flags are raised in the x87 status word.

#ifndef DIVSC3_SRC_CORRECTLY_ROUNDED_H
#define DIVSC3_SRC_CORRECTLY_ROUNDED_H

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

// The number of at most 25 significant bits nearest to v, of any exponent:
// Veltkamp's splitting, to nearest, rounds v to 64 - 39 = 25 bits.  Every
// rounding boundary of binary32 in every direction (each binary32 value,
// each midpoint of two, 2^128 - 2^103 and 2^128) and every threshold of the
// flags (2^-126 - 2^-151 and 2^-126 - 2^-150, where tininess after rounding
// starts to nearest and upward) has at most 25 bits, so a value in the same
// open interval between such numbers as X rounds as X does and raises X's
// flags.
[[gnu::always_inline]] inline extended nearest_25_bits(extended v) {
  const extended scaled = v * (0x1p39L + 1);
  return scaled - (scaled - v);
}

// Whether v has at most 39 significant bits: Veltkamp's splitting, to
// nearest, rounds v to 39 bits.
inline bool at_most_39_bits(extended v) {
  const extended scaled = v * (0x1p25L + 1);
  return scaled - (scaled - v) == v;
}

// A binary32 value's significand with its lower 12 bits cleared: at most 12
// significant bits, and so is what it leaves, v - upper_half(v), exactly.
inline float upper_half(float v) { return from_bits(bits(v) & 0xfffff000u); }

struct operands {
  float a, b, c, d;
};

// The divisor's parts and their halves: c_low, of at most 12 bits and a
// multiple of 2^-149, is a binary64 value, and a normal one, as the
// assembly keeps it too (as a binary32 value it can be subnormal, and
// loading it would raise the denormal flag).
struct divisor {
  float c, c_high;
  double c_low;
  float d, d_high;
  double d_low;
};

[[gnu::always_inline]] inline divisor divisor_of(float c, float d) {
  const float c_high = upper_half(c), d_high = upper_half(d);
  return {c, c_high, static_cast<double>(extended{c} - c_high),
          d, d_high, static_cast<double>(extended{d} - d_high)};
}

// The six exact terms whose sum is N - r S for the part whose numerator is
// p + q: every product is exact at 64 bits (docs/correct-rounding.md,
// section 5).
struct terms {
  extended p, q, c_high, c_low, d_high, d_low;
};

[[gnu::always_inline]] inline terms terms_of(extended p, extended q, extended r,
                                             const divisor &v) {
  const extended rc = r * v.c, rd = r * v.d;
  return {p,
          q,
          -(rc * v.c_high),
          -(rc * v.c_low),
          -(rd * v.d_high),
          -(rd * v.d_low)};
}

// The sign of the terms' exact sum, to nearest, where their rounded sum
// cannot tell it: Shewchuk's Grow-Expansion adds each term to a
// nonoverlapping expansion of those before it, which stays nonoverlapping and
// sums to them exactly, so its largest nonzero component has the sign of the
// sum.  Out of line: only parts within about 2^-59 of r get here, and it
// takes the operands and r and forms the terms again.
[[gnu::noinline, gnu::cold]] int exact_sign(const operands &in, int part,
                                            extended r) {
  const extended a = in.a, b = in.b, c = in.c, d = in.d;
  const divisor v = divisor_of(in.c, in.d);
  const terms t = part == 0 ? terms_of(a * c, b * d, r, v)
                            : terms_of(b * c, -(a * d), r, v);
  const extended term[6] = {t.p, t.q, t.c_high, t.c_low, t.d_high, t.d_low};
  // Unrolled, so that the expansion can live in registers rather than in
  // memory, which x87 values are slow to move through.
  extended expansion[6];
#pragma GCC unroll 8
  for (int k = 0; k < 6; ++k) {
    extended carry = term[k];
#pragma GCC unroll 8
    for (int i = 0; i < k; ++i)
      two_sum(carry, expansion[i], carry, expansion[i]);
    expansion[k] = carry;
  }
#pragma GCC unroll 8
  for (int i = 5; i >= 0; --i)
    if (expansion[i] != 0) return expansion[i] > 0 ? 1 : -1;
  return 0;
}

// One part whose numerator is p + q, exact products both: the value whose
// rounding in the caller's direction is the part correctly rounded, and
// raises its flags.  `on_r` becomes false unless the part is an
// exact zero or X = r.
//
// The estimate x~ = fl(fl(N) w), w = fl(1 / fl(S)), S = c^2 + d^2, lies
// within 2^-52 |X| of X (cr_slow_estimate.g), far closer than the half spacing
// 2^-26 |r| of the numbers of 25 bits around r, the nearest of them to x~: X
// lies beside r, with no other number of 25 bits between.  The sign of X - r is
// that of N - r S, the exact sum of the six terms.  Summed in order and
// rounded, they err by at most 5u / (1 - 5u) times their magnitudes' sum
// (Higham, "Accuracy and Stability of Numerical Algorithms", 2nd ed.,
// section 4.2), u = 2^-64, which is |p| + |q| + |r| S <= (2 + 2^-23)(|p| +
// |q|): so a rounded sum above 2^-60 fl(|p| + |q|) has the exact sum's sign
// (cr_slow_filter.g).  Below it, the expansion decides.
//
// slow_path's assembly takes the same steps for the parts that are not zero
// and that the filter decides; this is the whole of it, for the others, with
// the fast path's short cut first, for exact quotients.
[[gnu::noinline, gnu::cold]] double
decide_part(const operands &in, int part, control_word rounding, bool &on_r) {
  const extended a = in.a, b = in.b;
  const extended p = part == 0 ? a * in.c : b * in.c;
  const extended q = part == 0 ? b * in.d : -(a * in.d);
  extended numerator, error;
  two_sum(p, q, numerator, error);
  if (numerator == 0) {
    // An exact zero (p + q rounds to 0 only when it is 0), with the sign
    // that the caller's direction gives p + q.
    const bool p_negative = __builtin_signbit(p),
               q_negative = __builtin_signbit(q);
    const bool negative = p == 0 && q == 0 && p_negative == q_negative
                              ? p_negative
                              : rounding == downward;
    return negative ? -0.0 : 0.0;
  }
  extended s, s_error;
  two_sum(extended{in.c} * in.c, extended{in.d} * in.d, s, s_error);
  const extended estimate = numerator * (1 / s);
  const extended r = nearest_25_bits(estimate);
  int side;
  // The short cut, as the fast path's assembly has it: with p + q and
  // c^2 + d^2 summed exactly and c^2 + d^2 of at most 39 bits, r S is exact
  // and one subtraction gives the side (exact quotients of small integers,
  // when the slow path is called on its own).
  if (error == 0 && s_error == 0 && at_most_39_bits(s)) {
    const extended difference = numerator - r * s;
    side = difference > 0 ? 1 : difference < 0 ? -1 : 0;
  } else {
    const divisor v = divisor_of(in.c, in.d);
    const terms t = terms_of(p, q, r, v);
    const extended sum = numerator + t.c_high + t.c_low + t.d_high + t.d_low;
    const extended magnitude = __builtin_fabsl(p) + __builtin_fabsl(q);
    if (__builtin_fabsl(sum) > magnitude * 0x1p-60L)
      side = sum > 0 ? 1 : -1;
    else
      side = exact_sign(in, part, r);
  }
  if (side == 0) return static_cast<double>(r);
  on_r = false;
  // Any value strictly between r and the next number of 25 bits rounds as X
  // does, with X's flags; v, rounded to binary64 here, to nearest, is one.
  return static_cast<double>(r + side * (__builtin_fabsl(estimate) * 0x1p-40L));
}

// One part in slow_path's assembly, after the shared steps, with
// w = fl(1 / fl(c^2 + d^2)) in the register that `reciprocal` names once n
// and |p| + |q| are pushed: p = a c and q = b d from the binary32 operands, the
// numerator n = p + q or p - q as `combine` (fadd or fsub) has it, on to v = r
// +- |x~| 2^-40, left on the register stack; or, for a sum the filter cannot
// take, 0 in its place and `undecided` set in `state`, every step left to
// decide_part.  A zero numerator is one of those: x~, r and every term are then
// 0, and the filter asks for more than 0.  Once the filter has passed, the
// sum's sign is that of its comparison with the filter's bound, which fcmovb
// reads. The names are the assembly's operands.
// clang-format off
#define DIVSC3_SLOW_PART(a, b, c, d, combine, reciprocal, undecided)          \
  "flds	%[" a "]\n\t"                                                        \
  "fmuls	%[" c "]\n\t"                        /* p */                      \
  "flds	%[" b "]\n\t"                                                        \
  "fmuls	%[" d "]\n\t"                        /* q, p */                   \
  "fld	%%st(1)\n\t"                                                         \
  combine "	%%st(1), %%st\n\t"                 /* n = p +- q, q, p */       \
  "fxch	%%st(1)\n\t"                                                         \
  "fabs\n\t"                                                                  \
  "fxch	%%st(2)\n\t"                                                         \
  "fabs\n\t"                                                                  \
  "faddp	%%st, %%st(2)\n\t"                   /* n, m = |p| + |q| */       \
  "fld	%%st(0)\n\t"                                                         \
  "fmul	" reciprocal ", %%st\n\t"            /* x~ = n w, n, m */         \
  "fld	%%st(0)\n\t"                                                         \
  "fmull	%[veltkamp]\n\t"                     /* t = x~ (2^39 + 1) */      \
  "fld	%%st(0)\n\t"                                                         \
  "fsub	%%st(2), %%st\n\t"                   /* t - x~, t, x~, n, m */    \
  "fsubrp	%%st, %%st(1)\n\t"                 /* r, x~, n, m */            \
  "fld	%%st(0)\n\t"                                                         \
  "fmull	%[c_c_high]\n\t"                   /* r (c c_high), r, x~, n */ \
  "fsubrp	%%st, %%st(3)\n\t"                 /* r, x~, n1, m */           \
  "fld	%%st(0)\n\t"                                                         \
  "fmull	%[c_c_low]\n\t"                                                     \
  "fsubrp	%%st, %%st(3)\n\t"                 /* r, x~, n2, m */           \
  "fld	%%st(0)\n\t"                                                         \
  "fmull	%[d_d_high]\n\t"                                                    \
  "fsubrp	%%st, %%st(3)\n\t"                 /* r, x~, n3, m */           \
  "fld	%%st(0)\n\t"                                                         \
  "fmull	%[d_d_low]\n\t"                                                     \
  "fsubrp	%%st, %%st(3)\n\t"                 /* r, x~, sum, m */          \
  "fxch	%%st(3)\n\t"                                                         \
  "fmuls	%[filter]\n\t"                       /* 2^-60 m, x~, sum, r */    \
  "fld	%%st(2)\n\t"                                                         \
  "fabs\n\t"                                                                  \
  "fucomip	%%st(1), %%st\n\t"                 /* 2^-60 m, x~, sum, r */    \
  "jbe	3f\n\t"                                                               \
  "fucomip	%%st(2), %%st\n\t"                 /* CF: sum > 2^-60 m > 0 */  \
  "fabs\n\t"                                                                  \
  "fmuls	%[offset]\n\t"                       /* e = |x~| 2^-40, sum, r */ \
  "fst	%%st(1)\n\t"                                                         \
  "fchs\n\t"                                  /* -e, e, r */               \
  "fcmovb	%%st(1), %%st\n\t"                 /* e when sum > 0 */         \
  "faddp	%%st, %%st(2)\n\t"                   /* e, v */                   \
  "fstp	%%st(0)\n\t"                                                         \
  "jmp	4f\n"                                                                 \
  "3:\n\t"                                    /* 2^-60 m, x~, sum, r */    \
  "fstp	%%st(0)\n\t"                                                         \
  "fstp	%%st(0)\n\t"                                                         \
  "fstp	%%st(0)\n\t"                                                         \
  "fstp	%%st(0)\n\t"                                                         \
  "fldz\n\t"                                                                  \
  "orl	$" undecided ", %[state]\n"                                         \
  "4:\n\t"
// clang-format on

// __divsc3 jumps here, with the caller's control word, flags and arguments
// as they were on entry, for operands it does not take (an infinity, a
// NaN, a zero divisor) and for parts its tests cannot decide.  The symbol
// stays local to the object.
//
// On x86-64 it is declared to return a double: the quotient's 64 bits in
// %xmm0, as a float _Complex is returned, but as one value, which the
// compiler returns from the register it is in instead of taking it apart
// through memory.
#if defined(__x86_64__)
using slow_result = double;

// The parts' bits, each loaded back at the size it was stored with, so that
// the load is forwarded from the store, and put together by unpcklps, which
// only moves bits.
inline slow_result result_of(const unsigned &x, const unsigned &y) {
  double quotient, imaginary;
  __asm__("movss	%2, %0\n\tmovss	%3, %1\n\tunpcklps	%1, %0"
          : "=&x"(quotient), "=&x"(imaginary)
          : "m"(x), "m"(y));
  return quotient;
}
#else
using slow_result = delivered;

inline slow_result result_of(const unsigned &x, const unsigned &y) {
  return divsc3_smith::from_parts({from_bits(x), from_bits(y)});
}
#endif

[[gnu::used, gnu::noinline, gnu::cold]] slow_result
slow_path(float a, float b, float c, float d) __asm__("divsc3_slow_path");

// The standard quotient, out of line, so that its result's way back does
// not join the ordinary one's.
[[gnu::noinline, gnu::cold]] slow_result special_quotient(float a, float b,
                                                          float c, float d) {
  return __builtin_bit_cast(slow_result,
                            divsc3_smith::standard_quotient(a, b, c, d));
}

// The rest of the slow path for the parts that its assembly leaves
// undecided (bit 1: x, bit 2: y), at the working control word, with the
// others' values v in `out`: the values from decide_part, the caller's
// control word back, the caller's flags back where the work's inexact would
// show, and each v rounded once.  Out of line, so that the common path
// keeps a small frame.
[[gnu::noinline, gnu::cold]] slow_result
undecided_parts(float a, float b, float c, float d, int state, double out[2],
                control_word caller, bool control_changed,
                status_word caller_status) {
  // Each part is an exact zero or X = r only where decide_part says so.
  bool on_r = true;
  const operands operand{a, b, c, d};
  for (int part = 0; part < 2; ++part)
    if (state & (1 << part))
      out[part] = decide_part(operand, part, caller & rounding_control, on_r);
    else
      on_r = false;
  if (control_changed) set_control_word(caller);
  // The work above raised at most inexact and, loading the operands, the
  // denormal flag exactly as the standard routine's loads raise it.
  // Inexact stays only where the call raises it anyway: the caller had it,
  // or a part is not a number of 25 bits and its rounding below is inexact.
  // Otherwise the caller's flags go back, then the denormal flag as loading
  // the operands raises it.  One rounding of each part in the caller's
  // direction then raises the part's flags.
  if ((caller_status & inexact_flag) == 0 && on_r) {
    set_status_flags(caller_status);
    __asm__ volatile("flds %0\n\tfstp %%st(0)\n\tflds %1\n\tfstp %%st(0)\n\t"
                     "flds %2\n\tfstp %%st(0)\n\tflds %3\n\tfstp %%st(0)"
                     :
                     : "m"(a), "m"(b), "m"(c), "m"(d)
                     : "st", "memory");
  }
  unsigned x, y;
  __asm__ volatile("fldl %2\n\tfstps %0\n\tfldl %3\n\tfstps %1"
                   : "=m"(x), "=m"(y)
                   : "m"(out[0]), "m"(out[1])
                   : "st", "memory");
  return result_of(x, y);
}

slow_result slow_path(float a, float b, float c, float d) {
  if (!is_ordinary(a, b, c, d)) return special_quotient(a, b, c, d);
  const status_word caller_status = current_status_word();
  const control_word caller = current_control_word();
  const auto working = static_cast<control_word>(
      (caller & ~(rounding_control | precision_control)) | to_nearest |
      extended_precision);
  // Both parts to nearest at 64 bits, each as a value v whose rounding is
  // the part's: the default environment needs no change of control word.
  // Every step is in the assembly or in decide_part, a call, both through
  // memory, so that none of it moves across a change.
  const bool control_changed = working != caller;
  if (control_changed) set_control_word(working);
  const unsigned c_high = bits(c) & 0xfffff000u, d_high = bits(d) & 0xfffff000u;
  double c_c_high, c_c_low, d_d_high, d_d_low, out[2];
  unsigned x, y;
  int state = 0;
  static constexpr double veltkamp = 0x1p39 + 1;
  static constexpr float filter = 0x1p-60f, offset = 0x1p-40f;
  // One instruction a line, as the assembly reads:
  // clang-format off
  __asm__ volatile(
      // c c_high and c c_low, c_low = c - c_high, and the same for d: each
      // exact, and stored exactly as a binary64 value.
      "flds	%[c]\n\t"
      "fmuls	%[c_high]\n\t"
      "fstpl	%[c_c_high]\n\t"
      "flds	%[c]\n\t"
      "fsubs	%[c_high]\n\t"
      "fmuls	%[c]\n\t"
      "fstpl	%[c_c_low]\n\t"
      "flds	%[d]\n\t"
      "fmuls	%[d_high]\n\t"
      "fstpl	%[d_d_high]\n\t"
      "flds	%[d]\n\t"
      "fsubs	%[d_high]\n\t"
      "fmuls	%[d]\n\t"
      "fstpl	%[d_d_low]\n\t"
      // w = fl(1 / fl(c^2 + d^2)), kept for both parts.
      "flds	%[c]\n\t"
      "fmul	%%st(0), %%st\n\t"
      "flds	%[d]\n\t"
      "fmul	%%st(0), %%st\n\t"
      "faddp	%%st, %%st(1)\n\t"
      "fld1\n\t"
      "fdivp	%%st, %%st(1)\n\t"                /* w = 1 / S */
      // The real part, from a c + b d, and the imaginary one, b c - a d.
      DIVSC3_SLOW_PART("a", "b", "c", "d", "fadd", "%%st(3)", "1")
                                                /* vx, w */
      DIVSC3_SLOW_PART("b", "a", "c", "d", "fsub", "%%st(4)", "2")
                                                /* vy, vx, w */
      "fstp	%%st(2)\n\t"                         /* vx, vy */
      "cmpl	$0, %[state]\n\t"
      "jne	5f\n\t"
      // Both decided: the caller's control word back, and one rounding of
      // each v in the caller's direction, which raises the part's flags.
      "testb	%[control_changed], %[control_changed]\n\t"
      "je	6f\n\t"
      "fldcw	%[caller]\n"
      "6:\n\t"
      "fstps	%[x]\n\t"
      "fstps	%[y]\n\t"
      "jmp	7f\n"
      "5:\n\t"
      "fstpl	%[x_value]\n\t"
      "fstpl	%[y_value]\n"
      "7:"
      : [x] "=m"(x), [y] "=m"(y), [x_value] "=m"(out[0]),
        [y_value] "=m"(out[1]), [state] "+m"(state), [c_c_high] "=m"(c_c_high),
        [c_c_low] "=m"(c_c_low), [d_d_high] "=m"(d_d_high),
        [d_d_low] "=m"(d_d_low)
      : [a] "m"(a), [b] "m"(b), [c] "m"(c), [d] "m"(d),
        [c_high] "m"(c_high), [d_high] "m"(d_high), [veltkamp] "m"(veltkamp),
        [filter] "m"(filter), [offset] "m"(offset), [caller] "m"(caller),
        [control_changed] "q"(control_changed)
      : "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)",
        "cc", "memory");
  // clang-format on
  if (state != 0)
    return undecided_parts(a, b, c, d, state, out, caller, control_changed,
                           caller_status);
  return result_of(x, y);
}

#undef DIVSC3_SLOW_PART

} // namespace

#endif
