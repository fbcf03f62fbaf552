#!/usr/bin/env python3
"""Builds the operand sets of thresholds.txt: quotients whose exact real part X lies on, or
just below, one of the numbers where binary32's rounding or IEEE 754's flags change value and
that the rounding test must see: the overflow thresholds 2^128 - 2^103 (to nearest), the
largest finite value M (upward) and 2^128 (downward, toward zero), the tininess thresholds
2^-126 (downward, toward zero), 2^-126 - 2^-150 (upward) and 2^-126 - 2^-151 (to nearest),
subnormal binary32 values (3 2^-149, and 2^-149, the smallest) and subnormal midpoints
(3 2^-150, and 2^-150, between 0 and 2^-149).  The cases on a threshold are exact parts, which
the exact parts stage decides in every direction.  Each is a number T of at most 25 bits, and every case is built exactly:

  on       c = d = 2^J and a + b = T 2^(J+1), so X = T;
  below    c = 2^J, d = 2^(J-k) and a + b 2^-k = T 2^J, so X = T / (1 + 2^-2k), which lies
           2^-2k |T| below T: for k = 12, 20, 30 and 32, far enough for the first stage,
           within its reach, within the brackets' and beyond them.

Each case also comes with X negated (a and b negated).  The family "beside" puts X within
2^-60 to 2^-64 of the two thresholds of 25 bits, 2^-126 - 2^-151 and 2^128 - 2^103, with
both sums exact and c^2 + d^2 of at most 39 bits, so that the short cut decides them: c = C,
d = D with S = C^2 + D^2 odd, n = M S + e for T = M 2^t and a small odd e, and a c + b d = n
with a = A 2^p, the top of n, and b = B, the rest, divisible by D (all scaled so that
X = n/S 2^t = T + e 2^t / S).  A number of 24 bits nearest to x~, in place of 25, would
misplace them.  Two cases more, in the family
"constant", guard the rounding test's constant 2^-55 by their results alone:

  - (0x2f000000 + 0x297fffff i) / (0xba800001 + 0x29000001 i), upward at precision 53, has
    x = 0xb3fffffe; with 2^-50 in place of 2^-55 the precision test passes at 53 bits and the
    fast path, working at 53, delivers 0xb3fffffd;
  - cr_wrong_factor_witness.py's operands, downward, have x = -227/128 exactly; with factors
    1 +- 2^-62 both brackets lie below X, in one interval of numbers of 25 bits, and the
    bracket stage delivers -0x1.c60002p+0.

Both fail too, at precision 53, when the first test of the fast path's 53-bit copy asks for
3 units instead of 7.

The family "four units" guards the 53-bit first test's margin from the other side: six sets
(-1 - beta i) / (1 + delta i), downward at precision 53, whose real part's 53-bit estimate lies
exactly 4 units of binary64 beyond a binary32 value T in magnitude while |X| <= T (an error of
4.03 to 4.56 units, which only rounding downward on a negative part reaches: |N| rounds up and
S down).  A check that passes parts 4 units above the grid (asking for 4 in place of 8, on the
straight line or in the retest at 53 bits) delivers x~'s rounding, one unit of binary32 too far.

The flags test and the result tests hold every case in every environment; the script checks
with exact rationals (fractions, x87_model.py) that each operand is a binary32 value and X
what the comment says.

usage: thresholds.py OUTPUT   (- for stdout)
"""
from fractions import Fraction
import math
import random
import sys

sys.dont_write_bytecode = True
# float_bits first: it puts proofs/, where x87_model.py lives, on the module path.
from float_bits import SEED, bits_of, value_of  # noqa: E402
from x87_model import binary32, estimate, real_part  # noqa: E402
import case_file  # noqa: E402

F = Fraction
TWO = F(2)

# (name, T as the sum of at most two binary32 values u + v, and J, the scale that keeps the
# operands normal)
THRESHOLDS = [
    ("2^128-2^103", (TWO**128 - TWO**104, TWO**103), -8),
    ("M", (TWO**128 - TWO**104, F(0)), -8),
    ("2^-126", (TWO**-126, F(0)), 60),
    ("2^-126-2^-150", (TWO**-126 - TWO**-150, F(0)), 60),
    ("2^-126-2^-151", (TWO**-126, -TWO**-151), 60),
    ("3*2^-149", (3 * TWO**-149, F(0)), 60),
    ("3*2^-150", (TWO**-148, -TWO**-150), 60),
    ("2^128", (TWO**127, TWO**127), -40),
    ("2^-149", (TWO**-149, F(0)), 60),
    ("2^-150", (TWO**-150, F(0)), 60),
]
OFFSETS = (12, 20, 30, 32)


FOUR_UNITS_CASES = [
    (0xbf800000, 0xb5dc209d, 0x3f800000, 0x3bea17b9),
    (0xbf800000, 0xb45f75fe, 0x3f800000, 0x3bca8d15),
    (0xbf800000, 0xb72b1cc2, 0x3f800000, 0x3bab00b5),
    (0xbf800000, 0xb8e6d51b, 0x3f800000, 0x3bf2154e),
    (0xbf800000, 0xb44ec1f9, 0x3f800000, 0x3b88b55a),
    (0xbf800000, 0xb28f8bfc, 0x3f800000, 0x3bdc1d43),
]

