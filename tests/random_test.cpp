// Random operand sets from several distributions, spread over every rounding
// mode and precision control, held against the model bit for bit.
//
// DIVSC3_RANDOM_CASES sets the cases per distribution (default 150000),
// DIVSC3_SEED the seed (default fixed, so that a run can be repeated) and
// DIVSC3_THREADS the threads that share the cases (default 1).

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "operand_generators.h"
#include "support/model_matchers.h"
#include "support/settings.h"

namespace divsc3_check {
namespace {

class Random : public ::testing::TestWithParam<distribution> {};

TEST_P(Random, MatchesTheModelInEveryEnvironment) {
  const distribution &dist = GetParam();
  const long cases = setting("DIVSC3_RANDOM_CASES", 150000);
  const long threads = setting("DIVSC3_THREADS", 1);
  const auto seed =
      static_cast<std::uint32_t>(setting("DIVSC3_SEED", 20261222));
  std::atomic<long> mismatches{0};
  std::mutex report;

  const auto work = [&](long thread) {
    operand_generator generate(seed, static_cast<std::uint32_t>(thread));
    against_model differential;
    for (long i = thread; i < cases; i += threads) {
      const operands o = (generate.*dist.draw)();
      const auto mode = all_rounding_modes[i % 4];
      const int precision = all_precisions[(i / 4) % 3];
      const auto r = as_assertion(differential.check(o, mode, precision));
      if (!r && ++mismatches <= 10) {
        const std::lock_guard<std::mutex> lock(report);
        ADD_FAILURE() << r.message() << "\n  seed " << seed << ", thread "
                      << thread << ", case " << i;
      }
    }
  };
  std::vector<std::thread> pool;
  for (long t = 1; t < threads; ++t)
    pool.emplace_back(work, t);
  work(0);
  for (auto &t : pool)
    t.join();

  std::cout << "random " << dist.name << ": seed " << seed << ", " << cases
            << " cases on " << threads << " thread(s), " << mismatches
            << " mismatches\n";
  EXPECT_EQ(0, mismatches.load());
}

// Each thread draws from (seed, thread) mixed: two runs whose seeds differ by
// one share no thread's stream, where seed + thread would give thread t + 1
// of one run the operands of thread t of the other.
TEST(RandomStreams, RunsFromNeighbouringSeedsShareNoStream) {
  constexpr std::uint32_t threads = 64;
  for (const std::uint32_t seed : {0u, 20261222u, 0xfffffffeu}) {
    std::set<std::array<std::uint32_t, 8>> starts;
    for (const std::uint32_t run_seed : {seed, seed + 1})
      for (std::uint32_t thread = 0; thread < threads; ++thread) {
        operand_generator generate(run_seed, thread);
        const operands first = generate.raw_bits(),
                       second = generate.raw_bits();
        starts.insert({bits(first.a), bits(first.b), bits(first.c),
                       bits(first.d), bits(second.a), bits(second.b),
                       bits(second.c), bits(second.d)});
      }
    EXPECT_EQ(2 * threads, starts.size())
        << "seeds " << seed << " and " << seed + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Distributions, Random,
                         ::testing::ValuesIn(all_distributions),
                         [](const auto &info) {
                           return std::string(info.param.name);
                         });

} // namespace
} // namespace divsc3_check
