// worst_cases: builds operand sets on which a part of Smith's quotient loses
// the most ulps, and writes the worst of them as the data file that the tests
// hold against both oracles and the accuracy report describes.
//
//   worst_cases SEED COUNT OUTPUT
//
// Random draws almost never make a numerator cancel, so the operands are
// constructed.  The real part's exact numerator is a c + b d and the
// imaginary part's b c - a d.  With c = C 2^lc, d = D 2^ld for integers C, D
// below 2^24 and b's exponent tied to a's so that both products share their
// last bit, the numerator is 2^e (P A + Q B) with (P, Q) = (C, D) for x and
// (-D, C) for y.  The extended Euclidean algorithm on P and Q (the continued
// fraction of Q/P) gives every integer pair (A, B) with P A + Q B = r g,
// g = gcd(P, Q): one solution plus multiples of (Q, -P)/g.  Taking the
// multiple that makes A and B as long as binary32 allows, |A C| is near 2^48
// while the numerator is a few units of its last bit: cancellation to about
// 2^-48 relative, the most that 24-bit operands permit.  r = 0 gives exact
// zeros, where the routine can still deliver a tiny nonzero part.
//
// Each family fixes the formula (through |c| < |d| or not), the part that
// cancels and how far: near cancellation, an exact zero, or a cancelled part
// small enough to be delivered subnormal.  Within a family, signs, the
// divisor's exponent gap, its significands (some with trailing zeros, so
// that g > 1) and the quotient's scale vary.  COUNT operand sets are built
// for each family from SEED; each is divided by the routine to nearest at
// 64-bit precision and measured against the exact quotient, and the worst
// few by componentwise error, by proved bound and by normwise error are
// kept.  Every kept case is then checked within its bound in every rounding
// mode and precision control.  The output depends only on SEED and COUNT.

#include "divsc3.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "against_model.h"
#include "binary32.h"
#include "command_line.h"
#include "exact_quotient.h"
#include "x87_environment.h"

