"""Exact model of the correctly rounded routine's fast-path arithmetic, for the scripts
that evaluate concrete operand sets (cr_wrong_factor_witness.py, cr_estimate_attained.py);
round_to also rounds the negative controls of false_claims.py, and the scripts that build
tests/correctly_rounded/'s case files use the model and its exponent.

Every x87 step is one rounding of the exact rational result to 64 significant bits (or to
the precision control's 53, for estimate) in the step's rounding mode, and delivery one
rounding to binary32.  The values these scripts
meet stay in the normal range, which the model checks instead of modelling subnormals.
"""
from fractions import Fraction
import sys


def exponent(x):
    """floor(log2 |x|) for a nonzero rational."""
    magnitude = abs(x)
    e = magnitude.numerator.bit_length() - magnitude.denominator.bit_length()
    return e - 1 if Fraction(2) ** e > magnitude else e


def round_to(x, bits, mode, min_exponent, max_exponent):
    """x rounded to `bits` significant bits in `mode` (ne, zr, up, dn), for a result whose
    binary exponent lies in [min_exponent, max_exponent]; anything else stops the script."""
    if x == 0:
        return x
    e = exponent(x)
    if not min_exponent <= e <= max_exponent:
        sys.exit(f"{float(x)} is outside the normal range that the model covers")
    unit = Fraction(2) ** (e - bits + 1)
    scaled = abs(x) / unit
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


def real_part(a, b, c, d):
    """The exact real part X = (a c + b d) / (c^2 + d^2)."""
    return (a * c + b * d) / (c * c + d * d)


def estimate(a, b, c, d, mode, bits=64):
    """The fast path's x~: exact products, two rounded sums, one rounded division, each
    rounding to `bits` significant bits (the precision control) in the extended range."""
    def rounded(x):
        return round_to(x, bits, mode, -16382, 16383)

    numerator = rounded(rounded(a * c) + rounded(b * d))
    denominator = rounded(rounded(c * c) + rounded(d * d))
    return rounded(numerator / denominator)


def brackets(a, b, c, d, mode, factor_offset):
    """hi and lo for the factors 1 + factor_offset and 1 - factor_offset."""
    x = estimate(a, b, c, d, mode)
    return x87(x * (1 + factor_offset), mode), x87(x * (1 - factor_offset), mode)
