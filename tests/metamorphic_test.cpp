// Exact identities of the quotient in round-to-nearest, checked on the
// routine alone: symmetries that a sign or an operand taken from the wrong
// place would break.
//
// A zero part is compared only as a zero: an exact cancellation gives +0 in
// round-to-nearest however its operands are signed, so p + (-p) stays +0
// where the identity would ask for -0.

#include "divsc3.h"

#include <cmath>
#include <cstdint>
#include <iostream>
#include <random>

#include <gtest/gtest.h>

#include "support/binary32.h"
#include "support/operand_generators.h"
#include "support/quotient_matchers.h"

namespace divsc3_test {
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
         << describe(__real__ q) << " + " << describe(__imag__ q) << "i (seed "
         << seed << ")";
}

void report(const char *identity, std::uint32_t seed_used) {
  std::cout << identity << ": seed " << seed_used << ", " << cases
            << " cases\n";
}

operands draw(operand_generator &generate, long i) {
  return i % 2 ? generate.raw_bits() : generate.uniform_exponents();
}

TEST(Metamorphic, NegatingTheDividendNegatesTheQuotient) {
  operand_generator generate(seed);
  for (long i = 0; i < cases; ++i) {
    const operands o = draw(generate, i);
    const complex_float q = __divsc3(o.a, o.b, o.c, o.d);
    ASSERT_TRUE(same(o, "f(-a, -b, c, d) = -f(a, b, c, d)", -__real__ q,
                     -__imag__ q, __divsc3(-o.a, -o.b, o.c, o.d)));
  }
  report("f(-a, -b, c, d) = -f(a, b, c, d)", seed);
}

TEST(Metamorphic, TheDividendTimesMinusIGivesTheQuotientTimesMinusI) {
  operand_generator generate(seed + 1);
  for (long i = 0; i < cases; ++i) {
    const operands o = draw(generate, i);
    const complex_float q = __divsc3(o.a, o.b, o.c, o.d);
    ASSERT_TRUE(same(o, "f(b, -a, c, d) = (y, -x)", __imag__ q, -__real__ q,
                     __divsc3(o.b, -o.a, o.c, o.d)));
  }
  report("f(b, -a, c, d) = (y, -x)", seed + 1);
}

TEST(Metamorphic, ConjugatingBothConjugatesTheQuotient) {
  operand_generator generate(seed + 2);
  for (long i = 0; i < cases; ++i) {
    const operands o = draw(generate, i);
    const complex_float q = __divsc3(o.a, o.b, o.c, o.d);
    ASSERT_TRUE(same(o, "f(a, -b, c, -d) = (x, -y)", __real__ q, -__imag__ q,
                     __divsc3(o.a, -o.b, o.c, -o.d)));
  }
  report("f(a, -b, c, -d) = (x, -y)", seed + 2);
}

// Scaling by 2^k is exact wherever the dividend and every part of both
// quotients stay normal (or zero): then rounding commutes with the scaling.
TEST(Metamorphic, ScalingTheDividendScalesTheQuotient) {
  operand_generator generate(seed + 3);
  std::mt19937 random(seed + 3);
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
        << " with k = " << k;
  }
  std::cout << "scaling: seed " << seed + 3 << ", " << compared << " of "
            << cases << " cases in range\n";
  EXPECT_GT(compared, cases / 4);
}

} // namespace
} // namespace divsc3_test
