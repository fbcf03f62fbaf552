// cdiv: divides two single-precision complex numbers with __divsc3 and shows
// the quotient, each part in shortest round-trip decimal and as its bits;
// with --correctly-rounded, with the correctly rounded object's __divsc3;
// with --explain, also the path the division took, from the software model,
// and the other routine's result where it differs; with --bound, each part's
// proved error bound and actual error against the exact quotient.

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
#include <getopt.h>
#include <string>
#include <string_view>
#include <vector>

#include "binary32.h"
#include "divsc3_model.h"
#include "exact_quotient.h"
#include "x87_environment.h"

// The correctly rounded object's entry, renamed so that cdiv links both.
extern "C" __complex__ float divsc3_correctly_rounded(float, float, float,
                                                      float);

namespace {

// Bad usage has a status of its own, while a disagreeing model and a part outside its bound share
// 1; a script that needs to tell those two apart must read the output.
constexpr int bad_usage = 2;
constexpr int model_disagrees = 1;
constexpr int outside_bound = 1;

// A raw string, printed just as it is laid out. Its option names, defaults and exit statuses are
// kept in step by hand with read_command_line, environment and main.
constexpr const char *usage = R"(usage: cdiv [OPTION]... A B C D

Divides (A + Bi) by (C + Di) in single precision with __divsc3 and prints

