// Bit-level views of binary32 values and the comparison every test uses: the
// same bits, except that any NaN matches any NaN.  No test framework here:
// the accuracy report uses these too.
#ifndef DIVSC3_CHECK_BINARY32_H
#define DIVSC3_CHECK_BINARY32_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace divsc3_check {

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
  return (u & 0x7fffffffu) > 0x7f800000u;
}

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

} // namespace divsc3_check

#endif
