// The per-case error bound held against the routine's arithmetic, simulated
// in a reduced format, for every operand set of that format and in every
// rounding mode.  It trusts neither the Gappa scripts nor the written
// argument: the operands have 3-bit significands (subnormals included) and
// the working values p-bit significands with an unbounded exponent, as the
// x87's extended range is for binary32 operands; each operation is carried
// out exactly on integers and rounded once.  For both parts, in each
// environment:
//   - the part before delivery is within E of the exact part (section 3 of
//     docs/error-bound.md, formula B with its own operations), and
//   - where |X| + E <= M, the delivered part is within E + h ulp(|X| + E) of
//     X (section 4).
// E and those sums are evaluated in double, where a part in 2^-40 of E
// decides every comparison but the closest, which exact rationals decide.

#include "divsc3.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmpxx.h>
#include <gtest/gtest.h>

#include "against_model.h"
#include "support/linked_here.h"

namespace {

// The rounding directions as the model names them; the simulated
// arithmetic rounds in each itself.
using mode = divsc3_model::rounding;

// The operands' format: significand bits, exponent range of the normals, and
// the exponent of the subnormals' quantum.
constexpr int q = 3, emin = -1, emax = 1;
constexpr int quantum_exponent = emin - q + 1;

// m 2^e exactly; m = 0 is zero (the sign of a zero does not enter a bound).
struct value {
  long long m = 0;
  int e = 0;
  double to_double() const;
  mpq_class to_rational() const {
    mpq_class v(static_cast<long>(m));
    if (e >= 0)
      mpq_mul_2exp(v.get_mpq_t(), v.get_mpq_t(), e);
    else
      mpq_div_2exp(v.get_mpq_t(), v.get_mpq_t(), -e);
    return v;
  }
};

// 2^e for the exponents that the working values reach, without a call of
// ldexp for every value.
struct powers_of_two {
  static constexpr int low = -200, high = 200;
  double p[high - low + 1];
  powers_of_two() {
    for (int e = low; e <= high; ++e)
      p[e - low] = std::ldexp(1.0, e);
  }
};
const powers_of_two powers;

double value::to_double() const {
  if (e < powers_of_two::low || e > powers_of_two::high)
    return std::ldexp(static_cast<double>(m), e);
  return static_cast<double>(m) * powers.p[e - powers_of_two::low];
}

int bit_length(unsigned long long v) { return v ? 64 - __builtin_clzll(v) : 0; }

// Rounds (magnitude + t) 2^e, 0 < t < 1 if sticky and t = 0 if not, with the
// sign given, to the quantum 2^(e + shift), shift >= 0.
value round_at(unsigned long long magnitude, bool negative, int e, int shift,
               bool sticky, mode m) {
  unsigned long long kept = shift >= 64 ? 0 : magnitude >> shift;
  const unsigned long long rest = shift == 0 ? 0
                                  : shift >= 64
                                      ? magnitude
                                      : magnitude & ((1ull << shift) - 1);
  if (shift > 62 && magnitude) throw std::logic_error("shift out of range");
  const bool inexact = rest != 0 || sticky;
  bool up = false;
  if (inexact) {
    switch (m) {
    case mode::nearest: {
      const unsigned long long half = shift == 0 ? 0 : 1ull << (shift - 1);
      up = shift != 0 &&
           (rest > half || (rest == half && (sticky || (kept & 1))));
      break;
    }
    case mode::toward_zero:
      up = false;
      break;
    case mode::upward:
      up = !negative;
      break;
    case mode::downward:
      up = negative;
      break;
    }
  }
  kept += up;
  const long long signed_kept = static_cast<long long>(kept);
  return {negative ? -signed_kept : signed_kept, e + shift};
}

// One working operation's result, exact as (magnitude + t) 2^e, rounded to p
// bits with no exponent bound.
value round_working(unsigned long long magnitude, bool negative, int e,
                    bool sticky, int p, mode m) {
  if (magnitude == 0 && !sticky) return {};
  const int shift = std::max(0, bit_length(magnitude) - p);
  if (sticky && shift < 2) throw std::logic_error("too few bits below p");
  return round_at(magnitude, negative, e, shift, sticky, m);
}

value multiply(value x, value y, int p, mode m) {
  const long long product = x.m * y.m;
  return round_working(std::llabs(product), product < 0, x.e + y.e, false, p,
                       m);
}

value add(value x, value y, int p, mode m) {
  if (x.m == 0)
    return round_working(std::llabs(y.m), y.m < 0, y.e, false, p, m);
  if (y.m == 0)
    return round_working(std::llabs(x.m), x.m < 0, x.e, false, p, m);
  const int e = std::min(x.e, y.e);
  if (x.e - e > 40 || y.e - e > 40) throw std::logic_error("sum out of range");
  const long long sum = x.m * (1ll << (x.e - e)) + y.m * (1ll << (y.e - e));
  return round_working(std::llabs(sum), sum < 0, e, false, p, m);
}

value negate(value x) { return {-x.m, x.e}; }

value divide(value x, value y, int p, mode m) {
  if (x.m == 0) return {};
  const unsigned long long nx = std::llabs(x.m), ny = std::llabs(y.m);
  // A quotient of at least p + 2 bits, the remainder as sticky.
  const int k = std::max(0, p + 2 + bit_length(ny) - bit_length(nx));
  const unsigned long long scaled = nx << k;
  return round_working(scaled / ny, (x.m < 0) != (y.m < 0), x.e - y.e - k,
                       scaled % ny != 0, p, m);
}

// Delivery: once to the operands' format, subnormals and overflow included;
// infinite is set for an infinite result.
struct delivered {
  value v;
  bool infinite = false;
};

delivered deliver(value x, mode m) {
  if (x.m == 0) return {};
  const unsigned long long magnitude = std::llabs(x.m);
  const int top = x.e + bit_length(magnitude) - 1;
  const int quantum = std::max(top - q + 1, quantum_exponent);
  value r = x.e >= quantum
                ? x
                : round_at(magnitude, x.m < 0, x.e, quantum - x.e, false, m);
  const unsigned long long rm = std::llabs(r.m);
  if (rm != 0 && r.e + bit_length(rm) - 1 > emax) {
    const bool negative = x.m < 0;
    const bool to_infinity = m == mode::nearest ||
                             (m == mode::upward && !negative) ||
                             (m == mode::downward && negative);
    if (to_infinity) return {{}, true};
    const long long largest = (1ll << q) - 1;
    return {{negative ? -largest : largest, emax - q + 1}, false};
  }
  return {r, false};
}

// All finite values of the format: zero, then each magnitude with both signs.
std::vector<value> all_values() {
  std::vector<value> values{{0, 0}};
  for (int e = emin; e <= emax; ++e)
    for (long long m = e == emin ? 1 : 1ll << (q - 1); m < (1ll << q); ++m) {
      const value v{m, e - q + 1}; // at emin, the subnormals too
      values.push_back(v);
      values.push_back(negate(v));
    }
  return values;
}

struct parts {
  value x, y; // before delivery
  bool formula_a;
};

// The routine's formulas, in its grouping.
parts smith(value a, value b, value c, value d, bool formula_a, int p, mode m) {
  if (formula_a) {
    const value r = divide(c, d, p, m);
    const value den = add(multiply(c, r, p, m), d, p, m);
    return {divide(add(multiply(a, r, p, m), b, p, m), den, p, m),
            divide(add(multiply(b, r, p, m), negate(a), p, m), den, p, m),
            true};
  }
  const value r = divide(d, c, p, m);
  const value den = add(multiply(d, r, p, m), c, p, m);
  return {divide(add(multiply(b, r, p, m), a, p, m), den, p, m),
          divide(add(b, negate(multiply(a, r, p, m)), p, m), den, p, m), false};
}

// The per-case bound's inputs for one operand set, in double (each a sum of
// products of small integers, exact, divided once by S, so correctly
// rounded) and, only where a comparison needs them, exactly.
struct exact_terms {
  value o[4];
  bool formula_a;
  double Xd[2], wd, kd, td[2];
  mutable bool have_exact = false;
  mutable mpq_class X[2], w, k, t[2];

