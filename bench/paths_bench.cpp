// The candidate ordinary paths of bench/ordinary_paths.cpp ranked side by
// side against the floor, __divsc3 and the correctly rounded object: first
// each candidate is checked bit for bit against __divsc3 (quotient, x87
// status word and tag word, every lattice 4-tuple and random sets in all 12
// environments), then those that pass are timed, latency and throughput, on
// one-formula and random-formula operands, and one table gives every time as
// a ratio to the floor's from the same run, from the lower quartile of
// interleaved repetitions.
//
// A candidate joins with a line in CANDIDATE_PATHS below and its entry in
// ordinary_paths.cpp.  The references after the candidates are not checked
// (each is wrong for formula B) and take no part in the ranking: each
// prices one part of the kept path.

#include "divsc3.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "repetition_times.h"
#include "support/identical_calls.h"
#include "timing_loops.h"

using divsc3_bench::complex_float;
using divsc3_bench::divide;

// Each ABI's candidates as X(name, what): the entry path_<name> of
// ordinary_paths.cpp and what it tries; the references likewise, entries
// reference_<name>.  Each list gives both the declarations and the table.
#if defined(__i386__)
#define CANDIDATE_PATHS(X)                                                     \
  X(landed, "0670cb4, 34 instructions: indexed addresses, two fcmov")          \
  X(branch, "a branch to a plain-address sequence per formula (64d9b17)")      \
  X(branch_after_ratio,                                                        \
    "the ratio's division from indexed addresses, then a branch")              \
  X(sign_indexed, "indexed addresses, y's numerator times s = +-1")            \
  X(registers_indexed,                                                         \
    "8bb591e: each operand loaded once from its indexed address, +-1")         \
  X(frame, "integer cmov of the four operands into a frame, +-1")              \
  X(divisor_frame,                                                             \
    "integer cmov of the divisor into a frame, the dividend indexed, +-1")     \
  X(registers_branch, "a branch to a register-form sequence per formula")      \
  X(both_subtractions,                                                         \
    "operands indexed, both subtractions, one fcmov of y's numerator")         \
  X(fcmov_divisor, "c, d ordered by two fcmov, the dividend indexed, +-1")     \
  X(factors,                                                                   \
    "x = a alpha + b beta, y = b alpha - a beta, alpha and beta by fcmov")     \
  X(symmetric_ratio,                                                           \
    "kept, but v * (s * ratio) when rounding to nearest or toward zero")       \
  X(symmetric_ratio_word,                                                      \
    "the same, s by filds from the control word's frame word")                 \
  X(symmetric_late_nan,                                                        \
    "b448be6: the same, x's NaN test on its bits after both stores")           \
  X(symmetric_late_nan_flds, "the same, s as binary32 bits by flds")           \
  X(symmetric_late_cw,                                                         \
    "47cc783-0aba98c: the same, the control word stored after x")              \
  X(signed_copies,                                                             \
    "u' = s u, v' = s v by integer xor of a, b's bits: no product by s")       \
  X(flipped,                                                                   \
    "a, c sign-flipped in place for A: the floor's arithmetic; cw first")      \
  X(late_cw_at_0, "symmetric_late_cw, its entry at a 64-byte boundary")        \
  X(late_cw_at_16, "the same, 16 bytes past one")                              \
  X(late_cw_at_32, "the same, 32 bytes past one")                              \
  X(late_cw_at_48, "the same, 48 bytes past one")                              \
  X(late_cw_pop,                                                               \
    "kept from 6d9ad77: symmetric_late_cw delivering by popl, 42")             \
  X(late_cw_pop_at_0, "the same at a 64-byte boundary")                        \
  X(late_cw_pop_through,                                                       \
    "late_cw_pop, nearest and toward zero falling through")                    \
  X(lean, "late_cw_pop, imull $2 for the magnitudes, fucomi: 39 instructions") \
  X(lean_integer_nan, "the same, the NaN test on x's bits: 40 instructions")

