#include "exact_quotient.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace divsc3_model {
namespace {

// Enough that rounding the exact values and the bound outward moves the
// interval's ends by a part in 2^160, far below the bound itself, which is at
// least 2^-64 of the part.
constexpr mpfr_prec_t working_precision = 160;

constexpr std::uint32_t sign_bit = 0x80000000u;
constexpr std::uint32_t magnitude_mask = 0x7fffffffu;

bool is_finite(std::uint32_t bits) {
  return (bits & 0x7f800000u) != 0x7f800000u;
}
bool is_nan(std::uint32_t bits) {
  return (bits & magnitude_mask) > 0x7f800000u;
}

// binary32 values in the order of their values, -0 and +0 alike.
long long order_key(std::uint32_t bits) {
  const long long magnitude = bits & magnitude_mask;
  return bits & sign_bit ? -magnitude : magnitude;
}

mpfr_rnd_t mpfr_mode(rounding mode) {
  switch (mode) {
  case rounding::downward:
    return MPFR_RNDD;
  case rounding::upward:
    return MPFR_RNDU;
  case rounding::toward_zero:
    return MPFR_RNDZ;
  case rounding::nearest:
    break;
  }
  return MPFR_RNDN;
}

int mode_index(rounding mode) { return static_cast<int>(mode); }

int precision_index(int precision) {
  return precision == 64 ? 0 : precision == 53 ? 1 : 2;
}

// MPFR's widest exponent range while the exact values and bounds are worked
// on, and the caller's (the model's, say) put back afterwards.
class exponent_range {
public:
  exponent_range(mpfr_exp_t emin, mpfr_exp_t emax)
      : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
  }
  ~exponent_range() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }
  exponent_range(const exponent_range &) = delete;
  exponent_range &operator=(const exponent_range &) = delete;

private:
  mpfr_exp_t emin_, emax_;
};

struct widest_range : exponent_range {
  widest_range() : exponent_range(mpfr_get_emin_min(), mpfr_get_emax_max()) {}
};

// binary32 bits into a rational, exactly.
void set_binary32(mpq_t q, std::uint32_t bits) {
  const unsigned exponent = (bits >> 23) & 0xff;
  const unsigned long fraction = bits & 0x7fffff;
  const unsigned long significand =
      exponent == 0 ? fraction : fraction | 0x800000;
  const long scale = exponent == 0 ? -149 : static_cast<long>(exponent) - 150;
  mpq_set_ui(q, significand, 1);
  if (scale >= 0)
    mpq_mul_2exp(q, q, static_cast<mp_bitcnt_t>(scale));
  else
    mpq_div_2exp(q, q, static_cast<mp_bitcnt_t>(-scale));
  if (bits & sign_bit) mpq_neg(q, q);
}

// v rounded once to binary32: MPFR rounds the rational itself to 24 bits in
// binary32's exponent range (MPFR's convention: emin -148, emax 128), and
// mpfr_subnormalize, told which way that rounding went, rounds it again to
// the subnormal's precision without the error of a double rounding.  The
// result is a binary32 value (or an infinity), which to_binary32 takes over
// exactly.
std::uint32_t round_to_binary32(mpq_srcptr v, rounding mode) {
  mpfr_t r;
  mpfr_init2(r, 24);
  {
    const exponent_range binary32(-148, 128);
    const int t = mpfr_set_q(r, v, mpfr_mode(mode));
    mpfr_subnormalize(r, t, mpfr_mode(mode));
  }
  const std::uint32_t bits = to_binary32(r, mode);
  mpfr_clear(r);
  return bits;
}

// The exponent of ulp32 of a binary32 value: 2^-149 for zeros and
// subnormals, 2^104 for infinities (the largest finite binade's).
int ulp_exponent_of(std::uint32_t bits) {
  const int field = static_cast<int>((bits >> 23) & 0xff);
  if (field == 0) return -149;
  if (field == 0xff) return 104;
  return field - 150;
}

} // namespace

struct exact_quotient::bound_terms {
  mpfr_t e[2];
};

