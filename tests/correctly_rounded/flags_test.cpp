// The correctly rounded object's exception flags, held exactly, in all twelve
// environments (four rounding directions, precision control 24, 53 and 64):
//
// - finite operands over a nonzero divisor raise, beyond the caller's flags,
//   exactly what IEEE 754 has the two roundings of the exact parts raise
//   (inexact when a part is not exact, overflow when it overflows, underflow
//   when it is tiny after rounding and inexact, as the x87's own stores
//   detect it), and the denormal flag exactly when the standard object
//   raises it, which it does for a subnormal operand;
// - every other operand set (an infinity, a NaN, a zero divisor) raises
//   exactly the standard object's flags;
// - no flag the caller had raised is ever cleared.
//
// The parts' flags come from MPFR, from the exact part as a GMP rational:
// one rounding to 24 bits with binary32's exponent range and its subnormals
// for inexact and overflow, and one with the normal range alone for
// tininess after rounding.  Both entries are held: __divsc3, and the slow
// path on its own, which must be right on every case too.
//
// DIVSC3_CORRECTLY_ROUNDED_FLAG_CASES sets the random operand sets per
// distribution (default 2000), each divided in all twelve environments.

#include "divsc3.h"

#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include "against_model.h"
#include "binary32.h"
#include "boundary_operands.h"
#include "entries.h"
#include "exact_quotient.h"
#include "operand_generators.h"
#include "support/lattice.h"
#include "support/on_bits.h"
#include "support/settings.h"
#include "worst_cases_file.h"
#include "x87_environment.h"

namespace divsc3_check {
namespace {

using divsc3_model::exact_quotient;
using divsc3_model::mpfr_mode;
using divsc3_model::rounding;

constexpr std::uint16_t denormal = 0x02, overflow = 0x08, underflow = 0x10,
                        inexact = 0x20;

// The entries, called with operands and result as bits (support/on_bits.h).
const routine correctly_rounded = &__divsc3;
const routine slow_path = &divsc3_slow_path;
const routine standard = &divsc3_standard;

// The flags after one call in the current environment with `before` raised.
std::uint16_t flags_after(routine divide, const std::uint32_t o[4],
                          std::uint16_t before) {
  if (before == 0)
    __asm__ volatile("fnclex");
  else
    set_x87_raised_flags(before);
  volatile std::uint64_t q = on_bits(divide)(o[0], o[1], o[2], o[3]);
  (void)q;
  const std::uint16_t after = x87_raised_flags();
  __asm__ volatile("fnclex");
  return after;
}

// What IEEE 754 raises for rounding the exact part to binary32 in the mode,
// tininess detected after rounding.  MPFR's significands lie in [1/2, 1):
// binary32's normal range is exponents -125 to 128, its subnormals reach
// down to 2^-149 = 2^-148 / 2.
class part_flags {
public:
  part_flags() { mpfr_init2(value_, 24); }
  ~part_flags() { mpfr_clear(value_); }
  part_flags(const part_flags &) = delete;
  part_flags &operator=(const part_flags &) = delete;

  std::uint16_t of(mpq_srcptr exact, rounding mode) {
    if (mpq_sgn(exact) == 0) return 0;
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    const mpfr_rnd_t rnd = mpfr_mode(mode);
    mpfr_set_emax(128);
    // Inexact and overflow from the rounding with subnormals.
    mpfr_set_emin(-148);
    mpfr_clear_flags();
    int ternary = mpfr_set_q(value_, exact, rnd);
    mpfr_subnormalize(value_, ternary, rnd);
    const bool is_inexact = mpfr_inexflag_p() != 0;
    const bool is_overflow = mpfr_overflow_p() != 0;
    // Tiny after rounding: the rounding to 24 bits with unbounded exponent
    // lies below 2^-126, MPFR's underflow with the normal range alone.
    mpfr_set_emin(-125);
    mpfr_clear_flags();
    ternary = mpfr_set_q(value_, exact, rnd);
    (void)ternary;
    const bool is_tiny = mpfr_underflow_p() != 0;
    mpfr_clear_flags();
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return static_cast<std::uint16_t>((is_inexact ? inexact : 0) |
                                      (is_overflow ? overflow : 0) |
                                      (is_tiny && is_inexact ? underflow : 0));
  }

private:
  mpfr_t value_;
};

std::string operands_text(const std::uint32_t o[4]) {
  std::ostringstream s;
  s << std::hex << o[0] << " " << o[1] << " " << o[2] << " " << o[3] << " ("
    << "(" << describe(o[0]) << " + " << describe(o[1]) << "i) / ("
    << describe(o[2]) << " + " << describe(o[3]) << "i))";
  return s.str();
}

std::string flags_text(std::uint16_t f) {
  static const char *const names[] = {"invalid",  "denormal",  "zero-divide",
                                      "overflow", "underflow", "inexact"};
  std::string s;
  for (int i = 0; i < 6; ++i)
    if (f & (1u << i)) s += std::string(s.empty() ? "" : " ") + names[i];
  return s.empty() ? "none" : s;
}

// Checks one operand set in all twelve environments, through both entries,
// with no flag raised before the call and with a rotating set of them.
class flag_checker {
public:
  long failures = 0;

