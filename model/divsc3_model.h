// An independent software model of __divsc3 on MPFR.  Every working
// operation is one MPFR operation at the x87 working precision, in the
// routine's grouping; delivery rounds each part once to binary32 with integer
// arithmetic.  No x87, long double or hardware floating point is involved, so
// the model's answers do not depend on the floating-point environment that a
// test sets for the routine.
#ifndef DIVSC3_MODEL_H
#define DIVSC3_MODEL_H

#include <cstdint>
#include <string>

#include <mpfr.h>

#include "rounding.h"

namespace divsc3_model {

// Formula A divides through by d (|c| < |d|), formula B by c.
enum class formula { a, b };

enum class recovery {
  none,              // a part of the quotient was not NaN
  zero_divisor,      // case 1
  infinite_dividend, // case 2
  infinite_divisor,  // case 3
  stays_nan,         // both parts NaN and no case applies
};

struct result {
  std::uint32_t x, y; // binary32 bits of the delivered parts
  enum formula formula;
  enum recovery recovery;
};

const char *name(rounding);
// The direction as MPFR names it.
mpfr_rnd_t mpfr_mode(rounding);
const char *name(formula);
const char *name(recovery);

// One model per thread: it owns its MPFR variables.
class model {
public:
  // precision: the x87 precision control in bits, 64, 53 or 24.
  explicit model(int precision = 64);
  ~model();
  model(const model &) = delete;
  model &operator=(const model &) = delete;

  int precision() const { return precision_; }

  // The quotient of operands given as binary32 bit patterns.
  result divide(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                std::uint32_t d, rounding mode = rounding::nearest);

  // After divide(): the working values, as extended hex floats and decimals.
  // x and y are Smith's quotient; delivered_x and delivered_y what delivery
  // rounds, the same unless the recovery step replaced them.
  std::string ratio() const { return text(ratio_); }
  std::string denominator() const { return text(denominator_); }
  std::string x() const { return text(x_); }
  std::string y() const { return text(y_); }
  std::string delivered_x() const { return text(rx_); }
  std::string delivered_y() const { return text(ry_); }

private:
  static std::string text(const mpfr_t v);

  // Recovery cases 2 and 3, once the infinite side's parts are units:
  // delivered x = u (a c + b d) and y = u (b c - a d), u being +inf or +0.
  void recover_with(mpfr_srcptr a, mpfr_srcptr b, mpfr_srcptr c, mpfr_srcptr d,
                    mpfr_rnd_t rnd);

  int precision_;
  mpfr_t a_, b_, c_, d_, ratio_, denominator_, x_, y_, rx_, ry_, t_, u_,
      unit_[2];
};

// Rounds v once to binary32 in the given mode, subnormals, overflow and
// signed zeros included, and returns the bits.  Any NaN gives 0x7fc00000.
std::uint32_t to_binary32(const mpfr_t v, rounding mode);

// Reads binary32 bits into v exactly (v has at least 24 bits).
void from_binary32(mpfr_t v, std::uint32_t bits);

} // namespace divsc3_model

#endif
