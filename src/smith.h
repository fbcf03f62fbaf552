// SPDX-License-Identifier: BSL-1.0
//
// Smith's method with every intermediate value in the x87 80-bit extended
// format, and the recovery step that puts back the infinity or zero a
// quotient with both parts NaN stands for: the standard quotient, in C++.
// The standard routine's NaN path runs it, and so does the correctly
// rounded routine for every operand set that it does not round itself (an
// infinity or a NaN among the operands, or a zero divisor), so that both
// objects give the same bits there.
#ifndef DIVSC3_SRC_SMITH_H
#define DIVSC3_SRC_SMITH_H

#ifndef DIVSC3_FREESTANDING
#include <math.h>
#endif

// Internal linkage: each object holds its own copy, and exports none.
namespace divsc3_smith {
namespace {

using extended = long double;

constexpr extended infinity = __builtin_infl();

struct quotient {
  extended x, y;
};

// Each operation is one extended operation rounded on its own, in this
// grouping, and each part is a true division by the denominator.
inline quotient formula_a(extended a, extended b, extended c, extended d) {
  // Divide through by d.
  const extended ratio = c / d;
  const extended denominator = c * ratio + d;
  const extended x = (a * ratio + b) / denominator;
  const extended y = (b * ratio - a) / denominator;
  return {x, y};
}

inline quotient formula_b(extended a, extended b, extended c, extended d) {
  // Divide through by c.
  const extended ratio = d / c;
  const extended denominator = d * ratio + c;
  const extended x = (b * ratio + a) / denominator;
  const extended y = (b - a * ratio) / denominator;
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
// NaN; ties and NaNs go to formula B.  A NaN c is below d only when d is a
// NaN too, and the second test keeps a NaN d out of formula A.  Compared as
// integers, the choice raises no flag.
inline bool divides_by_d(float c, float d) {
  return magnitude_bits(c) < magnitude_bits(d) &&
         magnitude_bits(d) <= infinity_bits;
}

inline quotient smith(float a, float b, float c, float d) {
  return divides_by_d(c, d) ? formula_a(a, b, c, d) : formula_b(a, b, c, d);
}

// A NaN is the one value that does not compare equal to itself.
inline bool is_nan(extended v) { return v != v; }

struct parts {
  float x, y;
};

#if defined(__x86_64__)
// The result travels as a float _Complex, which the x86-64 System V
// convention returns in %xmm0: the real part in bits 0-31, the imaginary
// part in bits 32-63.  Building it moves bits and raises no flag.
using delivered = __complex__ float;

inline delivered from_parts(parts p) {
  delivered result;
  __real__ result = p.x;
  __imag__ result = p.y;
  return result;
}
#else
// The result travels as the 64-bit value whose low half the i386 System V
// convention returns in EAX and high half in EDX, which is exactly where a
// float _Complex result goes: the real part's bits, then the imaginary
// part's.
using delivered = unsigned long long;

inline delivered from_parts(parts p) {
  return __builtin_bit_cast(delivered, p);
}
#endif

// One rounding of each part to binary32.
inline delivered deliver(quotient q) {
  return from_parts({static_cast<float>(q.x), static_cast<float>(q.y)});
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

// A binary32 operand as an extended value, converted by the x87 and opaque
// to the compiler there.  Without it a compiler for x86-64, where float
// arithmetic is SSE, may classify the float itself in an SSE register
// (ucomiss), raising its flags in MXCSR instead of the x87 status word.
inline extended on_x87(float v) {
  extended x = v;
  __asm__("" : "+t"(x));
  return x;
}

// An infinite part becomes 1 with its sign, any other part 0 with its sign:
// what is left is the direction in which the quotient is infinite or
// vanishes, without the NaNs that inf - inf and 0 * inf made of it.
inline extended unit_if_infinite(float v) {
  return with_sign_of(is_infinite(on_x87(v)) ? 1.0f : 0.0f, v);
}

// The recovery step, for a quotient q that came out NaN in both parts: the
// first case that matches replaces it, and if none does it stays NaN.  The
// operands' signs are taken from their binary32 bits, their values from the
// x87.
inline quotient recovered(float a_bits, float b_bits, float c_bits,
                          float d_bits, quotient q) {
  const extended a = on_x87(a_bits), b = on_x87(b_bits), c = on_x87(c_bits),
                 d = on_x87(d_bits);
  if (is_zero(c) && is_zero(d) && (!is_nan(a) || !is_nan(b))) {
    // Case 1: a zero divisor.  The infinity takes the sign of c alone.
    const extended k = with_sign_of(__builtin_inff(), c_bits);
    return {k * a, k * b};
  }
  if ((is_infinite(a) || is_infinite(b)) && is_finite(c) && is_finite(d)) {
    // Case 2: an infinite dividend over a finite divisor.
    const extended a_unit = unit_if_infinite(a_bits);
    const extended b_unit = unit_if_infinite(b_bits);
    return {infinity * (a_unit * c + b_unit * d),
            infinity * (b_unit * c - a_unit * d)};
  }
  if ((is_infinite(c) || is_infinite(d)) && is_finite(a) && is_finite(b)) {
    // Case 3: a finite dividend over an infinite divisor.
    const extended c_unit = unit_if_infinite(c_bits);
    const extended d_unit = unit_if_infinite(d_bits);
    return {0.0L * (a * c_unit + b * d_unit), 0.0L * (b * c_unit - a * d_unit)};
  }
  return q;
}

// The standard quotient of any operands, delivered: Smith's method, and the
// recovery step when both parts come out NaN.
inline delivered standard_quotient(float a, float b, float c, float d) {
  const quotient q = smith(a, b, c, d);
  if (!is_nan(q.x) || !is_nan(q.y)) return deliver(q);
  return deliver(recovered(a, b, c, d, q));
}

} // namespace
} // namespace divsc3_smith

#endif
