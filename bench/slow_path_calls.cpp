// The driver for slow_path_rates.sh: COUNT calls of the correctly rounded
// __divsc3 on operands of one CLASS, in one rounding direction and precision
// control, whose calls of the slow path a debugger counts.
//
//   slow_path_calls CLASS MODE PRECISION COUNT
//
// CLASS is well_scaled, wide_exponents, cancelling (from the test suites'
// generators), small_integers (parts in [-16, 16]) or exact_quotients (the
// divisor times a small Gaussian integer); MODE nearest, downward, upward or
// toward-zero; PRECISION 64, 53 or 24.

#include "divsc3.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "operand_generators.h"
#include "x87_environment.h"

namespace {

using divsc3_check::operands;

struct small_integers {
  std::mt19937 random{20261226};
  std::uniform_int_distribution<int> part{-16, 16};
  float next() { return static_cast<float>(part(random)); }
  operands any() {
    const float a = next(), b = next(), c = next(), d = next();
    return {a, b, c, d == 0 && c == 0 ? 1.0f : d};
  }
  operands exact() {
    const float c = next(), d = c == 0 ? 1.0f : next();
    const float x = next(), y = next();
    return {x * c - y * d, x * d + y * c, c, d};
  }
};

int usage() {
  std::fputs("usage: slow_path_calls CLASS MODE PRECISION COUNT\n"
             "  CLASS well_scaled, wide_exponents, cancelling, small_integers "
             "or exact_quotients\n"
             "  MODE nearest, downward, upward or toward-zero; PRECISION 64, "
             "53 or 24\n",
             stderr);
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 5) return usage();
  const char *class_name = argv[1];
  divsc3_model::rounding mode;
  if (!std::strcmp(argv[2], "nearest"))
    mode = divsc3_model::rounding::nearest;
  else if (!std::strcmp(argv[2], "downward"))
    mode = divsc3_model::rounding::downward;
  else if (!std::strcmp(argv[2], "upward"))
    mode = divsc3_model::rounding::upward;
  else if (!std::strcmp(argv[2], "toward-zero"))
    mode = divsc3_model::rounding::toward_zero;
  else
    return usage();
  const int precision = std::atoi(argv[3]);
  if (precision != 64 && precision != 53 && precision != 24) return usage();
  char *end = nullptr;
  const long count = std::strtol(argv[4], &end, 10);
  if (*end != '\0' || count <= 0) return usage();

  divsc3_check::operand_generator generate(20261226);
  small_integers integers;
  operands (*draw)(divsc3_check::operand_generator &, small_integers &);
  if (!std::strcmp(class_name, "well_scaled"))
    draw = [](auto &g, auto &) { return g.well_scaled(); };
  else if (!std::strcmp(class_name, "wide_exponents"))
    draw = [](auto &g, auto &) { return g.wide_exponents(); };
  else if (!std::strcmp(class_name, "cancelling"))
    draw = [](auto &g, auto &) { return g.cancelling(); };
  else if (!std::strcmp(class_name, "small_integers"))
    draw = [](auto &, auto &i) { return i.any(); };
  else if (!std::strcmp(class_name, "exact_quotients"))
    draw = [](auto &, auto &i) { return i.exact(); };
  else
    return usage();

  volatile float sink = 0;
  const divsc3_check::x87_environment environment(mode, precision);
  for (long i = 0; i < count; ++i) {
    const operands o = draw(generate, integers);
    const __complex__ float q = __divsc3(o.a, o.b, o.c, o.d);
    sink = sink + __real__ q;
  }
  return 0;
}
