// Latency and throughput of __divsc3 beside the floor and the alternatives
// that users pick instead, all measured in one run; at the end, every
// median as a ratio to the floor's, and the targets met or missed.
//
// Every routine in `routines` runs on every operand set in `ordinary`, and
// those that recover on the sets in `recovery` too.  A routine from another
// object joins with one line there, once its object is on the executable's
// sources with its __divsc3 renamed (objcopy --redefine-sym).

#include "divsc3.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

using complex_float = __complex__ float;
using divide = complex_float (*)(float, float, float, float);

extern "C" complex_float floor_divide(float, float, float, float);
extern "C" complex_float limited_range_divide(float, float, float, float);
extern "C" complex_float fortran_rules_divide(float, float, float, float);

namespace {

struct routine {
  const char *name;
  divide f;
  bool recovers;       // runs the recovery operand sets as well
  bool held_to_target; // its ratios are checked against the targets
};

const routine routines[] = {
    {"floor", floor_divide, false, false},
    {"__divsc3", __divsc3, true, true},
    {"cx_limited_range", limited_range_divide, false, false},
    {"cx_fortran_rules", fortran_rules_divide, false, false},
};

// Operands and quotients travel as their bits, moved by integer
// instructions: copied as floats at -march=i686, they would pass through x87
// loads and stores, which compete with the routines' own x87 work and
// lengthen the chain.
struct operands {
  std::uint32_t a, b, c, d;
};

operands of(float a, float b, float c, float d) {
  return {std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b),
          std::bit_cast<std::uint32_t>(c), std::bit_cast<std::uint32_t>(d)};
}

inline std::uint64_t call(divide f, std::uint32_t a, std::uint32_t b,
                          std::uint32_t c, std::uint32_t d) {
  return std::bit_cast<std::uint64_t>(
      f(std::bit_cast<float>(a), std::bit_cast<float>(b),
        std::bit_cast<float>(c), std::bit_cast<float>(d)));
}

// A dependent chain: each quotient is the next dividend, divided by the
// divisors of `chain` in turn, whose size is a power of two.  The dividend
// starts as the first set's.
void latency(benchmark::State &state, divide f,
             const std::vector<operands> &chain) {
  const std::size_t mask = chain.size() - 1;
  std::uint32_t x = chain.front().a, y = chain.front().b;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::uint64_t q = call(f, x, y, chain[i].c, chain[i].d);
    x = static_cast<std::uint32_t>(q);
    y = static_cast<std::uint32_t>(q >> 32);
    i = (i + 1) & mask;
  }
  benchmark::DoNotOptimize(x + y);
  state.SetItemsProcessed(state.iterations());
}

