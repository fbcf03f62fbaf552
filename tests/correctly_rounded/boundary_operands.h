// Operand sets whose exact quotient lies on a binary32 rounding boundary or
// just beside one: the cases a correctly rounded division can get wrong and
// random operands almost never reach.
#ifndef DIVSC3_CHECK_BOUNDARY_OPERANDS_H
#define DIVSC3_CHECK_BOUNDARY_OPERANDS_H

#include <cmath>
#include <cstdint>
#include <random>

#include "binary32.h"
#include "operand_generators.h"

namespace divsc3_check {

class boundary_operands {
public:
  explicit boundary_operands(std::uint32_t seed) : random_(seed) {}

  // c = ±2^j and d = ±2^j, so X = (±a ± b) 2^-(j+1) and Y likewise, exactly:
  // a sum of two binary32 values of nearby exponents needs 24 bits (a
  // binary32 value) or 25 (a midpoint between two) about equally often.
  // Large and small j put the parts at the overflow threshold and in the
  // subnormal range.
  operands on_boundaries() {
    const int j = between(-40, 40);
    const std::uint32_t e = static_cast<std::uint32_t>(between(4, 254));
    const float a = with_exponent(e), b = with_exponent(e - below(4));
    return {a, b, signed_(std::ldexp(1.0f, j)), signed_(std::ldexp(1.0f, j))};
  }

  // c = ±2^j and d = ±2^(j-k) with b 2^-k half an ulp of a or a whole one:
  // X = (a ± ulp/2 or ulp) 2^-j / (1 + 2^-2k) lies about 2^-2k |X| from a
  // midpoint or from a binary32 value.  k from 12 to 45 spans cases the
  // fast path decides and cases only the slow path can.
  operands beside_boundaries() {
    for (;;) {
      const int k = between(12, 45), j = between(-30, 30);
      const std::uint32_t e = static_cast<std::uint32_t>(between(1, 230));
      // The ulp of a normal a is 2^(e - 150).
      const int b_exponent = static_cast<int>(e) - 151 + between(0, 1) + k;
      const float a = below(8) ? with_exponent(e) : edge_of_binade(e);
      const float b = signed_(std::ldexp(1.0f, b_exponent));
      const float c = signed_(std::ldexp(1.0f, j)),
                  d = signed_(std::ldexp(1.0f, j - k));
      if (b != 0 && std::isfinite(b) && d != 0) return {a, b, c, d};
    }
  }

  // Small integers, half of them dividends that are the divisor times a
  // small Gaussian integer, whose quotient is exact.
  operands small_integers() {
    float c = between(-16, 16), d = between(-16, 16);
    if (c == 0 && d == 0) d = 1;
    if (below(2))
      return {float(between(-64, 64)), float(between(-64, 64)), c, d};
    const float x = between(-16, 16), y = between(-16, 16);
    return {x * c - y * d, x * d + y * c, c, d};
  }

  // Integers about the bounds under which the routine decides integer
  // operands before it asks for the precision, |a|, |b| < 2^12 and |c|,
  // |d| < 2^11: half the sets within them, the others with one operand up
  // to twice its bound, where at precision control 24 the products and
  // sums round; and one set in eight with an operand's half added, a
  // fraction bit that the integer check must refuse.
  operands integers_about_the_bounds() {
    int bound[4] = {4095, 4095, 2047, 2047};
    if (below(2)) {
      int &widened = bound[below(4)];
      widened = 2 * widened + 1;
    }
    float o[4];
    for (int i = 0; i < 4; ++i)
      o[i] = float(between(-bound[i], bound[i]));
    if (o[2] == 0 && o[3] == 0) o[3] = 1;
    if (below(8) == 0) {
      float &v = o[below(4)];
      v = v < 0 ? v - 0.5f : v + 0.5f;
    }
    return {o[0], o[1], o[2], o[3]};
  }

  // a = m d and b = -m c with m a power of two: ac + bd is exactly zero and
  // Y = -m; then b nudged by up to two ulps, so that X is tiny.
  operands cancelling_exactly() {
    const operands divisor = generate_.well_scaled();
    const float m = signed_(std::ldexp(1.0f, between(-20, 20)));
    const float a = m * divisor.d;
    const std::uint32_t b = bits(-m * divisor.c) + below(5) - 2;
    return {a, from_bits(b), divisor.c, divisor.d};
  }

private:
  std::uint32_t below(std::uint32_t n) {
    return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random_);
  }
  int between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
  }
  float signed_(float magnitude) { return below(2) ? -magnitude : magnitude; }
  // A random sign and significand with the biased exponent e.
  float with_exponent(std::uint32_t e) {
    return from_bits((random_() & 0x807fffffu) | e << 23);
  }
  // 2^(e-127) or the largest significand of that binade.
  float edge_of_binade(std::uint32_t e) {
    return signed_(from_bits(e << 23 | (below(2) ? 0 : 0x7fffffu)));
  }

  std::mt19937 random_;
  operand_generator generate_{0x5eed};
};

} // namespace divsc3_check

#endif
