// Results of the recovery step worked out by hand from its definition, with
// no model in between: a misreading that the routine and the model share
// cannot pass here.  The rows are the ones where a sign bit decides the
// result: a NaN operand's, which a replaced part keeps; a zero operand's; and
// an exact zero sum's, which is -0 when rounding downward and +0 in every
// other direction.  Each row runs in all four rounding directions.
//
// The definition, for the widened operands:
//   case 1 (c and d zero, a or b not NaN): k = copysignf(inf, c),
//           x = k a, y = k b;
//   case 2 (a or b infinite, c and d finite): a' and b' are 1 with the sign
//           bit of an infinite part, 0 with the sign bit of any other,
//           x = inf (a' c + b' d), y = inf (b' c - a' d);
//   case 3 (c or d infinite, a and b finite): c' and d' likewise,
//           x = +0 (a c' + b d'), y = +0 (b c' - a d').
// Every replaced part is exactly +-1 or +-0, so each product is exact and the
// only rounding that can show is the sign of an exact zero sum.  In case 2 a
// zero sum gives inf * 0, a NaN, so no zero's sign reaches its result; case
// 3 is where the signs of zeros and NaNs show.  Case 3 is reached only with
// both divisor parts infinite, or one infinite and the other a NaN: an
// infinite part beside a finite one gives a finite ratio and no NaN.

#include "divsc3.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "binary32.h"
#include "divsc3_model.h"
#include "support/linked_here.h"
#include "support/quotient_matchers.h"
#include "x87_environment.h"

namespace divsc3_check {
namespace {

using divsc3_model::rounding;

constexpr float inf = INFINITY;
constexpr float nan = std::bit_cast<float>(0x7fc00000u);  // sign bit clear
constexpr float nnan = std::bit_cast<float>(0xffc00000u); // sign bit set
constexpr float nz = -0.0f;

struct worked_case {
  const char *working;
  float a, b, c, d;
  float x, y;           // rounding to nearest, upward and toward zero
  float x_down, y_down; // rounding downward; a NaN means "any NaN"
};

void PrintTo(const worked_case &w, std::ostream *os) { *os << w.working; }

const worked_case worked_cases[] = {
    // Case 1.
    {"(-nan - 1i)/(-0 + 0i): k = copysignf(inf, -0) = -inf by c's sign bit "
     "(a test c < 0, or d's sign, gives +inf); x = -inf * nan = nan, "
     "y = -inf * -1 = +inf; one part that is not NaN is enough",
     nnan, -1, nz, 0, nan, inf, nan, inf},
    {"(-inf - nan i)/(-0 - 0i): case 1 before case 2: k = -inf, "
     "x = -inf * -inf = +inf, y = -inf * nan = nan; as case 2 it would be "
     "x = inf (-1 * -0 + -0 * -0) = inf * +0 = nan",
     -inf, nnan, nz, nz, inf, nan, inf, nan},

    // Case 2.
    {"(-inf - nan i)/(1 + 1i): a' = -1; the NaN is not infinite, b' = -0; "
     "x = inf (-1 + -0) = -inf, y = inf (-0 - -1) = +inf; b' = +-1 would make "
     "a sum 0 and its part NaN, a NaN left in place both parts",
     -inf, nnan, 1, 1, -inf, inf, -inf, inf},

    // Case 3: a NaN divisor part is replaced by 0 with its sign bit.
    {"(-0 + 0i)/(inf - nan i): c' = 1, d' = -0; "
     "x = +0 (-0 * 1 + 0 * -0) = +0 (-0 + -0) = -0; "
     "y = +0 (0 * 1 - -0 * -0) = +0 (+0 - +0), -0 downward; "
     "d' = +0 would give x = +0 (-0 + +0) = +0",
     nz, 0, inf, nnan, nz, 0, nz, nz},
    {"(-0 + 0i)/(inf + nan i): c' = 1, d' = +0; "
     "x = +0 (-0 + 0 * 0) = +0 (-0 + +0) = +0, -0 downward; "
     "y = +0 (0 - -0 * 0) = +0 (+0 - -0) = +0",
     nz, 0, inf, nan, 0, 0, nz, 0},
    {"(0 + 0i)/(-nan - inf i): the NaN is c, c' = -0, d' = -1; "
     "x = +0 (0 * -0 + 0 * -1) = +0 (-0 + -0) = -0; "
     "y = +0 (0 * -0 - 0 * -1) = +0 (-0 - -0), -0 downward; "
     "c' = +0 would give x = +0 (+0 + -0) = +0",
     0, 0, nnan, -inf, nz, 0, nz, nz},
    {"(1 - 0i)/(inf - nan i): c' = 1, d' = -0; "
     "x = +0 (1 + -0 * -0) = +0; "
     "y = +0 (-0 * 1 - 1 * -0) = +0 (-0 - -0), -0 downward; "
     "d' = +0 would give y = +0 (-0 - +0) = -0 in every direction",
     1, nz, inf, nnan, 0, 0, 0, nz},

    // Case 3: sums of opposite parts.
    {"(1 + 1i)/(inf - inf i): c' = 1, d' = -1; x = +0 (1 - 1), -0 downward; "
     "y = +0 (1 + 1) = +0",
     1, 1, inf, -inf, 0, 0, nz, 0},
    {"(1 + 1i)/(inf + inf i): x = +0 (1 + 1) = +0; y = +0 (1 - 1), -0 "
     "downward",
     1, 1, inf, inf, 0, 0, 0, nz},
    {"(1 + 1i)/(-inf + inf i): c' = -1, d' = 1; x = +0 (-1 + 1), -0 "
     "downward; y = +0 (-1 - 1) = -0 in every direction",
     1, 1, -inf, inf, 0, nz, nz, nz},
};

const rounding directions[] = {rounding::nearest, rounding::upward,
                               rounding::toward_zero, rounding::downward};

class WorkedByHand : public ::testing::TestWithParam<worked_case> {};

TEST_P(WorkedByHand, InEveryRoundingDirection) {
  const worked_case &w = GetParam();
  for (const rounding mode : directions) {
    SCOPED_TRACE(divsc3_model::name(mode));
    complex_float q;
    {
      const x87_environment environment(mode, 64);
      q = __divsc3(w.a, w.b, w.c, w.d);
    }
    const bool down = mode == rounding::downward;
    EXPECT_TRUE(same_quotient(down ? w.x_down : w.x, down ? w.y_down : w.y, q));
  }
}

INSTANTIATE_TEST_SUITE_P(Recovery, WorkedByHand,
                         ::testing::ValuesIn(worked_cases));

TEST(Linkage, TheRoutineIsThisProjectsObject) {
  EXPECT_TRUE(in_this_executable(reinterpret_cast<const void *>(&__divsc3),
                                 reinterpret_cast<const void *>(&PrintTo)));
}

} // namespace
} // namespace divsc3_check
