// The correctly rounded object against the exact quotient (GMP rationals,
// one MPFR rounding to binary32, subnormals and overflow included) in all
// four rounding directions and three precision controls, and against the
// standard object wherever an operand is infinite or NaN or the divisor is
// zero.  Every ordinary case runs twice: through __divsc3, where the fast
// path decides most, and through the slow path alone, which must be right on
// every case, not only on those the fast path leaves to it.  Every call must
// leave the caller's environment as it was.
//
// DIVSC3_CORRECTLY_ROUNDED_CASES sets the random operand sets per
// distribution (default 20000), each divided in all twelve environments.

#include "divsc3.h"

#include <cmath>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include <gmp.h>
#include <gtest/gtest.h>

#include "against_model.h"
#include "binary32.h"
#include "boundary_operands.h"
#include "entries.h"
#include "exact_quotient.h"
#include "operand_generators.h"
#include "support/lattice.h"
#include "support/linked_here.h"
#include "support/on_bits.h"
#include "support/settings.h"
#include "worst_cases_file.h"
#include "x87_environment.h"

namespace divsc3_check {
namespace {

using divsc3_model::exact_quotient;
using divsc3_model::rounding;

struct delivered {
  std::uint32_t part[2];
};

// One call in an environment, which must come back as it was: the control
// word, MXCSR, an empty register stack, and every flag that was raised before
// the call still raised.  The flags raised before rotate through all 64 sets.
delivered divide(routine divide, const std::uint32_t o[4], rounding mode,
                 int precision) {
  static unsigned call = 0;
  static long broken = 0;
  __complex__ float q;
  {
    const x87_environment environment(mode, precision);
    const std::uint16_t control = x87_control_word();
    const std::uint32_t sse = mxcsr();
    const auto before = static_cast<std::uint16_t>(++call & 0x3f);
    set_x87_raised_flags(before);
    q = divide(from_bits(o[0]), from_bits(o[1]), from_bits(o[2]),
               from_bits(o[3]));
    const std::uint16_t after = x87_raised_flags();
    const x87_state state = x87_saved_state();
    set_x87_raised_flags(0);
    if ((state.control != control || (after & before) != before ||
         state.tag != 0xffff || mxcsr() != sse) &&
        ++broken <= 10)
      ADD_FAILURE() << "the environment changed: control word " << std::hex
                    << control << " became " << state.control << ", flags "
                    << before << " became " << after << ", tag word "
                    << state.tag << std::dec << ", MXCSR "
                    << (mxcsr() == sse ? "kept" : "changed") << "; rounding "
                    << divsc3_model::name(mode) << ", precision " << precision;
  }
  return {{bits(__real__ q), bits(__imag__ q)}};
}

// The zero that IEEE 754 gives an exact sum p + q = 0 in the mode: the sign
// the two terms share if both are zeros of one sign, otherwise -0 when
// rounding downward and +0 in the other directions.
std::uint32_t zero_sum(double p, double q, rounding mode) {
  const bool negative = p == 0 && q == 0 && std::signbit(p) == std::signbit(q)
                            ? std::signbit(p)
                            : mode == rounding::downward;
  return negative ? 0x80000000u : 0u;
}

// What the part must be: the exact part rounded once, or for an exact zero
// the sign of its numerator's sum, ac + bd or bc + (-ad), products that a
// double holds exactly.
std::uint32_t expected(const exact_quotient &exact, int part,
                       const std::uint32_t o[4]) {
  if (mpq_sgn(exact.rational(part)) != 0) return exact.correctly_rounded(part);
  const double a = from_bits(o[0]), b = from_bits(o[1]), c = from_bits(o[2]),
               d = from_bits(o[3]);
  return part == 0 ? zero_sum(a * c, b * d, exact.mode())
                   : zero_sum(b * c, -(a * d), exact.mode());
}

std::string operands_text(const std::uint32_t o[4]) {
  std::ostringstream s;
  s << "(" << describe(o[0]) << " + " << describe(o[1]) << "i) / ("
    << describe(o[2]) << " + " << describe(o[3]) << "i)";
  return s.str();
}

// One ordinary operand set in all twelve environments, through both entries.
// Returns false, checking nothing, for operands off the ordinary path.
bool check_everywhere(exact_quotient &exact, const std::uint32_t o[4],
                      long &failures) {
  for (const int precision : all_precisions)
    for (const rounding mode : all_rounding_modes) {
      if (!exact.compute(o[0], o[1], o[2], o[3], mode, precision)) return false;
      const std::uint32_t want[2] = {expected(exact, 0, o),
                                     expected(exact, 1, o)};
      for (const routine entry : {&__divsc3, &divsc3_slow_path}) {
        const delivered got = divide(entry, o, mode, precision);
        if (got.part[0] == want[0] && got.part[1] == want[1]) continue;
        if (++failures <= 10)
          ADD_FAILURE() << (entry == &__divsc3 ? "__divsc3" : "the slow path")
                        << " is not correctly rounded for " << operands_text(o)
                        << "\n  rounding " << divsc3_model::name(mode)
                        << ", precision " << precision << " bits"
                        << "\n  delivered " << describe(got.part[0]) << ", "
                        << describe(got.part[1]) << "\n  expected  "
                        << describe(want[0]) << ", " << describe(want[1])
                        << "\n  exact     " << std::hexfloat << exact.exact(0)
                        << ", " << exact.exact(1);
      }
    }
  return true;
}

struct source {
  const char *name;
  operands (*draw)(operand_generator &, boundary_operands &);
};

// The ordinary distributions of the standard routine's suites, and the
// constructed ones that aim at rounding boundaries.
#define FROM_GENERATOR(name)                                                   \
  {                                                                            \
#name, [](operand_generator & g, boundary_operands &) { return g.name(); } \
  }
#define CONSTRUCTED(name)                                                      \
  {                                                                            \
#name, [](operand_generator &, boundary_operands & b) { return b.name(); } \
  }
const source sources[] = {
    FROM_GENERATOR(uniform_exponents),
    FROM_GENERATOR(well_scaled),
    FROM_GENERATOR(wide_exponents),
    FROM_GENERATOR(equal_magnitudes),
    FROM_GENERATOR(ulps_apart),
    FROM_GENERATOR(cancelling),
    FROM_GENERATOR(near_range_limits),
    FROM_GENERATOR(subnormal_divisors),
    CONSTRUCTED(on_boundaries),
    CONSTRUCTED(beside_boundaries),
    CONSTRUCTED(small_integers),
    CONSTRUCTED(cancelling_exactly),
    CONSTRUCTED(integers_about_the_bounds),
};

class CorrectlyRounded : public ::testing::TestWithParam<source> {};

TEST_P(CorrectlyRounded, InEveryEnvironment) {
  const source &from = GetParam();
  const long cases = setting("DIVSC3_CORRECTLY_ROUNDED_CASES", 20000);
  const auto seed =
      static_cast<std::uint32_t>(setting("DIVSC3_SEED", 20261224));
  operand_generator generate(seed);
  boundary_operands construct(seed);
  exact_quotient exact;
  long ordinary = 0, failures = 0;
  for (long i = 0; i < cases; ++i) {
    const operands o = from.draw(generate, construct);
    const std::uint32_t parts[4] = {bits(o.a), bits(o.b), bits(o.c), bits(o.d)};
    ordinary += check_everywhere(exact, parts, failures);
  }
  std::cout << from.name << ": seed " << seed << ", " << ordinary << " of "
            << cases << " ordinary, " << failures << " failures\n";
  EXPECT_EQ(0, failures);
}

INSTANTIATE_TEST_SUITE_P(Sources, CorrectlyRounded,
                         ::testing::ValuesIn(sources), [](const auto &info) {
                           return std::string(info.param.name);
                         });

// Every 4-tuple of the lattice: the ordinary ones against the exact
// quotient, the others bit for bit against the standard object, NaN
// payloads included.
TEST(CorrectlyRoundedLattice, OrdinaryTuplesExactOthersStandard) {
  exact_quotient exact;
  long ordinary = 0, other = 0, failures = 0;
  for_each_lattice_tuple(
      [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        const std::uint32_t o[4] = {a, b, c, d};
        if (check_everywhere(exact, o, failures)) {
          ++ordinary;
          return;
        }
        ++other;
        for (const int precision : all_precisions)
          for (const rounding mode : all_rounding_modes) {
            const delivered want = divide(&divsc3_standard, o, mode, precision);
            const delivered got = divide(&__divsc3, o, mode, precision);
            if (got.part[0] == want.part[0] && got.part[1] == want.part[1])
              continue;
            if (++failures <= 10)
              ADD_FAILURE()
                  << "not the standard result for " << operands_text(o)
                  << "\n  rounding " << divsc3_model::name(mode)
                  << ", precision " << precision << " bits"
                  << "\n  delivered " << describe(got.part[0]) << ", "
                  << describe(got.part[1]) << "\n  standard  "
                  << describe(want.part[0]) << ", " << describe(want.part[1]);
          }
      });
  std::cout << ordinary << " ordinary tuples, " << other
            << " others, in 12 environments: " << failures << " failures\n";
  EXPECT_EQ(0, failures);
}

// Every case in a file of constructed cases, in every environment.
void check_cases_in(const char *path) {
  std::vector<worst_case> cases;
  const std::string error = read_worst_cases(path, cases);
  ASSERT_EQ("", error);
  ASSERT_FALSE(cases.empty());
  exact_quotient exact;
  long failures = 0;
  for (const worst_case &k : cases)
    EXPECT_TRUE(check_everywhere(exact, k.o, failures)) << k.line;
  std::cout << cases.size() << " constructed cases from " << path
            << " in 12 environments, " << failures << " failures\n";
  EXPECT_EQ(0, failures);
}

// The constructed worst cases of the standard routine (continued-fraction
// cancellations, exact zero parts and subnormal ones), which the correctly
// rounded object must get right like any other.
TEST(CorrectlyRoundedWorstCases, OfTheStandardRoutine) {
  check_cases_in(DIVSC3_WORST_CASES_FILE);
}

// Parts within 2^-64 of a rounding boundary where one step taken as exact
// decides the result: the six terms' products, the short cut's limit on
// c^2 + d^2, the exact-quotient test's limit on the estimates; and where the
// slow path's filter must be as wide as it is (exact_steps.py builds them).
TEST(CorrectlyRoundedWorstCases, WhereAStepMustBeExact) {
  check_cases_in(DIVSC3_EXACT_STEPS_FILE);
}

// Parts on and just below the thresholds of rounding and of the flags (the
// overflow thresholds, the tininess thresholds, subnormal values and
// midpoints), and the cases that guard the rounding test's constant by
// their results (thresholds.py builds them).
TEST(CorrectlyRoundedWorstCases, OnTheThresholds) {
  check_cases_in(DIVSC3_THRESHOLDS_FILE);
}

// Parts whose estimate has at most 25 bits but is not the exact part, each
// left undecided by the exact parts stages only by one of their checks: a
// numerator's difference from its larger product, the integer test's
// fraction bits and its bound on c and d, x~ s = n (exact_parts.py builds
// them; the last shows in the flags alone).
TEST(CorrectlyRoundedWorstCases, WhereAnExactPartsCheckMatters) {
  check_cases_in(DIVSC3_EXACT_PARTS_FILE);
}

// Parts whose estimate at precision control 53 lies across the overflow
// threshold from the exact part, which the 64-bit arithmetic decides
// (precision_53.py builds them; they show in the flags alone, and here keep
// the results right where the call goes on at 64 bits).
TEST(CorrectlyRoundedWorstCases, WhereThe53BitEstimateCrossesAThreshold) {
  check_cases_in(DIVSC3_PRECISION_53_FILE);
}

// Exact zero parts, worked out by hand: the numerator's two exact products
// and the sign IEEE 754 gives their sum.
TEST(CorrectlyRoundedZeros, TakeTheSignOfTheNumeratorsSum) {
  struct zero_case {
    float a, b, c, d;
    int part;
    bool negative[4]; // nearest, downward, upward, toward zero
  };
  const zero_case cases[] = {
      // (1 + 2i) / (1 + 2i): y = (2 - 2) / 5, nonzero terms that cancel: +0,
      // and -0 when rounding downward.
      {1, 2, 1, 2, 1, {false, true, false, false}},
      // (2 - 1i) / (1 + 2i): x = (2 - 2) / 5 cancels the same way.
      {2, -1, 1, 2, 0, {false, true, false, false}},
      // (-0 + 0i) / (1 + 0i): x = -0 * 1 + 0 * 0 = -0 + +0, zeros of
      // opposite signs: like a cancellation.
      {-0.0f, 0, 1, 0, 0, {false, true, false, false}},
      // (-0 - 0i) / (1 + 0i): x = -0 + -0 = -0 in every direction.
      {-0.0f, -0.0f, 1, 0, 0, {true, true, true, true}},
      // (0 + 0i) / (1 + 0i): y = 0 * 1 - 0 * 0 = +0 + -0: opposite signs.
      {0, 0, 1, 0, 1, {false, true, false, false}},
      // (0 - 0i) / (-1 + 0i): y = -0 * -1 - 0 * 0 = +0 - +0 = +0 + -0.
      {0, -0.0f, -1, 0, 1, {false, true, false, false}},
      // (0 - 0i) / (1 + 0i): y = -0 * 1 - 0 * 0 = -0 - +0 = -0 + -0 = -0.
      {0, -0.0f, 1, 0, 1, {true, true, true, true}},
      // (3 + 0i) / (0 + 2i): x = 3 * 0 + 0 * 2 = +0 + +0 = +0 everywhere.
      {3, 0, 0, 2, 0, {false, false, false, false}},
  };
  for (const zero_case &z : cases)
    for (int m = 0; m < 4; ++m)
      for (const int precision : all_precisions) {
        const std::uint32_t o[4] = {bits(z.a), bits(z.b), bits(z.c), bits(z.d)};
        const rounding mode = all_rounding_modes[m];
        for (const routine entry : {&__divsc3, &divsc3_slow_path}) {
          const std::uint32_t got =
              divide(entry, o, mode, precision).part[z.part];
          EXPECT_EQ(z.negative[m] ? 0x80000000u : 0u, got)
              << (z.part == 0 ? "real" : "imaginary") << " part of "
              << operands_text(o) << ", rounding " << divsc3_model::name(mode)
              << ", precision " << precision
              << (entry == &__divsc3 ? "" : ", slow path");
        }
      }
}

// The exception flags are held exactly in flags_test.cpp.

TEST(CorrectlyRoundedObject, IsTheRoutineHere) {
  EXPECT_TRUE(in_this_executable(reinterpret_cast<const void *>(&__divsc3),
                                 reinterpret_cast<const void *>(&setting)));
}

} // namespace
} // namespace divsc3_check
