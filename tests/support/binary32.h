// Bit-level views of binary32 values and the comparison every test uses: the
// same bits, except that any NaN matches any NaN.
#ifndef DIVSC3_TEST_BINARY32_H
#define DIVSC3_TEST_BINARY32_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace divsc3_test {

using complex_float = __complex__ float;

// Copying the bytes avoids the undefined behaviour of reading a float through an integer pointer.
inline std::uint32_t bits(float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

inline float from_bits(std::uint32_t u) {
  float v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

inline bool is_nan_bits(std::uint32_t u) {
  // Masking drops the sign, and anything above infinity's pattern is a NaN: 0xffc00000 becomes
  // 0x7fc00000 and passes, while -inf, 0xff800000, becomes exactly 0x7f800000 and does not.
  return (u & 0x7fffffffu) > 0x7f800000u;
}

// A NaN in actual alone fails, since its bits cannot equal a non-NaN expected value. Zeros of
// opposite sign differ too: 0x00000000 against 0x80000000.
inline bool same_binary32(std::uint32_t expected, std::uint32_t actual) {
  return is_nan_bits(expected) ? is_nan_bits(actual) : expected == actual;
}

// "0x1.8p+1 [0x40400000]"; NaNs print as "nan [bits]".
inline std::string describe(std::uint32_t u) {
  char text[64];
  if (is_nan_bits(u))
    std::snprintf(text, sizeof text, "nan [0x%08x]", static_cast<unsigned>(u));
  else
    std::snprintf(text, sizeof text, "%a [0x%08x]",
                  static_cast<double>(from_bits(u)), static_cast<unsigned>(u));
  return text;
}

inline std::string describe(float v) { return describe(bits(v)); }

// Each part is judged separately, so a NaN expected in one part does not loosen the check on the
// other.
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

// Comparing through bits rather than with == keeps an expected -0.0f distinct from +0 and lets an
// expected NaN match.
inline ::testing::AssertionResult
same_quotient(float expected_x, float expected_y, complex_float actual) {
  return same_quotient(bits(expected_x), bits(expected_y), actual);
}

} // namespace divsc3_test

#endif