// Not candidates: formula A whatever the operands, so not checked; each
// prices one part of the kept path.
#define REFERENCE_PATHS(X)                                                     \
  X(kept_without_sign,                                                         \
    "(reference, wrong for B) the kept path without the +-1 products")         \
  X(kept_plain_divisor,                                                        \
    "(reference, wrong for B) the same, the divisor from plain addresses")     \
  X(symmetric_only,                                                            \
    "(reference, wrong rounding up or down) symmetric_ratio untested")         \
  X(kept_untested_mode,                                                        \
    "(reference, wrong rounding up or down) the kept path untested")           \
  X(kept_late_plain_divisor,                                                   \
    "(reference, wrong for B too) the same, divisor from plain addresses")     \
  X(kept_fixed_indices,                                                        \
    "(reference, wrong for B too) the same, A's indices, no comparison")       \
  X(floor_code, "(reference, wrong for B) the floor's code as assembler")      \
  X(floor_nops, "(reference, wrong for B) the same with 16 nops")

#else
// The list for builds other than i386. The names shared with the i386 list, such as signed_copies
// and lean, stand for different sequences here, so the two tables cannot be compared row by row
// under one name.
#define CANDIDATE_PATHS(X)                                                     \
  X(kept, "to d386d5c: four movss, c and d read back for the comparison")      \
  X(kept_at_0, "kept, its entry at a 64-byte boundary")                        \
  X(kept_at_16, "the same, 16 bytes past one")                                 \
  X(kept_at_32, "the same, 32 bytes past one")                                 \
  X(kept_at_48, "the same, 48 bytes past one")                                 \
  X(register_compare,                                                          \
    "kept, the comparison on c, d from %xmm2, %xmm3 by movd")                  \
  X(early_x, "kept, x into %xmm0 just after its store")                        \
  X(register_compare_early_x, "both of the above")                             \
  X(x_from_eax, "kept, x into %xmm0 by movd from the NaN test's EAX")          \
  X(placed_stores,                                                             \
    "comparison first, stores indexed into p, q, u, v, plain x87 loads")       \
  X(placed_divisor, "placed_stores for c, d only; a, b plain, read indexed")   \
  X(placed_dividend, "placed_stores for a, b only; c, d plain, read indexed")  \
  X(register_select,                                                           \
    "each pair ordered in SSE by xor/andn/xor, plain stores and loads")        \
  X(register_select_divisor, "the same for c, d only; a, b read indexed")      \
  X(pair_stores, "(a, b) and (c, d) by unpcklps, two 8-byte stores")           \
  X(pair_divisor,                                                              \
    "kept from dc4ab98: (c, d) by unpcklps and one 8-byte store")              \
  X(one_store, "a, b, c, d by one 16-byte store")                              \
  X(one_load, "kept, both parts by one 8-byte movq, no unpcklps")              \
  X(signed_copies, "u' = s u, v' = s v by xorps of a, b: no product by s")     \
  X(signed_copies_registers,                                                   \
    "the same, the comparison from %xmm2, %xmm3 by movd")                      \
  X(flipped,                                                                   \
    "a, c stored sign-flipped for A: the floor's arithmetic; cw first")        \
  X(flipped_in_place, "flipped in %xmm0, %xmm2 themselves, 49 instructions")   \
  X(kept_through, "kept, nearest and toward zero falling through")             \
  X(lean, "kept, imull $2 for the magnitudes, fucomi: 45 instructions")        \
  X(lean_integer_nan, "the same, the NaN test on x's bits: 47 instructions")   \
  X(lean_pair,                                                                 \
    "lean, (c, d) as one 8-byte store, imull from it: 46 instructions")        \
  X(lean_pair_registers,                                                       \
    "the same, the magnitudes from %xmm2, %xmm3 by movd: 48")

// Not candidates: formula A whatever the operands, so not checked.
#define REFERENCE_PATHS(X)                                                     \
  X(fixed_indices,                                                             \
    "(reference, wrong for B) kept, A's indices, no comparison")               \
  X(copies_unmasked,                                                           \
    "(reference, wrong for A) signed_copies, copies not sign-flipped")         \
  X(extra_stores, "(reference) kept with signed_copies' two stores, unread")   \
  X(body_only,                                                                 \
    "(reference, wrong up or down) signed_copies' body, s products")           \
  X(floor_code, "(reference, wrong for B) the floor's code as assembler")      \
  X(floor_nops, "(reference, wrong for B) the same with 16 nops")

