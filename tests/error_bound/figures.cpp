// error_bound_figures [--print] DOCUMENT: computes every figure that
// docs/error-bound.md states, from the exact quotient and its per-case bound,
// the software model and the routine itself, and checks that the document
// states each one as computed.  Each figure is a phrase of the document with
// the computed numbers in it, compared with the document's text with its line
// breaks and runs of blanks made single blanks; a table is compared row by
// row.  With --print it prints the phrases, for updating the document.
//
// Exit status: 0 if the document states every figure as computed, 1 if not, 2
// on bad usage or an unreadable document.

#include "divsc3.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <mpfr.h>

#include "against_model.h"
#include "binary32.h"
#include "divsc3_model.h"
#include "exact_quotient.h"
#include "x87_environment.h"

namespace {

using divsc3_check::bits;
using divsc3_check::from_bits;
using divsc3_model::exact_quotient;
using divsc3_model::rounding;

// printf with MPFR's conversions too (%Rg, %RUg, ...).
std::string format(const char *f, ...) {
  va_list args;
  va_start(args, f);
  char *text = nullptr;
  if (mpfr_vasprintf(&text, f, args) < 0) throw std::runtime_error("format");
  va_end(args);
  std::string s(text);
  mpfr_free_str(text);
  return s;
}

std::string shortest(float v) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

std::uint32_t binary32(float v) { return bits(v); }

// A bound, rounded up to 7 significant digits.
std::string up(double v) {
  mpfr_t t;
  mpfr_init2(t, 53);
  mpfr_set_d(t, v, MPFR_RNDN);
  std::string s = format("%.7RUg", t);
  mpfr_clear(t);
  return s;
}

// One division by the routine in an environment, checked against the model,
// which also gives the extended parts x~ and y~ before delivery.
struct division {
  std::uint32_t x, y;     // delivered
  long double x_extended; // x~, exact: 64 bits and the x87's range
  double x_extended_log2; // of |x~|, nonzero
};

division divide(const std::uint32_t o[4], rounding mode, int precision) {
  __complex__ float q;
  {
    const divsc3_check::x87_environment environment(mode, precision);
    q = __divsc3(from_bits(o[0]), from_bits(o[1]), from_bits(o[2]),
                 from_bits(o[3]));
  }
  divsc3_model::model model(precision);
  const divsc3_model::result r = model.divide(o[0], o[1], o[2], o[3], mode);
  if (r.x != bits(__real__ q) || r.y != bits(__imag__ q))
    throw std::runtime_error("the model and the routine disagree");
  mpfr_t x;
  mpfr_init2(x, 64);
  const std::string text = model.x();
  mpfr_strtofr(x, text.substr(0, text.find(' ')).c_str(), nullptr, 0,
               MPFR_RNDN);
  division d{r.x, r.y, mpfr_get_ld(x, MPFR_RNDN), 0};
  if (!mpfr_zero_p(x)) {
    mpfr_abs(x, x, MPFR_RNDN);
    mpfr_log2(x, x, MPFR_RNDN);
    d.x_extended_log2 = mpfr_get_d(x, MPFR_RNDN);
  }
  mpfr_clear(x);
  return d;
}

// The per-case bound's example, (1 + 2i)/(3 + 4i) to nearest at 64 bits.
void well_scaled(std::vector<std::string> &figures) {
  exact_quotient exact;
  const std::uint32_t o[4] = {binary32(1), binary32(2), binary32(3),
                              binary32(4)};
  exact.compute(o[0], o[1], o[2], o[3]);
  const double u = std::ldexp(1.0, -64);
  figures.push_back(
      format("E_x = %.2e, E_y = %.2e", exact.bound(0), exact.bound(1)));
  figures.push_back(
      format("the bounds are 0.5 + 2^%.1f ulps (x) and 0.5 + 2^%.1f ulps (y)",
             std::log2(exact.bound_ulps(0) - 0.5),
             std::log2(exact.bound_ulps(1) - 0.5)));
  figures.push_back(format("E_x is %.2f u |X| and E_y is %.2f u |Y|",
                           exact.bound(0) / (u * exact.exact(0)),
                           exact.bound(1) / (u * exact.exact(1))));
  figures.push_back(format("u |X| / ulp32(X) is 2^-64 0.44 / 2^-25 = 2^%.2f",
                           std::log2(u * exact.exact(0) / std::ldexp(1, -25))));
}

// Section 4: a part beyond M, delivered toward zero as M.
void beyond_the_largest(std::vector<std::string> &figures) {
  exact_quotient exact;
  const std::uint32_t o[4] = {0x7f400000, 0, 0x21800000, 0}; // 0x1.8p127, 2^-60
  exact.compute(o[0], o[1], o[2], o[3], rounding::toward_zero);
  const division d = divide(o, rounding::toward_zero, 64);
  if (d.x != 0x7f7fffff || exact.ulps_form_applies(0))
    throw std::runtime_error("0x1.8p127 / 2^-60 toward zero has changed");
  figures.push_back(format("toward zero, 0x1.8p127 / 2^-60 has X = %a and is "
                           "delivered as M, %.3g ulps from X",
                           exact.exact(0), exact.error_ulps(0, d.x)));
}

// Section 5a: C = [g + (1 + g) u f] / u, f at w = 1/2, and the normwise
// bounds on the delivered result, every figure rounded up.
void normwise(std::vector<std::string> &figures) {
  constexpr mpfr_prec_t precision = 256;
  mpfr_t u, g, f, t, c, h32, c1, bound;
  for (mpfr_ptr v : {u, g, f, t, c, h32, c1, bound})
    mpfr_init2(v, precision);
  std::string relative;
  figures.push_back(
      "| mode, precision | u | C | normwise bound on the result (normal range) "
      "|");
  figures.push_back("|---|---|---|---|");
  for (const int p : {64, 53, 24})
    for (const bool directed : {false, true}) {
      const int u_exponent = directed ? 1 - p : -p;
      mpfr_set_ui_2exp(u, 1, u_exponent, MPFR_RNDN);
      // g = (1 + u)^2 / (1 - u) - 1
      mpfr_add_ui(g, u, 1, MPFR_RNDU);
      mpfr_sqr(g, g, MPFR_RNDU);
      mpfr_ui_sub(t, 1, u, MPFR_RNDD);
      mpfr_div(g, g, t, MPFR_RNDU);
      mpfr_sub_ui(g, g, 1, MPFR_RNDU);
      // f = (1/2 + (1/sqrt 2 + 1/2)(1 + u)) / (1 - u - u^2/2)
      mpfr_set_ui(f, 2, MPFR_RNDN);
      mpfr_rec_sqrt(f, f, MPFR_RNDU);
      mpfr_add_d(f, f, 0.5, MPFR_RNDU);
      mpfr_add_ui(t, u, 1, MPFR_RNDU);
      mpfr_mul(f, f, t, MPFR_RNDU);
      mpfr_add_d(f, f, 0.5, MPFR_RNDU);
      mpfr_sqr(t, u, MPFR_RNDU);
      mpfr_div_2ui(t, t, 1, MPFR_RNDU);
      mpfr_add(t, t, u, MPFR_RNDU);
      mpfr_ui_sub(t, 1, t, MPFR_RNDD);
      mpfr_div(f, f, t, MPFR_RNDU);
      // C = g/u + (1 + g) f
      mpfr_add_ui(c, g, 1, MPFR_RNDU);
      mpfr_mul(c, c, f, MPFR_RNDU);
      mpfr_div(t, g, u, MPFR_RNDU);
      mpfr_add(c, c, t, MPFR_RNDU);

      std::string row =
          format("| %s, %d | 2^%d | %.8RUg | ",
                 directed ? "directed" : "to nearest", p, u_exponent, c);
      if (p == 24) {
        // Delivery in the normal range is exact: C u |Z|.
        mpfr_mul(bound, c, u, MPFR_RNDU);
        row += format("%.8RUg 2^%d \\|Z\\| = %.5RUe \\|Z\\| |", c, u_exponent,
                      bound);
      } else {
        // (h32 + C u (1 + h32)) |Z| = h32 (1 + C u (1 + h32) / h32) |Z|
        const int h32_exponent = directed ? -23 : -24;
        mpfr_set_ui_2exp(h32, 1, h32_exponent, MPFR_RNDN);
        mpfr_add_ui(c1, h32, 1, MPFR_RNDU);
        mpfr_mul(c1, c1, c, MPFR_RNDU);
        mpfr_mul(bound, c1, u, MPFR_RNDU);
        mpfr_div(bound, bound, h32, MPFR_RNDU);
        row += format("(2^%d + %.8RUg 2^%d) \\|Z\\| = 2^%d (1 + %.2RUe) "
                      "\\|Z\\| |",
                      h32_exponent, c1, u_exponent, h32_exponent, bound);
      }
      figures.push_back(row);
      if (!directed && p != 24) {
        mpfr_mul(t, c, u, MPFR_RNDN);
        mpfr_log2(t, t, MPFR_RNDN);
        relative +=
            format(p == 64 ? "plus a relative 2^%.1Rf" : " (resp. 2^%.1Rf)", t);
      }
    }
  figures.push_back(relative);
  for (mpfr_ptr v : {u, g, f, t, c, h32, c1, bound})
    mpfr_clear(v);
}

// Section 5b: a part whose exact value is 0, and a numerator that cancels to
// 2^-47 relative, in every environment.
void componentwise(std::vector<std::string> &figures) {
  exact_quotient exact;
  {
    const std::uint32_t o[4] = {binary32(10366955), binary32(-8312022),
                                binary32(8312022), binary32(10366955)};
    exact.compute(o[0], o[1], o[2], o[3]);
    const division d = divide(o, rounding::nearest, 64);
    if (d.x_extended == 0 || d.y != binary32(-1) || exact.exact(0) != 0)
      throw std::runtime_error("the exact part 0 example has changed");
    figures.push_back(format(
        "x~ = -2^%.2f, delivered as %s, about 2^%.0f ulps of the correctly "
        "rounded part (which is 0, ulp 2^-149); the bound E_x = %.3g allows "
        "this, %s ulps. y is -1, exact.",
        d.x_extended_log2, shortest(from_bits(d.x)).c_str(),
        std::log2(exact.error_ulps(0, d.x)), exact.bound(0),
        up(exact.bound_ulps(0)).c_str()));
    const std::uint32_t small[4] = {binary32(3), binary32(-1), binary32(1),
                                    binary32(3)};
    if (divide(small, rounding::nearest, 64).x_extended != 0)
      throw std::runtime_error("(3 - i)/(1 + 3i) no longer cancels exactly");
  }
  const std::uint32_t o[4] = {binary32(8388607), binary32(-8388606),
                              binary32(16777213), binary32(16777215)};
  exact.compute(o[0], o[1], o[2], o[3]);
  const double ac = 8388607.0 * 16777213.0;
  figures.push_back(
      format("X = 1/S = %.3g while T_x/|X| = |a c| = %.2g (2^%.0f)",
             exact.exact(0), ac, std::log2(ac)));
  figures.push_back("| mode, precision | error of x, ulps | bound_ulps_x | "
                    "error of y | bound_ulps_y |");
  figures.push_back("|---|---|---|---|---|");
  for (const int p : divsc3_check::all_precisions)
    for (const rounding mode : divsc3_check::all_rounding_modes) {
      exact.compute(o[0], o[1], o[2], o[3], mode, p);
      const division d = divide(o, mode, p);
      figures.push_back(
          format("| %s, %d | %.7g | %s | %.7g | %s |", divsc3_model::name(mode),
                 p, exact.error_ulps(0, d.x), up(exact.bound_ulps(0)).c_str(),
                 exact.error_ulps(1, d.y), up(exact.bound_ulps(1)).c_str()));
    }
}

// Section 6: the extremes of the tight range, in every environment.
void range(std::vector<std::string> &figures) {
  const std::uint32_t largest[4] = {0, 0x7f7fffff, 0, 0x00000001};
  const std::uint32_t smallest[4] = {0x00000001, 0, 0x00000001, 0x7f7fffff};
  double low = 0, high = -1e9;
  for (const int p : divsc3_check::all_precisions)
    for (const rounding mode : divsc3_check::all_rounding_modes) {
      if (divide(largest, mode, p).x_extended != 0x1.fffffep276L)
        throw std::runtime_error("(0 + M i)/(0 + 2^-149 i) is not M 2^149");
      const double e = divide(smallest, mode, p).x_extended_log2;
      low = std::min(low, e);
      high = std::max(high, e);
    }
  figures.push_back(format("a = c = 2^-149, b = 0, d = M, where |x~| lies in "
                           "[2^%.9f, 2^%.9f] over the 12 environments",
                           low, high));
}

std::string normalised(const std::string &text) {
  std::string s;
  bool blank = false;
  for (const char ch : text) {
    if (ch == ' ' || ch == '\n' || ch == '\t') {
      blank = true;
      continue;
    }
    if (blank && !s.empty()) s += ' ';
    blank = false;
    s += ch;
  }
  return s;
}

} // namespace

int main(int argc, char **argv) {
  const bool print = argc == 3 && std::strcmp(argv[1], "--print") == 0;
  if (argc != 2 && !print) {
    std::fprintf(stderr, "usage: %s [--print] DOCUMENT\n", argv[0]);
    return 2;
  }
  const char *path = argv[argc - 1];
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read '%s'\n", argv[0], path);
    return 2;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string document = normalised(buffer.str());

  std::vector<std::string> figures;
  try {
    well_scaled(figures);
    beyond_the_largest(figures);
    normwise(figures);
    componentwise(figures);
    range(figures);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  int missing = 0;
  for (const std::string &figure : figures) {
    if (print) {
      std::printf("%s\n", figure.c_str());
      continue;
    }
    const bool found = document.find(normalised(figure)) != std::string::npos;
    missing += !found;
    std::printf("%s: %s\n", found ? "stated" : "NOT STATED", figure.c_str());
  }
  if (missing)
    std::printf("%d figure(s) of %s are not as computed\n", missing, path);
  return missing ? 1 : 0;
}
