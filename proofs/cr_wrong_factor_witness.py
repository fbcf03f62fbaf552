#!/usr/bin/env python3
"""The witness that cr_wrong_factor.g's claim is false, evaluated exactly (x87_model.py).

With the factors 1 +- 2^-62 the operands below, rounding downward, give brackets that
both lie below X: the claim hi <= X <= lo (X < 0) fails, and since both brackets, rounded
to binary64, lie strictly inside one interval between numbers of 25 significant bits, and
round to a binary32 value that is not X's rounding, the rounding test would pass and
deliver a wrong real part.  (tests/correctly_rounded/thresholds.txt holds the same
operands as a result case.)  With the routine's factors 1 +- 2^-55 the same operands are
bracketed, which checks the model against the proved claim.  Exit status 0 when all of
this holds.
"""
from fractions import Fraction
import sys

from x87_model import binary32, brackets, exact_float, real_part, round_to

DOWNWARD = "dn"


def one_interval(hi, lo, mode):
    """Whether hi and lo, rounded to binary64 in the mode, lie strictly inside one interval
    between consecutive numbers of at most 25 significant bits: the bracket stage's test."""
    h, l = (round_to(v, 53, mode, -1022, 1023) for v in (hi, lo))
    on_grid = any(round_to(v, 25, "zr", -1022, 1023) == v for v in (h, l))
    return not on_grid and round_to(h, 25, "zr", -1022, 1023) == round_to(l, 25, "zr", -1022, 1023)


def main():
    a = exact_float("-0x1.22b0fcp-23")
    b = exact_float("-0x1.5b5bb4p+2")
    c = exact_float("0x1.47d4p-24")
    d = exact_float("0x1.87bcp+1")
    x = real_part(a, b, c, d)
    assert x == Fraction(-227, 128), "the exact real part is -227/128, a binary32 value"

    failures = []
    hi, lo = brackets(a, b, c, d, DOWNWARD, Fraction(1, 2**62))
    if hi <= x <= lo:
        failures.append("with 1 +- 2^-62 the brackets still hold X")
    if not one_interval(hi, lo, DOWNWARD):
        failures.append("with 1 +- 2^-62 the rounding test would not pass")
    if binary32(hi, DOWNWARD) == binary32(x, DOWNWARD):
        failures.append("with 1 +- 2^-62 the delivered value would be right")

    hi, lo = brackets(a, b, c, d, DOWNWARD, Fraction(1, 2**55))
    if not hi <= x <= lo:
        failures.append("with 1 +- 2^-55 the brackets miss X: the model is wrong")
    if one_interval(hi, lo, DOWNWARD):
        failures.append("with 1 +- 2^-55 the rounding test would pass on an exact part")

    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
