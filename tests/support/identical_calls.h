// Two entries of __divsc3's calling convention held to the same behaviour,
// bit for bit: the quotient's bits, the x87 status word (exception flags,
// condition codes and stack top) and which registers hold a value after
// each call,
// over every lattice 4-tuple and random operand sets, in all 12
// environments (four rounding directions, precision control 64, 53, 24).
//
// The operands and quotients travel as integers, through a function type of
// the same calling convention, so that no x87 load or store of the caller's
// (which would quiet a signalling NaN and raise a flag) comes between them.
#ifndef DIVSC3_CHECK_IDENTICAL_CALLS_H
#define DIVSC3_CHECK_IDENTICAL_CALLS_H

#include <bit>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "operand_generators.h"
#include "rounding.h"
#include "support/lattice.h"
#include "x87_environment.h"

namespace divsc3_check {

#if defined(__x86_64__)
// On x86-64 the operands and the quotient travel in SSE registers, whose
// moves change no bit of a signalling NaN: the entries are called as they
// are, and their operands and quotients bit-cast by register moves.
using divide_bits = __complex__ float (*)(float, float, float, float);

template <class Entry> divide_bits as_bits(Entry *entry) {
  return reinterpret_cast<divide_bits>(reinterpret_cast<void *>(entry));
}

inline std::uint64_t call_on_bits(divide_bits f, std::uint32_t a,
                                  std::uint32_t b, std::uint32_t c,
                                  std::uint32_t d) {
  const __complex__ float q =
      f(std::bit_cast<float>(a), std::bit_cast<float>(b),
        std::bit_cast<float>(c), std::bit_cast<float>(d));
  return std::uint64_t{std::bit_cast<std::uint32_t>(__imag__ q)} << 32 |
         std::bit_cast<std::uint32_t>(__real__ q);
}
#else
using divide_bits = std::uint64_t (*)(std::uint32_t, std::uint32_t,
                                      std::uint32_t, std::uint32_t);

// Any entry with __divsc3's signature, seen as one on bits.
template <class Entry> divide_bits as_bits(Entry *entry) {
  return reinterpret_cast<divide_bits>(reinterpret_cast<void *>(entry));
}

inline std::uint64_t call_on_bits(divide_bits f, std::uint32_t a,
                                  std::uint32_t b, std::uint32_t c,
                                  std::uint32_t d) {
  return f(a, b, c, d);
}
#endif

struct call_outcome {
  std::uint64_t quotient;
  std::uint16_t status;
  std::uint16_t tag; // bit i set: physical register i holds a value
  bool operator==(const call_outcome &) const = default;
};

// One call from a clear status word.  fxsave stores the status word and the
// tag word (one bit per register, set when it holds a value) in one
// instruction, several times faster than fnstenv and fldenv.
inline call_outcome observe(divide_bits f, std::uint32_t a, std::uint32_t b,
                            std::uint32_t c, std::uint32_t d) {
  alignas(16) std::uint8_t area[512];
  __asm__ volatile("fnclex" ::: "memory");
  const std::uint64_t quotient = call_on_bits(f, a, b, c, d);
  __asm__ volatile("fxsave %0" : "=m"(area));
  const call_outcome outcome{
      quotient, static_cast<std::uint16_t>(area[2] | area[3] << 8), area[4]};
  // A call that left a register in use would shift every later call's
  // stack: the next call starts from an empty one, under the same control
  // word.
  if (outcome.tag != 0 || (outcome.status & 0x3800) != 0) {
    std::uint16_t control;
    __asm__ volatile("fnstcw %0\n\tfninit\n\tfldcw %0" : "=m"(control));
  }
  return outcome;
}

inline constexpr divsc3_model::rounding all_directions[] = {
    divsc3_model::rounding::nearest, divsc3_model::rounding::downward,
    divsc3_model::rounding::upward, divsc3_model::rounding::toward_zero};
inline constexpr int all_precision_controls[] = {64, 53, 24};

inline const char *direction_name(divsc3_model::rounding mode) {
  switch (mode) {
  case divsc3_model::rounding::nearest:
    return "nearest";
  case divsc3_model::rounding::downward:
    return "downward";
  case divsc3_model::rounding::upward:
    return "upward";
  case divsc3_model::rounding::toward_zero:
    return "toward zero";
  }
  return "unknown";
}

// Calls visit(a, b, c, d) with the bits of every lattice 4-tuple, then of
// `random_sets` operand sets drawn in turn from distributions that reach
// both formulas, the tie between them, the range's ends, subnormal divisors
// and the recovery cases.
template <class Visit>
void for_each_checked_operand_set(long random_sets, Visit visit) {
  using distribution = operands (operand_generator::*)();
  constexpr distribution distributions[] = {
      &operand_generator::raw_bits,
      &operand_generator::uniform_exponents,
      &operand_generator::well_scaled,
      &operand_generator::equal_magnitudes,
      &operand_generator::ulps_apart,
      &operand_generator::near_range_limits,
      &operand_generator::subnormal_divisors,
      &operand_generator::zero_divisors,
      &operand_generator::infinite_dividends,
      &operand_generator::infinite_divisors};
  for_each_lattice_tuple(visit);
  operand_generator generate(20261225);
  for (long i = 0; i < random_sets; ++i) {
    const operands o =
        (generate.*distributions[i % std::size(distributions)])();
    visit(bits(o.a), bits(o.b), bits(o.c), bits(o.d));
  }
}

// Compares each entry of `candidates` (count of them) with `reference` on
// every checked operand set in every environment, and sets, per candidate,
// the number of calls that differ in `differences`, printing the first few
// of each.  With `enough` > 0 it stops comparing once every candidate has
// differed that often.
inline void count_differences(divide_bits reference,
                              const divide_bits *candidates,
                              const char *const *names, int count,
                              long random_sets, long *differences,
                              long enough = 0) {
  for (int k = 0; k < count; ++k)
    differences[k] = 0;
  bool done = false;
  for (const divsc3_model::rounding mode : all_directions)
    for (const int precision : all_precision_controls) {
      const x87_environment scope(mode, precision);
      for_each_checked_operand_set(
          random_sets, [&](std::uint32_t a, std::uint32_t b, std::uint32_t c,
                           std::uint32_t d) {
            if (done) return;
            const call_outcome expected = observe(reference, a, b, c, d);
            done = enough > 0;
            for (int k = 0; k < count; ++k) {
              const call_outcome got = observe(candidates[k], a, b, c, d);
              if (got != expected && ++differences[k] <= 3)
                std::printf(
                    "%s differs on (%08x, %08x, %08x, %08x), rounding %s, "
                    "precision %d: quotient %016llx status %04x registers "
                    "in use %02x, expected %016llx status %04x registers "
                    "in use %02x\n",
                    names[k], a, b, c, d, direction_name(mode), precision,
                    static_cast<unsigned long long>(got.quotient), got.status,
                    got.tag, static_cast<unsigned long long>(expected.quotient),
                    expected.status, expected.tag);
              done = done && differences[k] >= enough;
            }
          });
    }
}

} // namespace divsc3_check

#endif
