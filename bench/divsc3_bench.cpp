// Latency and throughput of __divsc3 beside the floor and the alternatives
// that users pick instead, and of the correctly rounded object beside
// __divsc3, all measured in one run; at the end, every time as a ratio to
// the floor's and the correctly rounded object's to __divsc3's, and the
// targets met or missed.
//
// Every routine in `routines` runs on every operand set in `ordinary`, and
// those that recover on the sets in `recovery` too.  A routine from another
// object joins with one line there, once its object is on the executable's
// sources with its __divsc3 renamed (objcopy --redefine-sym).

#include "divsc3.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "processor.h"
#include "repetition_times.h"
#include "timing_loops.h"
#include "x87_environment.h"

// The loops and the ordinary operand sets are timing_loops.h's, shared with
// the candidates' benchmark.
using namespace divsc3_bench;

extern "C" complex_float floor_divide(float, float, float, float);
extern "C" complex_float limited_range_divide(float, float, float, float);
extern "C" complex_float fortran_rules_divide(float, float, float, float);
// The correctly rounded object under another name, and its slow path on its
// own, which is what a call costs that the fast path does not decide.
extern "C" complex_float divsc3_correctly_rounded(float, float, float, float);
extern "C" complex_float divsc3_slow_path(float, float, float, float);
// The standard object again under another name: the same code elsewhere in
// the program, the noise floor of every ratio to __divsc3.
extern "C" complex_float divsc3_again(float, float, float, float);

namespace {

// The ordinary operand sets a routine runs: all of them, those in the
// default environment, or the random formula's alone.
enum class ordinary_sets { all, default_environment, random_formula };

struct routine {
  const char *name;
  divide f;
  bool recovers;       // runs the recovery operand sets as well
  bool held_to_target; // its ratios are checked against the targets
  ordinary_sets sets;
};

const routine routines[] = {
    {"floor", floor_divide, false, false, ordinary_sets::all},
    {"__divsc3", __divsc3, true, true, ordinary_sets::all},
    {"cx_limited_range", limited_range_divide, false, false,
     ordinary_sets::default_environment},
    {"cx_fortran_rules", fortran_rules_divide, false, false,
     ordinary_sets::default_environment},
    {"correctly_rounded", divsc3_correctly_rounded, true, false,
     ordinary_sets::all},
    {"slow_path", divsc3_slow_path, false, false,
     ordinary_sets::random_formula},
    {"__divsc3_again", divsc3_again, false, false,
     ordinary_sets::default_environment},
};

// Small integers, and dividends that are the divisor times a small Gaussian
// integer: exact quotients, which the correctly rounded object's fast path
// leaves to its slow path when rounding upward.  The chain divides by
// 0.6 + 0.8i and its inverse in turn.
std::vector<operands> small_integer_chain() {
  return {of(1, 0.5f, 0.6f, 0.8f), of(1, 0.5f, 0.6f, -0.8f)};
}

std::vector<operands> small_integer_sets() {
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> small(-16, 16);
  std::vector<operands> sets(random_sets);
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const float c = small(random), d = c == 0 ? 1 : small(random);
    const float x = small(random), y = small(random);
    sets[i] = i % 2 ? of(x * c - y * d, x * d + y * c, c, d) : of(x, y, c, d);
  }
  return sets;
}

struct operand_set {
  std::string name;
  std::vector<operands> chain, sets; // for latency and for throughput
  // The set whose floor the ratios are taken to: the set itself for
  // ordinary operands, which the floor runs; one_formula for the others.
  std::string floor_set;
  // The environment that the set runs in.
  rounding mode = rounding::nearest;
  int precision = 64;
  bool in_default_environment() const {
    return mode == rounding::nearest && precision == 64;
  }
};

// Operands that take the recovery step, the same in every call.
operand_set recovery_set(const char *name, float a, float b, float c, float d) {
  const operands s = of(a, b, c, d);
  return {name, {s}, std::vector<operands>(1024, s), "one_formula"};
}

// Each benchmark's name, kind/set/routine, and its floor's.
using floors = std::map<std::string, std::string>;

// The console's reporter: Google Benchmark's context (the machine, the
// library's build) first, then a progress line while the repetitions run,
// and at the end the processor, the ratios and the targets.  Each run's full
// figures go to the file that --benchmark_out names, as Google Benchmark
// writes it.
//
// It collects every repetition's time per call.  The ratios take each
// benchmark's lower quartile: on a shared machine other work only ever adds
// time, and it comes and goes over seconds, so many short repetitions,
// interleaved at random, and their faster quarter give figures that hold
// from run to run where the median swings with the neighbours' load.
#if defined(__x86_64__)
constexpr const char *architecture = "x86-64";
#else
constexpr const char *architecture = "i686";
#endif

