// The constructed worst cases (accuracy/worst_cases.txt: operand sets on
// which a part's numerator cancels, the routine's largest componentwise
// errors) in every rounding mode and precision control, held against both
// oracles: the model bit for bit, and the exact quotient within the proved
// per-case bound.

#include "divsc3.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exact_quotient.h"
#include "support/model_matchers.h"

#ifndef DIVSC3_WORST_CASES_FILE
#error "DIVSC3_WORST_CASES_FILE must name accuracy/worst_cases.txt"
#endif

namespace divsc3_check {
namespace {

using divsc3_model::rounding;

struct worst_case {
  std::uint32_t a, b, c, d;
  std::string line; // as written, with its family and errors
};

// One case per line, "0x........ 0x........ 0x........ 0x........ # ...";
// blank lines and lines that start with '#' are skipped.
::testing::AssertionResult read_cases(const char *path,
                                      std::vector<worst_case> &cases) {
  std::ifstream in(path);
  if (!in) return ::testing::AssertionFailure() << "cannot read " << path;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string data = line.substr(0, line.find('#'));
    std::istringstream fields(data);
    std::vector<std::uint32_t> values;
    for (std::string field; fields >> field;) {
      std::size_t used = 0;
      unsigned long v = 0;
      try {
        v = std::stoul(field, &used, 16);
      } catch (const std::exception &) {
        used = 0;
      }
      if (field.rfind("0x", 0) != 0 || used != field.size() || v > 0xffffffffu)
        return ::testing::AssertionFailure()
               << path << ":" << number << ": '" << field
               << "' is not a binary32 bit pattern in hex";
      values.push_back(static_cast<std::uint32_t>(v));
    }
    if (values.empty()) continue;
    if (values.size() != 4)
      return ::testing::AssertionFailure()
             << path << ":" << number << ": " << values.size()
             << " operands, not 4";
    cases.push_back({values[0], values[1], values[2], values[3], line});
  }
  if (cases.empty())
    return ::testing::AssertionFailure() << path << " holds no cases";
  return ::testing::AssertionSuccess();
}

class WorstCases : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    cases_ = new std::vector<worst_case>;
    read_ = new ::testing::AssertionResult(
        read_cases(DIVSC3_WORST_CASES_FILE, *cases_));
  }
  static void TearDownTestSuite() {
    delete cases_;
    delete read_;
  }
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
        const operands o{from_bits(w.a), from_bits(w.b), from_bits(w.c),
                         from_bits(w.d)};
        const auto r = as_assertion(differential.check(o, mode, precision));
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
        ASSERT_TRUE(exact.compute(w.a, w.b, w.c, w.d, mode, precision))
            << "not an ordinary quotient: " << w.line;
        __complex__ float q;
        {
          const x87_environment environment(mode, precision);
          q = __divsc3(from_bits(w.a), from_bits(w.b), from_bits(w.c),
                       from_bits(w.d));
        }
        const std::uint32_t delivered[2] = {bits(__real__ q), bits(__imag__ q)};
        for (int part = 0; part < 2; ++part) {
          if (exact.within_bound(part, delivered[part])) continue;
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