// Independent calls over an array.  The quotients go to a ring of 1024, so
// that the stores stay in the first-level cache however many sets there
// are.
void throughput(benchmark::State &state, divide f,
                const std::vector<operands> &sets) {
  constexpr std::size_t ring = 1024;
  std::vector<std::uint64_t> out(ring);
  for (auto _ : state) {
    for (std::size_t i = 0; i < sets.size(); ++i)
      out[i % ring] = call(f, sets[i].a, sets[i].b, sets[i].c, sets[i].d);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(out.data());
  state.SetItemsProcessed(state.iterations() * sets.size());
}

// One formula: |c| < |d| throughout, so that every call computes formula A,
// the floor's, and the formula choice is always predicted.  The chain
// divides by 0.6 + 0.8i, of modulus 1 to within an ulp, so its values stay
// bounded.
std::vector<operands> one_formula_chain() { return {of(1, 0.5f, 0.6f, 0.8f)}; }

std::vector<operands> one_formula_sets() {
  std::mt19937 random(20261222);
  std::uniform_real_distribution<float> part(-4.0f, 4.0f);
  std::vector<operands> sets(1024);
  for (operands &s : sets) {
    const float a = part(random), b = part(random), c = part(random);
    float d = part(random);
    if (std::fabs(c) >= std::fabs(d)) d = std::copysign(std::fabs(c) + 1.0f, d);
    s = of(a, b, c, d);
  }
  return sets;
}

// Random formula: the formula of each call is a coin toss, so that no
// predictor learns the choice, as on the phases of noisy signals.  The
// chain divides by unit-modulus divisors of random angle; the sets are
// 65536 distinct quotients, too many for a predictor to learn in order.
constexpr std::size_t random_sets = 65536;

std::vector<operands> random_formula_chain() {
  std::mt19937 random(20261223);
  std::uniform_real_distribution<float> angle(0.0f,
                                              2 * std::numbers::pi_v<float>);
  std::vector<operands> chain(random_sets);
  for (operands &s : chain) {
    const float theta = angle(random);
    s = of(1, 0.5f, std::cos(theta), std::sin(theta));
  }
  return chain;
}

std::vector<operands> random_formula_sets() {
  std::mt19937 random(20261224);
  std::uniform_real_distribution<float> part(-4.0f, 4.0f);
  std::bernoulli_distribution formula_a(0.5);
  std::vector<operands> sets(random_sets);
  for (operands &s : sets) {
    float a, b, c, d;
    do {
      a = part(random), b = part(random), c = part(random), d = part(random);
    } while (std::fabs(c) == std::fabs(d));
    if (formula_a(random) != (std::fabs(c) < std::fabs(d))) std::swap(c, d);
    s = of(a, b, c, d);
  }
  return sets;
}

struct operand_set {
  std::string name;
  std::vector<operands> chain, sets; // for latency and for throughput
  // The set whose floor the ratios are taken to: the set itself for
  // ordinary operands, which the floor runs; one_formula for the others.
  std::string floor_set;
};

// Operands that take the recovery step, the same in every call.
operand_set recovery_set(const char *name, float a, float b, float c, float d) {
  const operands s = of(a, b, c, d);
  return {name, {s}, std::vector<operands>(1024, s), "one_formula"};
}

// Each benchmark's name, kind/set/routine, and its floor's.
using floors = std::map<std::string, std::string>;

// Collects each benchmark's median, per call, and prints the ratios after
// the console output.
class ratio_reporter : public benchmark::ConsoleReporter {
public:
  explicit ratio_reporter(floors floor_of) : floor_of_(std::move(floor_of)) {}

  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
        continue;
      const auto items = run.counters.find("items_per_second");
      if (items == run.counters.end()) continue;
      std::string name = run.run_name.function_name;
      nanoseconds_per_call_[name] = 1e9 / items->second.value;
    }
  }

  void print_ratios() const {
    std::printf("\nRatios to the floor on the same operands (median time "
                "per call; recovery sets against one_formula)\n");
    for (const auto &[name, ns] : nanoseconds_per_call_)
      if (const double *floor = find(floor_of_.at(name)))
        std::printf("  %-44s %8.2f ns  %5.2fx\n", name.c_str(), ns,
                    ns / *floor);
    std::printf("\nTargets on the ordinary path\n");
    for (const routine &r : routines) {
      if (!r.held_to_target) continue;
      for (const char *set : {"one_formula", "random_formula"}) {
        target(std::string("latency/") + set + "/" + r.name, 1.05);
        target(std::string("throughput/") + set + "/" + r.name, 1.15);
      }
    }
  }

private:
  const double *find(const std::string &name) const {
    const auto it = nanoseconds_per_call_.find(name);
    return it == nanoseconds_per_call_.end() ? nullptr : &it->second;
  }

  void target(const std::string &name, double limit) const {
    const double *ours = find(name), *floor = find(floor_of_.at(name));
    if (!ours || !floor) return;
    const double ratio = *ours / *floor;
    std::printf("  %-44s %.2fx the floor, target at most %.2fx: %s\n",
                name.c_str(), ratio, limit, ratio <= limit ? "met" : "missed");
  }

  floors floor_of_;
  std::map<std::string, double> nanoseconds_per_call_;
};

} // namespace

int main(int argc, char **argv) {
  const float inf = INFINITY;
  const operand_set ordinary[] = {
      {"one_formula", one_formula_chain(), one_formula_sets(), "one_formula"},
      {"random_formula", random_formula_chain(), random_formula_sets(),
       "random_formula"},
  };
  const operand_set recovery[] = {
      recovery_set("zero_divisor", 1, 1, 0, 0),
      recovery_set("infinite_dividend", inf, inf, 1, 0),
      recovery_set("infinite_divisor", 1, 1, inf, inf),
  };

  floors floor_of;
  const auto add = [&floor_of](const routine &r, const operand_set &s) {
    for (const std::string kind : {"latency", "throughput"}) {
      const std::string name = kind + "/" + s.name + "/" + r.name;
      floor_of[name] = kind + "/" + s.floor_set + "/floor";
      if (kind == "latency")
        benchmark::RegisterBenchmark(name.c_str(), latency, r.f, s.chain);
      else
        benchmark::RegisterBenchmark(name.c_str(), throughput, r.f, s.sets);
    }
  };
  for (const routine &r : routines) {
    for (const operand_set &s : ordinary)
      add(r, s);
    if (r.recovers)
      for (const operand_set &s : recovery)
        add(r, s);
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  ratio_reporter reporter(std::move(floor_of));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
  return 0;
}