class ratio_reporter : public benchmark::BenchmarkReporter {
public:
  ratio_reporter(floors floor_of, std::size_t benchmarks)
      : floor_of_(std::move(floor_of)), benchmarks_(benchmarks),
        terminal_(isatty(STDERR_FILENO)) {}

  bool ReportContext(const Context &context) override {
    PrintBasicContext(&GetOutputStream(), context);
    GetOutputStream() << std::flush;
    return true;
  }

  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      if (run.run_type == Run::RT_Aggregate) continue;
      ++runs_done_;
      runs_expected_ =
          benchmarks_ *
          static_cast<std::size_t>(std::max<std::int64_t>(1, run.repetitions));
    }
    times_.add(runs);
    show_progress();
  }

  void Finalize() override {
    if (terminal_ && runs_done_ > 0) std::fputc('\n', stderr);
  }

  void print_ratios() const {
    std::printf("\nprocessor: %s; the routines built for %s\n",
                divsc3_bench::processor().c_str(), architecture);
    std::printf("\nRatios to the floor on the same operands (lower quartile "
                "of the time per call; recovery sets against one_formula)\n");
    for (const std::string &name : times_.names()) {
      const std::string &floor_name = floor_of_.at(name);
      const double ns = times_.lower_quartile(name),
                   floor = times_.lower_quartile(floor_name);
      if (floor != 0)
        std::printf("  %-44s %8.2f ns  %5.2fx%s\n", name.c_str(), ns,
                    ns / floor, noisy({name, floor_name}).c_str());
    }
    std::printf("\nThe correctly rounded object against __divsc3 on the same "
                "operands, in the same environment, on %s\n",
                divsc3_bench::processor().c_str());
    against_standard("correctly_rounded");
    for (const std::string kind : {"latency", "throughput"}) {
      const double slow =
          times_.lower_quartile(kind + "/random_formula/slow_path");
      const double fast =
          times_.lower_quartile(kind + "/random_formula/correctly_rounded");
      if (slow != 0 && fast != 0)
        std::printf("  %-44s %5.2fx\n",
                    (kind + ": slow path against the whole call").c_str(),
                    slow / fast);
    }
    std::printf("\nThe standard object against its copy linked elsewhere "
                "(__divsc3_again): how far layout and the host alone move a "
                "ratio to __divsc3\n");
    against_standard("__divsc3_again");
    std::printf("\nTargets on the ordinary path\n");
    for (const routine &r : routines) {
      if (!r.held_to_target) continue;
      for (const char *set : {"one_formula", "random_formula"}) {
        target(std::string("latency/") + set + "/" + r.name, 1.05);
        target(std::string("throughput/") + set + "/" + r.name, 1.15);
      }
    }
    // Every class of operands and every environment, and the slow path
    // against a whole call.
    for (const std::string &name : times_.names()) {
      const std::size_t at = name.rfind("/correctly_rounded");
      if (at != std::string::npos)
        target(name, name.substr(0, at) + "/__divsc3", "__divsc3", 1.10);
    }
    for (const std::string kind : {"latency", "throughput"})
      target(kind + "/random_formula/slow_path",
             kind + "/random_formula/correctly_rounded",
             "the correctly rounded call", 5.0);
#if defined(__x86_64__)
    // Where SSE makes gcc's in-line Smith's method cheap, the correctly
    // rounded call must still be worth taking over it.
    target("throughput/random_formula/correctly_rounded",
           "throughput/random_formula/cx_fortran_rules", "cx_fortran_rules",
           1.00);
#endif
    const auto [noisiest, widest] = times_.widest_spread();
    std::printf(
        "\nWidest spread between a benchmark's quartiles: %.0f%% (%s)%s\n",
        100 * (widest - 1), noisiest.c_str(),
        widest > noisy_spread
            ? "; a ratio marked 'quartiles apart' rests on such a "
              "benchmark: run again on a quieter core (CORE=N)"
            : "");
  }

