// The routine held within the proved per-case error bound of the exact
// quotient, in every rounding mode and x87 precision control.  This oracle
// knows nothing of the routine's steps, so it catches a misreading of them
// that the model shares: the routine and the model can agree bit for bit and
// both be outside the bound.
//
// DIVSC3_EXACT_CASES sets the random operand sets per distribution (default
// 12000), each divided in all twelve environments.

#include "divsc3.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "against_model.h"
#include "binary32.h"
#include "exact_quotient.h"
#include "operand_generators.h"
#include "support/lattice.h"
#include "support/linked_here.h"
#include "support/settings.h"
#include "x87_environment.h"

namespace divsc3_check {
namespace {

using divsc3_model::exact_quotient;
using divsc3_model::rounding;

std::string ulps_text(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

// The routine's quotient of o in one environment, each part against the
// bound of the exact quotient; exact must hold o's exact quotient for this
// environment already.  The interval always; with in_ulps, where it is
// stated, also the bound in ulps that cdiv and the accuracy report print.
// The interval implies that bound, so in_ulps checks the oracle's arithmetic
// for it, and the random suites, not the much longer lattice walk, ask for it.
::testing::AssertionResult within_bound(const exact_quotient &exact,
                                        const std::uint32_t o[4],
                                        bool in_ulps) {
  __complex__ float q;
  {
    const x87_environment environment(exact.mode(), exact.precision());
    q = __divsc3(from_bits(o[0]), from_bits(o[1]), from_bits(o[2]),
                 from_bits(o[3]));
  }
  const std::uint32_t delivered[2] = {bits(__real__ q), bits(__imag__ q)};
  // A correctly rounded part is within the bound in ulps where it is stated,
  // so only the other parts need the sums.
  const auto part_within = [&](int part) {
    return exact.within_bound(part, delivered[part]) &&
           (!in_ulps || delivered[part] == exact.correctly_rounded(part) ||
            !exact.ulps_form_applies(part) ||
            exact.error_ulps(part, delivered[part]) <= exact.bound_ulps(part));
  };
  if (part_within(0) && part_within(1)) return ::testing::AssertionSuccess();
  std::ostringstream s;
  s << "outside the bound for (" << describe(o[0]) << " + " << describe(o[1])
    << "i) / (" << describe(o[2]) << " + " << describe(o[3]) << "i)\n"
    << "  rounding " << divsc3_model::name(exact.mode()) << ", precision "
    << exact.precision() << " bits\n";
  s.precision(17);
  for (int part = 0; part < 2; ++part)
    s << "  " << (part == 0 ? "real" : "imag") << " part"
      << (part_within(part) ? "" : " (OUTSIDE)") << ": delivered "
      << describe(delivered[part]) << ", correctly rounded "
      << describe(exact.correctly_rounded(part)) << ", exact " << std::hexfloat
      << exact.exact(part) << std::defaultfloat << "\n    bound interval ["
      << describe(exact.lower(part)) << ", " << describe(exact.upper(part))
      << "], E " << std::hexfloat << exact.bound(part) << std::defaultfloat
      << ", bound "
      << (exact.ulps_form_applies(part) ? ulps_text(exact.bound_ulps(part))
                                        : "(none: |X| + E > M)")
      << " ulps, error " << ulps_text(exact.error_ulps(part, delivered[part]))
      << " ulps\n";
  s << "  cdiv --bound bits:0x" << std::hex << o[0] << " bits:0x" << o[1]
    << " bits:0x" << o[2] << " bits:0x" << o[3];
  return ::testing::AssertionFailure() << s.str();
}

// One operand set in all twelve environments.  Returns false, checking
// nothing, for operands off the ordinary path.
bool check_everywhere(exact_quotient &exact, const std::uint32_t o[4],
                      bool in_ulps, long &failures) {
  for (const int precision : all_precisions)
    for (const rounding mode : all_rounding_modes) {
      if (!exact.compute(o[0], o[1], o[2], o[3], mode, precision)) return false;
      const auto r = within_bound(exact, o, in_ulps);
      if (!r && ++failures <= 10) ADD_FAILURE() << r.message();
    }
  return true;
}

TEST(ExactOracle, EveryFiniteLatticeTupleIsWithinTheBound) {
  exact_quotient exact;
  long cases = 0, failures = 0;
  for_each_lattice_tuple(
      [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        const std::uint32_t o[4] = {a, b, c, d};
        cases += check_everywhere(exact, o, false, failures);
      });
  std::cout << "lattice of " << std::size(lattice) << " values: " << cases
            << " ordinary tuples in 12 environments, " << failures
            << " outside the bound\n";
  EXPECT_EQ(0, failures);
}

class RandomWithinTheBound : public ::testing::TestWithParam<distribution> {};

TEST_P(RandomWithinTheBound, InEveryEnvironment) {
  const distribution &dist = GetParam();
  const long cases = setting("DIVSC3_EXACT_CASES", 12000);
  constexpr std::uint32_t seed = 20261223;
  operand_generator generate(seed);
  exact_quotient exact;
  long ordinary = 0, failures = 0;
  for (long i = 0; i < cases; ++i) {
    const operands o = (generate.*dist.draw)();
    const std::uint32_t parts[4] = {bits(o.a), bits(o.b), bits(o.c), bits(o.d)};
    ordinary += check_everywhere(exact, parts, true, failures);
  }
  std::cout << "random " << dist.name << ": seed " << seed << ", " << ordinary
            << " of " << cases << " cases on the ordinary path, " << failures
            << " outside the bound\n";
  EXPECT_EQ(0, failures);
}

INSTANTIATE_TEST_SUITE_P(Distributions, RandomWithinTheBound,
                         ::testing::ValuesIn(all_distributions),
                         [](const auto &info) {
                           return std::string(info.param.name);
                         });

// Where the dividend is a positive power of two m times the divisor, the real
// part of the quotient is exactly m, and so is the imaginary part where the
// dividend is m i times the divisor and |c| < |d|.  Smith's method computes
// that part's numerator as m times the denominator, operation for operation:
// scaling by a positive power of two commutes with every rounding, in every
// mode, and the ratio in the numerator is the ratio in the denominator.  (With
// |c| >= |d| the imaginary part's numerator b - a ratio negates a product, and
// a directed rounding of -v is not the negation of that of v.)  So the part is
// m exactly in every environment.  A denominator formed another way, c*c/d + d
// say, is within the bound but off by a rounding or two, which a directed mode
// delivers as a whole binary32 ulp.
TEST(ExactOracle, APartThatIsAPowerOfTwoTimesTheDivisorIsExact) {
  operand_generator generate(20261224);
  exact_quotient exact;
  long cases = 0, failures = 0;
  for (int i = 0; i < 2000; ++i) {
    const operands divisor = generate.well_scaled();
    const float m = std::ldexp(1.0f, i % 7 - 3);
    const float c = divisor.c, d = divisor.d;
    // (m c + m d i) / (c + d i) = m; (-m d + m c i) / (c + d i) = m i.
    const operands dividends[2] = {{m * c, m * d, c, d}, {-m * d, m * c, c, d}};
    for (int part = 0; part < 2; ++part) {
      if (part == 1 && !(std::fabs(c) < std::fabs(d))) continue;
      const operands &o = dividends[part];
      const std::uint32_t parts[4] = {bits(o.a), bits(o.b), bits(o.c),
                                      bits(o.d)};
      for (const int precision : all_precisions)
        for (const rounding mode : all_rounding_modes) {
          ASSERT_TRUE(exact.compute(parts[0], parts[1], parts[2], parts[3],
                                    mode, precision));
          ASSERT_EQ(bits(m), exact.correctly_rounded(part));
          __complex__ float q;
          {
            const x87_environment environment(mode, precision);
            q = __divsc3(o.a, o.b, o.c, o.d);
          }
          ++cases;
          const std::uint32_t delivered =
              bits(part == 0 ? __real__ q : __imag__ q);
          if (delivered != exact.correctly_rounded(part) && ++failures <= 10)
            ADD_FAILURE() << "the " << (part == 0 ? "real" : "imaginary")
                          << " part of (" << describe(o.a) << " + "
                          << describe(o.b) << "i) / (" << describe(o.c) << " + "
                          << describe(o.d) << "i) is exactly "
                          << describe(exact.correctly_rounded(part))
                          << ", delivered " << describe(delivered)
                          << "\n  rounding " << divsc3_model::name(mode)
                          << ", precision " << precision << " bits";
        }
    }
  }
  std::cout << cases << " exact parts, " << failures
            << " not delivered exactly\n";
  EXPECT_EQ(0, failures);
}

// The bound in ulps is stated only where |X| + E <= M: at M itself E > 0
// takes it past, at M/2 in every environment it does not, and an exact part
// past M (which toward zero is delivered as M, 1.45e25 ulps away) never has
// it.
TEST(ExactOracle, TheBoundInUlpsHoldsOnlyBelowTheLargestFiniteValue) {
  const struct {
    std::uint32_t a, c;
    bool applies;
  } cases[] = {{0x7f7fffff, 0x3f800000, false},
               {0x7f000000, 0x3f800000, true},
               {0x7f400000, 0x21800000, false}, // 0x1.8p127 / 2^-60
               {0x3f800000, 0x40400000, true}};
  exact_quotient exact;
  for (const auto &c : cases)
    for (const int precision : all_precisions)
      for (const rounding mode : all_rounding_modes) {
        ASSERT_TRUE(exact.compute(c.a, 0, c.c, 0, mode, precision));
        EXPECT_EQ(c.applies, exact.ulps_form_applies(0))
            << describe(c.a) << " / " << describe(c.c) << ", rounding "
            << divsc3_model::name(mode) << ", precision " << precision;
        EXPECT_TRUE(exact.ulps_form_applies(1)); // Y = 0, E = 0
      }
}

TEST(ExactOracle, TheRoutineIsThisProjectsObject) {
  EXPECT_TRUE(in_this_executable(reinterpret_cast<const void *>(&__divsc3),
                                 reinterpret_cast<const void *>(&setting)));
}

} // namespace
} // namespace divsc3_check
