// __divsc3: (a + b i) / (c + d i) for binary32 parts, by Smith's method with
// every intermediate value in the x87 80-bit extended format.
//
// Dividing through by the divisor part of larger magnitude means no square of
// a divisor part is ever formed.  For finite operands and a nonzero divisor
// every intermediate then lies between 2^-618 and 2^278 in magnitude, far
// inside the extended range, so overflow and underflow can only happen at
// delivery, where each part is rounded to binary32 exactly once.
//
// The floating-point environment is the caller's: nothing here reads or sets
// the rounding mode or the precision control, or tests or clears a flag.

#include "divsc3.h"

#ifndef DIVSC3_FREESTANDING
#include <math.h>
#endif

namespace {

using extended = long double;
using complex_float = __complex__ float;

constexpr extended infinity = __builtin_infl();

struct quotient {
  extended x, y;
};

// Smith's method.  Each operation is one extended operation rounded on its
// own, in this grouping, and each part is a true division by the denominator.
inline quotient smith(extended a, extended b, extended c, extended d) {
  if (__builtin_fabsl(c) < __builtin_fabsl(d)) {
    // Formula A: divide through by d.
    const extended ratio = c / d;
    const extended denominator = c * ratio + d;
    return {(a * ratio + b) / denominator, (b * ratio - a) / denominator};
  }
  // Formula B: divide through by c.  Ties and NaNs come here.
  const extended ratio = d / c;
  const extended denominator = d * ratio + c;
  return {(b * ratio + a) / denominator, (b - a * ratio) / denominator};
}

inline complex_float deliver(quotient q) {
  complex_float result;
  __real__ result = static_cast<float>(q.x);
  __imag__ result = static_cast<float>(q.y);
  return result;
}

// The recovery step classifies by comparison, so that +0 and -0 are both zero
// and every NaN, whatever its payload, is a NaN.
inline bool is_nan(extended v) { return v != v; }
inline bool is_infinite(extended v) { return __builtin_fabsl(v) == infinity; }
inline bool is_finite(extended v) { return __builtin_fabsl(v) < infinity; }
inline bool is_zero(extended v) { return v == 0; }

// |magnitude| with the sign bit of `source` as stored, a NaN's included.
inline float with_sign_of(float magnitude, float source) {
#ifdef DIVSC3_FREESTANDING
  const unsigned m = __builtin_bit_cast(unsigned, magnitude) & 0x7fffffffu;
  const unsigned s = __builtin_bit_cast(unsigned, source) & 0x80000000u;
  return __builtin_bit_cast(float, m | s);
#else
  return copysignf(magnitude, source);
#endif
}

// An infinite part becomes 1 with its sign, any other part 0 with its sign:
// what is left is the direction in which the quotient is infinite or
// vanishes, without the NaNs that inf - inf and 0 * inf made of it.
inline extended unit_if_infinite(float v) {
  return with_sign_of(is_infinite(v) ? 1.0f : 0.0f, v);
}

// Both parts came out NaN.  This takes the caller's four arguments and
// nothing else, so that the ordinary path reaches it by a plain jump, with no
// frame, GOT pointer or constant of its own; the NaN quotient is recomputed
// here, by the same arithmetic, for the case that keeps it.
[[gnu::cold, gnu::noinline]] complex_float recover(float a, float b, float c,
                                                   float d) {
  quotient q = smith(a, b, c, d);
  if (is_zero(c) && is_zero(d) && (!is_nan(a) || !is_nan(b))) {
    // Case 1: a zero divisor.  The infinity takes the sign of c alone.
    const extended k = with_sign_of(__builtin_inff(), c);
    q = {k * a, k * b};
  } else if ((is_infinite(a) || is_infinite(b)) && is_finite(c) &&
             is_finite(d)) {
    // Case 2: an infinite dividend over a finite divisor.
    const extended a_unit = unit_if_infinite(a);
    const extended b_unit = unit_if_infinite(b);
    q = {infinity * (a_unit * c + b_unit * d),
         infinity * (b_unit * c - a_unit * d)};
  } else if ((is_infinite(c) || is_infinite(d)) && is_finite(a) &&
             is_finite(b)) {
    // Case 3: a finite dividend over an infinite divisor.
    const extended c_unit = unit_if_infinite(c);
    const extended d_unit = unit_if_infinite(d);
    q = {0.0L * (a * c_unit + b * d_unit), 0.0L * (b * c_unit - a * d_unit)};
  }
  return deliver(q);
}

} // namespace

// g++ predeclares __divsc3 for its own complex division, with default
// visibility, and ignores a visibility attribute on a redeclaration.  The
// definition therefore has a C++ name of its own and takes the symbol name
// from an asm label.
extern "C" [[gnu::visibility("hidden")]] complex_float
divsc3(float a, float b, float c, float d) __asm__("__divsc3");

complex_float divsc3(float a, float b, float c, float d) {
  const quotient q = smith(a, b, c, d);
  if (is_nan(q.x) && is_nan(q.y)) return recover(a, b, c, d);
  return deliver(q);
}
