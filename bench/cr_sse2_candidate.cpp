// A candidate fast path for the correctly rounded x86-64 object, priced
// here and nowhere wired into the product: the estimates in SSE2 binary64
// arithmetic instead of x87 extended, each part then rounded once by the x87
// (fldl, fstps), in the x87 control word's direction, with its flags in the
// x87 status word, as the object's own fast path delivers them.
//
//   - a c, b d, b c, a d, c^2, d^2: products of two binary32 values, exact in
//     binary64 (48 bits), and for finite operands neither overflowing nor
//     underflowing there (|p| in [2^-298, 2^256] or 0);
//   - N = fl(ac + bd), S = fl(c^2 + d^2), x~ = fl(N / S), and the same for
//     y: three roundings in MXCSR's direction, whichever it is, within
//     3.01 2^-52 of X relatively (cr_first_test_53.g's bound, which holds for
//     IEEE binary64 too: every value here is normal in binary64);
//   - the first rounding test of the object's 53-bit path on x~'s bits: 7 or
//     more units in its last place from every multiple of 2^28 of them;
//   - delivery: fldl x~, fstps, as the x87 path's store of x~ rounded.
//
// MXCSR: denormals-are-zero would read a subnormal operand as 0 in the
// conversions, so operands that are not normal or zero go to the object, as
// non-finite ones and zero divisors do; flush-to-zero changes nothing, as no
// binary64 value here is subnormal.  The SSE steps raise inexact in MXCSR;
// the candidate keeps the caller's MXCSR flags as the object does (stmxcsr
// on entry, ldmxcsr on the way out when the caller's inexact was clear),
// and a second variant leaves inexact raised there, to price that.  A zero
// part goes to the object too: its sign would follow MXCSR's direction.
// Whatever the test leaves goes to the object, which starts again.
//
// The program first holds the candidate to the object bit for bit, result
// and x87 flags, on random and constructed operands in the 12 x87
// environments and under MXCSR with FTZ/DAZ and each direction, then times
// it beside the standard and the correctly rounded objects, ratios at the
// end from the lower quartiles of the interleaved repetitions.

#include "divsc3.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "processor.h"
#include "repetition_times.h"
#include "timing_loops.h"
#include "x87_environment.h"

using namespace divsc3_bench;

extern "C" complex_float divsc3_correctly_rounded(float, float, float, float);

