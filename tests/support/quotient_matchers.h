// The assertion that a quotient has the expected parts, bit for bit, with
// any NaN matching any NaN.
#ifndef DIVSC3_CHECK_QUOTIENT_MATCHERS_H
#define DIVSC3_CHECK_QUOTIENT_MATCHERS_H

#include <cstdint>

#include <gtest/gtest.h>

#include "binary32.h"

namespace divsc3_check {

using complex_float = __complex__ float;

// The expected parts come as bit patterns, so a test can name a value that has no plain literal,
// and a failure shows each part through describe.
inline ::testing::AssertionResult same_quotient(std::uint32_t expected_x,
                                                std::uint32_t expected_y,
                                                complex_float actual) {
  const std::uint32_t x = bits(__real__ actual);
  const std::uint32_t y = bits(__imag__ actual);
  if (same_binary32(expected_x, x) && same_binary32(expected_y, y))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected " << describe(expected_x) << " + " << describe(expected_y)
         << "i, got " << describe(x) << " + " << describe(y) << "i";
}

// Turns the expected floats into bits and forwards. Plain int or double arguments fit both
// overloads equally well and are ambiguous: write 1.0f or 0x3f800000u.
inline ::testing::AssertionResult
same_quotient(float expected_x, float expected_y, complex_float actual) {
  return same_quotient(bits(expected_x), bits(expected_y), actual);
}

} // namespace divsc3_check

#endif
