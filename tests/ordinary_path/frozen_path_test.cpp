// The ordinary path against its frozen previous form (frozen_path.cpp), bit
// for bit: the quotient's bits, the x87 status word and the registers in use
// after every call, on every lattice 4-tuple and random operand sets in all
// 12 environments.  A change of the ordinary path's code that is meant to
// change nothing else shows here; so do three faulty copies of the frozen
// path, one for each thing compared.

#include "divsc3.h"

#include <cstdint>
#include <iterator>

#include <gtest/gtest.h>

#include "support/identical_calls.h"

extern "C" {
__complex__ float divsc3_frozen_path(float, float, float, float);
__complex__ float frozen_negated_difference(float, float, float, float);
__complex__ float frozen_ordered_nan_test(float, float, float, float);
__complex__ float frozen_register_left(float, float, float, float);
}

namespace divsc3_check {
namespace {

constexpr long random_sets = 100000;

TEST(OrdinaryPath, EveryCallAsTheFrozenPathsBitForBit) {
  const divide_bits routine[] = {as_bits(__divsc3)};
  const char *const name[] = {"__divsc3"};
  long differences[1];
  count_differences(as_bits(divsc3_frozen_path), routine, name, 1, random_sets,
                    differences);
  EXPECT_EQ(0, differences[0]);
}

TEST(OrdinaryPath, TheComparisonTellsEachFaultyCopyFromTheFrozenPath) {
  const divide_bits faulty[] = {as_bits(frozen_negated_difference),
                                as_bits(frozen_ordered_nan_test),
                                as_bits(frozen_register_left)};
  const char *const names[] = {"negated difference", "ordered NaN test",
                               "register left in use"};
  constexpr int count = static_cast<int>(std::size(faulty));
  long differences[count];
  count_differences(as_bits(divsc3_frozen_path), faulty, names, count,
                    random_sets, differences, 1);
  for (int k = 0; k < count; ++k)
    EXPECT_LT(0, differences[k]) << names[k] << " went unseen";
}

} // namespace
} // namespace divsc3_check