exact_quotient::exact_quotient() : terms_(new bound_terms[6]) {
  for (mpq_ptr q : {q_[0], q_[1], q_[2], q_[3], sum_of_squares_, t_, u_,
                    exact_[0], exact_[1]})
    mpq_init(q);
  for (mpfr_ptr v :
       {magnitude_up_[0], magnitude_up_[1], exact_down_[0], exact_down_[1],
        exact_up_[0], exact_up_[1], w_, k_, t_part_[0], t_part_[1], scratch_[0],
        scratch_[1], scratch_[2]})
    mpfr_init2(v, working_precision);
  for (int i = 0; i < 6; ++i)
    for (mpfr_ptr v : terms_[i].e)
      mpfr_init2(v, working_precision);
}

exact_quotient::~exact_quotient() {
  for (mpq_ptr q : {q_[0], q_[1], q_[2], q_[3], sum_of_squares_, t_, u_,
                    exact_[0], exact_[1]})
    mpq_clear(q);
  for (mpfr_ptr v :
       {magnitude_up_[0], magnitude_up_[1], exact_down_[0], exact_down_[1],
        exact_up_[0], exact_up_[1], w_, k_, t_part_[0], t_part_[1], scratch_[0],
        scratch_[1], scratch_[2]})
    mpfr_clear(v);
  for (int i = 0; i < 6; ++i)
    for (mpfr_ptr v : terms_[i].e)
      mpfr_clear(v);
}

bool exact_quotient::compute(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                             std::uint32_t d, rounding mode, int precision) {
  if (precision != 64 && precision != 53 && precision != 24)
    throw std::invalid_argument("x87 precision must be 64, 53 or 24 bits");
  if (!is_finite(a) || !is_finite(b) || !is_finite(c) || !is_finite(d) ||
      ((c | d) & magnitude_mask) == 0) {
    have_exact_ = false;
    return false;
  }
  const std::uint32_t operands[4] = {a, b, c, d};
  if (!have_exact_ || !std::equal(operands, operands + 4, operands_)) {
    compute_exact(operands);
    std::copy(operands, operands + 4, operands_);
    have_exact_ = true;
    std::fill(std::begin(have_rounded_), std::end(have_rounded_), false);
    std::fill(std::begin(have_terms_), std::end(have_terms_), false);
  }
  mode_ = mode;
  precision_ = precision;
  have_interval_ = false;
  const int m = mode_index(mode);
  if (!have_rounded_[m]) {
    for (int part = 0; part < 2; ++part)
      rounded_[m][part] = round_to_binary32(exact_[part], mode);
    have_rounded_[m] = true;
  }
  return true;
}

// S = c^2 + d^2, X = (a c + b d)/S, Y = (b c - a d)/S exactly, and the
// bound's ratios: w = m^2/S for the divisor part m that the formula does not
// divide through by, k = |c d|/S, and T_x, T_y, the ratio terms of the
// numerators over the denominator (formula A: |a c|/S, |b c|/S; B: |b d|/S,
// |a d|/S).  Formula A is the routine's choice for |c| < |d|; ties take B.
void exact_quotient::compute_exact(const std::uint32_t operands[4]) {
  const widest_range range;
  for (int i = 0; i < 4; ++i)
    set_binary32(q_[i], operands[i]);
  mpq_srcptr a = q_[0], b = q_[1], c = q_[2], d = q_[3];
  const bool formula_a =
      (operands[2] & magnitude_mask) < (operands[3] & magnitude_mask);

  mpq_mul(t_, c, c);
  mpq_mul(u_, d, d);
  mpq_add(sum_of_squares_, t_, u_);
  mpq_div(t_, formula_a ? t_ : u_, sum_of_squares_);
  mpfr_set_q(w_, t_, MPFR_RNDU);

  mpq_mul(t_, a, c);
  mpq_mul(u_, b, d);
  mpq_add(exact_[0], t_, u_);
  mpq_div(exact_[0], exact_[0], sum_of_squares_);
  mpq_abs(formula_a ? t_ : u_, formula_a ? t_ : u_);
  mpq_div(t_, formula_a ? t_ : u_, sum_of_squares_);
  mpfr_set_q(t_part_[0], t_, MPFR_RNDU);

  mpq_mul(t_, b, c);
  mpq_mul(u_, a, d);
  mpq_sub(exact_[1], t_, u_);
  mpq_div(exact_[1], exact_[1], sum_of_squares_);
  mpq_abs(formula_a ? t_ : u_, formula_a ? t_ : u_);
  mpq_div(t_, formula_a ? t_ : u_, sum_of_squares_);
  mpfr_set_q(t_part_[1], t_, MPFR_RNDU);

  mpq_mul(t_, c, d);
  mpq_abs(t_, t_);
  mpq_div(t_, t_, sum_of_squares_);
  mpfr_set_q(k_, t_, MPFR_RNDU);

  for (int part = 0; part < 2; ++part) {
    mpfr_set_q(exact_down_[part], exact_[part], MPFR_RNDD);
    mpfr_set_q(exact_up_[part], exact_[part], MPFR_RNDU);
    mpq_abs(t_, exact_[part]);
    mpfr_set_q(magnitude_up_[part], t_, MPFR_RNDU);
  }
}

