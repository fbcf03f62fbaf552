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
// The bound need only be an upper bound, and 64 bits make it one within a
// part in 2^60.
constexpr mpfr_prec_t bound_precision = 64;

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

// The quantum of a finite binary32 value, the exponent of its last
// significand bit: 2^-149 for zeros and subnormals.
long quantum(std::uint32_t bits) {
  const long exponent = (bits >> 23) & 0xff;
  return exponent == 0 ? -149 : exponent - 150;
}

// A finite binary32 value as the integer value / 2^q, for a q at most its
// quantum.
void set_scaled(mpz_t z, std::uint32_t bits, long q) {
  const unsigned long fraction = bits & 0x7fffff;
  mpz_set_ui(z, (bits & 0x7f800000u) == 0 ? fraction : fraction | 0x800000);
  mpz_mul_2exp(z, z, static_cast<mp_bitcnt_t>(quantum(bits) - q));
  if (bits & sign_bit) mpz_neg(z, z);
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

// For one unit roundoff u, the constants of the bound, rounded up, and E for
// the operand set.
struct exact_quotient::bound_terms {
  mpfr_t u, g, one_plus_g, u_one_plus_u, two_u_plus_u2;
  mpfr_t e[2];
};

exact_quotient::exact_quotient() : terms_(new bound_terms[6]) {
  for (mpz_ptr z : {scaled_[0], scaled_[1], scaled_[2], scaled_[3],
                    sum_of_squares_, product_})
    mpz_init(z);
  for (mpq_ptr q : {exact_[0], exact_[1], canonical_[0], canonical_[1]})
    mpq_init(q);
  for (mpfr_ptr v : {exact_down_[0], exact_down_[1], exact_up_[0], exact_up_[1],
                     scratch_[0], scratch_[1], scratch_[2]})
    mpfr_init2(v, working_precision);
  for (mpfr_ptr v : midpoint_)
    mpfr_init2(v, working_precision + 1);
  for (mpfr_ptr v :
       {magnitude_up_[0], magnitude_up_[1], w_, k_, t_part_[0], t_part_[1],
        bound_scratch_[0], bound_scratch_[1], bound_scratch_[2]})
    mpfr_init2(v, bound_precision);

  // g = (1 + u)^2 / (1 - u) - 1 and the rest at the working precision, where
  // they are nearly exact, then rounded up to the bound's.
  const widest_range range;
  mpfr_t exact, term;
  mpfr_init2(exact, working_precision);
  mpfr_init2(term, working_precision);
  for (int i = 0; i < 6; ++i) {
    bound_terms &t = terms_[i];
    for (mpfr_ptr v : {t.u, t.g, t.one_plus_g, t.u_one_plus_u, t.two_u_plus_u2,
                       t.e[0], t.e[1]})
      mpfr_init2(v, bound_precision);
    const long precision = i / 2 == 0 ? 64 : i / 2 == 1 ? 53 : 24;
    const bool directed = i % 2 != 0;
    mpfr_set_ui_2exp(t.u, 1, directed ? 1 - precision : -precision, MPFR_RNDN);
    mpfr_add_ui(exact, t.u, 1, MPFR_RNDU);
    mpfr_sqr(exact, exact, MPFR_RNDU);
    mpfr_ui_sub(term, 1, t.u, MPFR_RNDD);
    mpfr_div(exact, exact, term, MPFR_RNDU);
    mpfr_sub_ui(t.g, exact, 1, MPFR_RNDU);
    mpfr_add_ui(t.one_plus_g, t.g, 1, MPFR_RNDU);
    mpfr_add_ui(exact, t.u, 1, MPFR_RNDU);
    mpfr_mul(t.u_one_plus_u, exact, t.u, MPFR_RNDU);
    mpfr_add_ui(exact, t.u, 2, MPFR_RNDU);
    mpfr_mul(t.two_u_plus_u2, exact, t.u, MPFR_RNDU);
  }
  mpfr_clear(exact);
  mpfr_clear(term);
}

exact_quotient::~exact_quotient() {
  for (mpz_ptr z : {scaled_[0], scaled_[1], scaled_[2], scaled_[3],
                    sum_of_squares_, product_})
    mpz_clear(z);
  for (mpq_ptr q : {exact_[0], exact_[1], canonical_[0], canonical_[1]})
    mpq_clear(q);
  for (mpfr_ptr v :
       {exact_down_[0], exact_down_[1], exact_up_[0], exact_up_[1], scratch_[0],
        scratch_[1], scratch_[2], midpoint_[0], midpoint_[1], magnitude_up_[0],
        magnitude_up_[1], w_, k_, t_part_[0], t_part_[1], bound_scratch_[0],
        bound_scratch_[1], bound_scratch_[2]})
    mpfr_clear(v);
  for (int i = 0; i < 6; ++i) {
    bound_terms &t = terms_[i];
    for (mpfr_ptr v : {t.u, t.g, t.one_plus_g, t.u_one_plus_u, t.two_u_plus_u2,
                       t.e[0], t.e[1]})
      mpfr_clear(v);
  }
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
    have_canonical_ = false;
    have_ratios_ = false;
    std::fill(std::begin(have_rounded_), std::end(have_rounded_), false);
    std::fill(std::begin(have_terms_), std::end(have_terms_), false);
  }
  mode_ = mode;
  precision_ = precision;
  have_interval_ = false;
  const int m = mode_index(mode);
  if (!have_rounded_[m]) {
    for (int part = 0; part < 2; ++part)
      rounded_[m][part] = to_binary32(midpoint_[part], mode);
    have_rounded_[m] = true;
  }
  return true;
}

