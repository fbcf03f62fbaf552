// The exact quotient (a + b i)/(c + d i) of binary32 operands, from GMP
// rationals, and the proved per-case bound (docs/error-bound.md) on what the
// routine's ordinary path may deliver in a given rounding mode and x87
// precision control.  An oracle independent of the model: it knows nothing of
// the routine's steps, only the exact value and how far the bound lets the
// routine stray from it.
#ifndef DIVSC3_MODEL_EXACT_QUOTIENT_H
#define DIVSC3_MODEL_EXACT_QUOTIENT_H

#include <cstdint>
#include <memory>

#include <gmp.h>
#include <mpfr.h>

#include "divsc3_model.h"

namespace divsc3_model {

// One instance per thread: it owns its GMP and MPFR variables.  Calls for
// the same operands in another environment reuse the exact arithmetic, so a
// test that tries every environment on an operand set should loop over the
// environments innermost.
class exact_quotient {
public:
  exact_quotient();
  ~exact_quotient();
  exact_quotient(const exact_quotient &) = delete;
  exact_quotient &operator=(const exact_quotient &) = delete;

  // False, and nothing computed, unless all four are finite and
  // (c, d) != (0, 0).  precision is the x87 precision control in bits: 64, 53
  // or 24 (anything else throws std::invalid_argument).
  bool compute(std::uint32_t a, std::uint32_t b, std::uint32_t c,
               std::uint32_t d, rounding mode = rounding::nearest,
               int precision = 64);

  // Part 0 is x (real), 1 is y (imaginary).

  // The exact part rounded once to binary32 in the mode, subnormals and
  // overflow included; an exact zero is +0.
  std::uint32_t correctly_rounded(int part) const;

  // Whether delivered lies in [round32(X - E), round32(X + E)] as a value: a
  // zero of either sign matches a zero, an infinity only an end that
  // overflowed, a NaN never.
  bool within_bound(int part, std::uint32_t delivered) const;

  // The ends of that interval as binary32 bits.  They are computed from
  // X - E rounded down and X + E rounded up at 160 bits, so they hold
  // round32(X - E) and round32(X + E) and are those values unless X -+ E
  // lies within 2^-160 relative of a binary32 rounding boundary.
  std::uint32_t lower(int part) const;
  std::uint32_t upper(int part) const;

  // E, the bound on |x~ - X| for the extended part before delivery, rounded
  // up to double.
  double bound(int part) const;

  // (E + h ulp32(|X| + E)) / ulp32(correctly rounded), h = 1/2 to nearest and
  // 1 in a directed mode; rounded up.  ulp32 of zero or a subnormal is
  // 2^-149, of an infinity that of the largest finite binade, 2^104.  It
  // bounds the error only where ulps_form_applies(part).
  double bound_ulps(int part) const;

  // Whether |X| + E <= M, the largest finite binary32 value (decided on |X|
  // and E rounded up, so never true where it is false).  Then x~ cannot
  // overflow at delivery and delivery adds at most h ulp32(|X| + E), so the
  // error is within bound_ulps; beyond M a mode that rounds an overflow to M
  // can be off by far more, and only the interval of within_bound holds.
  bool ulps_form_applies(int part) const;

  // |delivered - X| / ulp32(correctly rounded); infinite for an infinite or
  // NaN delivered part, since X is always finite.
  double error_ulps(int part, std::uint32_t delivered) const;

  // delivered - X, rounded to double; delivered finite.
  double difference(int part, std::uint32_t delivered) const;

  // |(x, y) - Z| / |Z|; 0 if Z = 0 and both parts are zeros, infinite if
  // Z = 0 and they are not, or if a part is infinite or NaN.
  double normwise_error(std::uint32_t x, std::uint32_t y) const;

  // The exact part, rounded to nearest double, for reports.
  double exact(int part) const;

  // The exact part as a rational, in canonical form.
  mpq_srcptr rational(int part) const;

  rounding mode() const { return mode_; }
  int precision() const { return precision_; }

private:
  struct bound_terms; // E for one unit roundoff, both parts
  void compute_exact(const std::uint32_t operands[4]);
  void compute_ratios() const;
  const bound_terms &terms() const;
  void compute_interval() const;
  int ulp_exponent(int part) const;

  // The operand set whose exact arithmetic is held, if any.
  bool have_exact_ = false;
  std::uint32_t operands_[4] = {};
  rounding mode_ = rounding::nearest;
  int precision_ = 64;

  // The operands as integers, a' = a 2^-q_ab, b' likewise, c' = c 2^-q_cd,
  // d' likewise (q_ab the smaller quantum of a and b, q_cd of c and d); S' =
  // c'^2 + d'^2 and a scratch integer.
  mpz_t scaled_[4], sum_of_squares_;
  mutable mpz_t product_;
  long scale_ = 0; // q_ab - q_cd
  bool formula_a_ = false;
  // X and Y, (a'c' + b'd') 2^(q_ab - q_cd) / S' and (b'c' - a'd') likewise:
  // rationals, not reduced (MPFR takes them as they are).
  mpq_t exact_[2];
  mutable mpq_t canonical_[2];
  mutable bool have_canonical_ = false;
  // At 160 bits: X rounded down and up, the two neighbours around it or X
  // itself twice.  At 161 bits their midpoint, which no binary32 rounding
  // boundary separates from X.  At 64 bits |X| rounded up.
  mpfr_t exact_down_[2], exact_up_[2], midpoint_[2], magnitude_up_[2];
  // At 64 bits, rounded up, once a bound is asked for: the bound's ratios w,
  // k, T_x and T_y.
  mutable mpfr_t w_, k_, t_part_[2];
  mutable bool have_ratios_ = false;

  // Per operand set: the correctly rounded parts in each mode (computed on
  // first use), and E for each of the six unit roundoffs.
  mutable std::uint32_t rounded_[4][2] = {};
  mutable bool have_rounded_[4] = {};
  std::unique_ptr<bound_terms[]> terms_; // [6]
  mutable bool have_terms_[6] = {};

  // The interval for the current environment.
  mutable bool have_interval_ = false;
  mutable std::uint32_t lower_[2] = {}, upper_[2] = {};
  mutable mpfr_t scratch_[3], bound_scratch_[3];
};

} // namespace divsc3_model

#endif
