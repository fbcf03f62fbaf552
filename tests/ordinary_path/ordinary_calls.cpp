// The driver for the instruction count: 10^4 calls of __divsc3 on ordinary
// operands, half of them taking each formula.  valgrind runs x87 arithmetic
// at reduced precision, so this counts paths and instructions; it checks no
// result.

#include "divsc3.h"

int main() {
  volatile float sink = 0;
  for (int i = 0; i < 10000; ++i) {
    const float a = 1.0f + static_cast<float>(i % 97), b = 2.0f;
    const float c = i % 2 ? 3.0f : 4.0f, d = i % 2 ? 4.0f : 3.0f;
    const __complex__ float q = __divsc3(a, b, c, d);
    sink = sink + __real__ q + __imag__ q;
  }
  return 0;
}