// S = c^2 + d^2, X = (a c + b d)/S, Y = (b c - a d)/S exactly, and the
// bound's ratios: w = m^2/S for the divisor part m that the formula does not
// divide through by, k = |c d|/S, and T_x, T_y, the ratio terms of the
// numerators over the denominator (formula A: |a c|/S, |b c|/S; B: |b d|/S,
// |a d|/S).  Formula A is the routine's choice for |c| < |d|; ties take B.
// All of it on the operands as integers: the scale of c and d cancels, that
// of a and b is a power of 2 outside.
void exact_quotient::compute_exact(const std::uint32_t operands[4]) {
  const widest_range range;
  const long q_ab = std::min(quantum(operands[0]), quantum(operands[1]));
  const long q_cd = std::min(quantum(operands[2]), quantum(operands[3]));
  for (int i = 0; i < 4; ++i)
    set_scaled(scaled_[i], operands[i], i < 2 ? q_ab : q_cd);
  mpz_srcptr a = scaled_[0], b = scaled_[1], c = scaled_[2], d = scaled_[3];
  const long scale = q_ab - q_cd;
  scale_ = scale;
  formula_a_ = (operands[2] & magnitude_mask) < (operands[3] & magnitude_mask);

  mpz_mul(sum_of_squares_, c, c);
  mpz_addmul(sum_of_squares_, d, d);
  mpz_ptr x = mpq_numref(exact_[0]), y = mpq_numref(exact_[1]);
  mpz_mul(x, a, c);
  mpz_addmul(x, b, d);
  mpz_mul(y, b, c);
  mpz_submul(y, a, d);
  for (int part = 0; part < 2; ++part) {
    mpz_ptr numerator = mpq_numref(exact_[part]);
    mpz_ptr denominator = mpq_denref(exact_[part]);
    mpz_set(denominator, sum_of_squares_);
    if (scale >= 0)
      mpz_mul_2exp(numerator, numerator, static_cast<mp_bitcnt_t>(scale));
    else
      mpz_mul_2exp(denominator, denominator, static_cast<mp_bitcnt_t>(-scale));

    const int t = mpfr_set_q(exact_down_[part], exact_[part], MPFR_RNDD);
    mpfr_set(exact_up_[part], exact_down_[part], MPFR_RNDN);
    if (t != 0) mpfr_nextabove(exact_up_[part]);
    mpfr_abs(magnitude_up_[part],
             mpq_sgn(exact_[part]) < 0 ? exact_down_[part] : exact_up_[part],
             MPFR_RNDU);
    // Every binary32 rounding boundary, a binary32 value or the midpoint of
    // two, has at most 25 significant bits, so none lies strictly between
    // two neighbouring 160-bit numbers: X, if not one of them, rounds as
    // their midpoint does, in every mode.  The sum is exact at 161 bits.
    mpfr_add(midpoint_[part], exact_down_[part], exact_up_[part], MPFR_RNDN);
    mpfr_div_2ui(midpoint_[part], midpoint_[part], 1, MPFR_RNDN);
  }
}

