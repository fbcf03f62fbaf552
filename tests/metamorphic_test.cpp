// Exact identities of the quotient in round-to-nearest, checked on the
// routine alone: symmetries that a sign or an operand taken from the wrong
// place would break, on random operands and on every 4-tuple of the lattice
// of special values, where the zeros, infinities and NaNs of the recovery
// step are.
//
// A zero part is compared only as a zero: an exact cancellation gives +0 in
// round-to-nearest however its operands are signed, so p + (-p) stays +0
// where the identity would ask for -0.

#include "divsc3.h"

#include <cmath>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "binary32.h"
#include "operand_generators.h"
#include "support/lattice.h"
#include "support/quotient_matchers.h"

namespace divsc3_check {
namespace {

constexpr long cases = 100000;
constexpr std::uint32_t seed = 20261222;

bool same_part(float expected, float actual) {
  if (expected == 0) return actual == 0;
  return same_binary32(bits(expected), bits(actual));
}

::testing::AssertionResult same(const operands &o, const char *identity,
                                float x, float y, complex_float q) {
  if (same_part(x, __real__ q) && same_part(y, __imag__ q))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << identity << " fails for (" << describe(o.a) << " + "
         << describe(o.b) << "i) / (" << describe(o.c) << " + " << describe(o.d)
         << "i): expected " << describe(x) << " + " << describe(y) << "i, got "
         << describe(__real__ q) << " + " << describe(__imag__ q) << "i";
}

operands draw(operand_generator &generate, long i) {
  return i % 2 ? generate.raw_bits() : generate.uniform_exponents();
}

// An identity f(transformed operands) = transformed f(operands).
struct symmetry {
  const char *id, *name;
  operands (*operands_of)(const operands &);
  complex_float (*quotient_of)(complex_float);
};

complex_float make(float x, float y) {
  complex_float q;
  __real__ q = x;
  __imag__ q = y;
  return q;
}

const symmetry symmetries[] = {
    {"negation", "f(-a, -b, c, d) = -f(a, b, c, d)",
     [](const operands &o) {
       return operands{-o.a, -o.b, o.c, o.d};
     },
     [](complex_float q) { return make(-__real__ q, -__imag__ q); }},
    {"times_minus_i", "f(b, -a, c, d) = (y, -x)",
     [](const operands &o) {
       return operands{o.b, -o.a, o.c, o.d};
     },
     [](complex_float q) { return make(__imag__ q, -__real__ q); }},
    {"conjugation", "f(a, -b, c, -d) = (x, -y)",
     [](const operands &o) {
       return operands{o.a, -o.b, o.c, -o.d};
     },
     [](complex_float q) { return make(__real__ q, -__imag__ q); }},
};

class Symmetry : public ::testing::TestWithParam<int> {};

TEST_P(Symmetry, HoldsExactly) {
  const symmetry &s = symmetries[GetParam()];
  const auto stream = static_cast<std::uint32_t>(GetParam());
  operand_generator generate(seed, stream);
  for (long i = 0; i < cases; ++i) {
    const operands o = draw(generate, i);
    const complex_float expected = s.quotient_of(__divsc3(o.a, o.b, o.c, o.d));
    const operands t = s.operands_of(o);
    ASSERT_TRUE(same(o, s.name, __real__ expected, __imag__ expected,
                     __divsc3(t.a, t.b, t.c, t.d)))
        << " (seed " << seed << ", stream " << stream << ")";
  }
  std::cout << s.name << ": seed " << seed << ", stream " << stream << ", "
            << cases << " cases\n";
}

TEST_P(Symmetry, HoldsExactlyOverTheLattice) {
  const symmetry &s = symmetries[GetParam()];
  for_each_lattice_tuple([&](std::uint32_t a, std::uint32_t b, std::uint32_t c,
                             std::uint32_t d) {
    if (HasFatalFailure()) return; // stop at the first tuple that fails
    const operands o{from_bits(a), from_bits(b), from_bits(c), from_bits(d)};
    const complex_float expected = s.quotient_of(__divsc3(o.a, o.b, o.c, o.d));
    const operands t = s.operands_of(o);
    ASSERT_TRUE(same(o, s.name, __real__ expected, __imag__ expected,
                     __divsc3(t.a, t.b, t.c, t.d)))
        << " (lattice)";
  });
}

// Negation, the dividend times -i, and conjugation.
INSTANTIATE_TEST_SUITE_P(
    Metamorphic, Symmetry,
    ::testing::Range(0, static_cast<int>(std::size(symmetries))),
    [](const auto &info) { return std::string(symmetries[info.param].id); });

// Scaling by 2^k is exact wherever the dividend and every part of both
// quotients stay normal (or zero): then rounding commutes with the scaling.
TEST(Metamorphic, ScalingTheDividendScalesTheQuotient) {
  // Streams of their own: the operands' and the exponents' engines apart.
  operand_generator generate(seed, 3);
  std::mt19937 random = stream_engine(seed, 4);
  long compared = 0;
  const auto normal_or_zero = [](float v) {
    return v == 0 || std::fpclassify(v) == FP_NORMAL;
  };
  for (long i = 0; i < cases; ++i) {
    const operands o = generate.uniform_exponents();
    const int k = static_cast<int>(random() % 81) - 40;
    const float a = std::ldexp(o.a, k), b = std::ldexp(o.b, k);
    if (std::ldexp(a, -k) != o.a || std::ldexp(b, -k) != o.b) continue;
    const complex_float q = __divsc3(o.a, o.b, o.c, o.d);
    const complex_float scaled = __divsc3(a, b, o.c, o.d);
    const float parts[] = {__real__ q, __imag__ q, __real__ scaled,
                           __imag__ scaled};
    bool usable = true;
    for (float p : parts)
      usable = usable && normal_or_zero(p);
    if (!usable || (__real__ q == 0) != (__real__ scaled == 0) ||
        (__imag__ q == 0) != (__imag__ scaled == 0))
      continue;
    ++compared;
    ASSERT_TRUE(same(o, "f(2^k a, 2^k b, c, d) = 2^k f(a, b, c, d)",
                     std::ldexp(__real__ q, k), std::ldexp(__imag__ q, k),
                     scaled))
        << " with k = " << k << " (seed " << seed << ", streams 3 and 4)";
  }
  std::cout << "scaling: seed " << seed << ", streams 3 and 4, " << compared
            << " of " << cases << " cases in range\n";
  EXPECT_GT(compared, cases / 4);
}

} // namespace
} // namespace divsc3_check
