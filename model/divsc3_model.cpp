/*
 * Reproduces the x87 working steps of a complex division in MPFR, then rounds to binary32 with
 * integer arithmetic. A division loads the four bit patterns into the model's own variables,
 * follows one of two formulas, replaces a quotient that is NaN in both parts where a recovery case
 * fits, and packs the two results. The working values stay in those variables until the next
 * division, which is what the text accessors read, so a model must not be shared between threads.
 */
#include "divsc3_model.h"

#include <cstdio>
#include <stdexcept>

namespace divsc3_model {
namespace {

constexpr std::uint32_t sign_bit = 0x80000000u;

bool negative(std::uint32_t bits) { return (bits & sign_bit) != 0; }

// The extended format's exponent range (normal numbers; for finite operands
// the working values stay between 2^-618 and 2^278, far inside it).
void use_extended_range() {
  // MPFR takes significands in [1/2, 1), so its exponents are one above the usual ones: -16381
  // puts the smallest magnitude at 2^-16382, and 16384 keeps values below 2^16384. The setting
  // outlives the division that made it.
  mpfr_set_emin(-16381);
  mpfr_set_emax(16384);
}

} // namespace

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

const char *name(rounding mode) {
  switch (mode) {
  case rounding::nearest:
    return "to nearest";
  case rounding::downward:
    return "downward";
  case rounding::upward:
    return "upward";
  case rounding::toward_zero:
    return "toward zero";
  }
  return "?";
}

const char *name(formula f) { return f == formula::a ? "A" : "B"; }

const char *name(recovery r) {
  switch (r) {
  case recovery::none:
    return "none";
  case recovery::zero_divisor:
    return "case 1 (zero divisor)";
  case recovery::infinite_dividend:
    return "case 2 (infinite dividend)";
  case recovery::infinite_divisor:
    return "case 3 (infinite divisor)";
  case recovery::stays_nan:
    return "no case applies (stays NaN)";
  }
  return "?";
}

void from_binary32(mpfr_t v, std::uint32_t bits) {
  const int sign = negative(bits) ? -1 : 1;
  const unsigned exponent = (bits >> 23) & 0xff;
  const unsigned long fraction = bits & 0x7fffff;
  if (exponent == 0xff) {
    if (fraction != 0)
      mpfr_set_nan(v);
    else
      mpfr_set_inf(v, sign);
    return;
  }
  if (exponent == 0 && fraction == 0) {
    mpfr_set_zero(v, sign);
    return;
  }
  const unsigned long significand =
      exponent == 0 ? fraction : fraction | 0x800000;
  // Field 127 with fraction 0 gives 2^23 times 2^-23, which is 1. Subnormals lack the implicit bit
  // but share the scale of field 1, -149.
  const long scale = exponent == 0 ? -149 : static_cast<long>(exponent) - 150;
  mpfr_set_ui_2exp(v, significand, scale, MPFR_RNDN); // exact
  if (sign < 0) mpfr_neg(v, v, MPFR_RNDN);
}

std::uint32_t to_binary32(const mpfr_t v, rounding mode) {
  if (mpfr_nan_p(v)) return 0x7fc00000u;
  const std::uint32_t sign = mpfr_signbit(v) ? sign_bit : 0;
  if (mpfr_inf_p(v)) return sign | 0x7f800000u;
  if (mpfr_zero_p(v)) return sign;

  // Round |v| to an integer multiple n of the binary32 quantum 2^q at its
  // binade (2^-149 below the normal range); directed modes act on the
  // magnitude, so downward and upward trade places for a negative value.
  mpfr_rnd_t rnd = mpfr_mode(mode);
  if (sign && rnd == MPFR_RNDD)
    rnd = MPFR_RNDU;
  else if (sign && rnd == MPFR_RNDU)
    rnd = MPFR_RNDD;
  const long e = mpfr_get_exp(v); // |v| in [2^(e-1), 2^e)
  // For 1.0, e is 1, so q is -23 and n becomes 2^23. For 2^-149, e is -148, q is held at -149 and
  // n is 1.
  long q = e - 24 < -149 ? -149 : e - 24;

  mpfr_t scaled;
  mpfr_init2(scaled, mpfr_get_prec(v) + 2);
  mpfr_abs(scaled, v, MPFR_RNDN);
  mpfr_mul_2si(scaled, scaled, -q, MPFR_RNDN); // exact
  mpfr_rint(scaled, scaled, rnd);              // ties to even for RNDN
  unsigned long n = mpfr_get_ui(scaled, MPFR_RNDN);
  mpfr_clear(scaled);

  // To nearest, 2 - 2^-30 gives n = 2^24 at q = -23; this turns it into 2^23 at q = -22, the same
  // value, and the biased exponent comes out as 128.
  if (n == 1ul << 24) { // rounded up into the next binade
    n = 1ul << 23;
    ++q;
  }
  // Only q = -149 can leave n this small, and n is then the encoding itself, 0 included. A
  // subnormal that rounds up to 2^23 goes on below and gets biased exponent 1.
  if (n < 1ul << 23) return sign | static_cast<std::uint32_t>(n); // subnormal
  const long biased = q + 150;
  if (biased >= 255) { // overflow: infinity, or the largest finite value
    // The mode was already swapped for negative values, so a negative overflow gives infinity
    // under downward and 0xff7fffff under upward.
    const bool to_infinity = rnd == MPFR_RNDN || rnd == MPFR_RNDU;
    return sign | (to_infinity ? 0x7f800000u : 0x7f7fffffu);
  }
  return sign | static_cast<std::uint32_t>(biased) << 23 |
         static_cast<std::uint32_t>(n - (1ul << 23));
}

model::model(int precision) : precision_(precision) {
  // Throwing before any variable is initialized matters, because the destructor does not run for
  // an object whose constructor throws.
  if (precision != 64 && precision != 53 && precision != 24)
    throw std::invalid_argument("x87 precision must be 64, 53 or 24 bits");
  for (mpfr_ptr v : {a_, b_, c_, d_, ratio_, denominator_, x_, y_, rx_, ry_, t_,
                     u_, unit_[0], unit_[1]})
    mpfr_init2(v, precision);
}

model::~model() {
  // This list must match the constructor's: a variable left out leaks, and one never initialized
  // must not be cleared.
  for (mpfr_ptr v : {a_, b_, c_, d_, ratio_, denominator_, x_, y_, rx_, ry_, t_,
                     u_, unit_[0], unit_[1]})
    mpfr_clear(v);
}

std::string model::text(const mpfr_t v) {
  char *hex = nullptr;
  char *decimal = nullptr;
  mpfr_asprintf(&hex, "%Ra", v);
  mpfr_asprintf(&decimal, "%.21Rg", v);
  std::string s = std::string(hex) + " (" + decimal + ")";
  mpfr_free_str(hex);
  mpfr_free_str(decimal);
  return s;
}

void model::recover_with(mpfr_srcptr a, mpfr_srcptr b, mpfr_srcptr c,
                         mpfr_srcptr d, mpfr_rnd_t rnd) {
  // rx_, ry_ and t_ serve as scratch here, so no argument may be one of them. The mode also
  // decides the sign of a cancelled sum: for (1 + 1i) / (inf + inf i), y is 0 times (1 - 1), which
  // is -0 under downward and +0 otherwise.
  mpfr_mul(t_, a, c, rnd); // x = u (a c + b d)
  mpfr_mul(rx_, b, d, rnd);
  mpfr_add(t_, t_, rx_, rnd);
  mpfr_mul(rx_, u_, t_, rnd);
  mpfr_mul(t_, b, c, rnd); // y = u (b c - a d)
  mpfr_mul(ry_, a, d, rnd);
  mpfr_sub(t_, t_, ry_, rnd);
  mpfr_mul(ry_, u_, t_, rnd);
}

result model::divide(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                     std::uint32_t d, rounding mode) {
  use_extended_range();
  const mpfr_rnd_t rnd = mpfr_mode(mode);
  from_binary32(a_, a);
  from_binary32(b_, b);
  from_binary32(c_, c);
  from_binary32(d_, d);

  result r{};
  // Equal magnitudes, a NaN in c or d, and a zero divisor all take formula B.
  const bool choose_a =
      !mpfr_nan_p(c_) && !mpfr_nan_p(d_) && mpfr_cmpabs(c_, d_) < 0;
  if (choose_a) {
    r.formula = formula::a;
    // Each result is rounded to its destination's precision, so the grouping must stay as it is to
    // reproduce the last bits. (1 + 2i) / (3 + 4i) gives ratio 0.75, denominator 6.25, x = 2.75 /
    // 6.25 = 0.44 and y = 0.5 / 6.25 = 0.08, up to rounding.
    mpfr_div(ratio_, c_, d_, rnd);
    mpfr_mul(t_, c_, ratio_, rnd);
    mpfr_add(denominator_, t_, d_, rnd);
    mpfr_mul(t_, a_, ratio_, rnd);
    mpfr_add(t_, t_, b_, rnd);
    mpfr_div(x_, t_, denominator_, rnd);
    mpfr_mul(t_, b_, ratio_, rnd);
    mpfr_sub(t_, t_, a_, rnd);
    mpfr_div(y_, t_, denominator_, rnd);
  } else {
    r.formula = formula::b;
    mpfr_div(ratio_, d_, c_, rnd);
    mpfr_mul(t_, d_, ratio_, rnd);
    mpfr_add(denominator_, t_, c_, rnd);
    mpfr_mul(t_, b_, ratio_, rnd);
    mpfr_add(t_, t_, a_, rnd);
    mpfr_div(x_, t_, denominator_, rnd);
    mpfr_mul(t_, a_, ratio_, rnd);
    mpfr_sub(t_, b_, t_, rnd);
    mpfr_div(y_, t_, denominator_, rnd);
  }

  r.recovery = recovery::none;
  mpfr_set(rx_, x_, MPFR_RNDN); // exact: same precision
  mpfr_set(ry_, y_, MPFR_RNDN);
  // A single NaN part is delivered as it is: (inf + inf i) / (1 + 1i) stays inf + NaN i.
  if (mpfr_nan_p(x_) && mpfr_nan_p(y_)) {
    // 1 or 0, with the sign bit of the operand as stored: what the routine
    // gets from copysignf.
    const auto unit_if_infinite = [](mpfr_t unit, mpfr_srcptr v,
                                     std::uint32_t bits) {
      // A NaN part becomes a signed zero too, so it cannot spoil the infinity beside it. Its sign
      // must come from the bits, since from_binary32 does not carry it over.
      if (mpfr_inf_p(v))
        mpfr_set_si(unit, negative(bits) ? -1 : 1, MPFR_RNDN);
      else
        mpfr_set_zero(unit, negative(bits) ? -1 : 1);
    };
    const bool a_inf = mpfr_inf_p(a_), b_inf = mpfr_inf_p(b_);
    const bool c_inf = mpfr_inf_p(c_), d_inf = mpfr_inf_p(d_);
    // This test must precede the next one, which an infinite dividend over zero would also pass,
    // only to end as infinity times 0, a NaN.
    if (mpfr_zero_p(c_) && mpfr_zero_p(d_) &&
        (!mpfr_nan_p(a_) || !mpfr_nan_p(b_))) {
      r.recovery = recovery::zero_divisor;
      // Only the sign of c counts, not that of d. A zero part of the dividend still gives NaN.
      mpfr_set_inf(u_, negative(c) ? -1 : 1);
      mpfr_mul(rx_, u_, a_, rnd);
      mpfr_mul(ry_, u_, b_, rnd);
    } else if ((a_inf || b_inf) && mpfr_number_p(c_) && mpfr_number_p(d_)) {
      r.recovery = recovery::infinite_dividend;
      unit_if_infinite(unit_[0], a_, a);
      unit_if_infinite(unit_[1], b_, b);
      mpfr_set_inf(u_, 1);
      recover_with(unit_[0], unit_[1], c_, d_, rnd);
    } else if ((c_inf || d_inf) && mpfr_number_p(a_) && mpfr_number_p(b_)) {
      r.recovery = recovery::infinite_divisor;
      unit_if_infinite(unit_[0], c_, c);
      unit_if_infinite(unit_[1], d_, d);
      mpfr_set_zero(u_, 1);
      recover_with(a_, b_, unit_[0], unit_[1], rnd);
    } else {
      r.recovery = recovery::stays_nan;
    }
  }

  r.x = to_binary32(rx_, mode);
  r.y = to_binary32(ry_, mode);
  return r;
}

} // namespace divsc3_model
