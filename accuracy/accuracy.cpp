// The accuracy report: __divsc3 and the alternatives against the correctly
// rounded quotient, computed from exact rationals (GMP) and rounded once to
// binary32 (MPFR, subnormals included), over several operand distributions.
//
//   accuracy CASES SEED REPORT.md HISTOGRAM.dat
//
// writes the Markdown report and the histogram data that accuracy.gp plots.

#include "divsc3.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gmp.h>
#include <mpfr.h>

#include "alternatives.h"
#include "binary32.h"
#include "operand_generators.h"

namespace {

using divsc3_check::bits;
using divsc3_check::operand_generator;
using divsc3_check::operands;

struct method {
  const char *name;
  division (*divide)(float, float, float, float);
};

division routine(float a, float b, float c, float d) {
  const __complex__ float q = __divsc3(a, b, c, d);
  return {__real__ q, __imag__ q};
}

const method methods[] = {
    {"__divsc3 (Smith, x87 extended)", routine},
    {"Smith's method in double", smith_double},
    {"Smith's method in float", smith_float},
    {"textbook formula in float", textbook_float},
};
constexpr int method_count = std::size(methods);

struct distribution {
  const char *name;
  operands (operand_generator::*draw)();
};

const distribution distributions[] = {
    {"well-scaled (exponents in [-8, 8])", &operand_generator::well_scaled},
    {"wide exponent range (exponents in [-60, 60])",
     &operand_generator::wide_exponents},
    {"near-cancellation (b close to -a c / d)", &operand_generator::cancelling},
    {"results near overflow and underflow",
     &operand_generator::near_range_limits},
};

constexpr double infinite_error = std::numeric_limits<double>::infinity();

// Exact arithmetic on one operand set, and the errors of each method.
class exact_quotient {
public:
  exact_quotient() {
    for (mpq_ptr q : {a_, b_, c_, d_, t_, u_, den_, re_, im_, diff_})
      mpq_init(q);
    mpfr_init2(rounded_, 24);
  }
  ~exact_quotient() {
    for (mpq_ptr q : {a_, b_, c_, d_, t_, u_, den_, re_, im_, diff_})
      mpq_clear(q);
    mpfr_clear(rounded_);
  }
  exact_quotient(const exact_quotient &) = delete;
  exact_quotient &operator=(const exact_quotient &) = delete;

  // re = (a c + b d) / (c^2 + d^2), im = (b c - a d) / (c^2 + d^2), exactly,
  // and each rounded once to binary32.
  void set(const operands &o) {
    mpq_set_d(a_, o.a);
    mpq_set_d(b_, o.b);
    mpq_set_d(c_, o.c);
    mpq_set_d(d_, o.d);
    mpq_mul(t_, c_, c_);
    mpq_mul(u_, d_, d_);
    mpq_add(den_, t_, u_);
    mpq_mul(t_, a_, c_);
    mpq_mul(u_, b_, d_);
    mpq_add(re_, t_, u_);
    mpq_div(re_, re_, den_);
    mpq_mul(t_, b_, c_);
    mpq_mul(u_, a_, d_);
    mpq_sub(im_, t_, u_);
    mpq_div(im_, im_, den_);
    x_ = round(re_);
    y_ = round(im_);
    re_d_ = mpq_get_d(re_);
    im_d_ = mpq_get_d(im_);
  }

  struct errors {
    double componentwise; // the larger part's error, in ulps of that part
    double normwise;      // in units of 2^-24
    bool correct;         // both parts correctly rounded
  };

  // Each finite part's difference from the exact part is taken once and
  // serves both measures.
  errors measure(const division &q) {
    const double dx = std::isfinite(q.x) ? difference(q.x, re_) : 0;
    const double dy = std::isfinite(q.y) ? difference(q.y, im_) : 0;
    return {std::max(ulps(q.x, dx, x_), ulps(q.y, dy, y_)),
            normwise_units(q, dx, dy), q.x == x_ && q.y == y_};
  }

  float x() const { return x_; }
  float y() const { return y_; }

private:
  float round(const mpq_t v) {
    // binary32's exponent range in MPFR's convention, then subnormals.
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(-148);
    mpfr_set_emax(128);
    int t = mpfr_set_q(rounded_, v, MPFR_RNDN);
    t = mpfr_subnormalize(rounded_, t, MPFR_RNDN);
    const float f = mpfr_get_flt(rounded_, MPFR_RNDN);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return f;
  }

