// The latency and throughput loops and the ordinary operand sets of the
// benchmarks, so that every routine timed anywhere runs the same loops on
// the same operands.
#ifndef DIVSC3_BENCH_TIMING_LOOPS_H
#define DIVSC3_BENCH_TIMING_LOOPS_H

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "x87_environment.h"

namespace divsc3_bench {

using complex_float = __complex__ float;
using divide = complex_float (*)(float, float, float, float);
using divsc3_model::rounding;

// Operands and quotients travel as their bits, moved by integer
// instructions: copied as floats at -march=i686, they would pass through x87
// loads and stores, which compete with the routines' own x87 work and
// lengthen the chain.
struct operands {
  std::uint32_t a, b, c, d;
};

inline operands of(float a, float b, float c, float d) {
  return {std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b),
          std::bit_cast<std::uint32_t>(c), std::bit_cast<std::uint32_t>(d)};
}

// On x86-64 the quotient's bits are taken part by part: gcc moves a whole
// float _Complex to a 64-bit integer through memory, by two 4-byte stores
// and an 8-byte load that is not forwarded from them, which put some 6 ns
// (Zen 5) of the harness's own into every call's latency and 2 ns into its
// throughput; part by part they come from %xmm0 by one register move
// (movq).  On i386 the whole quotient, in EDX:EAX, is the faster.
inline std::uint64_t call(divide f, std::uint32_t a, std::uint32_t b,
                          std::uint32_t c, std::uint32_t d) {
  const complex_float q = f(std::bit_cast<float>(a), std::bit_cast<float>(b),
                            std::bit_cast<float>(c), std::bit_cast<float>(d));
#if defined(__x86_64__)
  return std::uint64_t{std::bit_cast<std::uint32_t>(__imag__ q)} << 32 |
         std::bit_cast<std::uint32_t>(__real__ q);
#else
  return std::bit_cast<std::uint64_t>(q);
#endif
}

// A dependent chain: each quotient is the next dividend, divided by the
// divisors of `chain` in turn, whose size is a power of two.  The dividend
// starts as the first set's.
inline void latency(benchmark::State &state, divide f,
                    const std::vector<operands> &chain, rounding mode,
                    int precision) {
  const divsc3_check::x87_environment environment(mode, precision);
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
inline void throughput(benchmark::State &state, divide f,
                       const std::vector<operands> &sets, rounding mode,
                       int precision) {
  const divsc3_check::x87_environment environment(mode, precision);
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

// The pair of benchmarks latency/<name> and throughput/<name>: f along
// `chain` and over `sets`, in the x87 environment given.  Both read the
// caller's vectors, which must outlive the run, so that routines timed on
// the same operands read the same copy, and none gains or loses by where
// its copy happens to lie.
inline void register_latency_and_throughput(const std::string &name, divide f,
                                            const std::vector<operands> &chain,
                                            const std::vector<operands> &sets,
                                            rounding mode, int precision) {
  benchmark::RegisterBenchmark(("latency/" + name).c_str(), latency, f,
                               std::cref(chain), mode, precision);
  benchmark::RegisterBenchmark(("throughput/" + name).c_str(), throughput, f,
                               std::cref(sets), mode, precision);
}

// One formula: |c| < |d| throughout, so that every call computes formula A,
// the floor's, and the formula choice is always predicted.  The chain
// divides by 0.6 + 0.8i, of modulus 1 to within an ulp, so its values stay
// bounded.
inline std::vector<operands> one_formula_chain() {
  return {of(1, 0.5f, 0.6f, 0.8f)};
}

inline std::vector<operands> one_formula_sets() {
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
inline constexpr std::size_t random_sets = 65536;

inline std::vector<operands> random_formula_chain() {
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

inline std::vector<operands> random_formula_sets() {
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

} // namespace divsc3_bench

#endif