namespace {

// Finite and normal or zero.
bool normal_or_zero(std::uint32_t v) {
  const std::uint32_t exponent = v & 0x7f800000;
  return exponent != 0x7f800000 && (exponent != 0 || (v & 0x7fffffff) == 0);
}

// The quotient as the candidate returns it: a pair of floats, which goes
// back in %xmm0 just as a float _Complex does, gcc loading each part from
// its own store (a float _Complex it would load with one 8-byte load of two
// 4-byte stores, which waits for them to reach the cache), as floor.cpp
// does.  The object and the candidate are called through pointers of the
// one type or the other, which the convention makes the same.
struct parts {
  float x, y;
};
using parts_divide = parts (*)(float, float, float, float);

parts correctly_rounded(float a, float b, float c, float d) {
  return reinterpret_cast<parts_divide>(
      reinterpret_cast<void (*)()>(divsc3_correctly_rounded))(a, b, c, d);
}

// The object's 53-bit first test on a binary64 estimate.
bool decided(double v) {
  return ((std::bit_cast<std::uint64_t>(v) + 6) & 0x0fffffff) > 12;
}

template <bool keep_mxcsr_flags>
[[gnu::noinline]] parts candidate(float a, float b, float c, float d) {
  const std::uint32_t ia = std::bit_cast<std::uint32_t>(a),
                      ib = std::bit_cast<std::uint32_t>(b),
                      ic = std::bit_cast<std::uint32_t>(c),
                      id = std::bit_cast<std::uint32_t>(d);
  if (!normal_or_zero(ia) || !normal_or_zero(ib) || !normal_or_zero(ic) ||
      !normal_or_zero(id) || ((ic | id) & 0x7fffffff) == 0)
    return correctly_rounded(a, b, c, d);
  std::uint32_t caller = 0;
  double da = a, db = b, dc = c, dd = d;
  if constexpr (keep_mxcsr_flags)
    // The conversions are exact and raise nothing; the arithmetic after
    // them depends on this statement's outputs, and so follows stmxcsr.
    __asm__ volatile("stmxcsr %0"
                     : "=m"(caller), "+x"(da), "+x"(db), "+x"(dc), "+x"(dd));
  const double s = dc * dc + dd * dd;
  const double x = (da * dc + db * dd) / s;
  const double y = (db * dc - da * dd) / s;
  if constexpr (keep_mxcsr_flags)
    if (!(caller & divsc3_check::mxcsr_flags & 0x20))
      __asm__ volatile("ldmxcsr %2" : : "x"(x), "x"(y), "m"(caller));
  if (!decided(x) || !decided(y)) return correctly_rounded(a, b, c, d);
  // Each part rounded by the x87 and loaded back at the size it was stored
  // with, so that the load is forwarded from its store.
  parts q;
  float stored[2];
  __asm__("fldl %4\n\tfstps %2\n\tmovss %2, %0\n\t"
          "fldl %5\n\tfstps %3\n\tmovss %3, %1"
          : "=x"(q.x), "=x"(q.y), "=m"(stored[0]), "=m"(stored[1])
          : "m"(x), "m"(y));
  return q;
}

template <bool keep_mxcsr_flags> divide as_divide() {
  return reinterpret_cast<divide>(
      reinterpret_cast<void (*)()>(candidate<keep_mxcsr_flags>));
}

// Operands for the check: random bit patterns of finite values, random
// values of a few binades, and the exact quotients of small integers.
std::vector<operands> check_sets() {
  std::mt19937 random(20261225);
  std::vector<operands> sets;
  std::uniform_int_distribution<std::uint32_t> any;
  std::uniform_real_distribution<float> part(-4.0f, 4.0f);
  std::uniform_int_distribution<int> small(-16, 16);
  for (int i = 0; i < 200000; ++i)
    sets.push_back({any(random), any(random), any(random), any(random)});
  for (int i = 0; i < 100000; ++i)
    sets.push_back(of(part(random), part(random), part(random), part(random)));
  for (int i = 0; i < 100000; ++i) {
    const float c = small(random), d = small(random), x = small(random),
                y = small(random);
    sets.push_back(of(x * c - y * d, x * d + y * c, c, d));
  }
  return sets;
}

// The candidate against the object: quotient bits and the x87 flags raised,
// in the 12 x87 environments, under the default MXCSR and the settings a
// caller may leave.  Returns the number of differences.
long check(divide f, const char *name) {
  using divsc3_check::mxcsr_default;
  const std::uint32_t mxcsr_settings[] = {
      mxcsr_default,
      mxcsr_default | divsc3_check::mxcsr_flush_to_zero |
          divsc3_check::mxcsr_denormals_are_zero,
      mxcsr_default | divsc3_check::mxcsr_downward,
      mxcsr_default | divsc3_check::mxcsr_upward,
      mxcsr_default | divsc3_check::mxcsr_toward_zero};
  const auto sets = check_sets();
  long differences = 0, mxcsr_changed = 0;
  for (const rounding mode : {rounding::nearest, rounding::downward,
                              rounding::upward, rounding::toward_zero})
    for (const int precision : {24, 53, 64})
      for (const std::uint32_t sse : mxcsr_settings) {
        const divsc3_check::x87_environment environment(mode, precision);
        for (const operands &o : sets) {
          divsc3_check::set_mxcsr(sse);
          divsc3_check::set_x87_raised_flags(0);
          const std::uint64_t expected =
              call(divsc3_correctly_rounded, o.a, o.b, o.c, o.d);
          const std::uint16_t expected_flags = divsc3_check::x87_raised_flags();
          divsc3_check::set_mxcsr(sse);
          divsc3_check::set_x87_raised_flags(0);
          const std::uint64_t got = call(f, o.a, o.b, o.c, o.d);
          const std::uint16_t flags = divsc3_check::x87_raised_flags();
          mxcsr_changed += divsc3_check::mxcsr() != sse;
          if ((got != expected || flags != expected_flags) &&
              ++differences <= 5)
            std::printf("%s: %08x %08x %08x %08x gives %016llx flags %02x, "
                        "the object %016llx flags %02x\n",
                        name, o.a, o.b, o.c, o.d,
                        static_cast<unsigned long long>(got), flags,
                        static_cast<unsigned long long>(expected),
                        expected_flags);
        }
      }
  divsc3_check::set_mxcsr(mxcsr_default);
  divsc3_check::set_x87_raised_flags(0);
  std::printf("%s: %ld differences from the correctly rounded object; "
              "MXCSR changed by %ld calls\n",
              name, differences, mxcsr_changed);
  return differences;
}

// Every repetition's time per call (repetition_times.h), of which the table
// gives each benchmark's lower quartile.
class quartile_reporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run> &runs) override { times.add(runs); }

  divsc3_bench::repetition_times times;
};

} // namespace

