// The program that the unwind checks run under gdb: main passes the four
// operands from its command line to unwind_caller, whose call of __divsc3
// gdb steps through.  Operands are read by strtof, so "inf", "-nan" and hex
// floats are welcome.  A fifth argument, 24 or 53, sets the x87 precision
// control first, which sends the correctly rounded routine down its path
// that sets 64 bits.  It prints the quotient's bits, which the checks hold
// the call under gdb to.

#include "divsc3.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "x87_environment.h"

namespace {
volatile float x, y;
}

// The frame that every stack trace taken inside the routine must reach.
// Storing the result after the call keeps the call from becoming a jump.
extern "C" [[gnu::noinline]] void unwind_caller(float a, float b, float c,
                                                float d) {
  const __complex__ float q = __divsc3(a, b, c, d);
  x = __real__ q;
  y = __imag__ q;
}

int main(int argc, char **argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: %s A B C D [24|53]\n", argv[0]);
    return 2;
  }
  float operands[4];
  for (int i = 0; i < 4; ++i) {
    char *end = nullptr;
    operands[i] = std::strtof(argv[i + 1], &end);
    if (end == argv[i + 1] || *end != '\0') {
      std::fprintf(stderr, "%s: not a number: '%s'\n", argv[0], argv[i + 1]);
      return 2;
    }
  }
  int precision = 64;
  if (argc == 6) {
    const std::string text = argv[5];
    if (text != "24" && text != "53") {
      std::fprintf(stderr, "%s: precision control must be 24 or 53, not '%s'\n",
                   argv[0], argv[5]);
      return 2;
    }
    precision = text == "24" ? 24 : 53;
  }
  const divsc3_check::x87_environment environment(
      divsc3_model::rounding::nearest, precision);
  unwind_caller(operands[0], operands[1], operands[2], operands[3]);
  std::printf("quotient: %08x %08x\n", std::bit_cast<std::uint32_t>(float{x}),
              std::bit_cast<std::uint32_t>(float{y}));
  return 0;
}