  (A + Bi) / (C + Di) = X + Yi
  real part: X (bits 0x........)
  imag part: Y (bits 0x........)

with each part in the shortest decimal that reads back to the same binary32
value, followed by its bit pattern.

Options, before, between or after the operands ('--' ends them):
  --correctly-rounded
                    divide with the correctly rounded routine
                    (divsc3_correctly_rounded.o): each finite part the exact
                    quotient rounded once
  --explain         also print the path the division took, and the other
                    routine's result where it differs
  --bound           also print each part's proved error bound and actual error
                    (the standard routine's; not with --correctly-rounded)
  --rounding MODE   divide in rounding mode MODE: nearest (the default),
                    downward, upward or toward-zero
  --precision BITS  divide under x87 precision control BITS: 64 (the
                    default), 53 or 24
  -h, --help        print this and exit
  --version         print the version of divsc3 that cdiv belongs to and exit
--rounding and --precision set the caller's floating-point environment for
the division, --explain and --bound included; outside the defaults, cdiv
prints the environment on the line after the quotient.

With --explain it also prints the path the division took: which formula and
why, the working values ratio, denominator, x and y as extended values (hex
and decimal), whether the NaN path was taken (it is when x is NaN), whether
the recovery step ran there (only when y is NaN too) and which case, and the
reason in a line.  These come from a software model of the standard
routine (MPFR, in the same environment); cdiv checks that the model's
quotient equals the standard routine's and says so: bit for bit, or equal
with NaN parts compared as NaNs (a NaN's sign and payload are not
specified), then showing the routine's bits too.  Last it says whether
the other routine (the correctly rounded one, or with --correctly-rounded
the standard one) gives the same result, and where it does not, shows both
results' bits.

With --bound it also prints, for each part, the proved bound on the error of
the routine for these operands and the actual error of its result, both in
ulps of the correctly rounded part (the exact quotient, from rationals,
rounded once to binary32), and below them

  exact part X    the exact real part (Y for the imaginary one), rounded to
                  double, in hex and decimal; then the correctly rounded part
  E               the proved bound on |x~ - X|, x~ being the routine's
                  extended part before delivery
  interval        [round32(X - E), round32(X + E)], the results the bound
                  allows

The bound in ulps holds where |X| + E does not exceed the largest finite
binary32 value; beyond it a part may overflow, cdiv says that there is no
bound in ulps and judges the part by the interval alone.  It ends with one
line

  bound-ulps R I error-ulps R I

(the real part's figures, then the imaginary part's, as shortest decimals,
inf, or n/a where there is no bound in ulps).  The bound covers the ordinary
path, finite operands over a nonzero divisor, in every rounding mode and x87
precision control.

Each operand is one of
  a decimal           1, -2.5, 3e-39, 0.1
  a hex float         0x1p-149, -0x1.8p1
  an infinity         inf, -inf (also infinity)
  a NaN               nan, -nan (quiet, with that sign bit)
  raw binary32 bits   bits:0x7fa00000 (1 to 8 hex digits; any pattern,
                      signalling NaNs and NaN payloads included)
An operand that starts with a single '-' is a number, never an option
('-h' alone is the one short option).

A decimal or hex float that binary32 cannot hold exactly is rounded to
nearest, and a note on standard error says so.  One whose magnitude rounds
to infinity or to zero is out of range and refused.

Exit status: 0 on success, 1 if --explain finds that the model and the
routine disagree or --bound finds a part outside its bound, 2 on an unknown
option, a wrong number of operands, an operand that cannot be read or is out
of range, a bad --rounding or --precision, or, with --bound, operands off
the ordinary path (an infinite or NaN operand, or a zero divisor).
)";

using divsc3_check::bits;
using divsc3_check::from_bits;
using divsc3_check::same_binary32;

std::string shortest(float v) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

// What parse makes of one argument. The value counts only while error is empty; rounded asks main
// for a note and is not an error.
struct operand {
  float value = 0;
  std::string error; // empty when the text was read
  bool rounded = false;
};

// Accepts the prefix and 1 to 8 hex digits with nothing after them. The pattern is meaningful only
// when this returns true, since from_chars may have stored the leading digits of a text that is
// then refused.
bool is_raw_bits(std::string_view text, std::uint32_t &pattern) {
  constexpr std::string_view prefix = "bits:0x";
  if (text.substr(0, prefix.size()) != prefix) return false;
  const std::string_view digits = text.substr(prefix.size());
  // Eight hex digits are exactly 32 bits, so the length check also rules out overflow in
  // from_chars.
  if (digits.empty() || digits.size() > 8) return false;
  const auto [end, ec] = std::from_chars(
      digits.data(), digits.data() + digits.size(), pattern, 16);
  // The end must be reached too: for bits:0x12g, from_chars succeeds on 12 and stops at the g.
  return ec == std::errc{} && end == digits.data() + digits.size();
}

// Reads one operand as raw bits or through strtof. It runs before main changes the floating-point
// environment, so a decimal is rounded to nearest whatever --rounding says.
operand parse(const std::string &text) {
  operand result;
  // A text that starts with bits: is settled here and never reaches strtof, so a slip in the
  // digits gets the message about raw bits.
  if (text.rfind("bits:", 0) == 0) {
    std::uint32_t pattern;
    if (!is_raw_bits(text, pattern))
      result.error =
          "raw bits must be written bits:0x followed by 1 to 8 hex digits";
    else
      result.value = from_bits(pattern);
    return result;
  }
  // strtof reads decimals, hex floats, infinities and NaNs, rounds to nearest
  // and reports an inexact conversion through the inexact flag.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
    // strtof would skip leading white space and accept the rest, so such a text is refused before
    // the call.
    result.error = "not a number";
    return result;
  }
  // Both the inexact flag and errno stay set until cleared, so they are reset just before strtof,
  // and the flag is read straight after it. 0.1 then counts as rounded and 0.5 does not.
  std::feclearexcept(FE_INEXACT);
  errno = 0;
  char *end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  const bool inexact = std::fetestexcept(FE_INEXACT) != 0;
  // No character read, or characters left over as in 1.5x, makes the whole text invalid; this
  // comes first because the value of a partly read text means nothing.
  if (end == text.c_str() || *end != '\0') {
    result.error = "not a number";
  } else if (errno == ERANGE && (value == 0 || std::isinf(value))) {
    // ERANGE alone is not enough to refuse, since strtof may set it for a subnormal result such as
    // 3e-39, which is kept. A zero or infinity alone is not enough either, since 0 and inf are
    // valid operands and set no ERANGE.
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
  // signbit sees the sign of a zero and of a NaN, which y < 0 would miss: parts 3 and -0 give "3 -
  // 0i".
  const bool negative = std::signbit(y);
  const float magnitude = std::fabs(y);
  std::string imaginary = shortest(magnitude);
  // An infinity or NaN is a word, so it gets a separate "*i" and reads inf*i rather than infi.
  imaginary += std::isfinite(magnitude) ? "i" : "*i";
  return shortest(x) + (negative ? " - " : " + ") + imaginary;
}

void print_part(const char *name, float v) {
  std::printf("%s part: %s (bits 0x%08x)\n", name, shortest(v).c_str(),
              static_cast<unsigned>(bits(v)));
}

// Puts the model's choice f into words and does not make the choice itself. NaNs are tested before
// the tie, because comparisons with a NaN are false and it would otherwise fall through to the |c|
// > |d| text.
const char *formula_reason(float c, float d, divsc3_model::formula f) {
  if (f == divsc3_model::formula::a) return "|c| < |d|: divide through by d";
  if (std::isnan(c) || std::isnan(d))
    return "c or d is a NaN: divide through by c";
  if (std::fabs(c) == std::fabs(d))
    return "|c| = |d|: a tie divides through by c";
  return "|c| > |d|: divide through by c";
}

// Here x and y are the routine's delivered parts. They matter only when no recovery ran, to tell a
// quotient with one NaN part from an ordinary one.
const char *recovery_reason(divsc3_model::recovery r, float x, float y) {
  switch (r) {
  case divsc3_model::recovery::none:
    return std::isnan(x) || std::isnan(y)
               ? "only one part is NaN: the quotient is delivered as computed"
               : "an ordinary quotient: each part is rounded once to binary32";
  case divsc3_model::recovery::zero_divisor:
    return "divisor is zero: the quotient is infinite, with the sign of c";
  case divsc3_model::recovery::infinite_dividend:
    return "dividend is infinite and divisor finite: the quotient is infinite, "
           "in the direction of the dividend's infinite parts";
  case divsc3_model::recovery::infinite_divisor:
    return "divisor is infinite and dividend finite: the quotient is a zero, "
           "signed by the direction of the divisor's infinite parts";
  case divsc3_model::recovery::stays_nan:
    return "both parts are NaN and no recovery case applies: the quotient "
           "stays NaN";
  }
  // Reached only for a value that is not one of the enumerators. With no default label, a compiler
  // can warn when a new enumerator has no case above.
  return "";
}

// The caller's floating-point environment that the division runs in.
struct environment {
  // main compares against these same two defaults to decide whether to print the environment line,
  // so a change here must be made there and in usage too.
  divsc3_model::rounding mode = divsc3_model::rounding::nearest;
  int precision = 64;
};

// The path from the model, and whether its quotient is the routine's.
bool explain(const float parts[4], float x, float y, const environment &env) {
  // The model object keeps the working values of its division, so divide must run before ratio,
  // denominator, x and y are asked for.
  divsc3_model::model model(env.precision);
  const divsc3_model::result r = model.divide(
      bits(parts[0]), bits(parts[1]), bits(parts[2]), bits(parts[3]), env.mode);
  const bool a = r.formula == divsc3_model::formula::a;
  std::printf("\npath (software model: %d-bit working precision, rounding "
              "%s)\n",
              env.precision, divsc3_model::name(env.mode));
  std::printf("  formula %s, since %s\n", divsc3_model::name(r.formula),
              formula_reason(parts[2], parts[3], r.formula));
  // For (1 + 2i) / (3 + 4i), |c| < |d| selects formula a: ratio 3 / 4 = 0.75, denominator 3 * 0.75
  // + 4 = 6.25, x = 2.75 / 6.25 = 0.44 and y = 0.5 / 6.25 = 0.08. The width 29 is the length of
  // the longest expression, which keeps the second equals signs in line.
  std::printf("  ratio       = %-29s = %s\n", a ? "c / d" : "d / c",
              model.ratio().c_str());
  std::printf("  denominator = %-29s = %s\n",
              a ? "c * ratio + d" : "d * ratio + c",
              model.denominator().c_str());
  std::printf("  x           = %-29s = %s\n",
              a ? "(a * ratio + b) / denominator"
                : "(b * ratio + a) / denominator",
              model.x().c_str());
  std::printf("  y           = %-29s = %s\n",
              a ? "(b * ratio - a) / denominator"
                : "(b - a * ratio) / denominator",
              model.y().c_str());
  // The routine leaves its ordinary path for the NaN path whenever x is NaN;
  // there the recovery step runs only if y is NaN too.  A recovered x is
  // not NaN any more, so the recovery says that x was.
  const bool recovered = r.recovery != divsc3_model::recovery::none;
  if (!recovered && !std::isnan(from_bits(r.x))) {
    std::printf("  NaN path: not taken, since x is not NaN; no recovery\n");
  } else if (!recovered) {
    std::printf("  NaN path: taken, since x is NaN; recovery not run, since "
                "y is not NaN\n");
  } else {
    std::printf("  NaN path: taken, since x is NaN; recovery run, since y is "
                "NaN too: %s\n",
                divsc3_model::name(r.recovery));
    // After any other recovery the delivered parts differ from the x and y printed above, so they
    // are shown as well; when the quotient stays NaN there is nothing new to show.
    if (r.recovery != divsc3_model::recovery::stays_nan) {
      std::printf("  x becomes %s\n", model.delivered_x().c_str());
      std::printf("  y becomes %s\n", model.delivered_y().c_str());
    }
  }
  std::printf("  reason: %s\n", recovery_reason(r.recovery, x, y));
  // A NaN part's sign and payload are not specified, so NaN parts are
  // compared as NaNs; where their bits differ, both sets are printed.
  const bool same = same_binary32(r.x, bits(x)) && same_binary32(r.y, bits(y));
  // If the model gives 0x7fc00000 and the routine 0xffc00000 for a part, same holds but identical
  // does not, and the line says that NaN parts were compared as NaN.
  const bool identical = r.x == bits(x) && r.y == bits(y);
  std::printf("  model's quotient: %s (bits 0x%08x, 0x%08x): ",
              complex_text(from_bits(r.x), from_bits(r.y)).c_str(),
              static_cast<unsigned>(r.x), static_cast<unsigned>(r.y));
  if (identical)
    std::printf("equals the standard routine's result, bit for bit\n");
  else
    std::printf("%s the standard routine's result (bits 0x%08x, 0x%08x)%s\n",
                same ? "equal to" : "DIFFERS from",
                static_cast<unsigned>(bits(x)), static_cast<unsigned>(bits(y)),
                same ? ", NaN parts compared as NaN" : "");
  // main turns false into exit status 1. Differing NaN bits alone don't cause that.
  return same;
}

// The two routines' results side by side where they differ.
void compare_routines(__complex__ float standard,
                      __complex__ float correctly_rounded, bool shown_rounded) {
  // NaN parts compare equal here whatever their bits, so two results that differ only in a NaN's
  // sign or payload are reported as the same.
  const bool real_same =
      same_binary32(bits(__real__ standard), bits(__real__ correctly_rounded));
  const bool imag_same =
      same_binary32(bits(__imag__ standard), bits(__imag__ correctly_rounded));
  // shown_rounded says which quotient main has already printed; the other one is named here and,
  // where it differs, written out below.
  const char *other = shown_rounded ? "standard" : "correctly rounded";
  if (real_same && imag_same) {
    std::printf("\nthe %s routine gives the same result\n", other);
    return;
  }
  const __complex__ float q = shown_rounded ? standard : correctly_rounded;
  std::printf("\nthe %s routine gives %s, different in the %s\n", other,
              complex_text(__real__ q, __imag__ q).c_str(),
              real_same   ? "imaginary part"
              : imag_same ? "real part"
                          : "real and imaginary parts");
  std::printf("  standard:          real 0x%08x, imag 0x%08x\n",
              static_cast<unsigned>(bits(__real__ standard)),
              static_cast<unsigned>(bits(__imag__ standard)));
  std::printf("  correctly rounded: real 0x%08x, imag 0x%08x\n",
              static_cast<unsigned>(bits(__real__ correctly_rounded)),
              static_cast<unsigned>(bits(__imag__ correctly_rounded)));
}

std::string shortest(double v) {
  if (std::isinf(v)) return "inf";
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

// Why operands are off the ordinary path, or nullptr if they are on it.
const char *off_the_ordinary_path(const float parts[4]) {
  // All four operands are looked at before the divisor, so a NaN over zero is reported as a NaN.
  // The first operand that is not finite decides the message.
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(parts[i]))
      return std::isnan(parts[i]) ? "an operand is a NaN"
                                  : "an operand is infinite";
  // Both parts must be zero, of either sign, since -0 == 0; a divisor such as 0 + 1i is on the
  // ordinary path.
  if (parts[2] == 0 && parts[3] == 0) return "the divisor is zero";
  return nullptr;
}

// Each part's proved bound and actual error against the exact quotient;
// true when both parts are within their bounds.  The ulps form of the bound
// holds only where |X| + E <= M; beyond, a part can overflow and only the
// interval check stands, so no "within" is ever printed beside an error in
// ulps larger than the bound in ulps.
bool report_bound(const float parts[4], float x, float y,
                  const environment &env) {
  // Needs operands that off_the_ordinary_path has passed, which main sees to before it divides;
  // that is why the result of compute is not looked at here.
  divsc3_model::exact_quotient exact;
  exact.compute(bits(parts[0]), bits(parts[1]), bits(parts[2]), bits(parts[3]),
                env.mode, env.precision);
  std::printf("\nproved bound for these operands, rounding %s, %d-bit "
              "precision\n(in ulps of the correctly rounded part)\n",
              divsc3_model::name(env.mode), env.precision);
  // The parts must come from the standard routine, whose bound this is. read_command_line ensures
  // it by refusing --bound together with --correctly-rounded.
  const std::uint32_t delivered[2] = {bits(x), bits(y)};
  bool within = true;
  std::string bound[2], error[2];
  for (int part = 0; part < 2; ++part) {
    const char *const exact_name = part == 0 ? "X" : "Y";
    const char *const extended_name = part == 0 ? "x~" : "y~";
    const bool ulps_form = exact.ulps_form_applies(part);
    const double bound_ulps = exact.bound_ulps(part);
    const double error_ulps = exact.error_ulps(part, delivered[part]);
    // The interval check applies to each part; the comparison in ulps is added only where that
    // form holds. A part with a bound of 3 ulps and an error of 3.5 fails even if its value lies
    // in the interval.
    const bool in = exact.within_bound(part, delivered[part]) &&
                    (!ulps_form || error_ulps <= bound_ulps);
    within = within && in;
    // Only the bound turns into n/a. The error is still printed as a figure, which can be inf when
    // the part overflowed.
    bound[part] = ulps_form ? shortest(bound_ulps) : "n/a";
    error[part] = shortest(error_ulps);
    const float rounded = from_bits(exact.correctly_rounded(part));
    // Only chooses the wording: an infinite part that the interval allows is reported as an
    // allowed overflow and still counts as within the bound.
    const bool overflowed = std::isinf(from_bits(delivered[part]));
    std::printf("  %s part: error %s ulps, ", part == 0 ? "real" : "imag",
                error[part].c_str());
    if (ulps_form)
      std::printf("bound %s ulps: %s\n", bound[part].c_str(),
                  in ? "within the bound" : "OUTSIDE THE BOUND");
    else
      std::printf("no bound in ulps (|%s| + E exceeds the largest finite "
                  "binary32 value, so the part may overflow): %s\n",
                  exact_name,
                  !in          ? "OUTSIDE THE BOUND'S INTERVAL"
                  : overflowed ? "within the bound's interval, which allows "
                                 "the overflow"
                               : "within the bound's interval");
    // The %a form shows the double's exact value in hex, and the decimal beside it reads back to
    // the same double.
    std::printf(
        "    exact part %s (to double) = %a (%s), correctly rounded %s (bits "
        "0x%08x)\n",
        exact_name, exact.exact(part), shortest(exact.exact(part)).c_str(),
        shortest(rounded).c_str(), static_cast<unsigned>(bits(rounded)));
    std::printf("    E = %a, the proved bound on |%s - %s|, %s being the "
                "extended part before delivery\n",
                exact.bound(part), extended_name, exact_name, extended_name);
    std::printf("    interval [round32(%s - E), round32(%s + E)] = [%s, %s]\n",
                exact_name, exact_name,
                shortest(from_bits(exact.lower(part))).c_str(),
                shortest(from_bits(exact.upper(part))).c_str());
  }
  // One line with a fixed order of fields for scripts to read, which is why the texts of both
  // parts were kept until the loop was done.
  std::printf("bound-ulps %s %s error-ulps %s %s\n", bound[0].c_str(),
              bound[1].c_str(), error[0].c_str(), error[1].c_str());
  return within;
}

// Names must match in full and in lower case. On failure mode is left as it was, and the caller
// prints the message.
bool parse_rounding(const char *text, divsc3_model::rounding &mode) {
  static const struct {
    const char *name;
    divsc3_model::rounding mode;
  } modes[] = {{"nearest", divsc3_model::rounding::nearest},
               {"downward", divsc3_model::rounding::downward},
               {"upward", divsc3_model::rounding::upward},
               {"toward-zero", divsc3_model::rounding::toward_zero}};
  for (const auto &m : modes)
    if (std::strcmp(text, m.name) == 0) {
      mode = m.mode;
      return true;
    }
  return false;
}

// The operands are pointers into argv and own nothing; argv outlives them because main holds both.
struct command_line {
  bool correctly_rounded = false;
  bool explaining = false;
  bool bounding = false;
  environment env;
  std::vector<const char *> operands;
};

// Reads the options with getopt_long, anywhere on the line, and the operands
// in order; returns 0, or the exit status after a message.  Beside '-h',
// which getopt_long sees as --help, an argument that starts with a single
// '-' is a negative operand: getopt_long sees a placeholder in its place, and
// the operand is taken from argv at the index that getopt_long reports.
int read_command_line(int argc, char **argv, command_line &line) {
  // The codes start at 1000 to stay clear of the character codes that getopt_long returns itself:
  // 1 for an operand, ':' for a missing value and '?' for an unknown option.
  enum {
    correctly_rounded_option = 1000,
    explain_option,
    bound_option,
    rounding_option,
    precision_option,
    help_option,
    version_option
  };
  // getopt_long also accepts an unambiguous abbreviation, so --ex means --explain; a new option
  // with the same beginning would make such short forms ambiguous.
  static const option options[] = {
      {"correctly-rounded", no_argument, nullptr, correctly_rounded_option},
      {"explain", no_argument, nullptr, explain_option},
      {"bound", no_argument, nullptr, bound_option},
      {"rounding", required_argument, nullptr, rounding_option},
      {"precision", required_argument, nullptr, precision_option},
      {"help", no_argument, nullptr, help_option},
      {"version", no_argument, nullptr, version_option},
      {nullptr, 0, nullptr, 0}};
  // The placeholder has no leading '-', so getopt_long takes it for an operand. It is recognized
  // by its address and not its text, so a user who types the word operand is not mistaken for it.
  static char placeholder[] = "operand", help[] = "--help";
  // A copy in which arguments can be replaced while argv keeps the real text. Entries stay at the
  // same index in both, since the leading '-' in the option string stops getopt_long from
  // reordering them; reading argv by optind depends on that.
  std::vector<char *> args(argv, argv + argc);
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "-h")) // the one short option, never a number
      args[i] = help;
    else if (argv[i][0] == '-' && argv[i][1] != '-' && argv[i][1] != '\0')
      args[i] = placeholder;
  // getopt_long expects the array to end in a null pointer as argv does, and the copy above took
  // only argc entries.
  args.push_back(nullptr);
  // The value of the option just read, from argv if it was a placeholder.
  const auto value = [&] {
    // For --rounding -1, optarg is the placeholder and optind has moved past it, so argv[optind -
    // 1] is "-1", and the error message can quote what was typed.
    return optarg == placeholder ? argv[optind - 1] : optarg;
  };

  opterr = 0; // cdiv's own messages
  optind = 1;
  // '-': non-options come back in order, as code 1; ':': a missing value
  // is told apart from an unknown option.
  for (int code;
       (code = getopt_long(argc, args.data(), "-:", options, nullptr)) != -1;) {
    switch (code) {
    case 1:
      // Taken from argv, because for a negative operand such as -2.5 the optarg here would be the
      // placeholder.
      line.operands.push_back(argv[optind - 1]);
      break;
    case correctly_rounded_option:
      line.correctly_rounded = true;
      break;
    case explain_option:
      line.explaining = true;
      break;
    case bound_option:
      line.bounding = true;
      break;
    case rounding_option:
      // A repeated option simply overwrites the earlier value, so the last --rounding on the line
      // counts.
      if (!parse_rounding(value(), line.env.mode)) {
        std::fprintf(stderr,
                     "cdiv: --rounding '%s': not nearest, downward, upward or "
                     "toward-zero\n",
                     value());
        return bad_usage;
      }
      break;
    case precision_option: {
      const std::string_view bits_text = value();
      if (bits_text != "64" && bits_text != "53" && bits_text != "24") {
        std::fprintf(stderr, "cdiv: --precision '%s': not 64, 53 or 24\n",
                     value());
        return bad_usage;
      }
      // The text is one of three known numbers by now, so atoi has no failure to report.
      line.env.precision = std::atoi(value());
      break;
    }
    // Exits as soon as the option is met: operands are not counted or parsed, but an error earlier
    // on the line is reported first.
    case help_option:
      std::fputs(usage, stdout);
      std::exit(0);
    case version_option:
      std::printf("cdiv (divsc3) %s\n", DIVSC3_VERSION);
      std::exit(0);
    case ':':
      std::fprintf(stderr, "cdiv: option '%s' needs a value\n%s",
                   argv[optind - 1], "Try 'cdiv --help'.\n");
      return bad_usage;
    // optind has already moved past a long option when getopt_long rejects it, so the entry before
    // optind is the one to quote.
    default:
      std::fprintf(stderr, "cdiv: unknown option '%s'\n%s", argv[optind - 1],
                   "Try 'cdiv --help'.\n");
      return bad_usage;
    }
  }
  // getopt_long stops at "--" with optind on the word after it. The rest is copied from argv as
  // typed, so even a word that starts with "--" becomes an operand.
  for (int i = optind; i < argc; ++i) // after "--"
    line.operands.push_back(argv[i]);
  if (line.bounding && line.correctly_rounded) {
    std::fprintf(stderr,
                 "cdiv: --bound is the standard routine's proved "
                 "bound; it does not go with --correctly-rounded\n%s",
                 "Try 'cdiv --help'.\n");
    return bad_usage;
  }
  // main indexes operands 0 to 3 without a check of its own and relies on this count.
  if (line.operands.size() != 4) {
    std::fprintf(stderr, "cdiv: expected 4 operands A B C D, got %zu\n%s",
                 line.operands.size(), "Try 'cdiv --help'.\n");
    return bad_usage;
  }
  return 0;
}

} // namespace

