// The recovery step transfers signs with the math library's copysignf: once
// in case 1, twice in cases 2 and 3, and never on any other path.  This binary
// defines copysignf itself, so the object's reference binds to this counting
// version instead of the math library's.

#include "divsc3.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "binary32.h"
#include "support/quotient_matchers.h"

// volatile: g++ takes copysignf for a pure builtin and would otherwise
// assume that no call can change the count.
namespace {
volatile int copysignf_calls = 0;
}

extern "C" float copysignf(float magnitude, float sign) noexcept {
  copysignf_calls = copysignf_calls + 1;
  using divsc3_check::bits;
  using divsc3_check::from_bits;
  return from_bits((bits(magnitude) & 0x7fffffffu) |
                   (bits(sign) & 0x80000000u));
}

namespace divsc3_check {
namespace {

constexpr float inf = INFINITY;
constexpr float nan = NAN;

struct counted_case {
  const char *what;
  float a, b, c, d;
  int calls;
};

void PrintTo(const counted_case &e, std::ostream *os) { *os << e.what; }

const counted_case counted_cases[] = {
    {"ordinary", 1, 2, 3, 4, 0},
    {"overflow at delivery", FLT_MAX, 0, 0.5f, 0, 0},
    {"one NaN part", inf, 0, 0, 1, 0},
    {"infinite parts, no NaN", inf, 1, 1, 1, 0},
    {"a NaN operand, no case applies", nan, 0, 1, 0, 0},
    {"infinite over infinite, no case applies", inf, inf, inf, 1, 0},
    {"NaN over zero, no case applies", nan, nan, 0, 0, 0},
    {"case 1: zero divisor", 1, 1, 0, 0, 1},
    {"case 1: zero over zero", 0, 0, -0.0f, 0, 1},
    {"case 2: infinite dividend", inf, inf, 1, 0, 2},
    {"case 2: infinite and NaN dividend", -inf, nan, 3, -4, 2},
    {"case 3: infinite divisor", 1, 1, inf, inf, 2},
    {"case 3: an infinite and a NaN divisor part", 1, -2, inf, nan, 2},
};

class CopysignfCalls : public ::testing::TestWithParam<counted_case> {};

TEST_P(CopysignfCalls, MatchTheRecoveryCase) {
  const counted_case &e = GetParam();
  copysignf_calls = 0;
  volatile complex_float q = __divsc3(e.a, e.b, e.c, e.d);
  (void)q;
  EXPECT_EQ(e.calls, static_cast<int>(copysignf_calls));
}

INSTANTIATE_TEST_SUITE_P(Paths, CopysignfCalls,
                         ::testing::ValuesIn(counted_cases));

// Finite operands over a nonzero divisor never reach the recovery step.
TEST(CopysignfCalls, NoneForFiniteOperandsOverANonzeroDivisor) {
  std::mt19937 random(20261222);
  copysignf_calls = 0;
  int divisions = 0;
  while (divisions < 100000) {
    const float a = from_bits(random()), b = from_bits(random());
    const float c = from_bits(random()), d = from_bits(random());
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) ||
        !std::isfinite(d) || (c == 0 && d == 0))
      continue;
    volatile complex_float q = __divsc3(a, b, c, d);
    (void)q;
    ++divisions;
  }
  EXPECT_EQ(0, static_cast<int>(copysignf_calls));
}

} // namespace
} // namespace divsc3_check