private:
  // On a terminal one line, rewritten after every run; elsewhere (a log, a
  // pipe) a line at every tenth of the runs.
  void show_progress() {
    if (runs_expected_ == 0) return;
    const std::size_t tenth = runs_done_ * 10 / runs_expected_;
    if (terminal_)
      std::fprintf(stderr, "\rmeasuring: %zu of %zu runs", runs_done_,
                   runs_expected_);
    else if (tenth > tenths_shown_)
      std::fprintf(stderr, "measuring: %zu of %zu runs\n", runs_done_,
                   runs_expected_);
    tenths_shown_ = tenth;
    std::fflush(stderr);
  }

  // Every benchmark of the routine named `routine` as a ratio to __divsc3's
  // on the same operands in the same environment.
  void against_standard(const std::string &routine) const {
    const std::string suffix = "/" + routine;
    for (const std::string &name : times_.names()) {
      if (name.size() <= suffix.size() ||
          name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        continue;
      const std::string standard_name =
          name.substr(0, name.size() - suffix.size()) + "/__divsc3";
      if (const double standard = times_.lower_quartile(standard_name))
        std::printf("  %-44s %5.2fx%s\n", name.c_str(),
                    times_.lower_quartile(name) / standard,
                    noisy({name, standard_name}).c_str());
    }
  }

  // Where the quartiles of a benchmark behind a ratio lie more than 10%
  // apart, the host moved its times more than most differences that the
  // ratios are read for, and the ratio says so.
  static constexpr double noisy_spread = 1.10;
  std::string noisy(std::initializer_list<std::string> names) const {
    double widest = 1;
    for (const std::string &name : names)
      widest = std::max(widest, times_.spread(name));
    if (widest <= noisy_spread) return "";
    char mark[48];
    std::snprintf(mark, sizeof mark, "  (quartiles %.0f%% apart)",
                  100 * (widest - 1));
    return mark;
  }

  void target(const std::string &name, double limit) const {
    target(name, floor_of_.at(name), "the floor", limit);
  }

  void target(const std::string &name, const std::string &against,
              const char *what, double limit) const {
    const double ours = times_.lower_quartile(name),
                 theirs = times_.lower_quartile(against);
    if (ours == 0 || theirs == 0) return;
    const double ratio = ours / theirs;
    std::printf("  %-44s %.2fx %s, target at most %.2fx: %s%s\n", name.c_str(),
                ratio, what, limit, ratio <= limit ? "met" : "missed",
                noisy({name, against}).c_str());
  }

  floors floor_of_;
  std::size_t benchmarks_, runs_done_ = 0, runs_expected_ = 0,
                           tenths_shown_ = 0;
  bool terminal_;
  divsc3_bench::repetition_times times_;
};

} // namespace

int main(int argc, char **argv) {
  const float inf = INFINITY;
  const operand_set ordinary[] = {
      {"one_formula", one_formula_chain(), one_formula_sets(), "one_formula"},
      {"random_formula", random_formula_chain(), random_formula_sets(),
       "random_formula"},
      {"random_formula_precision_53", random_formula_chain(),
       random_formula_sets(), "random_formula", rounding::nearest, 53},
      {"random_formula_precision_24", random_formula_chain(),
       random_formula_sets(), "random_formula", rounding::nearest, 24},
      {"small_integers_upward", small_integer_chain(), small_integer_sets(),
       "random_formula", rounding::upward},
      {"small_integers_downward", small_integer_chain(), small_integer_sets(),
       "random_formula", rounding::downward},
      {"small_integers_toward_zero", small_integer_chain(),
       small_integer_sets(), "random_formula", rounding::toward_zero},
      {"small_integers_nearest", small_integer_chain(), small_integer_sets(),
       "random_formula"},
  };
  const operand_set recovery[] = {
      recovery_set("zero_divisor", 1, 1, 0, 0),
      recovery_set("infinite_dividend", inf, inf, 1, 0),
      recovery_set("infinite_divisor", 1, 1, inf, inf),
      recovery_set("nan_operand", NAN, 1, 1, 1),
  };

  floors floor_of;
  const auto add = [&floor_of](const routine &r, const operand_set &s) {
    for (const std::string kind : {"latency", "throughput"})
      floor_of[kind + "/" + s.name + "/" + r.name] =
          kind + "/" + s.floor_set + "/floor";
    // Every routine reads the set's one copy of the operands.
    register_latency_and_throughput(s.name + "/" + r.name, r.f, s.chain, s.sets,
                                    s.mode, s.precision);
  };
  for (const routine &r : routines) {
    for (const operand_set &s : ordinary)
      if (r.sets == ordinary_sets::all ||
          (r.sets == ordinary_sets::default_environment &&
           s.in_default_environment()) ||
          (r.sets == ordinary_sets::random_formula &&
           s.name == "random_formula"))
        add(r, s);
    if (r.recovers)
      for (const operand_set &s : recovery)
        add(r, s);
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  const std::size_t benchmarks = floor_of.size();
  ratio_reporter reporter(std::move(floor_of), benchmarks);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
  return 0;
}
