// The routine's documented results, bit for bit, each held against both the
// object and the software model, and cases chosen to tell the routine from a
// plausible wrong one.

#include "divsc3.h"

#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include "binary32.h"
#include "divsc3_model.h"
#include "support/linked_here.h"
#include "support/quotient_matchers.h"
#include "x87_environment.h"

namespace divsc3_check {
namespace {

using divsc3_model::formula;
using divsc3_model::recovery;
using divsc3_model::rounding;

constexpr float inf = INFINITY;
// As an operand this is one quiet NaN, and in this namespace the name hides the C library's
// function nan.
constexpr float nan = NAN;
constexpr float max = FLT_MAX;

// One row of the table. Rows are brace-initialised in member order, so a member added or moved
// here shifts the meaning of every row.
struct edge_case {
  const char *what;
  float a, b, c, d;
  float x, y; // a NaN here means "any NaN"
  // The routine returns only the quotient, so path and recovered are held against the model alone.
  formula path;
  recovery recovered;
  // Last and defaulted, so that a row names a direction only when it needs another one, as 3 / 3
  // toward zero does.
  rounding mode = rounding::nearest;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// edge_case; without it a failure would show the row's raw bytes.
void PrintTo(const edge_case &e, std::ostream *os) { *os << e.what; }

// A negative zero must be written -0.0f, since the integer -0 is plain 0 and would become +0. In
// the subnormal tie the dividend is 75 * 2^-149, and 75 / 30 = 2.5 goes to the even 2, which is
// 2^-148. In the midpoint row y = (2^23 - 3) / 10 = 838860.5 units of 2^-149, between 0xccccc and
// 0xccccd. Recovery is expected only where both parts come out NaN, and case 1 also needs a
// dividend part that is not NaN: (nan+1i)/(0+0i) recovers, (nan+nan i)/(0+0i) stays NaN.
const edge_case edge_cases[] = {
    // Ordinary quotients.
    {"(1+2i)/(3+4i) is 0.44 + 0.08i, each part rounded once", 1, 2, 3, 4, 0.44f,
     0.08f, formula::a, recovery::none},
    {"(1+2i)/(1+2i) is exactly 1 + 0i", 1, 2, 1, 2, 1, 0, formula::a,
     recovery::none},
    {"equal |c| and |d| take formula B", 2, 0, 1, 1, 1, -1, formula::b,
     recovery::none},
    {"a tie between |c| and |d| divides by c: formula A would give -0", 1, 1, 1,
     -1, 0, 1, formula::b, recovery::none},
    {"(-0-0i)/(1+0i) keeps the real part's -0", -0.0f, -0.0f, 1, 0, -0.0f, 0,
     formula::b, recovery::none},
    {"(1-16i)/(1-15i): binary32 temporaries would round differently", 1, -16, 1,
     -15, 0x1.10fdbcp+0f, -0x1.21fb78p-8f, formula::a, recovery::none},
    {"a subnormal tie, 2.5 * 2^-149, goes to even: a product with the "
     "reciprocal of the denominator gives 3 * 2^-149",
     0x1.2cp-143f, 0, 30, 0, 0x1p-148f, 0, formula::b, recovery::none},
    {"an exact quotient stays exact toward zero: 3 * (1/3) would not", 3, 0, 3,
     0, 1, 0, formula::b, recovery::none, rounding::toward_zero},
    {"a + a beyond binary32 range: no binary32 intermediate", 3e38f, 3e38f, 2,
     2, 1.5e38f, 0, formula::b, recovery::none},
    {"the largest finite over 0.5 overflows at delivery", max, 0, 0.5f, 0, inf,
     0, formula::b, recovery::none},
    {"1 over the smallest subnormal overflows at delivery", 1, 0, 0x1p-149f, 0,
     inf, 0, formula::b, recovery::none},
    {"a subnormal divisor part: each part correctly rounded", 1e-35f, 0, 1e-40f,
     1e-30f, 0x1.203a94p-50f, -0x1.4f8b58p-17f, formula::a, recovery::none},
    {"(2^-149+2^-126i)/(1+3i): y is one extended ulp above the binary32 "
     "midpoint that the exact quotient lies on; rounded once, it goes up, "
     "where rounding through double would give the even neighbour 0xccccc",
     0x1p-149f, 0x1p-126f, 1, 3, 0x266666p-149f, 0xccccdp-149f, formula::a,
     recovery::none},
    {"(inf+1i)/(1+1i) has no NaN part, so no recovery", inf, 1, 1, 1, inf, -inf,
     formula::b, recovery::none},
    {"(inf+0i)/(0+1i): one NaN part is delivered as computed", inf, 0, 0, 1,
     nan, -inf, formula::a, recovery::none},
    {"(-inf+0i)/(1-0i): one NaN part is delivered as computed", -inf, 0, 1,
     -0.0f, -inf, nan, formula::b, recovery::none},
    {"(1+1i)/(inf+0i) is +0 + 0i without recovery", 1, 1, inf, 0, 0, 0,
     formula::b, recovery::none},
    {"(-3+1i)/(2-inf i) is -0 - 0i without recovery: ratio is -0", -3, 1, 2,
     -inf, -0.0f, -0.0f, formula::a, recovery::none},

    // Case 1: a zero divisor.  The infinity's sign is c's alone.
    {"(1+1i)/(0+0i)", 1, 1, 0, 0, inf, inf, formula::b, recovery::zero_divisor},
    {"(1+1i)/(0-0i): the sign of d plays no part", 1, 1, 0, -0.0f, inf, inf,
     formula::b, recovery::zero_divisor},
    {"(1+1i)/(-0+0i): the sign of c does", 1, 1, -0.0f, 0, -inf, -inf,
     formula::b, recovery::zero_divisor},
    {"(-1+2i)/(-0-0i)", -1, 2, -0.0f, -0.0f, inf, -inf, formula::b,
     recovery::zero_divisor},
    {"(1+0i)/(0+0i)", 1, 0, 0, 0, inf, nan, formula::b, recovery::zero_divisor},
    {"(inf+0i)/(0+0i)", inf, 0, 0, 0, inf, nan, formula::b,
     recovery::zero_divisor},
    {"(nan+1i)/(0+0i)", nan, 1, 0, 0, nan, inf, formula::b,
     recovery::zero_divisor},

    // Case 2: an infinite dividend over a finite divisor.
    {"(inf+inf i)/(1+0i)", inf, inf, 1, 0, inf, inf, formula::b,
     recovery::infinite_dividend},
    {"(inf+inf i)/(0+1i)", inf, inf, 0, 1, inf, -inf, formula::a,
     recovery::infinite_dividend},
    {"(-inf+inf i)/(0-3i): the units keep each part's sign", -inf, inf, 0, -3,
     -inf, -inf, formula::a, recovery::infinite_dividend},
    {"(inf+nan i)/(1+1i): a NaN beside an infinity counts as 0", inf, nan, 1, 1,
     inf, -inf, formula::b, recovery::infinite_dividend},

    // Case 3: a finite dividend over an infinite divisor.
    {"(1+1i)/(inf+inf i)", 1, 1, inf, inf, 0, 0, formula::b,
     recovery::infinite_divisor},
    {"(1+1i)/(-inf+inf i)", 1, 1, -inf, inf, 0, -0.0f, formula::b,
     recovery::infinite_divisor},
    {"(1-2i)/(inf-inf i)", 1, -2, inf, -inf, 0, -0.0f, formula::b,
     recovery::infinite_divisor},

    {"(0+0i)/(0+0i): case 1 applies, and inf * 0 is NaN", 0, 0, 0, 0, nan, nan,
     formula::b, recovery::zero_divisor},

    // No case applies.
    {"(nan+nan i)/(0+0i)", nan, nan, 0, 0, nan, nan, formula::b,
     recovery::stays_nan},
    {"(nan+0i)/(1+0i)", nan, 0, 1, 0, nan, nan, formula::b,
     recovery::stays_nan},
    {"(1+1i)/(nan+0i)", 1, 1, nan, 0, nan, nan, formula::b,
     recovery::stays_nan},
    {"(inf+inf i)/(inf+1i)", inf, inf, inf, 1, nan, nan, formula::b,
     recovery::stays_nan},
};

class EdgeCase : public ::testing::TestWithParam<edge_case> {};

TEST_P(EdgeCase, RoutineGivesTheDocumentedQuotient) {
  const edge_case &e = GetParam();
  complex_float q;
  {
    // The expected values are those of 64-bit precision: the midpoint row relies on a single
    // extended ulp. The inner block ends this object's life before the matcher runs, which is why
    // q is declared outside.
    const x87_environment environment(e.mode, 64);
    q = __divsc3(e.a, e.b, e.c, e.d);
  }
  EXPECT_TRUE(same_quotient(e.x, e.y, q));
}

TEST_P(EdgeCase, ModelGivesTheDocumentedQuotientAndPath) {
  const edge_case &e = GetParam();
  divsc3_model::model model;
  // The model takes operands as bit patterns and the direction as an argument, so no x87
  // environment is set up here.
  const auto r =
      model.divide(bits(e.a), bits(e.b), bits(e.c), bits(e.d), e.mode);
  complex_float q;
  // The parts are set one by one because building q by arithmetic could change them: -0 + 0 is +0
  // to nearest.
  __real__ q = from_bits(r.x);
  __imag__ q = from_bits(r.y);
  EXPECT_TRUE(same_quotient(e.x, e.y, q));
  // The quotient alone cannot show the path: (2+0i)/(1+1i) is exactly 1 - 1i by either formula.
  // Comparing names rather than enumerators makes a failure readable.
  EXPECT_STREQ(name(e.path), name(r.formula));
  // This separates none, where at most one part is NaN, from stays_nan, where both are and no case
  // applies.
  EXPECT_STREQ(name(e.recovered), name(r.recovery));
}

// With no name generator the instances are numbered by position, so a row inserted in the middle
// renumbers those after it; the printed text identifies the row.
INSTANTIATE_TEST_SUITE_P(Documented, EdgeCase, ::testing::ValuesIn(edge_cases));

// Compiler runtime libraries also define __divsc3, and if the linker chose theirs the tests above
// would judge the wrong code. PrintTo, compiled in this file, serves as the address known to be in
// the executable.
TEST(Linkage, TheRoutineIsThisProjectsObject) {
  EXPECT_TRUE(in_this_executable(reinterpret_cast<const void *>(&__divsc3),
                                 reinterpret_cast<const void *>(&PrintTo)));
}

} // namespace
} // namespace divsc3_check
