// Many threads calling at once, each in an x87 environment of its own (the
// control word is per thread), get exactly the single-threaded results.

#include "divsc3.h"

#include <atomic>
#include <cstdint>
#include <iostream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "against_model.h"
#include "binary32.h"
#include "operand_generators.h"
#include "support/quotient_matchers.h"
#include "x87_environment.h"

namespace divsc3_check {
namespace {

// With the indexing in environment_of, eight threads give eight different pairs of rounding mode
// and precision out of the twelve possible; a thirteenth thread would be the first to repeat one.
constexpr int threads = 8;
constexpr long operand_sets = 1 << 17;
constexpr int passes = 8; // 2^20 calls per thread
constexpr std::uint32_t seed = 20261222;

struct environment {
  divsc3_model::rounding mode;
  int precision;
};

environment environment_of(int thread) {
  return {all_rounding_modes[thread % 4], all_precisions[thread % 3]};
}

TEST(Threads, ConcurrentCallersGetTheSingleThreadedResults) {
  operand_generator generate(seed);
  std::vector<operands> inputs(operand_sets);
  for (long i = 0; i < operand_sets; ++i)
    inputs[i] = i % 2 ? generate.raw_bits() : generate.uniform_exponents();

  // Filled one environment after another before a thread exists, and only read from then on, so
  // the workers share it and inputs without a lock.
  std::vector<std::vector<std::uint64_t>> expected(threads);
  for (int t = 0; t < threads; ++t) {
    const environment e = environment_of(t);
    const x87_environment scope(e.mode, e.precision);
    for (const operands &o : inputs) {
      const complex_float q = __divsc3(o.a, o.b, o.c, o.d);
      // Imaginary part high, real part low: 1 + 2i packs to 0x400000003f800000. The workers must
      // pack in the same order.
      expected[t].push_back(std::uint64_t{bits(__imag__ q)} << 32 |
                            bits(__real__ q));
    }
  }

  std::atomic<long> mismatches{0}, calls{0};
  std::atomic<int> ready{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      const environment e = environment_of(t);
      const x87_environment scope(e.mode, e.precision);
      // A starting gate: each worker sets its environment, counts itself in and spins until all
      // eight have, so that the calls really overlap.
      ++ready;
      while (ready.load() < threads) {
      }
      // Counted locally and added to the shared total once, so the loop does no atomic writes that
      // would slow the threads or order them.
      long wrong = 0;
      for (int pass = 0; pass < passes; ++pass)
        for (long i = 0; i < operand_sets; ++i) {
          const operands &o = inputs[i];
          const complex_float q = __divsc3(o.a, o.b, o.c, o.d);
          const std::uint64_t got =
              std::uint64_t{bits(__imag__ q)} << 32 | bits(__real__ q);
          // Bits for bits: the same routine in the same environment gives the
          // same NaNs too.
          wrong += got != expected[t][i];
        }
      mismatches += wrong;
      calls += passes * operand_sets;
    });
  // The workers hold references to this function's locals, so they must all have ended before the
  // totals are read and the locals go.
  for (auto &t : pool)
    t.join();
  std::cout << "threads: seed " << seed << ", " << threads << " threads, "
            << calls << " calls, " << mismatches << " mismatches\n";
  EXPECT_EQ(0, mismatches.load());
}

} // namespace
} // namespace divsc3_check
