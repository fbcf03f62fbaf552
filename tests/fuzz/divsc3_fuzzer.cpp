// libFuzzer differential target: 16 bytes of operands, then one byte that
// picks the rounding mode and the precision control; the routine and the
// model must agree bit for bit (a NaN part only as a NaN).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "against_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  if (size < 17) return -1; // not a complete input: keep out of the corpus
  static divsc3_check::against_model differential;
  divsc3_check::operands o;
  std::memcpy(&o, data, sizeof o);
  const auto mode = divsc3_check::all_rounding_modes[data[16] & 3];
  const int precision = divsc3_check::all_precisions[(data[16] >> 2) % 3];
  const auto r = differential.check(o, mode, precision);
  if (!r) {
    std::fprintf(stderr, "%s\n", r.message());
    std::abort();
  }
  return 0;
}
