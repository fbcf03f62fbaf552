// Writes to standard output, as raw little-endian words, the bits of
// __divsc3's result for every 4-tuple of the lattice in each of the 12 x87
// environments (4 rounding directions, then 3 precision controls, outermost
// first), a NaN part written as 0x7fc00000, since its sign and payload are
// not specified.  The same program built for i686 and for x86-64 must write
// the same bytes: a program's quotients do not depend on the architecture
// it is built for.

#include "divsc3.h"

#include <cstdint>
#include <cstdio>
#include <iterator>

#include "support/lattice.h"
#include "support/on_bits.h"
#include "x87_environment.h"

namespace {

std::uint32_t canonical(std::uint32_t part) {
  return (part & 0x7fffffffu) > 0x7f800000u ? 0x7fc00000u : part;
}

} // namespace

int main() {
  using divsc3_model::rounding;
  constexpr rounding modes[] = {rounding::nearest, rounding::downward,
                                rounding::upward, rounding::toward_zero};
  constexpr int precisions[] = {64, 53, 24};
  static std::uint32_t buffer[2 * 30 * 30 * 30 * 30];
  static_assert(std::size(divsc3_check::lattice) == 30);
  const divsc3_check::routine_on_bits divide = divsc3_check::on_bits(&__divsc3);
  for (const rounding mode : modes)
    for (const int precision : precisions) {
      std::size_t n = 0;
      {
        const divsc3_check::x87_environment environment(mode, precision);
        divsc3_check::for_each_lattice_tuple(
            [&](std::uint32_t a, std::uint32_t b, std::uint32_t c,
                std::uint32_t d) {
              const std::uint64_t q = divide(a, b, c, d);
              buffer[n++] = canonical(static_cast<std::uint32_t>(q));
              buffer[n++] = canonical(static_cast<std::uint32_t>(q >> 32));
            });
      }
      if (std::fwrite(buffer, sizeof buffer[0], n, stdout) != n) {
        std::perror("lattice_results: writing the results");
        return 1;
      }
    }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
