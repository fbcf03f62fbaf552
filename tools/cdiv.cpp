// cdiv: divides two single-precision complex numbers with __divsc3 and shows
// the quotient, each part in shortest round-trip decimal and as its bits.

#include "divsc3.h"

#include <cctype>
#include <cerrno>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int bad_usage = 2;

constexpr const char *usage = R"(usage: cdiv A B C D
       cdiv --help

Divides (A + Bi) by (C + Di) in single precision with __divsc3 and prints

  (A + Bi) / (C + Di) = X + Yi
  real part: X (bits 0x........)
  imag part: Y (bits 0x........)

with each part in the shortest decimal that reads back to the same binary32
value, followed by its bit pattern.

Each operand is one of
  a decimal           1, -2.5, 3e-39, 0.1
  a hex float         0x1p-149, -0x1.8p1
  an infinity         inf, -inf (also infinity)
  a NaN               nan, -nan (quiet, with that sign bit)
  raw binary32 bits   bits:0x7fa00000 (1 to 8 hex digits; any pattern,
                      signalling NaNs and NaN payloads included)

A decimal or hex float that binary32 cannot hold exactly is rounded to
nearest, and a note on standard error says so.  One whose magnitude rounds
to infinity or to zero is out of range and refused.

Exit status: 0 on success, 2 on a wrong number of operands or an operand
that cannot be read or is out of range.
)";

std::uint32_t bits_of(float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

float float_of(std::uint32_t u) {
  float v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

std::string shortest(float v) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

struct operand {
  float value = 0;
  std::string error; // empty when the text was read
  bool rounded = false;
};

bool is_raw_bits(std::string_view text, std::uint32_t &bits) {
  constexpr std::string_view prefix = "bits:0x";
  if (text.substr(0, prefix.size()) != prefix) return false;
  const std::string_view digits = text.substr(prefix.size());
  if (digits.empty() || digits.size() > 8) return false;
  const auto [end, ec] =
      std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
  return ec == std::errc{} && end == digits.data() + digits.size();
}

operand parse(const std::string &text) {
  operand result;
  if (text.rfind("bits:", 0) == 0) {
    std::uint32_t bits;
    if (!is_raw_bits(text, bits))
      result.error =
          "raw bits must be written bits:0x followed by 1 to 8 hex digits";
    else
      result.value = float_of(bits);
    return result;
  }
  // strtof reads decimals, hex floats, infinities and NaNs, rounds to nearest
  // and reports an inexact conversion through the inexact flag.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
    result.error = "not a number";
    return result;
  }
  std::feclearexcept(FE_INEXACT);
  errno = 0;
  char *end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  const bool inexact = std::fetestexcept(FE_INEXACT) != 0;
  if (end == text.c_str() || *end != '\0') {
    result.error = "not a number";
  } else if (errno == ERANGE && (value == 0 || std::isinf(value))) {
    result.error =
        value == 0
            ? "out of range: too small for binary32, it rounds to zero"
            : "out of range: too large for binary32, it rounds to infinity";
  } else {
    result.value = value;
    result.rounded = inexact;
  }
  return result;
}

// "X + Yi", with the sign of Y (a NaN's included) shown as the operator.
std::string complex_text(float x, float y) {
  const bool negative = std::signbit(y);
  const float magnitude = std::fabs(y);
  std::string imaginary = shortest(magnitude);
  imaginary += std::isfinite(magnitude) ? "i" : "*i";
  return shortest(x) + (negative ? " - " : " + ") + imaginary;
}

void print_part(const char *name, float v) {
  std::printf("%s part: %s (bits 0x%08x)\n", name, shortest(v).c_str(),
              static_cast<unsigned>(bits_of(v)));
}

} // namespace

int main(int argc, char **argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc != 5) {
    std::fprintf(stderr, "cdiv: expected 4 operands A B C D, got %d\n%s",
                 argc - 1, "Try 'cdiv --help'.\n");
    return bad_usage;
  }

  static const char *const names[] = {"A", "B", "C", "D"};
  float parts[4];
  for (int i = 0; i < 4; ++i) {
    const operand o = parse(argv[i + 1]);
    if (!o.error.empty()) {
      std::fprintf(stderr, "cdiv: operand %s '%s': %s\n", names[i], argv[i + 1],
                   o.error.c_str());
      return bad_usage;
    }
    if (o.rounded)
      std::fprintf(stderr,
                   "cdiv: note: operand %s '%s' is not exact in binary32; "
                   "rounded to nearest: %s (bits 0x%08x)\n",
                   names[i], argv[i + 1], shortest(o.value).c_str(),
                   static_cast<unsigned>(bits_of(o.value)));
    parts[i] = o.value;
  }

  const __complex__ float q = __divsc3(parts[0], parts[1], parts[2], parts[3]);
  const float x = __real__ q;
  const float y = __imag__ q;

  std::printf("(%s) / (%s) = %s\n", complex_text(parts[0], parts[1]).c_str(),
              complex_text(parts[2], parts[3]).c_str(),
              complex_text(x, y).c_str());
  print_part("real", x);
  print_part("imag", y);
  return 0;
}