#endif

// Expands one list line into a prototype: X(kept, "...") becomes path_kept(float, float, float,
// float). The description goes unused here, but the parameter must stay because the table's macro
// takes the same lines. The semicolon is part of the macro, so the lists are invoked without one.
#define DECLARE_PATH(name, what)                                               \
  complex_float path_##name(float, float, float, float);
#define DECLARE_REFERENCE(name, what)                                          \
  complex_float reference_##name(float, float, float, float);
extern "C" {
complex_float floor_divide(float, float, float, float);
complex_float divsc3_correctly_rounded(float, float, float, float);
// C linkage keeps the symbols unmangled, so an entry must be exported exactly as path_<name> or
// reference_<name>. A line in a list without such an entry compiles and then fails at link time.
CANDIDATE_PATHS(DECLARE_PATH)
REFERENCE_PATHS(DECLARE_REFERENCE)
}

namespace {

// One row of the table. Copies of it are cheap and stay valid, since both strings are literals and
// the entry is a plain function pointer.
struct routine {
  // The last part of the benchmark's name, and so the key by which its times are found again after
  // the run. It must be unique across the three tables: two routines of the same name would pool
  // their times.
  const char *name;
  divide f;
  const char *what;
};

// These rows stay at the front of the timed list, and the ranking below skips them by their
// number. The name "floor" is also looked up literally, both for the divisor of every ratio and to
// leave its row out of the table.
const routine yardsticks[] = {
    {"floor", floor_divide,
     "formula A's bare arithmetic (wrong for half the divisors)"},
    {"__divsc3", __divsc3, "the routine as built"},
    {"correctly_rounded", divsc3_correctly_rounded,
     "the correctly rounded object"},
};

// X(kept, "...") becomes {"kept", path_kept, "..."}, so the printed name and the function called
// cannot drift apart. The trailing comma separates the entries.
#define PATH_ENTRY(name, what) {#name, path_##name, what},
#define REFERENCE_ENTRY(name, what) {#name, reference_##name, what},
const routine candidates[] = {CANDIDATE_PATHS(PATH_ENTRY)};
const routine references[] = {REFERENCE_PATHS(REFERENCE_ENTRY)};

// A constant expression, because it gives the arrays in main their size. The candidates that pass
// may be fewer, so code after the check takes its bounds from the timed list instead.
constexpr int candidate_count = static_cast<int>(std::size(candidates));

// Collects every repetition's time per call (repetition_times.h); each
// benchmark's figure is the lower quartile.
class quartile_reporter : public benchmark::ConsoleReporter {
public:
  // Does not call the base class, so the library's own line per benchmark is not printed and the
  // ratio table is the only report of the times.
  void ReportRuns(const std::vector<Run> &runs) override { times.add(runs); }
  // The library goes on to run the benchmarks only when this returns true. The usual banner about
  // the host is left out.
  bool ReportContext(const Context &) override { return true; }
  void Finalize() override {}

  // Public because main reads the quartiles from it once the run has ended.
  divsc3_bench::repetition_times times;
};

// The leading parts of the benchmark names, to which "/" and a routine's name are added for a
// lookup, as in "latency/one_formula/kept". They must match what the registration loop in main
// builds; a name that does not match reads as a benchmark that did not run.
const char *const columns[] = {"latency/one_formula", "latency/random_formula",
                               "throughput/one_formula",
                               "throughput/random_formula"};
// The highest ratio to the floor that goes unmarked, in the order of the columns. The table's
// title prints only the first and the third, so the two latency targets must stay equal to each
// other, and likewise the two throughput targets.
constexpr double targets[] = {1.05, 1.05, 1.15, 1.15};

} // namespace

