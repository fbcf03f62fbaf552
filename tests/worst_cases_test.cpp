// The constructed worst cases (accuracy/worst_cases.txt: operand sets on
// which a part's numerator cancels, the routine's largest componentwise
// errors) in every rounding mode and precision control, held against both
// oracles: the model bit for bit, and the exact quotient within the proved
// per-case bound.

#include "divsc3.h"

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exact_quotient.h"
#include "support/model_matchers.h"
#include "worst_cases_file.h"

#ifndef DIVSC3_WORST_CASES_FILE
#error "DIVSC3_WORST_CASES_FILE must name accuracy/worst_cases.txt"
#endif

namespace divsc3_check {
namespace {

using divsc3_model::rounding;

// The file, read once for the suite; a file that cannot be read or holds no
// case fails every test.
::testing::AssertionResult read_cases(const char *path,
                                      std::vector<worst_case> &cases) {
  // The reader reports failure through its text: an empty string means that cases was filled, and
  // other text becomes the assertion's message.
  const std::string error = read_worst_cases(path, cases);
  if (error.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << error;
}

// Holds the cases and the outcome of reading them in static members, since GoogleTest makes a new
// fixture object for each test and the file is to be read just once.
class WorstCases : public ::testing::Test {
protected:
  // The vector must exist before read_cases fills it. A failed read is only stored here, and SetUp
  // reports it for each test.
  static void SetUpTestSuite() {
    cases_ = new std::vector<worst_case>;
    read_ = new ::testing::AssertionResult(
        read_cases(DIVSC3_WORST_CASES_FILE, *cases_));
  }
  static void TearDownTestSuite() {
    delete cases_;
    delete read_;
  }
  // A fatal failure in SetUp keeps GoogleTest from running the test body, so a test can't pass by
  // looping over an empty list.
  void SetUp() override { ASSERT_TRUE(*read_); }

  static std::vector<worst_case> *cases_;
  static ::testing::AssertionResult *read_;
};

std::vector<worst_case> *WorstCases::cases_ = nullptr;
::testing::AssertionResult *WorstCases::read_ = nullptr;

TEST_F(WorstCases, MatchTheModelInEveryEnvironment) {
  against_model differential;
  long mismatches = 0;
  for (const worst_case &w : *cases_)
    for (rounding mode : all_rounding_modes)
      for (int precision : all_precisions) {
        const operands o{from_bits(w.o[0]), from_bits(w.o[1]),
                         from_bits(w.o[2]), from_bits(w.o[3])};
        const auto r = as_assertion(differential.check(o, mode, precision));
        // Each mismatch is counted, but only the first ten are printed; the final expectation
        // still gives the full count.
        if (!r && ++mismatches <= 10)
          ADD_FAILURE() << r.message() << "\n  case: " << w.line;
      }
  EXPECT_EQ(0, mismatches);
}

TEST_F(WorstCases, StayWithinTheProvedBoundInEveryEnvironment) {
  divsc3_model::exact_quotient exact;
  long outside = 0;
  for (const worst_case &w : *cases_)
    for (rounding mode : all_rounding_modes)
      for (int precision : all_precisions) {
        // Unlike a part outside its bound, a case with no ordinary quotient ends the test at once,
        // because there would be no interval to judge the result by.
        ASSERT_TRUE(
            exact.compute(w.o[0], w.o[1], w.o[2], w.o[3], mode, precision))
            << "not an ordinary quotient: " << w.line;
        // Declared outside the block so that the environment object lives for the division alone,
        // and the checks and messages below run after it is gone.
        __complex__ float q;
        {
          const x87_environment environment(mode, precision);
          q = __divsc3(from_bits(w.o[0]), from_bits(w.o[1]), from_bits(w.o[2]),
                       from_bits(w.o[3]));
        }
        // Index 0 is the real part and 1 the imaginary one, the numbering that exact takes for its
        // part argument.
        const std::uint32_t delivered[2] = {bits(__real__ q), bits(__imag__ q)};
        for (int part = 0; part < 2; ++part) {
          if (exact.within_bound(part, delivered[part])) continue;
          // The count goes up before the limit is tested, so failures past the tenth are left
          // unprinted but still counted.
          if (++outside > 10) continue;
          ADD_FAILURE() << "outside the proved bound: " << w.line
                        << "\n  rounding " << divsc3_model::name(mode)
                        << ", precision " << precision << ", part "
                        << (part == 0 ? "x" : "y") << "\n  delivered "
                        << describe(delivered[part]) << ", allowed ["
                        << describe(exact.lower(part)) << ", "
                        << describe(exact.upper(part)) << "]\n  error "
                        << exact.error_ulps(part, delivered[part])
                        << " ulps, bound " << exact.bound_ulps(part) << " ulps";
        }
      }
  std::cout << cases_->size() << " constructed cases from "
            << DIVSC3_WORST_CASES_FILE << "\n";
  EXPECT_EQ(0, outside);
}

} // namespace
} // namespace divsc3_check
