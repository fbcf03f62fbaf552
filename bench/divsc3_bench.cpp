// Latency and throughput of __divsc3 beside the floor and the alternatives
// that users pick instead, all measured in one run; at the end, every
// median as a ratio to the floor's, and the targets met or missed.

#include "divsc3.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

using complex_float = __complex__ float;
using divide = complex_float (*)(float, float, float, float);

extern "C" complex_float floor_divide(float, float, float, float);
extern "C" complex_float limited_range_divide(float, float, float, float);
extern "C" complex_float fortran_rules_divide(float, float, float, float);

namespace {

struct contender {
  const char *name;
  divide f;
};

const contender contenders[] = {
    {"floor", floor_divide},
    {"__divsc3", __divsc3},
    {"cx_limited_range", limited_range_divide},
    {"cx_fortran_rules", fortran_rules_divide},
};

struct operand_set {
  float a, b, c, d;
};

// A dependent chain: each quotient is the next dividend.  For ordinary
// operands the divisor 0.6 + 0.8i has modulus 1 to within an ulp, so the
// values stay bounded, and |c| < |d| puts every call on formula A, the
// floor's.  The recovery chains stay in their case: an infinite quotient
// over a zero divisor is infinite again, and so on.
void latency(benchmark::State &state, divide f, operand_set start) {
  const float c = start.c, d = start.d;
  float x = start.a, y = start.b;
  for (auto _ : state) {
    const complex_float q = f(x, y, c, d);
    x = __real__ q;
    y = __imag__ q;
  }
  benchmark::DoNotOptimize(x + y);
  state.SetItemsProcessed(state.iterations());
}

// Ordinary operands, |c| < |d| throughout, so that every contender computes
// the same formula.
std::vector<operand_set> ordinary_operands() {
  std::mt19937 random(20261222);
  std::uniform_real_distribution<float> part(-4.0f, 4.0f);
  std::vector<operand_set> sets(1024);
  for (operand_set &s : sets) {
    s = {part(random), part(random), part(random), part(random)};
    if (std::fabs(s.c) >= std::fabs(s.d))
      s.d = std::copysign(std::fabs(s.c) + 1.0f, s.d);
  }
  return sets;
}

// Independent calls over an array.
void throughput(benchmark::State &state, divide f,
                const std::vector<operand_set> &sets) {
  std::vector<complex_float> out(sets.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < sets.size(); ++i)
      out[i] = f(sets[i].a, sets[i].b, sets[i].c, sets[i].d);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(out.data());
  state.SetItemsProcessed(state.iterations() * sets.size());
}

// The same independent calls on operands that take the recovery step.
std::vector<operand_set> recovery_operands(operand_set s) {
  return std::vector<operand_set>(1024, s);
}

// Collects each benchmark's median, per call, and prints the ratios after
// the console output.
class ratio_reporter : public benchmark::ConsoleReporter {
public:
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
    std::printf("\nRatios to the floor (median time per call)\n");
    for (const char *kind : {"latency", "throughput"}) {
      const auto floor =
          nanoseconds_per_call_.find(std::string(kind) + "/floor");
      if (floor == nanoseconds_per_call_.end()) continue;
      for (const auto &[name, ns] : nanoseconds_per_call_) {
        if (name.rfind(kind, 0) != 0) continue;
        std::printf("  %-36s %8.2f ns  %5.2fx\n", name.c_str(), ns,
                    ns / floor->second);
      }
    }
    std::printf("\nTargets for __divsc3 on the ordinary path\n");
    target("latency", 1.05);
    target("throughput", 1.15);
  }

private:
  void target(const std::string &kind, double limit) const {
    const auto ours = nanoseconds_per_call_.find(kind + "/__divsc3");
    const auto floor = nanoseconds_per_call_.find(kind + "/floor");
    if (ours == nanoseconds_per_call_.end() ||
        floor == nanoseconds_per_call_.end())
      return;
    const double ratio = ours->second / floor->second;
    std::printf("  %-10s %.2fx the floor, target at most %.2fx: %s\n",
                kind.c_str(), ratio, limit, ratio <= limit ? "met" : "missed");
  }

  std::map<std::string, double> nanoseconds_per_call_;
};

} // namespace

int main(int argc, char **argv) {
  const std::vector<operand_set> ordinary = ordinary_operands();
  const float inf = INFINITY;
  const std::vector<operand_set> zero_divisor = recovery_operands({1, 1, 0, 0});
  const std::vector<operand_set> infinite_dividend =
      recovery_operands({inf, inf, 1, 0});
  const std::vector<operand_set> infinite_divisor =
      recovery_operands({1, 1, inf, inf});

  for (const contender &c : contenders) {
    benchmark::RegisterBenchmark((std::string("latency/") + c.name).c_str(),
                                 latency, c.f,
                                 operand_set{1, 0.5f, 0.6f, 0.8f});
    benchmark::RegisterBenchmark((std::string("throughput/") + c.name).c_str(),
                                 throughput, c.f, ordinary);
  }
  const struct {
    const char *name;
    const std::vector<operand_set> &sets;
  } recoveries[] = {{"zero_divisor", zero_divisor},
                    {"infinite_dividend", infinite_dividend},
                    {"infinite_divisor", infinite_divisor}};
  for (const auto &r : recoveries) {
    benchmark::RegisterBenchmark(
        (std::string("latency/__divsc3_") + r.name).c_str(), latency, __divsc3,
        r.sets.front());
    benchmark::RegisterBenchmark(
        (std::string("throughput/__divsc3_") + r.name).c_str(), throughput,
        __divsc3, r.sets);
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  ratio_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
  return 0;
}