CONSTANT_CASES = [
    ((0x2f000000, 0x297fffff, 0xba800001, 0x29000001), "2^-55: upward at precision 53, x 0xb3fffffe"),
    ((0xb411587e, 0xc0adadda, 0x33a3ea00, 0x4043de00), "1 +- 2^-55: downward, x = -227/128"),
]


def beside_cases(rng):
    """X = T + e 2^t / S for T = (2^25 - 1) 2^t, with exact sums and S of about 38 bits."""
    for name, t, ua, uc in (("2^-126-2^-151", -151, -100, 51), ("2^128-2^103", 103, 63, -40)):
        found = 0
        while found < 2:
            c_int = rng.randrange(2**17, 2**18) & ~1
            d_int = rng.randrange(2**18, 2**19) | 1
            if math.gcd(c_int, d_int) != 1:
                continue
            s_int = c_int * c_int + d_int * d_int
            e = (-1) ** found * rng.choice([1, 3])
            n = (2**25 - 1) * s_int + e
            p = n.bit_length() - 24 - c_int.bit_length()
            top = n // (c_int * 2**p)
            a_int = top - (top - n * pow(c_int * 2**p, -1, d_int)) % d_int
            b_int = (n - a_int * c_int * 2**p) // d_int
            if not (0 < a_int < 2**24 and abs(b_int) < 2**24):
                continue
            a, b = a_int * TWO ** (p + ua), b_int * TWO**ua
            c, d = c_int * TWO**uc, d_int * TWO**uc
            x = (a * c + b * d) / (c * c + d * d)
            assert x == (2**25 - 1) * TWO**t + F(e, s_int) * TWO**t
            found += 1
            yield (a, b, c, d), x, f"{name}, 2^{math.log2(abs(x / ((2**25 - 1) * TWO**t) - 1)):.1f} {'above' if e > 0 else 'below'}"


def four_units_note(operands):
    """Checks a four units case exactly and says how far X lies from T."""
    a, b, c, d = map(value_of, operands)
    x, x53 = real_part(a, b, c, d), estimate(a, b, c, d, "dn", bits=53)
    t = -binary32(x, "dn")  # the binary32 value at or above |X|
    unit = TWO**-53  # of binary64, in (1/2, 1), where |X| and |x~| lie
    assert F(1, 2) < abs(x) <= t < 1 and abs(x53) - t == 4 * unit, operands
    assert binary32(x53, "dn") != binary32(x, "dn")
    return f"downward at precision 53: X {float((t - abs(x)) / unit):.2f} units inside T, x~ 4 beyond"


def cases():
    for name, (u, v), scale in THRESHOLDS:
        t = u + v
        c = TWO**scale
        # On T: X = (a + b) / 2^(J+1), with a + b = 2 (u + v) 2^J.
        a, b = 2 * u * c, 2 * v * c
        yield (a, b, c, c), t, f"{name} on"
        for k in OFFSETS:
            # Below T: X = (a + b 2^-k) 2^-J / (1 + 2^-2k), a + b 2^-k = (u + v) 2^J.
            a, b, d = u * c, v * c * TWO**k, c * TWO**-k
            yield (a, b, c, d), t, f"{name} below, 2^-{2 * k}"


def signed_cases():
    for (a, b, c, d), t, note in cases():
        yield (a, b, c, d), t, note
        yield (-a, -b, c, d), -t, note.replace(" on", " negated, on").replace(
            " below", " negated, above")


def main(argv):
    if case_file.usage_error(argv, __doc__):
        return 2
    lines = [
        "# Operand sets whose exact real part lies on or just below a threshold of binary32's",
        "# rounding or of IEEE 754's flags (tests/correctly_rounded/thresholds.py explains them).",
        "# Made by: tests/correctly_rounded/thresholds.py tests/correctly_rounded/thresholds.txt",
    ]
    for operands, t, note in signed_cases():
        x = real_part(*operands)
        if note.endswith(" on"):
            assert x == t, note
        else:
            k2 = int(note.rsplit("2^-", 1)[1])
            assert x == t / (1 + TWO**-k2), note
        lines.append(" ".join(f"0x{bits_of(v):08x}" for v in operands) + f"  # threshold {note}")
    for operands, x, note in beside_cases(random.Random(SEED)):
        lines.append(" ".join(f"0x{bits_of(v):08x}" for v in operands) + f"  # beside {note}")
    for operands, note in CONSTANT_CASES:
        lines.append(" ".join(f"0x{v:08x}" for v in operands) + f"  # constant {note}")
    for operands in FOUR_UNITS_CASES:
        lines.append(" ".join(f"0x{v:08x}" for v in operands) + f"  # four units {four_units_note(operands)}")
    return case_file.write(argv, lines)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
