#!/usr/bin/env python3
"""The witness that cr_wrong_factor.g's claim is false, evaluated exactly.

Every x87 step of the fast path is modelled as one rounding of the exact rational
result to 64 significant bits in the rounding direction (the values stay far inside the
extended range, which the model checks), and the delivery as a rounding to binary32.
With the factors 1 +- 2^-62 the operands below, rounding downward, give brackets that
both lie below X: the claim hi <= X <= lo (X < 0) fails, and since both brackets round
to the same binary32 value, which is not X's rounding, the rounding test would pass and
deliver a wrong real part.  With the routine's factors 1 +- 2^-50 the same operands
are bracketed, which checks the model against the proved claim.  Exit status 0 when
all of this holds.
"""
from fractions import Fraction
import sys

DOWNWARD = "dn"


def round_to(x, bits, mode, min_exponent, max_exponent):
    """x rounded to `bits` significant bits in `mode` (ne, zr, up, dn), for a result whose
    binary exponent lies in [min_exponent, max_exponent]: the normal range, which is
    all that these values need; anything else stops the script."""
    if x == 0:
        return x
    magnitude = abs(x)
    exponent = magnitude.numerator.bit_length() - magnitude.denominator.bit_length()
    if Fraction(2) ** exponent > magnitude:
        exponent -= 1
    if not min_exponent <= exponent <= max_exponent:
        sys.exit(f"{float(x)} is outside the normal range that the model covers")
    unit = Fraction(2) ** (exponent - bits + 1)
    scaled = magnitude / unit
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    away = {"zr": False, "up": x > 0, "dn": x < 0}.get(mode)
    if rest == 0:
        up = False
    elif away is not None:
        up = away
    else:
        up = rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1)
    return (1 if x > 0 else -1) * (whole + up) * unit


def x87(x, mode):
    return round_to(x, 64, mode, -16382, 16383)


def binary32(x, mode):
    return round_to(x, 24, mode, -126, 127)


def exact_float(text):
    """A binary32 operand written in hexadecimal, checked to be one."""
    value = Fraction(float.fromhex(text))
    assert binary32(value, "ne") == value, f"{text} is not a binary32 value"
    return value


def brackets(a, b, c, d, mode, factor_offset):
    numerator = x87(x87(a * c, mode) + x87(b * d, mode), mode)
    denominator = x87(x87(c * c, mode) + x87(d * d, mode), mode)
    estimate = x87(numerator / denominator, mode)
    hi = x87(estimate * (1 + factor_offset), mode)
    lo = x87(estimate * (1 - factor_offset), mode)
    return hi, lo


def main():
    a = exact_float("-0x1.22b0fcp-23")
    b = exact_float("-0x1.5b5bb4p+2")
    c = exact_float("0x1.47d4p-24")
    d = exact_float("0x1.87bcp+1")
    x = (a * c + b * d) / (c * c + d * d)
    assert x == Fraction(-227, 128), "the exact real part is -227/128, a binary32 value"

    hi, lo = brackets(a, b, c, d, DOWNWARD, Fraction(1, 2**62))
    failures = []
    if hi <= x <= lo:
        failures.append("with 1 +- 2^-62 the brackets still hold X")
    if binary32(hi, DOWNWARD) != binary32(lo, DOWNWARD):
        failures.append("with 1 +- 2^-62 the rounding test would not pass")
    if binary32(hi, DOWNWARD) == binary32(x, DOWNWARD):
        failures.append("with 1 +- 2^-62 the delivered value would be right")

    hi, lo = brackets(a, b, c, d, DOWNWARD, Fraction(1, 2**50))
    if not hi <= x <= lo:
        failures.append("with 1 +- 2^-50 the brackets miss X: the model is wrong")

    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
