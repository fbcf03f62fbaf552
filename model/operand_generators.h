// Random operand sets for the differential tests, each distribution aimed at
// a place where a wrong routine would show.
#ifndef DIVSC3_CHECK_OPERAND_GENERATORS_H
#define DIVSC3_CHECK_OPERAND_GENERATORS_H

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

#include "binary32.h"

namespace divsc3_check {

struct operands {
  float a, b, c, d;
};

// The engine of stream STREAM (a thread, say) of a run from SEED. std::seed_seq
// mixes the pair, so that runs whose seeds differ by less than the number of
// streams share none of them, as with SEED + STREAM they would.
inline std::mt19937 stream_engine(std::uint32_t seed, std::uint32_t stream) {
  std::seed_seq mixed{seed, stream};
  return std::mt19937(mixed);
}

class operand_generator {
public:
  explicit operand_generator(std::uint32_t seed) : random_(seed) {}
  operand_generator(std::uint32_t seed, std::uint32_t stream)
      : random_(stream_engine(seed, stream)) {}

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

  // The recovery step's operands.  Each aims at one case, most draws landing
  // in it, the rest next to it: the same kinds of operand where the case
  // does not apply.

  // Case 1: a divisor of two zeros, each +0 or -0, under a dividend of every
  // kind; (nan + nan i) / 0, the one that no case recovers, about 1 in 36.
  operands zero_divisors() {
    return {any_kind(), any_kind(), signed_(0.0f), signed_(0.0f)};
  }

  // Case 2: an infinite dividend part beside a NaN or a second infinity, over
  // finite divisors (zeros, subnormals and huge parts included).  Two
  // infinities make both parts NaN only where ratio is 0, so three divisors
  // in four have a zero part.  A finite part beside the infinity leaves one
  // NaN part or none, delivered as computed.
  operands infinite_dividends() {
    const std::uint32_t other = below(20);
    const float beside = other < 10   ? infinite()
                         : other < 17 ? nan()
                                      : finite_kind();
    const float infinity = infinite();
    float c = nonzero_finite(), d = below(4) ? signed_(0.0f) : nonzero_finite();
    if (below(2)) std::swap(c, d);
    return in_either_order(infinity, beside, c, d);
  }

  // Case 3: finite dividends (zeros, subnormals and huge parts included) over
  // an infinite divisor part beside a second infinity or a NaN; beside a
  // finite part, the quotient is a signed zero without recovery.
  operands infinite_divisors() {
    const std::uint32_t other = below(4);
    const float beside = other < 2   ? infinite()
                         : other < 3 ? nan()
                                     : finite_kind();
    const float infinity = infinite();
    const float a = finite_kind(), b = finite_kind();
    const operands o = in_either_order(infinity, beside, a, b);
    return {o.c, o.d, o.a, o.b};
  }

  // One NaN part, quiet or signalling, where a recovery case still applies:
  // beside a finite or infinite dividend part over zeros (case 1), beside an
  // infinite dividend part over a finite divisor (case 2), beside an
  // infinite divisor part under a finite dividend (case 3).
  operands nan_beside_recovery() {
    const std::uint32_t which = below(3);
    const float unknown = nan();
    if (which == 0) {
      const float partner = below(4) ? finite_kind() : infinite();
      const float c = signed_(0.0f), d = signed_(0.0f);
      return in_either_order(unknown, partner, c, d);
    }
    const float partner = infinite();
    if (which == 1) {
      const auto [c, d] = finite_divisor();
      return in_either_order(unknown, partner, c, d);
    }
    const float a = finite_kind(), b = finite_kind();
    const operands o = in_either_order(unknown, partner, a, b);
    return {o.c, o.d, o.a, o.b};
  }

  // One NaN part where no case applies, so that the quotient stays NaN in
  // both parts: beside a finite dividend part over any divisor but zeros, or
  // beside a finite divisor part under any dividend.
  operands nan_without_recovery() {
    const float unknown = nan(), partner = finite_kind();
    if (below(2)) {
      float c = below(4) ? finite_kind() : infinite(), d = finite_kind();
      if (c == 0 && d == 0) d = nonzero_finite();
      if (below(2)) std::swap(c, d);
      return in_either_order(unknown, partner, c, d);
    }
    const float a = below(4) ? finite_kind() : infinite();
    const float b = below(4) ? finite_kind() : infinite();
    const operands o = in_either_order(unknown, partner, a, b);
    return {o.c, o.d, o.a, o.b};
  }

private:
  // A signed zero, a subnormal, a normal value of any binade, or one of the
  // largest binades, equally likely.
  float finite_kind() { return below(4) ? nonzero_finite() : signed_(0.0f); }
  float nonzero_finite() {
    switch (below(3)) {
    case 0:
      return from_bits((random_() & 0x807fffffu) | 1u); // subnormal
    case 1:
      return spread(1, 254);
    default:
      return spread(240, 254);
    }
  }
  float infinite() { return signed_(INFINITY); }
  // Any sign and payload, quiet or signalling alike.
  float nan() {
    const std::uint32_t payload = random_() & 0x807fffffu;
    return from_bits(payload | 0x7f800000u | ((payload & 0x7fffffu) ? 0u : 1u));
  }
  float any_kind() {
    switch (below(6)) {
    case 0:
      return infinite();
    case 1:
      return nan();
    default:
      return finite_kind();
    }
  }
  // Finite divisor parts, not both zero.
  std::pair<float, float> finite_divisor() {
    const float c = finite_kind();
    const float d = c == 0 ? nonzero_finite() : finite_kind();
    if (below(2)) return {c, d};
    return {d, c};
  }
  // (p, q, c, d) or (q, p, c, d).
  operands in_either_order(float p, float q, float c, float d) {
    if (below(2)) return {p, q, c, d};
    return {q, p, c, d};
  }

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

// A distribution by name, for the suites and reports that draw from several.
struct distribution {
  const char *name;
  operands (operand_generator::*draw)();
};

inline constexpr distribution all_distributions[] = {
    {"raw_bits", &operand_generator::raw_bits},
    {"uniform_exponents", &operand_generator::uniform_exponents},
    {"well_scaled", &operand_generator::well_scaled},
    {"wide_exponents", &operand_generator::wide_exponents},
    {"equal_magnitudes", &operand_generator::equal_magnitudes},
    {"ulps_apart", &operand_generator::ulps_apart},
    {"cancelling", &operand_generator::cancelling},
    {"near_range_limits", &operand_generator::near_range_limits},
    {"subnormal_divisors", &operand_generator::subnormal_divisors},
    {"zero_divisors", &operand_generator::zero_divisors},
    {"infinite_dividends", &operand_generator::infinite_dividends},
    {"infinite_divisors", &operand_generator::infinite_divisors},
    {"nan_beside_recovery", &operand_generator::nan_beside_recovery},
    {"nan_without_recovery", &operand_generator::nan_without_recovery},
};

} // namespace divsc3_check

#endif
