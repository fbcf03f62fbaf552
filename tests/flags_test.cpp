// The exception flags that a call raises, class by class, read off the x87
// status word.  Each case states the whole set of six flags: a change to the
// arithmetic that raises one more flag, or one fewer, fails here.  Flags
// raised before the call stay raised, and MXCSR is not touched.
//
// Every case is checked in each rounding mode and precision control, where
// these cases raise the same flags; the last test shows where the mode
// decides.

#include <cfenv>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "against_model.h"
#include "support/linked_here.h"
#include "support/on_bits.h"
#include "x87_environment.h"

// The routine called with its operands and result as bits (on_bits.h).
DIVSC3_ON_BITS(divsc3_on_bits, "__divsc3");

namespace divsc3_check {
namespace {

// The status word's flags.  Five are C's; the x87 adds DE, "denormal
// operand", which FE_ALL_EXCEPT leaves out.
constexpr std::uint16_t invalid = 0x01, denormal = 0x02, divide_by_zero = 0x04,
                        overflow = 0x08, underflow = 0x10, inexact = 0x20,
                        none = 0;
static_assert(FE_INVALID == invalid && FE_DIVBYZERO == divide_by_zero &&
              FE_OVERFLOW == overflow && FE_UNDERFLOW == underflow &&
              FE_INEXACT == inexact);

constexpr std::uint32_t one = 0x3f800000, two = 0x40000000, three = 0x40400000,
                        four = 0x40800000, six = 0x40c00000, half = 0x3f000000,
                        largest = 0x7f7fffff, smallest_normal = 0x00800000,
                        smallest_subnormal = 0x00000001,
                        two_to_minus_100 = 0x0d800000, two_to_100 = 0x71800000,
                        two_to_minus_140 = 0x00000200, zero = 0,
                        minus_zero = 0x80000000, inf = 0x7f800000,
                        minus_inf = 0xff800000, qnan = 0x7fc00000,
                        minus_qnan = 0xffc00000, snan = 0x7fa00000,
                        minus_snan = 0xff800001;

struct flag_case {
  const char *kind, *what;
  std::uint32_t a, b, c, d;
  std::uint16_t flags;
};

std::string flag_names(std::uint16_t flags) {
  static const char *const names[] = {"FE_INVALID",   "DE",
                                      "FE_DIVBYZERO", "FE_OVERFLOW",
                                      "FE_UNDERFLOW", "FE_INEXACT"};
  std::string text;
  for (int i = 0; i < 6; ++i)
    if (flags & (1u << i))
      text += (text.empty() ? "" : " | ") + std::string(names[i]);
  return text.empty() ? "none" : text;
}

void PrintTo(const flag_case &f, std::ostream *os) {
  *os << f.kind << ": " << f.what;
}

const flag_case flag_cases[] = {
    {"exact", "(1+2i)/(1+2i) is 1 + 0i", one, two, one, two, none},
    {"exact", "(2+0i)/(1+1i) is 1 - 1i", two, zero, one, one, none},
    {"exact", "(6+4i)/(2+0i) is 3 + 2i", six, four, two, zero, none},
    {"exact",
     "(2^-126+0i)/(2+0i) is exactly the subnormal 2^-127: no underflow",
     smallest_normal, zero, two, zero, none},

    {"inexact", "(1+2i)/(3+4i)", one, two, three, four, inexact},
    {"inexact", "(1+0i)/(3+0i)", one, zero, three, zero, inexact},

    {"overflow", "(M+0i)/(0.5+0i), M the largest finite", largest, zero, half,
     zero, overflow | inexact},

    {"underflow", "(2^-126+0i)/(3+0i): an inexact subnormal", smallest_normal,
     zero, three, zero, underflow | inexact},
    {"underflow", "(2^-100+0i)/(2^100+0i) goes to +0", two_to_minus_100, zero,
     two_to_100, zero, underflow | inexact},

    // Each operand is read in its binary32 format, where it is denormal,
    // although its extended value is normal.
    {"subnormal operand", "(2^-149+0i)/(1+0i) is exact: a is subnormal",
     smallest_subnormal, zero, one, zero, denormal},
    {"subnormal operand", "(0+2^-149i)/(1+0i): b", zero, smallest_subnormal,
     one, zero, denormal},
    {"subnormal operand", "(2^-100+0i)/(2^-140+0i) is exactly 2^40: c",
     two_to_minus_100, zero, two_to_minus_140, zero, denormal},
    {"subnormal operand", "(0+2^-100i)/(0+2^-140i) is exactly 2^40 + 0i: d",
     zero, two_to_minus_100, zero, two_to_minus_140, denormal},
    {"subnormal operand", "(1+0i)/(2^-149+0i) overflows", one, zero,
     smallest_subnormal, zero, denormal | overflow | inexact},
    {"subnormal operand", "(2^-149+2^-126i)/(1+3i) underflows",
     smallest_subnormal, smallest_normal, one, three,
     denormal | underflow | inexact},

    // ratio is 0/0, invalid; nothing divides a nonzero value by zero.
    {"zero divisor", "(1+1i)/(0+0i)", one, one, zero, zero, invalid},
    {"zero divisor", "(1+1i)/(-0-0i)", one, one, minus_zero, minus_zero,
     invalid},
    {"zero divisor", "(1+0i)/(0+0i)", one, zero, zero, zero, invalid},
    {"zero divisor", "(0+0i)/(0+0i)", zero, zero, zero, zero, invalid},
    {"zero divisor", "(inf+0i)/(0+0i)", inf, zero, zero, zero, invalid},
    {"zero divisor", "(2^-149+1i)/(0+0i)", smallest_subnormal, one, zero, zero,
     invalid | denormal},

    {"infinite dividend", "(inf+1i)/(1+1i): no NaN part, nothing inexact", inf,
     one, one, one, none},
    {"infinite dividend", "(inf+1i)/(3+1i): ratio 1/3 is inexact", inf, one,
     three, one, inexact},
    {"infinite dividend", "(inf+inf i)/(1+0i): inf * 0, recovered", inf, inf,
     one, zero, invalid},
    {"infinite dividend", "(inf+inf i)/(1+1i): inf - inf in one part", inf, inf,
     one, one, invalid},
    {"infinite dividend", "(inf+0i)/(0+1i): inf * 0 in one part", inf, zero,
     zero, one, invalid},
    {"infinite dividend", "(-inf+inf i)/(2^-149+0i)", minus_inf, inf,
     smallest_subnormal, zero, invalid | denormal},

    {"infinite divisor", "(1+1i)/(inf+0i) is 0 without recovery", one, one, inf,
     zero, none},
    {"infinite divisor", "(1+1i)/(3+inf i)", one, one, three, inf, none},
    {"infinite divisor", "(1+1i)/(inf+inf i): inf / inf, recovered", one, one,
     inf, inf, invalid},
    {"infinite divisor",
     "(2^-149+1i)/(inf-inf i): the recovery's 2^-149 + 1 is inexact",
     smallest_subnormal, one, inf, minus_inf, invalid | denormal | inexact},

    // A quiet NaN goes through the arithmetic without a flag.  The recovery
    // step's finiteness tests are ordered comparisons, which raise the
    // invalid flag for a NaN: they test the divisor when a dividend part is
    // infinite, and the dividend when a divisor part is.
    {"quiet NaN", "a: (nan+0i)/(1+0i)", qnan, zero, one, zero, none},
    {"quiet NaN", "b: (1+nan i)/(1+0i)", one, minus_qnan, one, zero, none},
    {"quiet NaN", "c: (1+1i)/(nan+0i)", one, one, qnan, zero, none},
    {"quiet NaN", "d: (1+1i)/(1+nan i)", one, one, one, minus_qnan, none},
    {"quiet NaN",
     "(1+1i)/(2^-149+nan i): c is read as denormal whichever formula a NaN d "
     "picks",
     one, one, smallest_subnormal, qnan, denormal},
    {"quiet NaN", "(inf+nan i)/(1+1i), recovered", inf, qnan, one, one, none},
    {"quiet NaN", "(1+1i)/(inf+nan i), recovered", one, one, inf, qnan, none},
    {"quiet NaN", "(nan+1i)/(0+0i): 0/0", qnan, one, zero, zero, invalid},
    {"quiet NaN", "c tested: (inf+0i)/(nan+1i)", inf, zero, qnan, one, invalid},
    {"quiet NaN", "d tested: (inf+0i)/(1+nan i)", inf, zero, one, qnan,
     invalid},
    {"quiet NaN", "a tested: (nan+1i)/(inf+0i)", qnan, one, inf, zero, invalid},
    {"quiet NaN", "b tested: (1+nan i)/(inf+0i)", one, qnan, inf, zero,
     invalid},

    {"signalling NaN", "a: (snan+1i)/(1+0i)", snan, one, one, zero, invalid},
    {"signalling NaN", "b: (1+snan i)/(1+0i)", one, minus_snan, one, zero,
     invalid},
    {"signalling NaN", "c: (1+1i)/(snan+0i)", one, one, snan, zero, invalid},
    {"signalling NaN", "d: (1+1i)/(1+snan i)", one, one, one, minus_snan,
     invalid},
    {"signalling NaN", "(inf+snan i)/(1+1i)", inf, snan, one, one, invalid},
    {"signalling NaN", "(1+1i)/(inf+snan i)", one, one, inf, snan, invalid},
    {"signalling NaN", "(snan+1i)/(0+0i)", snan, one, zero, zero, invalid},
};

class Flags : public ::testing::TestWithParam<flag_case> {
protected:
  void TearDown() override { set_x87_raised_flags(0); }
};

// The flags raised by one call that starts from `before`, MXCSR unchanged.
::testing::AssertionResult raises(const flag_case &f, std::uint16_t before,
                                  std::uint16_t expected) {
  set_x87_raised_flags(before);
  const std::uint32_t sse = mxcsr();
  volatile std::uint64_t q = divsc3_on_bits(f.a, f.b, f.c, f.d);
  (void)q;
  const std::uint16_t after = x87_raised_flags();
  const std::uint32_t sse_after = mxcsr();
  if (after == expected && sse_after == sse)
    return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  if (after != expected)
    failure << "from " << flag_names(before) << ", expected "
            << flag_names(expected) << ", got " << flag_names(after) << ". ";
  if (sse_after != sse)
    failure << "MXCSR changed from " << sse << " to " << sse_after << ". ";
  return failure;
}

// From cleared flags exactly the case's flags; from the others already
// raised, or all six, all six.
TEST_P(Flags, ExactlyTheseAndNoneCleared) {
  const flag_case &f = GetParam();
  constexpr std::uint16_t all = x87_exception_flags;
  const auto others = static_cast<std::uint16_t>(all & ~f.flags);
  for (const auto mode : all_rounding_modes)
    for (const int precision : all_precisions) {
      const x87_environment environment(mode, precision);
      for (const auto &[before, after] :
           {std::pair{none, f.flags}, std::pair{others, all},
            std::pair{all, all}})
        EXPECT_TRUE(raises(f, before, after))
            << "rounding " << divsc3_model::name(mode) << ", precision "
            << precision;
    }
}

INSTANTIATE_TEST_SUITE_P(ByClass, Flags, ::testing::ValuesIn(flag_cases));

// Each operation rounds in the caller's mode, so the mode can decide whether
// a later one is exact: in (1+0i)/(1+2^-140i) the denominator 1 + 2^-280
// rounds up only when rounding upward, and only then is y = -2^-140 / den
// an inexact subnormal.
TEST(FlagsByRoundingMode, TheModeDecidesWhetherALaterStepIsExact) {
  const flag_case f{"", "", one, zero, one, two_to_minus_140, none};
  for (const auto mode : all_rounding_modes) {
    const x87_environment environment(mode, 64);
    const std::uint16_t expected = mode == divsc3_model::rounding::upward
                                       ? denormal | underflow | inexact
                                       : denormal | inexact;
    EXPECT_TRUE(raises(f, none, expected))
        << "rounding " << divsc3_model::name(mode);
  }
  set_x87_raised_flags(0);
}

TEST(Linkage, TheRoutineIsThisProjectsObject) {
  EXPECT_TRUE(
      in_this_executable(reinterpret_cast<const void *>(&divsc3_on_bits),
                         reinterpret_cast<const void *>(&flag_names)));
}

} // namespace
} // namespace divsc3_check
