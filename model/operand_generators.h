// Random operand sets for the differential tests, each distribution aimed at
// a place where a wrong routine would show.
#ifndef DIVSC3_CHECK_OPERAND_GENERATORS_H
#define DIVSC3_CHECK_OPERAND_GENERATORS_H

#include <cmath>
#include <cstdint>
#include <random>

#include "binary32.h"

namespace divsc3_check {

struct operands {
  float a, b, c, d;
};

class operand_generator {
public:
  explicit operand_generator(std::uint32_t seed) : random_(seed) {}

  // Any bit pattern: NaNs, infinities and zeros included.
  operands raw_bits() { return {any(), any(), any(), any()}; }

  // Every binade equally likely, subnormals included.
  operands uniform_exponents() {
    return {spread(0, 254), spread(0, 254), spread(0, 254), spread(0, 254)};
  }

  // Every part's exponent in [-8, 8]: the divisions most programs do.
  operands well_scaled() {
    return {spread(119, 135), spread(119, 135), spread(119, 135),
            spread(119, 135)};
  }

  // Every part's exponent in [-60, 60], independently.
  operands wide_exponents() {
    return {spread(67, 187), spread(67, 187), spread(67, 187), spread(67, 187)};
  }

  // |c| = |d| with independent signs: the tie in the formula choice.
  operands equal_magnitudes() {
    const float m = std::fabs(spread(1, 254));
    return {spread(1, 254), spread(1, 254), signed_(m), signed_(m)};
  }

  // c and d a few ulps apart, on either side of the tie.
  operands ulps_apart() {
    const std::uint32_t c = bits(std::fabs(spread(1, 253)));
    const std::uint32_t d = c + static_cast<std::uint32_t>(below(7)) - 3;
    return {spread(1, 254), spread(1, 254), signed_(from_bits(c)),
            signed_(from_bits(d))};
  }

  // b close to -a c / d, so that a c + b d cancels: the real part of the
  // quotient is small and only its correct rounding is right.
  operands cancelling() {
    const float a = spread(107, 147), c = spread(107, 147),
                d = spread(107, 147);
    const float b = static_cast<float>(-static_cast<double>(a) * c / d);
    const std::uint32_t nudged =
        bits(b) + static_cast<std::uint32_t>(below(5)) - 2;
    return {a, from_bits(nudged), c, d};
  }

  // Quotients at the edge of binary32's range: magnitudes about 2^124 to
  // 2^129 or 2^-154 to 2^-124, so that delivery overflows, stays finite,
  // goes subnormal or flushes to zero.
  operands near_range_limits() {
    const int divisor_exponent = static_cast<int>(below(21)) - 10;
    const int quotient_exponent = below(2) ? 124 + static_cast<int>(below(6))
                                           : -154 + static_cast<int>(below(31));
    const float c = scaled(divisor_exponent),
                d = scaled(divisor_exponent - static_cast<int>(below(3)));
    const float a = scaled(divisor_exponent + quotient_exponent);
    const float b = below(2) ? scaled(divisor_exponent + quotient_exponent -
                                      static_cast<int>(below(30)))
                             : 0.0f;
    return {a, b, c, d};
  }

  // One or both divisor parts subnormal.
  operands subnormal_divisors() {
    const float c = spread(0, 0);
    const float d = below(2) ? spread(0, 0) : spread(0, 254);
    return below(2) ? operands{spread(0, 254), spread(0, 254), c, d}
                    : operands{spread(0, 254), spread(0, 254), d, c};
  }

private:
  std::uint32_t below(std::uint32_t n) {
    return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random_);
  }
  float any() { return from_bits(random_()); }
  float signed_(float magnitude) { return below(2) ? -magnitude : magnitude; }
  // A random sign and significand with a biased exponent in [low, high].
  float spread(std::uint32_t low, std::uint32_t high) {
    const std::uint32_t exponent =
        std::uniform_int_distribution<std::uint32_t>(low, high)(random_);
    return from_bits((random_() & 0x807fffffu) | exponent << 23);
  }
  // A random sign and a significand in [1, 2), times 2^exponent, rounded.
  float scaled(int exponent) {
    return std::ldexp(signed_(from_bits(0x3f800000u | (random_() & 0x7fffffu))),
                      exponent);
  }

  std::mt19937 random_;
};

} // namespace divsc3_check

#endif
