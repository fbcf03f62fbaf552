// Every 4-tuple over a lattice of special binary32 values, in every rounding
// mode, held against the model bit for bit.

#include <cfloat>
#include <cstdint>
#include <iostream>

#include <gtest/gtest.h>

#include "support/model_matchers.h"

namespace divsc3_check {
namespace {

using divsc3_model::rounding;

const std::uint32_t lattice[] = {
    0x00000000, 0x80000000, // +0, -0
    0x00000001, 0x80000001, // smallest subnormals
    0x007fffff, 0x807fffff, // largest subnormals
    0x00800000, 0x80800000, // smallest normals
    0x3f800000, 0xbf800000, // 1, -1
    0x3f800001,             // 1 + ulp
    0x40000000, 0xc0000000, // 2, -2
    0x3f000000,             // 0.5
    0x40400000,             // 3
    0xbfc00000,             // -1.5
    0x7f7fffff, 0xff7fffff, // largest finite
    0x1f800000,             // 2^-64
    0xb4800000,             // -2^-22
    0x53800000,             // 2^40
    0xf1800000,             // -2^100
    0x5f000000,             // 2^63
    0x7f800000, 0xff800000, // infinities
    0x7fc00000, 0xffc00000, // quiet NaNs
    0x7fa00000, 0xff800001, // signalling NaNs
    0x7fc12345,             // a quiet NaN with a payload
};

class Lattice : public ::testing::TestWithParam<rounding> {};

TEST_P(Lattice, EveryTupleMatchesTheModel) {
  const rounding mode = GetParam();
  against_model differential;
  long cases = 0, mismatches = 0;
  for (std::uint32_t a : lattice)
    for (std::uint32_t b : lattice)
      for (std::uint32_t c : lattice)
        for (std::uint32_t d : lattice) {
          const operands o{from_bits(a), from_bits(b), from_bits(c),
                           from_bits(d)};
          ++cases;
          const auto r = as_assertion(differential.check(o, mode));
          if (!r && ++mismatches <= 10) ADD_FAILURE() << r.message();
        }
  std::cout << "lattice of " << std::size(lattice) << " values, rounding "
            << divsc3_model::name(mode) << ": " << cases << " cases, "
            << mismatches << " mismatches\n";
  EXPECT_EQ(0, mismatches);
}

INSTANTIATE_TEST_SUITE_P(AllRoundingModes, Lattice,
                         ::testing::ValuesIn(all_rounding_modes),
                         [](const auto &info) {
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
