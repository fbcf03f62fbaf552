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
// The fast path, rounding test and exact-quotient test are assembly
// (correctly_rounded_x87.inc), the slow path is the C++ below; each
// architecture's source adds its entry.  The rounding direction is the x87
// control word's, on x86-64 too, where MXCSR, its flush-to-zero and
// denormals-are-zero bits included, does not take part in x87 arithmetic.
//
// The fast path runs at 64-bit precision: under a caller's precision control
// of 24 or 53 bits, which it finds from the arithmetic itself, it sets 64
// bits, keeping the rounding direction, and puts the caller's control word
// back before it returns or leaves for the slow path.  The slow path works
// to nearest at 64 bits and rounds the result in the caller's direction.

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
  return divsc3_smith::from_parts(
      {static_cast<float>(out[0]), static_cast<float>(out[1])});
}

} // namespace

#endif
