// The accuracy report: __divsc3, the correctly rounded object and the
// alternatives against the correctly rounded quotient, computed from exact
// rationals (GMP) and rounded once to binary32, subnormals included
// (divsc3_model::exact_quotient), over several operand distributions.
//
//   accuracy CASES SEED REPORT.md HISTOGRAM.dat WORST_CASES.txt
//
// writes the Markdown report and the histogram data that accuracy.gp plots.
// WORST_CASES.txt is the committed file of constructed worst cases
// (accuracy/worst_cases.txt), which the report's last section describes.

#include "divsc3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "alternatives.h"
#include "binary32.h"
#include "command_line.h"
#include "exact_quotient.h"
#include "operand_generators.h"
#include "worst_cases_file.h"

// The correctly rounded object's entry, renamed so that the report links
// both routines.
extern "C" __complex__ float divsc3_correctly_rounded(float, float, float,
                                                      float);

namespace {

using divsc3_check::bits;
using divsc3_check::operand_generator;
using divsc3_check::operands;

struct method {
  const char *name;
  division (*divide)(float, float, float, float);
  const char *cdiv_options = ""; // what makes cdiv divide with it, if it can
};

division routine(float a, float b, float c, float d) {
  const __complex__ float q = __divsc3(a, b, c, d);
  return {__real__ q, __imag__ q};
}

division correctly_rounded(float a, float b, float c, float d) {
  const __complex__ float q = divsc3_correctly_rounded(a, b, c, d);
  return {__real__ q, __imag__ q};
}

// The objects come first: with --rows, only their rows are written.
#if defined(__x86_64__)
const method methods[] = {
    {"__divsc3 x86-64 (Smith, x87 extended)", routine},
    {"divsc3_correctly_rounded.o, x86-64", correctly_rounded,
     "--correctly-rounded "},
#else
const method methods[] = {
    {"__divsc3 (Smith, x87 extended)", routine},
    {"divsc3_correctly_rounded.o", correctly_rounded, "--correctly-rounded "},
#endif
    {"Smith's method in double", smith_double},
    {"Smith's method in float", smith_float},
    {"textbook formula in float", textbook_float},
};
constexpr int method_count = std::size(methods);
constexpr int object_count = 2;

using divsc3_check::distribution;
using divsc3_check::read_worst_cases;
using divsc3_check::worst_case;

// The report's own selection, with names for readers.
const distribution distributions[] = {
    {"well-scaled (exponents in [-8, 8])", &operand_generator::well_scaled},
    {"wide exponent range (exponents in [-60, 60])",
     &operand_generator::wide_exponents},
    {"near-cancellation (b close to -a c / d)", &operand_generator::cancelling},
    {"results near overflow and underflow",
     &operand_generator::near_range_limits},
};

constexpr double infinite_error = std::numeric_limits<double>::infinity();

// The errors of each method against the exact quotient of one operand set.
class measured_quotient {
public:
  // Finite operands over a nonzero divisor.
  void set(const operands &o) {
    exact_.compute(bits(o.a), bits(o.b), bits(o.c), bits(o.d));
    x_ = divsc3_check::from_bits(exact_.correctly_rounded(0));
    y_ = divsc3_check::from_bits(exact_.correctly_rounded(1));
    re_d_ = exact_.exact(0);
    im_d_ = exact_.exact(1);
  }

  struct errors {
    double componentwise; // the larger part's error, in ulps of that part
    double normwise;      // in units of 2^-24
    bool correct;         // both parts correctly rounded
  };

  // Each finite part's difference from the exact part is taken once and
  // serves both measures.
  errors measure(const division &q) {
    const double dx = std::isfinite(q.x) ? exact_.difference(0, bits(q.x)) : 0;
    const double dy = std::isfinite(q.y) ? exact_.difference(1, bits(q.y)) : 0;
    return {std::max(ulps(q.x, dx, x_), ulps(q.y, dy, y_)),
            normwise_units(q, dx, dy), q.x == x_ && q.y == y_};
  }

  float x() const { return x_; }
  float y() const { return y_; }

private:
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

  divsc3_model::exact_quotient exact_;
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

// The report's section on the constructed cases: each divided by the routine
// to nearest at the default precision and measured against the exact
// quotient and its proved bound.
std::string constructed_section(const char *path) {
  struct result {
    const worst_case *k;
    double error, bound, normwise;
    int part; // the part with the larger error
    float x, y, rx, ry;
    bool within, within_normwise;
  };
  // docs/error-bound.md's normwise bound to nearest at 64 bits:
  // (2^-24 + C 2^-64) |Z|, plus 2^-150 for each part delivered subnormal.
  const auto within_normwise = [](double normwise_u, double x, double y,
                                  float qx, float qy) {
    const double size = std::hypot(x, y);
    const double error = std::ldexp(normwise_u, -24) * size;
    const int subnormal_parts =
        (std::fabs(qx) <= 0x1p-126) + (std::fabs(qy) <= 0x1p-126);
    return error <=
           (0x1p-24 + 4.7071071 * 0x1p-64) * size + subnormal_parts * 0x1p-150;
  };
  std::vector<worst_case> cases;
  if (const std::string error = read_worst_cases(path, cases); !error.empty()) {
    std::cerr << "accuracy: " << error << "\n";
    std::exit(2);
  }
  divsc3_model::exact_quotient exact;
  std::vector<result> results;
  std::vector<std::string> families;
  for (const worst_case &k : cases) {
    if (!exact.compute(k.o[0], k.o[1], k.o[2], k.o[3])) {
      std::cerr << "accuracy: a worst case in " << path
                << " is not an ordinary quotient\n";
      std::exit(2);
    }
    const division q = routine(
        divsc3_check::from_bits(k.o[0]), divsc3_check::from_bits(k.o[1]),
        divsc3_check::from_bits(k.o[2]), divsc3_check::from_bits(k.o[3]));
    const double ex = exact.error_ulps(0, bits(q.x)),
                 ey = exact.error_ulps(1, bits(q.y));
    const double normwise =
        std::ldexp(exact.normwise_error(bits(q.x), bits(q.y)), 24);
    results.push_back(
        {&k, std::max(ex, ey),
         std::max(exact.bound_ulps(0), exact.bound_ulps(1)), normwise,
         ey > ex ? 1 : 0, q.x, q.y,
         divsc3_check::from_bits(exact.correctly_rounded(0)),
         divsc3_check::from_bits(exact.correctly_rounded(1)),
         exact.within_bound(0, bits(q.x)) && exact.within_bound(1, bits(q.y)),
         within_normwise(normwise, exact.exact(0), exact.exact(1), q.x, q.y)});
    if (std::find(families.begin(), families.end(), k.family) == families.end())
      families.push_back(k.family);
  }

  const auto command = [](const worst_case &k) {
    std::string c = "cdiv --bound";
    for (std::uint32_t v : k.o)
      c += " " + bits_argument(divsc3_check::from_bits(v));
    return c;
  };
  const auto describe = [&](const result &r) {
    const worst_case &k = *r.k;
    std::ostringstream s;
    s << ulps_text(r.error) << " ulps in " << (r.part == 0 ? "x" : "y")
      << " (bound " << ulps_text(r.bound) << ", normwise "
      << ulps_text(r.normwise) << " u) for ("
      << hex(divsc3_check::from_bits(k.o[0])) << " + "
      << hex(divsc3_check::from_bits(k.o[1])) << "i) / ("
      << hex(divsc3_check::from_bits(k.o[2])) << " + "
      << hex(divsc3_check::from_bits(k.o[3])) << "i): gave " << hex(r.x)
      << " + " << hex(r.y) << "i, correctly rounded " << hex(r.rx) << " + "
      << hex(r.ry) << "i.  `" << command(k) << "`\n";
    return s.str();
  };

  std::ostringstream s;
  long within = 0, within_norm = 0;
  for (const result &r : results) {
    within += r.within;
    within_norm += r.within_normwise;
  }
  s << "\n## Constructed worst cases\n\n"
    << "Random operands almost never make a part's numerator (a c + b d for "
       "x, b c - a d for y) cancel, so `accuracy/worst_cases.cpp` builds "
       "operands that do: for a divisor c, d it takes a and b from the "
       "extended Euclidean algorithm (the continued fraction of d/c), so "
       "that the numerator is a few units of the products' last bit while "
       "the products are near 2^48 units, cancellation to about 2^-48. "
       "Families: the formula (A divides through by d, B by c), the part "
       "that cancels, and how: *near* (a tiny nonzero exact part), *zero* "
       "(an exact zero part) and *subnormal* (a cancelled part below "
       "2^-126). The worst of each family by componentwise error, by "
       "proved bound and by normwise error are committed in "
       "`accuracy/worst_cases.txt`, which `make test` holds against the "
       "model and the proved bound in every rounding mode and precision "
       "control. Here each is divided to nearest at 64-bit precision; the "
       "bound is the proved per-case bound in ulps of the correctly rounded "
       "part, and `cdiv --bound` prints it with the error. "
    << within << " of " << results.size()
    << " cases lie within their bound in both parts, and " << within_norm
    << " within the proved normwise bound, (2^-24 + 4.7071071 2^-64) |Z| "
       "plus 2^-150 for each part delivered subnormal "
       "(docs/error-bound.md).\n\n"
    << "These are not samples: the componentwise error grows as the part's "
       "numerator cancels, to hundreds of ulps, and where the exact part is "
       "0 any nonzero part the routine delivers is an error of |part| / "
       "2^-149 ulps, without limit (the zero family's figures grow with "
       "|Z|: the delivered part is about 2^-65 |Z|), while the normwise "
       "error stays within a unit of 2^-24.\n\n"
    << "| Family | cases | max error (ulps) | max bound (ulps) | max normwise "
       "(u) |\n"
    << "| --- | ---: | ---: | ---: | ---: |\n";
  std::vector<const result *> worst_of_family;
  for (const std::string &f : families) {
    double error = 0, bound = 0, normwise = 0;
    long n = 0;
    const result *worst = nullptr;
    for (const result &r : results) {
      if (r.k->family != f) continue;
      ++n;
      error = std::max(error, r.error);
      bound = std::max(bound, r.bound);
      normwise = std::max(normwise, r.normwise);
      if (worst == nullptr || r.error > worst->error) worst = &r;
    }
    worst_of_family.push_back(worst);
    s << "| " << f << " | " << n << " | " << ulps_text(error) << " | "
      << ulps_text(bound) << " | " << ulps_text(normwise) << " |\n";
  }
  s << "\n### The worst case of each family\n\n";
  for (const result *r : worst_of_family)
    s << "- " << r->k->family << ": " << describe(*r);
  const result *norm_worst = &results.front();
  for (const result &r : results)
    if (r.normwise > norm_worst->normwise) norm_worst = &r;
  s << "\nThe largest normwise error, in " << norm_worst->k->family << ": "
    << describe(*norm_worst);
  return s.str();
}

} // namespace

// The other architecture's rows, from `accuracy --rows`: for each
// distribution's name, its table rows.
std::map<std::string, std::string> read_rows(const char *path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "accuracy: cannot read " << path << "\n";
    std::exit(2);
  }
  std::map<std::string, std::string> rows;
  std::string line, name;
  while (std::getline(in, line))
    if (line.rfind("### ", 0) == 0)
      name = line.substr(4);
    else if (line.rfind("| ", 0) == 0 && line.rfind("| Method", 0) != 0 &&
             line.rfind("| ---", 0) != 0 && !name.empty())
      rows[name] += line + "\n";
  return rows;
}

int main(int argc, char **argv) {
  // accuracy --rows CASES SEED ROWS.md: only the objects' table rows, to be
  // merged into the other architecture's report.
  const bool rows_only = argc == 5 && std::string(argv[1]) == "--rows";
  if (rows_only) {
    ++argv;
    --argc;
  }
  if (!rows_only && argc != 6 && argc != 7) {
    std::cerr << "usage: accuracy CASES SEED REPORT.md HISTOGRAM.dat "
                 "WORST_CASES.txt [OTHER_ROWS.md]\n"
                 "       accuracy --rows CASES SEED ROWS.md\n";
    return 2;
  }
  const long cases = positive_argument("accuracy", argv[1], "CASES");
  const auto seed = static_cast<std::uint32_t>(
      positive_argument("accuracy", argv[2], "SEED"));
  const std::string constructed = rows_only ? "" : constructed_section(argv[5]);
  const std::map<std::string, std::string> other_rows =
      argc == 7 ? read_rows(argv[6]) : std::map<std::string, std::string>{};
  std::ofstream report(argv[3]), histogram(rows_only ? "/dev/null" : argv[4]);
  if (!report || !histogram) {
    std::cerr << "accuracy: cannot write " << (report ? argv[4] : argv[3])
              << "\n";
    return 2;
  }
  const int reported = rows_only ? object_count : method_count;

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
        measured_quotient exact;
        for (long i = w; i < cases; i += workers) {
          const operands &o = inputs[i];
          exact.set(o);
          outcome &r = outcomes[i];
          r.x = exact.x();
          r.y = exact.y();
          for (int m = 0; m < method_count; ++m) {
            const division q = methods[m].divide(o.a, o.b, o.c, o.d);
            r.computed[m] = q;
            const measured_quotient::errors e = exact.measure(q);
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
    for (int m = 0; m < reported; ++m) {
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
      if (m == object_count - 1 && other_rows.count(dist.name))
        tables << other_rows.at(dist.name);

      const operands &o = inputs[worst_case];
      const outcome &r = outcomes[worst_case];
      worst << "- " << methods[m].name << ": " << ulps_text(max_component)
            << " ulps for (" << hex(o.a) << " + " << hex(o.b) << "i) / ("
            << hex(o.c) << " + " << hex(o.d) << "i): gave "
            << hex(r.computed[m].x) << " + " << hex(r.computed[m].y)
            << "i, correctly rounded " << hex(r.x) << " + " << hex(r.y)
            << "i.  `cdiv " << methods[m].cdiv_options << bits_argument(o.a)
            << " " << bits_argument(o.b) << " " << bits_argument(o.c) << " "
            << bits_argument(o.d) << "`\n";
    }
    std::cerr << "accuracy: " << dist.name << ": " << cases << " cases\n";
  }

  if (rows_only) {
    report << tables.str();
    return report.flush() ? 0 : 1;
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
            "round to their formats."
         << (other_rows.empty()
                 ? ""
                 : " The rows marked x86-64 are the x86-64 objects, on the "
                   "same operand sets, from the same program built for "
                   "x86-64; the others are the i686 objects'.")
         << "\n\n"
         << "![Histogram of componentwise errors](accuracy.png)\n\n"
         << "## Results\n"
         << tables.str() << "\n## Worst cases found\n\n"
         << "Each with the `cdiv` command that divides it with __divsc3 "
            "(with the correctly rounded object for its row).\n"
         << worst.str() << constructed;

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