// The bound's ratios, when a bound is first asked for.
void exact_quotient::compute_ratios() const {
  if (have_ratios_) return;
  const widest_range range;
  mpz_srcptr a = scaled_[0], b = scaled_[1], c = scaled_[2], d = scaled_[3];
  const bool formula_a = formula_a_;
  mpfr_ptr s_down = scratch_[0], n_up = scratch_[1];
  mpfr_set_z(s_down, sum_of_squares_, MPFR_RNDD);
  // |p q| / S' 2^shift, rounded up.
  const auto ratio_up = [&](mpfr_ptr r, mpz_srcptr p, mpz_srcptr q,
                            long shift) {
    mpz_mul(product_, p, q);
    mpz_abs(product_, product_);
    mpfr_set_z(n_up, product_, MPFR_RNDU);
    mpfr_div(r, n_up, s_down, MPFR_RNDU);
    mpfr_mul_2si(r, r, shift, MPFR_RNDU); // exact
  };
  ratio_up(w_, formula_a ? c : d, formula_a ? c : d, 0);
  ratio_up(k_, c, d, 0);
  ratio_up(t_part_[0], formula_a ? a : b, formula_a ? c : d, scale_);
  ratio_up(t_part_[1], formula_a ? b : a, formula_a ? c : d, scale_);

  have_ratios_ = true;
}

mpq_srcptr exact_quotient::rational(int part) const {
  if (!have_canonical_) {
    for (int i = 0; i < 2; ++i) {
      mpq_set(canonical_[i], exact_[i]);
      mpq_canonicalize(canonical_[i]);
    }
    have_canonical_ = true;
  }
  return canonical_[part];
}

// E_x = g |X| + (1 + g) A1_x and E_y likewise, for the current environment's
// unit roundoff u (2^-p to nearest, 2^(1-p) directed), with
//   g    = (1 + u)^2 / (1 - u) - 1
//   A1_x = [k |Y| u + T_x u (1 + u) + w |X| u (1 + u)] / (1 - w (2u + u^2))
//   A1_y = [k |X| u + T_y u (1 + u) + w |Y| u (1 + u)] / (1 - w (2u + u^2))
// Every operation rounds up, except the denominator of A1, which rounds down,
// so each E is at least its exact value.  The constants are the
// constructor's.
const exact_quotient::bound_terms &exact_quotient::terms() const {
  const bool directed = mode_ != rounding::nearest;
  const int index = precision_index(precision_) * 2 + directed;
  bound_terms &terms = terms_[index];
  if (have_terms_[index]) return terms;
  compute_ratios();

  const widest_range range;
  mpfr_ptr denominator = bound_scratch_[0], sum = bound_scratch_[1],
           term = bound_scratch_[2];
  mpfr_mul(denominator, w_, terms.two_u_plus_u2, MPFR_RNDU);
  mpfr_ui_sub(denominator, 1, denominator, MPFR_RNDD);
  for (int part = 0; part < 2; ++part) {
    mpfr_mul(sum, k_, magnitude_up_[1 - part], MPFR_RNDU);
    mpfr_mul(sum, sum, terms.u, MPFR_RNDU);
    mpfr_mul(term, t_part_[part], terms.u_one_plus_u, MPFR_RNDU);
    mpfr_add(sum, sum, term, MPFR_RNDU);
    mpfr_mul(term, w_, magnitude_up_[part], MPFR_RNDU);
    mpfr_mul(term, term, terms.u_one_plus_u, MPFR_RNDU);
    mpfr_add(sum, sum, term, MPFR_RNDU);
    mpfr_div(sum, sum, denominator, MPFR_RNDU); // A1
    mpfr_mul(sum, sum, terms.one_plus_g, MPFR_RNDU);
    mpfr_mul(term, terms.g, magnitude_up_[part], MPFR_RNDU);
    mpfr_add(terms.e[part], term, sum, MPFR_RNDU);
  }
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

bool exact_quotient::ulps_form_applies(int part) const {
  const bound_terms &bounds = terms();
  const widest_range range;
  mpfr_ptr s = scratch_[0];
  mpfr_add(s, magnitude_up_[part], bounds.e[part], MPFR_RNDU);
  from_binary32(scratch_[1], 0x7f7fffffu);
  return mpfr_lessequal_p(s, scratch_[1]);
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

double exact_quotient::difference(int part, std::uint32_t delivered) const {
  const widest_range range;
  from_binary32(scratch_[0], delivered);
  mpfr_sub_q(scratch_[0], scratch_[0], exact_[part], MPFR_RNDN);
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