namespace {

using divsc3_check::bits;
using divsc3_check::from_bits;
using divsc3_model::rounding;

enum class extent { near, zero, subnormal };

struct family {
  const char *name;
  bool formula_a; // |c| < |d|
  int part;       // 0: x cancels, 1: y cancels
  extent how;
};

const family families[] = {
    {"A.x.near", true, 0, extent::near},
    {"A.y.near", true, 1, extent::near},
    {"B.x.near", false, 0, extent::near},
    {"B.y.near", false, 1, extent::near},
    {"A.x.zero", true, 0, extent::zero},
    {"A.y.zero", true, 1, extent::zero},
    {"B.x.zero", false, 0, extent::zero},
    {"B.y.zero", false, 1, extent::zero},
    {"A.x.subnormal", true, 0, extent::subnormal},
    {"A.y.subnormal", true, 1, extent::subnormal},
    {"B.x.subnormal", false, 0, extent::subnormal},
    {"B.y.subnormal", false, 1, extent::subnormal},
};

// Kept for each family and each of the three measures.
constexpr int kept_per_measure = 6;

constexpr std::int64_t significand_limit = (std::int64_t{1} << 24) - 1;

struct operand_bits {
  std::uint32_t a, b, c, d;
  auto key() const { return std::tie(a, b, c, d); }
  bool operator<(const operand_bits &o) const { return key() < o.key(); }
};

struct measured {
  operand_bits o;
  double componentwise; // the larger part's error, ulps
  double bound;         // the larger part's proved bound, ulps
  double normwise;      // |delivered - Z| / |Z|, in units of 2^-24
  int worse_part;       // the part with the larger error
};

// A deterministic source of integers: the same on every standard library.
class source {
public:
  explicit source(std::uint64_t seed) : engine_(seed) {}
  std::int64_t below(std::int64_t n) {
    return static_cast<std::int64_t>(engine_() % static_cast<std::uint64_t>(n));
  }
  std::int64_t between(std::int64_t low, std::int64_t high) {
    return low + below(high - low + 1);
  }
  bool coin() { return below(2) != 0; }
  std::int64_t sign() { return coin() ? -1 : 1; }

private:
  std::mt19937_64 engine_;
};

// g = gcd(p, q) >= 0 and p u + q v = g.
std::int64_t extended_gcd(std::int64_t p, std::int64_t q, std::int64_t &u,
                          std::int64_t &v) {
  std::int64_t r0 = p, r1 = q, u0 = 1, u1 = 0, v0 = 0, v1 = 1;
  while (r1 != 0) {
    const std::int64_t t = r0 / r1;
    std::tie(r0, r1) = std::make_tuple(r1, r0 - t * r1);
    std::tie(u0, u1) = std::make_tuple(u1, u0 - t * u1);
    std::tie(v0, v1) = std::make_tuple(v1, v0 - t * v1);
  }
  if (r0 < 0) {
    r0 = -r0;
    u0 = -u0;
    v0 = -v0;
  }
  u = u0;
  v = v0;
  return r0;
}

std::int64_t floor_div(std::int64_t n, std::int64_t d) {
  std::int64_t q = n / d;
  if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
  return q;
}

std::int64_t ceil_div(std::int64_t n, std::int64_t d) {
  return -floor_div(-n, d);
}

// The k for which |base + k step| <= limit, narrowing [low, high].
void narrow(std::int64_t base, std::int64_t step, std::int64_t &low,
            std::int64_t &high) {
  if (step == 0) {
    if (std::abs(base) > significand_limit) high = low - 1;
    return;
  }
  std::int64_t k1 = ceil_div(-significand_limit - base, step);
  std::int64_t k2 = floor_div(significand_limit - base, step);
  if (step < 0) {
    k1 = ceil_div(significand_limit - base, step);
    k2 = floor_div(-significand_limit - base, step);
  }
  low = std::max(low, k1);
  high = std::min(high, k2);
}

int bit_length(std::int64_t v) {
  int n = 0;
  for (std::uint64_t m = static_cast<std::uint64_t>(std::llabs(v)); m != 0;
       m >>= 1)
    ++n;
  return n;
}

// n 2^e as binary32 bits, if it is exactly a finite binary32 value.
std::optional<std::uint32_t> exactly(std::int64_t n, int e) {
  const double v = std::ldexp(static_cast<double>(n), e);
  const float f = static_cast<float>(v);
  if (!std::isfinite(f) || static_cast<double>(f) != v) return std::nullopt;
  return bits(f);
}

// A signed 24-bit significand, its top bit set and, now and then, its low
// bits clear, so that the divisor's two significands share factors.
std::int64_t significand(source &s) {
  std::int64_t m = (std::int64_t{1} << 23) | s.below(std::int64_t{1} << 23);
  if (s.below(4) == 0) m &= ~((std::int64_t{1} << s.between(1, 12)) - 1);
  return s.sign() * m;
}

// One operand set of the family, or nothing when the draw does not fit
// binary32 or the formula the family is about.
std::optional<operand_bits> construct(const family &f, source &s) {
  // The divisor: the part divided through has the larger magnitude, which is
  // d for formula A and c for formula B.  Exponents are those of the last
  // significand bit.
  std::int64_t large = significand(s), small = significand(s);
  const std::int64_t gap_kind = s.below(4);
  const int gap = static_cast<int>(gap_kind < 2   ? s.between(0, 2)
                                   : gap_kind < 3 ? s.between(3, 24)
                                                  : s.between(25, 100));
  const bool tie = !f.formula_a && gap == 0 && s.below(32) == 0;
  if (tie) small = s.sign() * std::llabs(large);
  if (gap == 0 && std::llabs(small) > std::llabs(large))
    std::swap(small, large);
  const int top = static_cast<int>(f.how == extent::subnormal ? s.between(0, 60)
                                   : s.below(8) == 0 ? s.between(-126, 127)
                                                     : s.between(-60, 60));
  int l_large = top - 23, l_small = top - gap - 23;
  if (l_small < -149) {
    // A subnormal smaller part keeps the bits binary32 can hold.
    const int lost = -149 - l_small;
    if (lost >= 24) return std::nullopt;
    small = small / (std::int64_t{1} << lost);
    l_small = -149;
    if (small == 0) return std::nullopt;
  }
  const std::int64_t C = f.formula_a ? small : large;
  const std::int64_t D = f.formula_a ? large : small;
  const int lc = f.formula_a ? l_small : l_large;
  const int ld = f.formula_a ? l_large : l_small;

  // x: a c + b d = 2^(la+lc) (C A + D B) with lb = la + lc - ld;
  // y: b c - a d = 2^(la+ld) (-D A + C B) with lb = la + ld - lc.
  const std::int64_t P = f.part == 0 ? C : -D, Q = f.part == 0 ? D : C;
  const int lb_minus_la = f.part == 0 ? lc - ld : ld - lc;
  std::int64_t u = 0, v = 0;
  const std::int64_t g = extended_gcd(P, Q, u, v);
  const std::int64_t r = f.how == extent::zero ? 0
                         : s.below(4) == 0     ? s.sign() * s.between(1, 4096)
                                               : s.sign() * s.between(1, 8);
  const std::int64_t A0 = r * u, B0 = r * v, nA = Q / g, nB = -P / g;
  std::int64_t low = -(std::int64_t{1} << 50), high = std::int64_t{1} << 50;
  narrow(A0, nA, low, high);
  narrow(B0, nB, low, high);
  if (low > high) return std::nullopt;
  // The longest A and B lie at the ends of the range; now and then one
  // inside it, for other roundings.
  std::int64_t k = s.coin() ? low : high;
  if (s.below(4) == 0) k = s.between(low, high);
  if (f.how == extent::zero && k == 0) k = high > 0 ? high : low;
  if (f.how == extent::zero && k == 0) return std::nullopt;
  const std::int64_t A = A0 + k * nA, B = B0 + k * nB;
  if (A == 0 || B == 0) return std::nullopt;

  // Scale the dividend so that |Z| is about 2^q: a part near 1 usually, a
  // wide range sometimes, and for the subnormal family small enough that
  // the cancelled part drops below 2^-126.
  const int q =
      static_cast<int>(f.how == extent::subnormal ? s.between(-105, -75)
                       : s.below(4) == 0          ? s.between(-100, 100)
                                                  : s.between(-20, 20));
  const int divisor_top = std::max(lc + bit_length(C), ld + bit_length(D));
  const int la =
      q + divisor_top - std::max(bit_length(A), lb_minus_la + bit_length(B));
  const int lb = la + lb_minus_la;

  const auto a = exactly(A, la), b = exactly(B, lb), c = exactly(C, lc),
             d = exactly(D, ld);
  if (!a || !b || !c || !d) return std::nullopt;
  const operand_bits o{*a, *b, *c, *d};
  const bool divides_by_d =
      std::fabs(from_bits(o.c)) < std::fabs(from_bits(o.d));
  if (divides_by_d != f.formula_a) return std::nullopt;
  return o;
}

// The quotient as the routine delivers it in the given environment.
std::pair<std::uint32_t, std::uint32_t> divide(const operand_bits &o,
                                               rounding mode, int precision) {
  const divsc3_check::x87_environment environment(mode, precision);
  const __complex__ float q =
      __divsc3(from_bits(o.a), from_bits(o.b), from_bits(o.c), from_bits(o.d));
  return {bits(__real__ q), bits(__imag__ q)};
}

measured measure(divsc3_model::exact_quotient &exact, const operand_bits &o) {
  exact.compute(o.a, o.b, o.c, o.d, rounding::nearest, 64);
  const auto [x, y] = divide(o, rounding::nearest, 64);
  const double ex = exact.error_ulps(0, x), ey = exact.error_ulps(1, y);
  return {o, std::max(ex, ey),
          std::max(exact.bound_ulps(0), exact.bound_ulps(1)),
          std::ldexp(exact.normwise_error(x, y), 24), ey > ex ? 1 : 0};
}

std::string ulps_text(double v) {
  if (std::isinf(v)) return "inf";
  char text[32];
  std::snprintf(text, sizeof text, v < 10 ? "%.7g" : "%.4g", v);
  return text;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::cerr << "usage: worst_cases SEED COUNT OUTPUT\n"
                 "  builds COUNT operand sets for each family from SEED and "
                 "writes the worst to OUTPUT\n";
    return 2;
  }
  const long seed = positive_argument("worst_cases", argv[1], "SEED");
  const long count = positive_argument("worst_cases", argv[2], "COUNT");