int main(int argc, char **argv) {
  long differences = check(as_divide<true>(), "candidate");
  differences +=
      check(as_divide<false>(), "candidate leaving inexact in MXCSR");
  if (differences != 0) {
    std::printf("the candidate is wrong: no timing\n");
    return 1;
  }
  struct timed {
    const char *name;
    divide f;
  };
  const timed routines[] = {
      {"__divsc3", __divsc3},
      {"correctly_rounded", divsc3_correctly_rounded},
      {"sse2_candidate", as_divide<true>()},
      {"sse2_candidate_inexact_in_mxcsr", as_divide<false>()}};
  // Each set runs with MXCSR's inexact flag clear, as after feclearexcept,
  // and raised, as in a program that has done any inexact SSE arithmetic
  // since: only the first makes the candidate put MXCSR back.
  struct set {
    const char *name;
    std::vector<operands> chain, sets;
    int precision;
    bool inexact_raised;
  };
  const set sets[] = {
      {"random_formula", random_formula_chain(), random_formula_sets(), 64,
       false},
      {"random_formula_mxcsr_inexact", random_formula_chain(),
       random_formula_sets(), 64, true},
      {"one_formula", one_formula_chain(), one_formula_sets(), 64, false},
      {"random_formula_precision_53", random_formula_chain(),
       random_formula_sets(), 53, true},
      {"random_formula_precision_24", random_formula_chain(),
       random_formula_sets(), 24, true}};
  const auto in_mxcsr = [](auto loop) {
    return [loop](benchmark::State &state, divide f,
                  const std::vector<operands> &operand_sets, int precision,
                  bool inexact_raised) {
      const std::uint32_t saved = divsc3_check::mxcsr();
      divsc3_check::set_mxcsr(inexact_raised ? saved | 0x20 : saved & ~0x3fu);
      loop(state, f, operand_sets, rounding::nearest, precision);
      divsc3_check::set_mxcsr(saved);
    };
  };
  for (const timed &r : routines)
    for (const set &s : sets) {
      benchmark::RegisterBenchmark(
          (std::string("latency/") + s.name + "/" + r.name).c_str(),
          in_mxcsr(latency), r.f, std::cref(s.chain), s.precision,
          s.inexact_raised);
      benchmark::RegisterBenchmark(
          (std::string("throughput/") + s.name + "/" + r.name).c_str(),
          in_mxcsr(throughput), r.f, std::cref(s.sets), s.precision,
          s.inexact_raised);
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  quartile_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%s\nlower quartiles, ns per call; ratio to __divsc3 / to "
              "the correctly rounded object\n",
              divsc3_bench::processor().c_str());
  divsc3_bench::repetition_times &times = reporter.times;
  for (const char *kind : {"latency", "throughput"})
    for (const set &s : sets)
      for (const timed &r : routines) {
        const std::string base = std::string(kind) + "/" + s.name + "/";
        const double ns = times.lower_quartile(base + r.name),
                     standard = times.lower_quartile(base + "__divsc3"),
                     ours = times.lower_quartile(base + "correctly_rounded");
        if (ns == 0 || standard == 0 || ours == 0) continue;
        std::printf("  %-70s %6.2f  %.2fx  %.2fx\n", (base + r.name).c_str(),
                    ns, ns / standard, ns / ours);
      }
  const auto [noisiest, spread] = times.widest_spread();
  std::printf("Widest spread between a benchmark's quartiles: %.0f%% (%s)%s\n",
              100 * (spread - 1), noisiest.c_str(),
              spread > 1.1 ? ": the host was too busy for these figures to "
                             "hold; run again on a quieter core"
                           : "");
  benchmark::Shutdown();
  return 0;
}