  void check(const std::uint32_t o[4]) {
    for (const rounding mode : all_rounding_modes) {
      const bool ordinary = exact_.compute(o[0], o[1], o[2], o[3], mode);
      const std::uint16_t parts =
          ordinary
              ? static_cast<std::uint16_t>(parts_.of(exact_.rational(0), mode) |
                                           parts_.of(exact_.rational(1), mode))
              : 0;
      for (const int precision : all_precisions) {
        const x87_environment environment(mode, precision);
        const std::uint16_t standard_flags = flags_after(standard, o, 0);
        const std::uint16_t want =
            ordinary ? static_cast<std::uint16_t>(parts |
                                                  (standard_flags & denormal))
                     : standard_flags;
        for (const routine entry : {correctly_rounded, slow_path}) {
          const auto before = static_cast<std::uint16_t>(++call_ & 0x3f);
          for (const std::uint16_t raised : {std::uint16_t{0}, before}) {
            const std::uint16_t got = flags_after(entry, o, raised);
            if (got == (want | raised)) continue;
            if (++failures <= 12)
              ADD_FAILURE()
                  << (entry == correctly_rounded ? "__divsc3" : "the slow path")
                  << " raised " << flags_text(got & ~raised) << " for "
                  << operands_text(o) << ", rounding "
                  << divsc3_model::name(mode) << ", precision " << precision
                  << ", with " << flags_text(raised)
                  << " raised before; expected " << flags_text(want)
                  << (raised & ~got ? " (a flag cleared)" : "");
          }
        }
      }
    }
  }

private:
  exact_quotient exact_;
  part_flags parts_;
  unsigned call_ = 0;
};

std::uint32_t bits_of(float v) { return bits(v); }

// One operand set of each class, with what it shows.
TEST(CorrectlyRoundedFlags, ByClass) {
  const float tiny = 0x1p-149f, smallest_normal = 0x1p-126f,
              largest = 0x1.fffffep127f;
  const struct {
    std::uint32_t o[4];
    const char *what;
  } rows[] = {
      {{0x3f800000, 0x40000000, 0x40400000, 0x40800000},
       "inexact: 0.44 + 0.08i"},
      {{0x40c00000, 0x41000000, 0x40400000, 0x40800000}, "exact: 2 + 0i"},
      {{0x3f800000, 0x40000000, 0x3f800000, 0x3f800000}, "exact: 1.5 + 0.5i"},
      {{0x3f800000, 0, 0x40400000, 0}, "one part inexact, one exact zero"},
      {{0x3f800000, 0x3f800000, 0x40400000, 0}, "both inexact, small integers"},
      {{0x40a00000, 0x40400000, 0x40000000, 0x3f800000},
       "small integers: x exact, y inexact"},
      {{0, 0, 0x3f800000, 0}, "two exact zeros"},
      {{0, 0, 0x40400000, 0x2b800000},
       "two exact zeros, c^2 + d^2 rounded at 64 bits"},
      {{0x4b1e2feb, 0xcafda9ac, 0x4afda9ac, 0x4b1e2feb},
       "cancellation: exactly -i"},
      {{bits_of(smallest_normal), 0, 0x40000000, 0}, "exact subnormal 2^-127"},
      {{bits_of(smallest_normal), 0, 0x40400000, 0}, "inexact subnormal"},
      {{0x347ffff2, 0x334411e4, 0x70667540, 0x727d7240},
       "tiny, rounds to 2^-126 to nearest"},
      {{bits_of(tiny), 0, 0x3f800000, 0}, "subnormal operand, exact"},
      {{bits_of(tiny), 0, 0x40400000, 0}, "subnormal operand, underflow to 0"},
      {{bits_of(largest), 0, 0x3f000000, 0}, "overflow"},
      {{bits_of(largest), bits_of(largest), 0x3f800000, 0x3f800000},
       "largest finite exactly, though a + b overflows"},
      {{0x71800000, 0, 0x30800000, 0}, "overflow: 2^100 / 2^-30"},
      {{0x7f7fffff, 0, 0x3f7fffff, 0}, "just above the largest finite"},
      {{0x3f800000, 0x3f800000, 0, 0}, "zero divisor"},
      {{0x7f800000, 0x3f800000, 0x3f800000, 0x3f800000}, "infinite dividend"},
      {{0x3f800000, 0x3f800000, 0x7f800000, 0x3f800000}, "infinite divisor"},
      {{0x7fc00000, 0x3f800000, 0x3f800000, 0x3f800000}, "quiet NaN"},
      {{0x7fa00000, 0x3f800000, 0x3f800000, 0x3f800000}, "signalling NaN"},
  };
  flag_checker checker;
  for (const auto &row : rows) {
    const long before = checker.failures;
    checker.check(row.o);
    EXPECT_EQ(before, checker.failures) << row.what;
  }
}

// Every 4-tuple of the lattice: zeros, subnormals, the range's ends, small
// integers, infinities and NaNs.
TEST(CorrectlyRoundedFlags, OnTheLattice) {
  flag_checker checker;
  for_each_lattice_tuple(
      [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        const std::uint32_t o[4] = {a, b, c, d};
        checker.check(o);
      });
  EXPECT_EQ(0, checker.failures);
}

// The constructed cases: the standard routine's worst cases (cancellations,
// exact zeros, subnormal parts), the parts beside a boundary where a step
// must be exact, the parts on and beside the thresholds of the flags, the
// parts that the exact parts stages must leave undecided, and the parts whose
// 53-bit estimates raise overflow that the exact parts do not.
TEST(CorrectlyRoundedFlags, OnTheConstructedCases) {
  flag_checker checker;
  for (const char *path : {DIVSC3_WORST_CASES_FILE, DIVSC3_EXACT_STEPS_FILE,
                           DIVSC3_THRESHOLDS_FILE, DIVSC3_EXACT_PARTS_FILE,
                           DIVSC3_PRECISION_53_FILE}) {
    std::vector<worst_case> cases;
    ASSERT_EQ("", read_worst_cases(path, cases));
    for (const worst_case &k : cases)
      checker.check(k.o);
  }
  EXPECT_EQ(0, checker.failures);
}

// Random operands of each distribution, and those constructed on and beside
// rounding boundaries, which reach the rounding test's second stage, the
// exact-quotient test and the slow path.
TEST(CorrectlyRoundedFlags, OnRandomOperands) {
  const long cases = setting("DIVSC3_CORRECTLY_ROUNDED_FLAG_CASES", 2000);
  const auto seed =
      static_cast<std::uint32_t>(setting("DIVSC3_SEED", 20261225));
  operand_generator generate(seed);
  boundary_operands construct(seed);
  flag_checker checker;
  const auto run = [&](auto draw) {
    for (long i = 0; i < cases; ++i) {
      const operands o = draw();
      const std::uint32_t parts[4] = {bits(o.a), bits(o.b), bits(o.c),
                                      bits(o.d)};
      checker.check(parts);
    }
  };
  run([&] { return generate.uniform_exponents(); });
  run([&] { return generate.well_scaled(); });
  run([&] { return generate.wide_exponents(); });
  run([&] { return generate.cancelling(); });
  run([&] { return generate.near_range_limits(); });
  run([&] { return generate.subnormal_divisors(); });
  run([&] { return generate.raw_bits(); });
  run([&] { return construct.on_boundaries(); });
  run([&] { return construct.beside_boundaries(); });
  run([&] { return construct.small_integers(); });
  run([&] { return construct.cancelling_exactly(); });
  run([&] { return construct.integers_about_the_bounds(); });
  std::cout << "seed " << seed << ", " << cases
            << " operand sets from each of 12 distributions\n";
  EXPECT_EQ(0, checker.failures);
}

} // namespace
} // namespace divsc3_check