// Checks, registers, runs and then prints, in that order, since each stage uses the result of the
// one before. Returns 0 when every candidate is identical to __divsc3, 1 when one differs, and 2
// for a bad argument or a floor without times.
int main(int argc, char **argv) {
  using namespace divsc3_bench;
  // Takes the library's own flags out of argv, so whatever is left after it is unrecognised.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  // Bit for bit against the routine before any timing.
  constexpr long random_sets = 20000;
  // This array, the names and the differences all share the index of the candidates table, which
  // is how a count is matched to its candidate afterwards.
  divsc3_check::divide_bits entries[candidate_count];
  const char *names[candidate_count];
  for (int k = 0; k < candidate_count; ++k) {
    entries[k] = divsc3_check::as_bits(candidates[k].f);
    names[k] = candidates[k].name;
  }
  long differences[candidate_count];
  divsc3_check::count_differences(divsc3_check::as_bits(__divsc3), entries,
                                  names, candidate_count, random_sets,
                                  differences);
  // Environments times operand sets for one candidate. With the 12 environments and a lattice of
  // 10 values, for example, it is 12 * (10^4 + 20000) = 360000. A long has 32 bits on i386, where
  // the product fits for a lattice of up to 115 values: 12 * (115^4 + 20000) = 2099047500.
  const long calls =
      static_cast<long>(std::size(divsc3_check::all_directions) *
                        std::size(divsc3_check::all_precision_controls)) *
      (static_cast<long>(std::size(divsc3_check::lattice)) *
           static_cast<long>(std::size(divsc3_check::lattice)) *
           static_cast<long>(std::size(divsc3_check::lattice)) *
           static_cast<long>(std::size(divsc3_check::lattice)) +
       random_sets);
  bool all_identical = true;
  // The order is yardsticks, then the candidates that pass, then references. The ranking tells
  // candidates from the rest by position alone, so nothing may be inserted in between or sorted.
  std::vector<routine> timed(std::begin(yardsticks), std::end(yardsticks));
  for (int k = 0; k < candidate_count; ++k) {
    // One differing bit pattern is enough to keep a candidate out of the timing, and it also turns
    // the exit status to 1. The other candidates are still timed.
    if (differences[k] == 0)
      timed.push_back(candidates[k]);
    else
      all_identical = false;
  }
  // Added whatever the check found, since the references were not part of it.
  timed.insert(timed.end(), std::begin(references), std::end(references));
  std::printf(
      "Checked against __divsc3 on %ld calls each (every lattice 4-tuple "
      "and %ld random sets, 12 environments; quotient, status word, tag "
      "word): %s\n",
      calls, random_sets,
      all_identical ? "every candidate identical"
                    : "the candidates above differ and are not timed");

  // The registered benchmarks keep references to these vectors, not copies. They therefore live in
  // main until the run is over; built inside the loop below, they would be gone before the first
  // benchmark started.
  const std::vector<operands> chains[] = {one_formula_chain(),
                                          random_formula_chain()};
  const std::vector<operands> sets[] = {one_formula_sets(),
                                        random_formula_sets()};
  // Indexed together with chains and sets, and spelled as in the column names.
  const char *const set_names[] = {"one_formula", "random_formula"};
  // Registers four benchmarks per routine: latency and throughput on each of the two kinds of
  // operands. All are timed rounding to nearest with 64-bit precision, so the figures say nothing
  // of a path's cost in the other environments, although the check covers them.
  for (const routine &r : timed)
    for (int s = 0; s < 2; ++s)
      register_latency_and_throughput(std::string(set_names[s]) + "/" + r.name,
                                      r.f, chains[s], sets[s],
                                      rounding::nearest, 64);
  quartile_reporter reporter;
  // Nothing is timed before this call. The times are complete only when it returns, so every
  // lookup comes after it.
  benchmark::RunSpecifiedBenchmarks(&reporter);

  double floor_ns[4];
  for (int c = 0; c < 4; ++c)
    floor_ns[c] =
        reporter.times.lower_quartile(std::string(columns[c]) + "/floor");
  // A quartile of exactly 0 means that the benchmark has no times, so the comparison needs no
  // tolerance. One missing column is enough to stop, because each ratio divides by the floor's
  // time in its own column.
  if (std::find(std::begin(floor_ns), std::end(floor_ns), 0.0) !=
      std::end(floor_ns)) {
    std::fprintf(stderr,
                 "paths_bench: the floor was not measured (a filter?)\n");
    return 2;
  }
  // The number of repetitions is read from the floor's first column and stands for the whole
  // table.
  std::printf(
      "\nRatio to the floor, lower quartile of %zu interleaved repetitions"
      " (targets: latency %.2fx, throughput %.2fx)\n",
      reporter.times.repetitions(std::string(columns[0]) + "/floor"),
      targets[0], targets[2]);
  std::printf("%-24s %9s %9s %9s %9s %7s  %s\n", "", "latency", "latency",
              "through.", "through.", "", "");
  std::printf("%-24s %9s %9s %9s %9s %7s  %s\n", "path", "one", "random", "one",
              "random", "worst", "");
  // The only row in nanoseconds; every row after it holds ratios to these four figures.
  std::printf("%-24s", "floor, ns per call");
  for (double ns : floor_ns)
    std::printf(" %9.2f", ns);
  std::printf("\n");
  std::string best;
  // Means something only once best is set. When no candidate qualifies, the last line prints
  // "none" with 0.00x.
  double best_worst = 0;
  for (const routine &r : timed) {
    // Compared as strings, since == on two char pointers would compare addresses.
    if (std::string(r.name) == "floor") continue;
    double worst = 0;
    bool measured = true;
    std::printf("%-24s", r.name);
    for (int c = 0; c < 4; ++c) {
      const double ns =
          reporter.times.lower_quartile(std::string(columns[c]) + "/" + r.name);
      // A filter can leave out single benchmarks. The column then shows a dash and the others are
      // still printed, but the row gets no worst ratio and cannot be ranked on partial figures.
      if (ns == 0) {
        measured = false;
        std::printf(" %9s", "-");
        continue;
      }
      const double ratio = ns / floor_ns[c];
      worst = std::max(worst, ratio);
      // The mark takes the ninth character of the cell, which keeps the columns aligned with the
      // headings. The test uses the unrounded ratio: against a target of 1.05, a ratio of 1.054
      // prints as 1.05 and is still marked.
      std::printf(" %8.2f%c", ratio, ratio <= targets[c] ? ' ' : '*');
    }
    if (measured)
      std::printf(" %7.2f  %s\n", worst, r.what);
    else
      std::printf(" %7s  %s\n", "-", r.what);
    // Compares addresses within timed, which works because r is a reference to the element; with a
    // copy, the test would be meaningless. On x86-64 with all 27 candidates passing, timed has 3 +
    // 27 + 6 = 36 entries and the candidates are those at 3 to 29.
    const bool candidate = &r >= &timed[std::size(yardsticks)] &&
                           &r < &timed[timed.size() - std::size(references)];
    // Ranks by the worst of the four ratios, so a path at 1.10 throughout beats one at 1.00 in
    // three columns and 1.20 in the fourth. On a tie the candidate listed first stays. Meeting the
    // targets is not required.
    if (candidate && measured && (best.empty() || worst < best_worst)) {
      best = r.name;
      best_worst = worst;
    }
  }
  std::printf("* above its target.  Best worst ratio among the candidates: %s, "
              "%.2fx\n",
              best.empty() ? "none" : best.c_str(), best_worst);
  // Each figure is a lower quartile; where the quartiles of one benchmark lie
  // far apart, other work on the host moved the times more than the
  // differences between paths, and the table cannot rank them.
  const auto [noisiest, spread] = reporter.times.widest_spread();
  // The spread is a quotient of quartiles, so 1.13 prints as 13% and, being above 1.1, brings the
  // warning. Every benchmark that ran counts, the floor and the references included. With fewer
  // than 4 repetitions each, the spread stays 1 and the name is empty, so 0% then says nothing
  // about the host.
  std::printf("Widest spread between a benchmark's quartiles: %.0f%% (%s)%s\n",
              100 * (spread - 1), noisiest.c_str(),
              spread > 1.1 ? ": the host was too busy for these figures to "
                             "hold; run again on a quieter core (CORE=N)"
                           : "");
  benchmark::Shutdown();
  // Only the check decides the status here: a missed target or a noisy host still ends with 0.
  return all_identical ? 0 : 1;
}