  divsc3_model::exact_quotient exact;
  std::set<operand_bits> seen;
  std::vector<std::pair<const family *, measured>> kept;
  for (const family &f : families) {
    source s(static_cast<std::uint64_t>(seed) * 1000003u +
             static_cast<std::uint64_t>(&f - families));
    std::vector<measured> all;
    long attempts = 0;
    while (static_cast<long>(all.size()) < count) {
      if (++attempts > 1000 * count) {
        std::cerr << "worst_cases: family " << f.name
                  << " builds too few operand sets that fit\n";
        return 1;
      }
      const auto o = construct(f, s);
      if (!o) continue;
      const measured m = measure(exact, *o);
      if (f.how == extent::subnormal &&
          !(std::fabs(exact.exact(f.part)) < 0x1p-126))
        continue;
      if (f.how == extent::zero && exact.exact(f.part) != 0) continue;
      all.push_back(m);
    }
    // The worst by each measure, ties in construction order.
    for (double measured::*by :
         {&measured::componentwise, &measured::bound, &measured::normwise}) {
      std::stable_sort(
          all.begin(), all.end(),
          [by](const measured &x, const measured &y) { return x.*by > y.*by; });
      for (int i = 0; i < kept_per_measure && i < static_cast<int>(all.size());
           ++i)
        if (seen.insert(all[i].o).second) kept.emplace_back(&f, all[i]);
    }
    std::cerr << "worst_cases: " << f.name << ": " << count
              << " operand sets\n";
  }