  // |q - exact| / max(|exact|, 2^-126), in units of 2^-24: below the normal
  // range no binary32 result can do better than an absolute error of about
  // 2^-150, so the error is taken relative to the smallest normal there.
  // Where the correctly rounded quotient overflows, the error is 0 for that
  // infinity and infinite for anything else.
  double normwise_units(const division &q, double dx, double dy) const {
    if (std::isinf(x_) || std::isinf(y_))
      return q.x == x_ && q.y == y_ ? 0 : infinite_error;
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return infinite_error;
    const double size = std::max(std::hypot(re_d_, im_d_), 0x1p-126);
    return std::hypot(dx, dy) / size * 0x1p24;
  }

  double difference(float computed, const mpq_t exact) {
    mpq_set_d(diff_, computed);
    mpq_sub(diff_, diff_, exact);
    return mpq_get_d(diff_);
  }

  // The error of a part, given its difference from the exact part, in ulps
  // of the correctly rounded part.
  static double ulps(float computed, double difference, float rounded) {
    if (std::isnan(computed)) return infinite_error;
    if (std::isinf(rounded) || std::isinf(computed))
      return computed == rounded ? 0 : infinite_error;
    int exponent = 0;
    std::frexp(rounded, &exponent);
    const int ulp_exponent =
        rounded == 0 ? -149 : std::max(exponent, -125) - 24;
    return std::ldexp(std::fabs(difference), -ulp_exponent);
  }

  mpq_t a_, b_, c_, d_, t_, u_, den_, re_, im_, diff_;
  mpfr_t rounded_;
  float x_ = 0, y_ = 0;
  double re_d_ = 0, im_d_ = 0;
};

struct outcome {
  float componentwise[method_count];
  float normwise[method_count];
  bool correct[method_count];
  division computed[method_count];
  float x, y;
};

// Histogram bins of componentwise error: 0, then up to 2^k ulps for
// k = -1 .. 20, then more (an infinite error included).
constexpr int bin_count = 24;

int bin_of(double ulps) {
  if (ulps == 0) return 0;
  for (int k = -1; k <= 20; ++k)
    if (ulps <= std::ldexp(1.0, k)) return k + 2;
  return bin_count - 1;
}

std::string bin_label(int bin) {
  if (bin == 0) return "0";
  if (bin == bin_count - 1) return ">2^20";
  return "<=2^" + std::to_string(bin - 2);
}

std::string hex(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
  return text;
}

std::string bits_argument(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "bits:0x%08x",
                static_cast<unsigned>(bits(v)));
  return text;
}

std::string ulps_text(double v) {
  if (std::isinf(v)) return "inf";
  char text[32];
  std::snprintf(text, sizeof text, v < 10 ? "%.7g" : "%.4g", v);
  return text;
}

double percentile(std::vector<float> values, double p) {
  const auto k = static_cast<std::size_t>(p * (values.size() - 1));
  std::nth_element(values.begin(), values.begin() + k, values.end());
  return values[k];
}

