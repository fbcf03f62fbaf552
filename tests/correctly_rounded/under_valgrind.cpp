// Calls of the correctly rounded routine in every environment, to be run
// under valgrind: its x87 works at 53 bits whatever the precision control
// says, so the fast path's test of the precision never passes there.  The
// routine must still return; under
// valgrind its results are not correctly rounded, and nothing checks them.

#include "divsc3.h"

#include "against_model.h"
#include "x87_environment.h"

int main() {
  volatile float sink = 0;
  for (const auto mode : divsc3_check::all_rounding_modes)
    for (const int precision : divsc3_check::all_precisions) {
      const divsc3_check::x87_environment environment(mode, precision);
      for (int i = 0; i < 100; ++i) {
        const float a = 1.0f + static_cast<float>(i), b = 2.0f;
        const float c = i % 2 ? 3.0f : 1.0f, d = i % 3 ? 4.0f : 0.0f;
        const __complex__ float q = __divsc3(a, b, c, d);
        sink = sink + __real__ q + __imag__ q;
      }
    }
  return 0;
}
