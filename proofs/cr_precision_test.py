#!/usr/bin/env python3
"""The fast path's precision test, checked exactly in all 12 environments (x87_model.py).

The fast path forms P = fl(1 + 2^-55) and takes it for 64-bit precision when
fl(P - 1) = 2^-55.  At 64 bits in every direction P is exact, so the test passes, and so
is fl(1 - 2^-55), the other factor.  At 53 or 24 bits in every direction the test fails,
which sends the path to set 64 bits.  x87 precision control narrows the significand
only: the exponent range stays the extended one.  Exit status 0 when all of this holds.
"""
from fractions import Fraction
import sys

from x87_model import round_to

K = Fraction(1, 2**55)


def rounded(x, bits, mode):
    return round_to(x, bits, mode, -16382, 16383)


def main():
    failures = []
    for bits in (64, 53, 24):
        for mode in ("ne", "zr", "up", "dn"):
            p = rounded(1 + K, bits, mode)
            passes = rounded(p - 1, bits, mode) == K
            if passes != (bits == 64):
                failures.append(f"{bits} bits, {mode}: the test "
                                f"{'passes' if passes else 'fails'}")
            if bits == 64 and (p != 1 + K or rounded(1 - K, bits, mode) != 1 - K):
                failures.append(f"64 bits, {mode}: a factor is not exact")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