// E_x = g |X| + (1 + g) A1_x and E_y likewise, for the current environment's
// unit roundoff u (2^-p to nearest, 2^(1-p) directed), with
//   g    = (1 + u)^2 / (1 - u) - 1
//   A1_x = [k |Y| u + T_x u (1 + u) + w |X| u (1 + u)] / (1 - w (2u + u^2))
//   A1_y = [k |X| u + T_y u (1 + u) + w |Y| u (1 + u)] / (1 - w (2u + u^2))
// Every operation rounds up, except the denominator of A1, which rounds down,
// so each E is at least its exact value.
const exact_quotient::bound_terms &exact_quotient::terms() const {
  const bool directed = mode_ != rounding::nearest;
  const int index = precision_index(precision_) * 2 + directed;
  bound_terms &terms = terms_[index];
  if (have_terms_[index]) return terms;

  const widest_range range;
  mpfr_t u, one_plus_u, g, u_one_plus_u, denominator, sum, term;
  for (mpfr_ptr v : {u, one_plus_u, g, u_one_plus_u, denominator, sum, term})
    mpfr_init2(v, working_precision);
  mpfr_set_ui_2exp(u, 1, directed ? 1 - precision_ : -precision_, MPFR_RNDN);
  mpfr_add_ui(one_plus_u, u, 1, MPFR_RNDU);
  mpfr_sqr(g, one_plus_u, MPFR_RNDU);
  mpfr_ui_sub(term, 1, u, MPFR_RNDD);
  mpfr_div(g, g, term, MPFR_RNDU);
  mpfr_sub_ui(g, g, 1, MPFR_RNDU);
  mpfr_mul(u_one_plus_u, u, one_plus_u, MPFR_RNDU);
  mpfr_mul_2ui(denominator, u, 1, MPFR_RNDU); // 2u + u^2
  mpfr_sqr(term, u, MPFR_RNDU);
  mpfr_add(denominator, denominator, term, MPFR_RNDU);
  mpfr_mul(denominator, denominator, w_, MPFR_RNDU);
  mpfr_ui_sub(denominator, 1, denominator, MPFR_RNDD);

  for (int part = 0; part < 2; ++part) {
    mpfr_mul(sum, k_, magnitude_up_[1 - part], MPFR_RNDU);
    mpfr_mul(sum, sum, u, MPFR_RNDU);
    mpfr_mul(term, t_part_[part], u_one_plus_u, MPFR_RNDU);
    mpfr_add(sum, sum, term, MPFR_RNDU);
    mpfr_mul(term, w_, magnitude_up_[part], MPFR_RNDU);
    mpfr_mul(term, term, u_one_plus_u, MPFR_RNDU);
    mpfr_add(sum, sum, term, MPFR_RNDU);
    mpfr_div(sum, sum, denominator, MPFR_RNDU); // A1
    mpfr_add_ui(term, g, 1, MPFR_RNDU);
    mpfr_mul(sum, sum, term, MPFR_RNDU);
    mpfr_mul(term, g, magnitude_up_[part], MPFR_RNDU);
    mpfr_add(terms.e[part], term, sum, MPFR_RNDU);
  }
  for (mpfr_ptr v : {u, one_plus_u, g, u_one_plus_u, denominator, sum, term})
    mpfr_clear(v);
  have_terms_[index] = true;
  return terms;
}

void exact_quotient::compute_interval() const {
  if (have_interval_) return;
  const bound_terms &bounds = terms();
  const widest_range range;
  for (int part = 0; part < 2; ++part) {
    mpfr_sub(scratch_[0], exact_down_[part], bounds.e[part], MPFR_RNDD);
    lower_[part] = to_binary32(scratch_[0], mode_);
    mpfr_add(scratch_[0], exact_up_[part], bounds.e[part], MPFR_RNDU);
    upper_[part] = to_binary32(scratch_[0], mode_);
  }
  have_interval_ = true;
}

