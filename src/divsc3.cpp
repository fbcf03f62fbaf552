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

constexpr extended infinity = __builtin_infl();

struct quotient {
  extended x, y;
};

// Each operation is one extended operation rounded on its own, in this
// grouping, and each part is a true division by the denominator.  y is
// formed before x so that x ends on top of the register stack, where the NaN
// test and the first store of the delivery take it without an exchange.
inline quotient formula_a(extended a, extended b, extended c, extended d) {
  // Divide through by d.
  const extended ratio = c / d;
  const extended denominator = c * ratio + d;
  const extended y = (b * ratio - a) / denominator;
  const extended x = (a * ratio + b) / denominator;
  return {x, y};
}

inline quotient formula_b(extended a, extended b, extended c, extended d) {
  // Divide through by c.
  const extended ratio = d / c;
  const extended denominator = d * ratio + c;
  const extended y = (b - a * ratio) / denominator;
  const extended x = (b * ratio + a) / denominator;
  return {x, y};
}

// A binary32 value's bits without the sign.  For values that are not NaNs
// these order exactly as the magnitudes do, ±0 equal and infinity above
// every finite value; a NaN's lie above infinity's.
constexpr unsigned infinity_bits = 0x7f800000u;
inline unsigned magnitude_bits(float v) {
  return __builtin_bit_cast(unsigned, v) & 0x7fffffffu;
}

// Smith's method: formula A only when |c| < |d| strictly and neither is a
// NaN; ties and NaNs go to formula B.  Compared as integers, the operands
// are read from memory once for the choice and once more as memory operands
// of the arithmetic, instead of being held and copied on the register stack,
// and the choice raises no flag.  A NaN c is below d only when d is a NaN
// too, and the second test keeps a NaN d out of formula A.
inline bool divides_by_d(float c, float d) {
  return magnitude_bits(c) < magnitude_bits(d) &&
         magnitude_bits(d) <= infinity_bits;
}

// A NaN is the one value that does not compare equal to itself.
inline bool is_nan(extended v) { return v != v; }

// The result travels as the 64-bit value whose low half the i386 System V
// convention returns in EAX and high half in EDX, which is exactly where a
// float _Complex result goes: the real part's bits, then the imaginary
// part's.  Returned as a complex value, g++ 12 routes the pair through a
// callee-saved register and saves and restores it on every call.
using delivered = unsigned long long;

struct parts {
  float x, y;
};

// One rounding of each part to binary32.
inline delivered deliver(quotient q) {
  const parts result{static_cast<float>(q.x), static_cast<float>(q.y)};
  return __builtin_bit_cast(delivered, result);
}

// The recovery step classifies by comparison, so that +0 and -0 are both zero
// and every NaN, whatever its payload, is a NaN.
inline bool is_infinite(extended v) { return __builtin_fabsl(v) == infinity; }
inline bool is_finite(extended v) { return __builtin_fabsl(v) < infinity; }
inline bool is_zero(extended v) { return v == 0; }

// |magnitude| with the sign bit of `source` as stored, a NaN's included.
inline float with_sign_of(float magnitude, float source) {
#ifdef DIVSC3_FREESTANDING
  const unsigned sign = __builtin_bit_cast(unsigned, source) & 0x80000000u;
  return __builtin_bit_cast(float, magnitude_bits(magnitude) | sign);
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

// x came out NaN.  This takes the caller's four arguments and nothing else,
// so that the ordinary path keeps no value alive for it, and everything that
// needs the GOT (constants, the copysignf calls) stays here, off the ordinary
// path.  The quotient is recomputed, by the same arithmetic, for the y test
// and for the case that keeps it.
[[gnu::cold, gnu::noinline]] delivered recover(float a, float b, float c,
                                               float d) {
  quotient q =
      divides_by_d(c, d) ? formula_a(a, b, c, d) : formula_b(a, b, c, d);
  if (!is_nan(q.y))
    return deliver(q); // only x is NaN: the quotient goes out as it is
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
// visibility and a complex result, and ignores a visibility attribute on a
// redeclaration.  The definition therefore has a C++ name of its own and
// takes the symbol name from an asm label.
extern "C" [[gnu::visibility("hidden")]] delivered
divsc3(float a, float b, float c, float d) __asm__("__divsc3");

// Each formula has a NaN test and a delivery of its own: a shared tail costs
// a jump and register-stack exchanges on every call.  Only x is tested here:
// it is NaN for no ordinary operands, and the recovery step tests y, so the
// ordinary path makes one comparison and keeps one layout of the register
// stack.
delivered divsc3(float a, float b, float c, float d) {
  if (divides_by_d(c, d)) {
    const quotient q = formula_a(a, b, c, d);
    if (is_nan(q.x)) [[unlikely]]
      return recover(a, b, c, d);
    return deliver(q);
  }
  const quotient q = formula_b(a, b, c, d);
  if (is_nan(q.x)) [[unlikely]]
    return recover(a, b, c, d);
  return deliver(q);
}
