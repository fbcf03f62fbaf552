#!/usr/bin/env python3
"""Builds the operand sets of precision_53.txt: calls at precision control 53 whose 53-bit
estimate x~ of the real part lies across an overflow or tininess threshold from the exact
part X, so that rounding x~ to binary32 raises overflow or underflow that rounding X does
not, while the 64-bit arithmetic decides X at once.  At 53 bits the routine's first test
leaves such a part undecided and the call goes on at 64 bits; the store of the 53-bit x~
has raised the flag by then, and only putting the caller's flags back before the 64-bit
work takes it away.  The flags test holds every case in every environment to the flags of
X's one rounding (MPFR).

The family: b = s 2^k d, so that bd = s 2^k d^2 and X = (ac + s 2^k d^2)/(c^2 + d^2), with
2^k a power of 2 just above the threshold T.  With c = d sqrt(2^k/T - 1) rounded, X lies
near s T, and a, the smallest term, places it within a few units of binary64 of s T.  d's
significand and X's offset come from a seeded random source, and every candidate is
checked exactly with rationals (x87_model.py's rounding): the operands are binary32 values,
the 64-bit estimate rounded to binary64 lies 3 units or more from every multiple of 2^28 of
them, which the first test needs to decide it, and the 53-bit estimate's binary32 rounding
raises the flag that X's does not.  The routine's check asks for 4 units, and no set of the
family has X 4 or more units from the threshold and a 53-bit estimate beyond it, so these
calls fail that check at 64 bits too and the brackets decide them, the 64-bit estimate on X's
side; the flags are put back before the 64-bit work all the same.

Such parts are rare.  X lies 2 units or more from the threshold for the 64-bit test to
decide it, and x~ must lie beyond the threshold, while each of the 53-bit arithmetic's
three roundings moves x~ by at most a unit of its own binade.  Rounding downward with
X < 0, all three move |x~| away from zero (the numerator's magnitude and the quotient's
up, the positive denominator down), and near -M, at the top of its binade, where a unit is
2^-53 of X, they reach 4 units.  A search of the same family near the other overflow and
tininess thresholds, in every direction and with both signs, found none (to nearest each
rounding moves x~ half a unit at most), so the file holds calls rounding downward near -M;
the tests run them in all twelve environments.

usage: precision_53.py OUTPUT   (- for stdout)
"""
from fractions import Fraction
import math
import random
import sys

sys.dont_write_bytecode = True
# float_bits first: it puts proofs/, where x87_model.py lives, on the module path.
from float_bits import bits_of, grid_distances, is_binary32  # noqa: E402
from x87_model import estimate, round_to  # noqa: E402
import case_file  # noqa: E402

F = Fraction
TWO = F(2)
M = TWO**128 - TWO**104
CASES = 4
TRIALS = 5000


def flags(v, mode):
    """Overflow and underflow of v's rounding to binary32, tininess after rounding, as a set."""
    r = round_to(v, 24, mode, -16382, 16383)
    raised = set()
    if abs(r) > M:
        raised.add("overflow")
    if abs(r) < TWO**-126 and r != v:
        raised.add("underflow")
    return raised


def binary32_near(v):
    """v's binary32 rounding to nearest, or None outside the normal range."""
    if v == 0 or not TWO**-126 <= abs(v) < TWO**128:
        return None
    return round_to(v, 24, "ne", -126, 127)


def cases_of_kind(rng, threshold, power, sign, mode, scale):
    """Up to CASES operand sets whose 53-bit estimate's rounding raises a flag that
    X's does not, near sign * threshold, in mode, with X 3.05 to 3.95 units of binary64 from
    it on either side; d's significand in [sqrt 2, 1.5), so that d^2, the denominator's
    larger term, lies at the bottom of a binade, where one unit is the most of it."""
    found = []
    for _ in range(TRIALS):
        d = F(rng.randrange(11863283, 12582912), 2**23) * scale  # d^2/scale^2 in [2, 2.25)
        c = binary32_near(d * F(math.sqrt(power / threshold - 1)))
        c = c if rng.random() < 0.5 else -c
        b = sign * power * d
        offset = F(rng.choice((-1, 1)) * rng.randrange(305, 395), 100 * 2**53)
        target = sign * threshold * (1 + offset)
        a = binary32_near((target * (c * c + d * d) - b * d) / c)
        if a is None or not all(is_binary32(v) for v in (b, c, d)):
            continue
        x = (a * c + b * d) / (c * c + d * d)
        x53 = estimate(a, b, c, d, mode, 53)
        if min(grid_distances(estimate(a, b, c, d, mode), mode)) < 3:
            continue
        spurious = flags(x53, mode) - flags(x, mode)
        if spurious:
            found.append((a, b, c, d, sorted(spurious)))
            if len(found) == CASES:
                break
    return found


def main(argv):
    if case_file.usage_error(argv, __doc__):
        return 2
    rng = random.Random(53)
    lines = [
        "# Operand sets whose real part's estimate at precision control 53 rounds across an",
        "# overflow or tininess threshold from the exact part, which the 64-bit arithmetic",
        "# decides (tests/correctly_rounded/precision_53.py explains the family and builds them).",
        "# Made by: tests/correctly_rounded/precision_53.py tests/correctly_rounded/precision_53.txt",
        "# Each line: a b c d as binary32 bits, the direction it was built for, the threshold",
        "# near X and the flag that the 53-bit estimate's store raises and X's rounding does not.",
    ]
    found = cases_of_kind(rng, M, TWO**128, -1, "dn", TWO**-30)
    if len(found) < CASES:
        print(f"precision_53.py: {len(found)} cases found, not {CASES}", file=sys.stderr)
        return 1
    for a, b, c, d, spurious in found:
        operands = " ".join(f"0x{bits_of(v):08x}" for v in (a, b, c, d))
        lines.append(f"{operands}  # dn, x near -M: {' and '.join(spurious)}"
                     " from the 53-bit estimate")
    return case_file.write(argv, lines)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