  exact_terms(value a, value b, value c, value d, bool formula_a_)
      : o{a, b, c, d}, formula_a(formula_a_) {
    const double A = a.to_double(), B = b.to_double(), C = c.to_double(),
                 D = d.to_double();
    const double S = C * C + D * D, m = formula_a ? C : D;
    Xd[0] = (A * C + B * D) / S;
    Xd[1] = (B * C - A * D) / S;
    wd = m * m / S;
    kd = std::fabs(C * D) / S;
    td[0] = std::fabs((formula_a ? A : B) * m) / S;
    td[1] = std::fabs((formula_a ? B : A) * m) / S;
  }

  void exact() const {
    if (have_exact) return;
    const mpq_class A = o[0].to_rational(), B = o[1].to_rational(),
                    C = o[2].to_rational(), D = o[3].to_rational();
    const mpq_class S = C * C + D * D;
    X[0] = (A * C + B * D) / S;
    X[1] = (B * C - A * D) / S;
    const mpq_class &m = formula_a ? C : D;
    w = m * m / S;
    k = abs(C * D) / S;
    t[0] = abs((formula_a ? A : B) * m) / S;
    t[1] = abs((formula_a ? B : A) * m) / S;
    have_exact = true;
  }
};

// E = g |X| + (1 + g) [k |Y| u + T u (1+u) + w |X| u (1+u)] / (1 - w (2u+u^2)),
// g = (1+u)^2/(1-u) - 1, for part i.
template <class Number>
Number bound(const Number &x, const Number &y, const Number &w, const Number &k,
             const Number &t, const Number &u) {
  using std::abs;
  const Number g = (1 + u) * (1 + u) / (1 - u) - 1;
  const Number a1 =
      (k * abs(y) * u + t * u * (1 + u) + w * abs(x) * u * (1 + u)) /
      (1 - w * (2 * u + u * u));
  return g * abs(x) + (1 + g) * a1;
}

constexpr double margin = 0x1p-40;

// |v - X| <= E, decided in double where that is safe and exactly otherwise.
bool within(const value &v, const exact_terms &t, int part, double e,
            const mpq_class &u) {
  const double error = std::fabs(v.to_double() - t.Xd[part]);
  if (error <= e * (1 - margin)) return true;
  if (error >= e * (1 + margin) && error > 0) return false;
  t.exact();
  const mpq_class exact_e =
      bound<mpq_class>(t.X[part], t.X[1 - part], t.w, t.k, t.t[part], u);
  return abs(v.to_rational() - t.X[part]) <= exact_e;
}

// The ulp of the format at magnitude s: 2^(max(floor log2 s, emin) - q + 1).
int ulp_exponent(const mpq_class &s) {
  int e = emin;
  while (e < emax + 8) {
    mpq_class next(1);
    mpq_mul_2exp(next.get_mpq_t(), next.get_mpq_t(), e + 1);
    if (s < next) break;
    ++e;
  }
  return e - q + 1;
}

// Where |X| + E <= M, |delivered - X| <= E + h ulp(|X| + E), h = 1/2 to
// nearest and 1 directed; in double where neither the comparison nor the
// binade of |X| + E nor its comparison with M is within the margin, exactly
// otherwise.
bool within_in_ulps(const delivered &r, const exact_terms &t, int part,
                    double e, const mpq_class &u, mode m) {
  const double largest = value{(1ll << q) - 1, emax - q + 1}.to_double();
  const double s = std::fabs(t.Xd[part]) + e;
  int binade;
  const double fraction = std::frexp(s, &binade); // s = fraction 2^binade
  const bool close = std::fabs(s - largest) <= margin * largest ||
                     fraction <= 0.5 * (1 + margin) || fraction >= 1 - margin;
  const int h_exponent = m == mode::nearest ? -1 : 0;
  if (!close && !r.infinite) {
    if (s > largest) return true; // the form is not stated there
    const int ulp = std::max(binade - 1, emin) - q + 1;
    const double allowed = e + std::ldexp(1.0, ulp + h_exponent);
    const double error = std::fabs(r.v.to_double() - t.Xd[part]);
    if (error <= allowed * (1 - margin)) return true;
    if (error >= allowed * (1 + margin)) return false;
  }
  t.exact();
  const mpq_class exact_e =
      bound<mpq_class>(t.X[part], t.X[1 - part], t.w, t.k, t.t[part], u);
  const mpq_class exact_s = abs(t.X[part]) + exact_e;
  if (exact_s > value{(1ll << q) - 1, emax - q + 1}.to_rational()) return true;
  if (r.infinite) return false;
  const value half_ulp{1, ulp_exponent(exact_s) + h_exponent};
  return abs(r.v.to_rational() - t.X[part]) <= exact_e + half_ulp.to_rational();
}

std::string describe(const value &v) {
  std::ostringstream s;
  s << v.to_double();
  return s.str();
}

// One working precision a test, so that CTest runs them side by side: 8, 5
// and 3 bits stand for the x87's 64, 53 and 24 over binary32's 24.
class ReducedFormat : public ::testing::TestWithParam<int> {};

TEST_P(ReducedFormat, EveryOperandSetIsWithinThePerCaseBound) {
  const int p = GetParam();
  const std::vector<value> values = all_values();
  long sets = 0, checks = 0, rounded = 0, failures = 0;
  for (const value &a : values)
    for (const value &b : values)
      for (const value &c : values)
        for (const value &d : values) {
          if (c.m == 0 && d.m == 0) continue;
          ++sets;
          const bool formula_a =
              std::fabs(c.to_double()) < std::fabs(d.to_double());
          const exact_terms t(a, b, c, d, formula_a);
          for (const mode m : divsc3_check::all_rounding_modes) {
            const int u_exponent = m == mode::nearest ? -p : 1 - p;
            const double u_d = std::ldexp(1.0, u_exponent);
            mpq_class u(1);
            mpq_div_2exp(u.get_mpq_t(), u.get_mpq_t(), -u_exponent);
            const parts r = smith(a, b, c, d, formula_a, p, m);
            const value extended[2] = {r.x, r.y};
            for (int part = 0; part < 2; ++part) {
              ++checks;
              const double e = bound<double>(t.Xd[part], t.Xd[1 - part], t.wd,
                                             t.kd, t.td[part], u_d);
              bool ok = within(extended[part], t, part, e, u);
              const delivered out = deliver(extended[part], m);
              // The bound in ulps needs the sums only where delivery rounds.
              if (ok && (out.infinite ||
                         out.v.to_double() != extended[part].to_double())) {
                ++rounded;
                ok = within_in_ulps(out, t, part, e, u, m);
              }
              if (!ok && ++failures <= 10)
                ADD_FAILURE()
                    << "(" << describe(a) << " + " << describe(b) << "i) / ("
                    << describe(c) << " + " << describe(d) << "i), formula "
                    << (formula_a ? "A" : "B") << ", " << p << " bits, "
                    << divsc3_model::name(m) << ": part " << part << " = "
                    << describe(extended[part]) << ", exact " << t.Xd[part];
            }
          }
        }
  std::cout << values.size() << " values, " << sets << " operand sets, " << p
            << "-bit working precision, 4 modes: " << checks
            << " parts checked (" << rounded << " rounded at delivery), "
            << failures << " outside the bound\n";
  EXPECT_EQ(0, failures);
}

INSTANTIATE_TEST_SUITE_P(WorkingPrecision, ReducedFormat,
                         ::testing::Values(8, 5, 3), [](const auto &info) {
                           return std::to_string(info.param) + "_bits";
                         });

TEST(ReducedFormatLinks, TheRoutineIsThisProjectsObject) {
  EXPECT_TRUE(divsc3_check::in_this_executable(
      reinterpret_cast<const void *>(&__divsc3),
      reinterpret_cast<const void *>(&round_at)));
}

} // namespace
