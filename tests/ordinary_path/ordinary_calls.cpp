// The driver for the instruction count: 10^4 calls of __divsc3 on ordinary
// operands, all on formula A (argument A) or all on formula B (argument B).
// valgrind runs x87 arithmetic at reduced precision, so this counts paths
// and instructions; it checks no result.

#include "divsc3.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
  if (argc != 2 ||
      (std::strcmp(argv[1], "A") != 0 && std::strcmp(argv[1], "B") != 0)) {
    std::fprintf(stderr, "usage: %s A|B (the formula that every call takes)\n",
                 argv[0]);
    return 2;
  }
  const bool formula_a = argv[1][0] == 'A';
  volatile float sink = 0;
  for (int i = 0; i < 10000; ++i) {
    const float a = 1.0f + static_cast<float>(i % 97), b = 2.0f;
    const float c = formula_a ? 3.0f : 4.0f, d = formula_a ? 4.0f : 3.0f;
    const __complex__ float q = __divsc3(a, b, c, d);
    sink = sink + __real__ q + __imag__ q;
  }
  return 0;
}
