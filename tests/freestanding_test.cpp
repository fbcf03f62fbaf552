// The freestanding build transfers signs in line instead of calling
// copysignf.  Each routine's freestanding build must give exactly the
// results of its build that calls copysignf, NaN sign bits included, since a
// sign bit copied from a NaN operand can end up on an infinity or a zero.
// One of the two is the configuration's product, the other is built for the
// tests; each entry is renamed divsc3_<routine>_<signs>, and this binary
// takes __divsc3 from the product.

#include "divsc3.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "binary32.h"
#include "divsc3_model.h"
#include "support/quotient_matchers.h"
#include "x87_environment.h"

extern "C" {
__complex__ float divsc3_standard_copysignf(float, float, float, float);
__complex__ float divsc3_standard_freestanding(float, float, float, float);
__complex__ float divsc3_correctly_rounded_copysignf(float, float, float,
                                                     float);
__complex__ float divsc3_correctly_rounded_freestanding(float, float, float,
                                                        float);
}

namespace divsc3_check {
namespace {

using divsc3_model::rounding;

constexpr rounding modes[] = {rounding::nearest, rounding::downward,
                              rounding::upward, rounding::toward_zero};

using entry = complex_float (*)(float, float, float, float);

// A routine's build that calls copysignf and its freestanding one.
struct builds {
  const char *routine;
  entry with_copysignf, freestanding;
};

constexpr builds routines[] = {
    {"standard", divsc3_standard_copysignf, divsc3_standard_freestanding},
    {"correctly rounded", divsc3_correctly_rounded_copysignf,
     divsc3_correctly_rounded_freestanding}};

// Both results bit for bit, a NaN's bits included: the two builds run the
// same arithmetic, so even NaN payloads agree.
::testing::AssertionResult same_bits(const builds &r, float a, float b, float c,
                                     float d) {
  const complex_float with_copysignf = r.with_copysignf(a, b, c, d);
  const complex_float freestanding = r.freestanding(a, b, c, d);
  if (bits(__real__ with_copysignf) == bits(__real__ freestanding) &&
      bits(__imag__ with_copysignf) == bits(__imag__ freestanding))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << r.routine << ": (" << describe(a) << " + " << describe(b)
         << "i) / (" << describe(c) << " + " << describe(d)
         << "i): with copysignf " << describe(__real__ with_copysignf) << " + "
         << describe(__imag__ with_copysignf) << "i, freestanding "
         << describe(__real__ freestanding) << " + "
         << describe(__imag__ freestanding) << "i";
}

TEST(Freestanding, SameResultsOnEverySpecialValueCombination) {
  const float values[] = {0.0f,     -0.0f,     1.0f, -1.0f, 0x1p-149f, FLT_MAX,
                          INFINITY, -INFINITY, NAN,  -NAN,  3.0f,      -0.5f};
  for (const builds &r : routines)
    for (rounding mode : modes) {
      const x87_environment environment(mode, 64);
      for (float a : values)
        for (float b : values)
          for (float c : values)
            for (float d : values)
              ASSERT_TRUE(same_bits(r, a, b, c, d)) << divsc3_model::name(mode);
    }
}

TEST(Freestanding, SameResultsOnRandomBitPatterns) {
  const unsigned seed = 20261222;
  for (const builds &r : routines) {
    std::mt19937 random(seed);
    for (rounding mode : modes) {
      const x87_environment environment(mode, 64);
      for (int i = 0; i < 50000; ++i) {
        const float a = from_bits(random()), b = from_bits(random());
        const float c = from_bits(random()), d = from_bits(random());
        ASSERT_TRUE(same_bits(r, a, b, c, d))
            << divsc3_model::name(mode) << ", seed " << seed;
      }
    }
  }
}

} // namespace
} // namespace divsc3_check