  // What the tests hold: each kept case within its bound everywhere.
  long outside = 0;
  for (const auto &[f, m] : kept)
    for (rounding mode : divsc3_check::all_rounding_modes)
      for (int precision : divsc3_check::all_precisions) {
        exact.compute(m.o.a, m.o.b, m.o.c, m.o.d, mode, precision);
        const auto [x, y] = divide(m.o, mode, precision);
        if (exact.within_bound(0, x) && exact.within_bound(1, y)) continue;
        ++outside;
        std::fprintf(stderr,
                     "worst_cases: outside the bound, rounding %s, precision "
                     "%d: 0x%08" PRIx32 " 0x%08" PRIx32 " 0x%08" PRIx32
                     " 0x%08" PRIx32 "\n",
                     divsc3_model::name(mode), precision, m.o.a, m.o.b, m.o.c,
                     m.o.d);
      }

  std::ofstream out(argv[3]);
  if (!out) {
    std::cerr << "worst_cases: cannot write " << argv[3] << "\n";
    return 2;
  }
  out << "# Constructed worst cases of __divsc3: operand sets on which one "
         "part's exact\n"
         "# numerator cancels (accuracy/worst_cases.cpp explains how they "
         "are built).\n"
         "# Made by: worst_cases "
      << seed << " " << count << " accuracy/worst_cases.txt\n"
      << "#   (make accuracy builds it as $(BUILD)/accuracy/worst_cases)\n"
         "# Each line: a b c d as binary32 bits, then the family (formula, "
         "the part that\n"
         "# cancels, near/zero/subnormal) and, to nearest at 64-bit "
         "precision, the larger\n"
         "# part's error and bound in ulps of the correctly rounded part "
         "and the normwise\n"
         "# error in units of 2^-24.\n";
  char line[160];
  for (const auto &[f, m] : kept) {
    std::snprintf(line, sizeof line,
                  "0x%08" PRIx32 " 0x%08" PRIx32 " 0x%08" PRIx32
                  " 0x%08" PRIx32,
                  m.o.a, m.o.b, m.o.c, m.o.d);
    out << line << "  # " << f->name << " error " << ulps_text(m.componentwise)
        << " ulps (" << (m.worse_part == 0 ? "x" : "y") << "), bound "
        << ulps_text(m.bound) << " ulps, normwise " << ulps_text(m.normwise)
        << " u\n";
  }
  out.close();
  if (!out) {
    std::cerr << "worst_cases: cannot write " << argv[3] << "\n";
    return 2;
  }
  std::cerr << "worst_cases: wrote " << kept.size() << " cases to " << argv[3]
            << "\n";
  if (outside != 0) {
    std::cerr << "worst_cases: " << outside
              << " case-environments outside the proved bound\n";
    return 1;
  }
  return 0;
}
