// Every 4-tuple over a lattice of special binary32 values, in every rounding
// mode, held against the model bit for bit.

#include <cfloat>
#include <cstdint>
#include <iostream>

#include <gtest/gtest.h>

#include "support/lattice.h"
#include "support/model_matchers.h"

namespace divsc3_check {
namespace {

using divsc3_model::rounding;

class Lattice : public ::testing::TestWithParam<rounding> {};

TEST_P(Lattice, EveryTupleMatchesTheModel) {
  const rounding mode = GetParam();
  against_model differential;
  long cases = 0, mismatches = 0;
  for_each_lattice_tuple([&](std::uint32_t a, std::uint32_t b, std::uint32_t c,
                             std::uint32_t d) {
    // The tuple arrives as bit patterns and becomes floats only here, so signed zeros and NaN
    // payloads can be given exactly.
    const operands o{from_bits(a), from_bits(b), from_bits(c), from_bits(d)};
    ++cases;
    const auto r = as_assertion(differential.check(o, mode));
    // The short circuit makes the increment run only on a mismatch, so all of them are counted but
    // just the first ten are reported: with 12 mismatches, ten messages appear and the counter
    // ends at 12.
    if (!r && ++mismatches <= 10) ADD_FAILURE() << r.message();
  });
  std::cout << "lattice of " << std::size(lattice) << " values, rounding "
            << divsc3_model::name(mode) << ": " << cases << " cases, "
            << mismatches << " mismatches\n";
  // Fails the test with the full total, including mismatches past the tenth that printed no
  // message.
  EXPECT_EQ(0, mismatches);
}

INSTANTIATE_TEST_SUITE_P(AllRoundingModes, Lattice,
                         ::testing::ValuesIn(all_rounding_modes),
                         [](const auto &info) {
                           // GoogleTest puts the returned text into the test's name, which may
                           // hold only letters, digits and underscores and must be unique within
                           // the suite; hence "toward_zero" without a space.
                           switch (info.param) {
                           case rounding::nearest:
                             return "nearest";
                           case rounding::downward:
                             return "downward";
                           case rounding::upward:
                             return "upward";
                           case rounding::toward_zero:
                             return "toward_zero";
                           }
                           return "unknown";
                         });

} // namespace
} // namespace divsc3_check