// Reads and checks everything first, then divides, then prints, so a bad command line or operand
// leaves standard output empty.
int main(int argc, char **argv) {
  command_line line;
  // Nonzero means that a message has been printed already; --help and --version don't return here
  // at all.
  if (const int status = read_command_line(argc, argv, line)) return status;
  const environment &env = line.env;
  const char *const *operands = line.operands.data();

  static const char *const names[] = {"A", "B", "C", "D"};
  float parts[4];
  for (int i = 0; i < 4; ++i) {
    const operand o = parse(operands[i]);
    if (!o.error.empty()) {
      std::fprintf(stderr, "cdiv: operand %s '%s': %s\n", names[i], operands[i],
                   o.error.c_str());
      return bad_usage;
    }
    // The note goes to standard error, so the quotient on standard output stays the same for a
    // program that reads it.
    if (o.rounded)
      std::fprintf(stderr,
                   "cdiv: note: operand %s '%s' is not exact in binary32; "
                   "rounded to nearest: %s (bits 0x%08x)\n",
                   names[i], operands[i], shortest(o.value).c_str(),
                   static_cast<unsigned>(bits(o.value)));
    parts[i] = o.value;
  }

  // Checked before the division, so operands without a bound end in status 2 with no quotient
  // printed.
  if (line.bounding) {
    if (const char *why = off_the_ordinary_path(parts)) {
      std::fprintf(stderr,
                   "cdiv: --bound: %s; the bound covers only finite "
                   "operands over a nonzero divisor\n",
                   why);
      return bad_usage;
    }
  }

  // Both routines run, whichever is shown, because --explain compares them. They share one
  // environment object, and the block ends its life before the formatting, the model and the exact
  // quotient do their own arithmetic.
  __complex__ float standard, correctly_rounded;
  {
    const divsc3_check::x87_environment environment(env.mode, env.precision);
    standard = __divsc3(parts[0], parts[1], parts[2], parts[3]);
    correctly_rounded =
        divsc3_correctly_rounded(parts[0], parts[1], parts[2], parts[3]);
  }
  const __complex__ float q =
      line.correctly_rounded ? correctly_rounded : standard;
  const float x = __real__ q;
  const float y = __imag__ q;

  std::printf("(%s) / (%s) = %s\n", complex_text(parts[0], parts[1]).c_str(),
              complex_text(parts[2], parts[3]).c_str(),
              complex_text(x, y).c_str());
  print_part("real", x);
  print_part("imag", y);
  if (env.mode != divsc3_model::rounding::nearest || env.precision != 64)
    std::printf("environment: rounding %s, %d-bit precision control\n",
                divsc3_model::name(env.mode), env.precision);
  if (line.explaining) {
    // The model follows the standard routine, so it is held against that result even when
    // --correctly-rounded shows the other one.
    const bool agrees =
        explain(parts, __real__ standard, __imag__ standard, env);
    compare_routines(standard, correctly_rounded, line.correctly_rounded);
    // A disagreement ends the program here, so with both options given, the bound report is then
    // not printed.
    if (!agrees) return model_disagrees;
  }
  // report_bound prints its whole report before it returns, so a part outside its bound changes
  // the exit status but cuts nothing from the output.
  if (line.bounding && !report_bound(parts, x, y, env)) return outside_bound;
  return 0;
}