long argument(const char *text, const char *what) {
  char *end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || v <= 0) {
    std::cerr << "accuracy: " << what << " must be a positive integer, not '"
              << text << "'\n";
    std::exit(2);
  }
  return v;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 5) {
    std::cerr << "usage: accuracy CASES SEED REPORT.md HISTOGRAM.dat\n";
    return 2;
  }
  const long cases = argument(argv[1], "CASES");
  const auto seed = static_cast<std::uint32_t>(argument(argv[2], "SEED"));
  std::ofstream report(argv[3]), histogram(argv[4]);
  if (!report || !histogram) {
    std::cerr << "accuracy: cannot write " << (report ? argv[4] : argv[3])
              << "\n";
    return 2;
  }

  std::ostringstream tables, worst;
  long counts[method_count][bin_count] = {};
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());

  for (const distribution &dist : distributions) {
    // Operands first, one generator, so that the report does not depend on
    // the number of threads.
    operand_generator generate(seed);
    std::vector<operands> inputs;
    inputs.reserve(cases);
    while (static_cast<long>(inputs.size()) < cases) {
      const operands o = (generate.*dist.draw)();
      if (std::isfinite(o.a) && std::isfinite(o.b) && std::isfinite(o.c) &&
          std::isfinite(o.d) && (o.c != 0 || o.d != 0))
        inputs.push_back(o);
    }

    std::vector<outcome> outcomes(cases);
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
      pool.emplace_back([&, w] {
        exact_quotient exact;
        for (long i = w; i < cases; i += workers) {
          const operands &o = inputs[i];
          exact.set(o);
          outcome &r = outcomes[i];
          r.x = exact.x();
          r.y = exact.y();
          for (int m = 0; m < method_count; ++m) {
            const division q = methods[m].divide(o.a, o.b, o.c, o.d);
            r.computed[m] = q;
            const exact_quotient::errors e = exact.measure(q);
            r.componentwise[m] = static_cast<float>(e.componentwise);
            r.normwise[m] = static_cast<float>(e.normwise);
            r.correct[m] = e.correct;
          }
        }
      });
    for (auto &t : pool)
      t.join();

    tables << "\n### " << dist.name << "\n\n"
           << "| Method | max error (ulps) | 99.9th percentile (ulps) | "
              "correctly rounded | max normwise (u) | 99.9th normwise (u) |\n"
           << "| --- | ---: | ---: | ---: | ---: | ---: |\n";
    worst << "\n### " << dist.name << "\n\n";
    for (int m = 0; m < method_count; ++m) {
      std::vector<float> component(cases), norm(cases);
      long correct = 0, worst_case = 0;
      for (long i = 0; i < cases; ++i) {
        component[i] = outcomes[i].componentwise[m];
        norm[i] = outcomes[i].normwise[m];
        correct += outcomes[i].correct[m];
        ++counts[m][bin_of(component[i])];
        if (component[i] > component[worst_case]) worst_case = i;
      }
      const double max_component =
          *std::max_element(component.begin(), component.end());
      const double max_norm = *std::max_element(norm.begin(), norm.end());
      char share[64];
      std::snprintf(share, sizeof share, "%.4f%% (%ld not)",
                    100.0 * correct / cases, cases - correct);
      tables << "| " << methods[m].name << " | " << ulps_text(max_component)
             << " | " << ulps_text(percentile(component, 0.999)) << " | "
             << share << " | " << ulps_text(max_norm) << " | "
             << ulps_text(percentile(norm, 0.999)) << " |\n";

      const operands &o = inputs[worst_case];
      const outcome &r = outcomes[worst_case];
      worst << "- " << methods[m].name << ": " << ulps_text(max_component)
            << " ulps for (" << hex(o.a) << " + " << hex(o.b) << "i) / ("
            << hex(o.c) << " + " << hex(o.d) << "i): gave "
            << hex(r.computed[m].x) << " + " << hex(r.computed[m].y)
            << "i, correctly rounded " << hex(r.x) << " + " << hex(r.y)
            << "i.  `cdiv " << bits_argument(o.a) << " " << bits_argument(o.b)
            << " " << bits_argument(o.c) << " " << bits_argument(o.d) << "`\n";
    }
    std::cerr << "accuracy: " << dist.name << ": " << cases << " cases\n";
  }

  report << "# Accuracy of __divsc3\n\n"
         << "Generated by `make accuracy` (accuracy/accuracy.cpp): " << cases
         << " operand sets for each distribution, seed " << seed
         << ", round-to-nearest.\n\n"
         << "Each result is held against the correctly rounded quotient: the "
            "exact quotient as a rational (GMP), each part rounded once to "
            "binary32 with subnormals (MPFR). The componentwise error is the "
            "larger of the two parts' errors, in ulps of the correctly "
            "rounded part; the normwise error is |computed - exact| / "
            "|exact| in units of u = 2^-24. *Correctly rounded* counts "
            "quotients with both parts exactly right. The float and double "
            "alternatives are built with `-msse2 -mfpmath=sse`, so that they "
            "round to their formats.\n\n"
         << "![Histogram of componentwise errors](accuracy.png)\n\n"
         << "## Results\n"
         << tables.str() << "\n## Worst cases found\n\n"
         << "Each with the `cdiv` command that divides it with __divsc3.\n"
         << worst.str();

  histogram << "bin";
  for (const method &m : methods)
    histogram << "\t\"" << m.name << "\"";
  histogram << "\n";
  for (int b = 0; b < bin_count; ++b) {
    histogram << bin_label(b);
    for (int m = 0; m < method_count; ++m)
      histogram << "\t" << counts[m][b];
    histogram << "\n";
  }
  return 0;
}