std::uint32_t exact_quotient::correctly_rounded(int part) const {
  return rounded_[mode_index(mode_)][part];
}

bool exact_quotient::within_bound(int part, std::uint32_t delivered) const {
  if (is_nan(delivered)) return false;
  // round32(X - E) <= round32(X) <= round32(X + E): the correctly rounded
  // part is always inside, and most results are it.
  const long long v = order_key(delivered);
  if (v == order_key(correctly_rounded(part))) return true;
  compute_interval();
  return order_key(lower_[part]) <= v && v <= order_key(upper_[part]);
}

std::uint32_t exact_quotient::lower(int part) const {
  compute_interval();
  return lower_[part];
}

std::uint32_t exact_quotient::upper(int part) const {
  compute_interval();
  return upper_[part];
}

double exact_quotient::bound(int part) const {
  return mpfr_get_d(terms().e[part], MPFR_RNDU);
}

int exact_quotient::ulp_exponent(int part) const {
  return ulp_exponent_of(correctly_rounded(part));
}

double exact_quotient::bound_ulps(int part) const {
  const bound_terms &bounds = terms();
  const widest_range range;
  mpfr_ptr s = scratch_[0];
  mpfr_add(s, magnitude_up_[part], bounds.e[part], MPFR_RNDU);
  // ulp32 of |X| + E, whose binade [2^e, 2^(e+1)) MPFR's exponent gives as
  // e + 1.
  long e = mpfr_zero_p(s) ? -149 : static_cast<long>(mpfr_get_exp(s)) - 24;
  e = std::clamp(e, -149l, 104l);
  const bool directed = mode_ != rounding::nearest;
  mpfr_set_ui_2exp(scratch_[1], 1, directed ? e : e - 1, MPFR_RNDN);
  mpfr_add(s, bounds.e[part], scratch_[1], MPFR_RNDU);
  mpfr_mul_2si(s, s, -ulp_exponent(part), MPFR_RNDU);
  return mpfr_get_d(s, MPFR_RNDU);
}

double exact_quotient::error_ulps(int part, std::uint32_t delivered) const {
  if (!is_finite(delivered)) return std::numeric_limits<double>::infinity();
  const widest_range range;
  from_binary32(scratch_[0], delivered);
  mpfr_sub_q(scratch_[0], scratch_[0], exact_[part], MPFR_RNDN);
  mpfr_abs(scratch_[0], scratch_[0], MPFR_RNDN);
  mpfr_mul_2si(scratch_[0], scratch_[0], -ulp_exponent(part), MPFR_RNDN);
  return mpfr_get_d(scratch_[0], MPFR_RNDN);
}

double exact_quotient::normwise_error(std::uint32_t x, std::uint32_t y) const {
  constexpr double infinite = std::numeric_limits<double>::infinity();
  if (!is_finite(x) || !is_finite(y)) return infinite;
  const widest_range range;
  const std::uint32_t delivered[2] = {x, y};
  mpfr_t difference[2];
  for (int part = 0; part < 2; ++part) {
    mpfr_init2(difference[part], working_precision);
    from_binary32(difference[part], delivered[part]);
    mpfr_sub_q(difference[part], difference[part], exact_[part], MPFR_RNDN);
  }
  mpfr_hypot(scratch_[0], difference[0], difference[1], MPFR_RNDN);
  mpfr_clear(difference[0]);
  mpfr_clear(difference[1]);
  if (mpq_sgn(exact_[0]) == 0 && mpq_sgn(exact_[1]) == 0)
    return mpfr_zero_p(scratch_[0]) ? 0 : infinite;
  mpfr_set_q(scratch_[1], exact_[0], MPFR_RNDN);
  mpfr_set_q(scratch_[2], exact_[1], MPFR_RNDN);
  mpfr_hypot(scratch_[1], scratch_[1], scratch_[2], MPFR_RNDN);
  mpfr_div(scratch_[0], scratch_[0], scratch_[1], MPFR_RNDN);
  return mpfr_get_d(scratch_[0], MPFR_RNDN);
}

double exact_quotient::exact(int part) const {
  const widest_range range;
  mpfr_t v;
  mpfr_init2(v, 53);
  mpfr_set_q(v, exact_[part], MPFR_RNDN);
  const double d = mpfr_get_d(v, MPFR_RNDN); // exact: 53 bits, in range
  mpfr_clear(v);
  return d;
}

} // namespace divsc3_model
