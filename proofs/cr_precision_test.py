#!/usr/bin/env python3
"""The precision tests, checked exactly in all 12 environments (x87_model.py).

A call whose first rounding test fails asks the arithmetic for its precision.  It forms
P = fl(1 + 2^-55) and takes it for 64-bit precision when fl(P - 1) = 2^-55.  At 64 bits
in every direction P is exact, so the test passes, and so is fl(1 - 2^-55), the other
factor of the bracket stage.  At 53 or 24 bits in every direction the test fails.  Then
Q = fl(1 + 2^-30) and fl(Q - 1) = 2^-30 tells 53 bits, where it holds in every direction,
from 24, where it holds in none.  x87 precision control narrows the significand only: the
exponent range stays the extended one.  Exit status 0 when all of this holds.
"""
from fractions import Fraction
import sys

from x87_model import round_to

K = Fraction(1, 2**55)
L = Fraction(1, 2**30)


def rounded(x, bits, mode):
    return round_to(x, bits, mode, -16382, 16383)


def passes(constant, bits, mode):
    return rounded(rounded(1 + constant, bits, mode) - 1, bits, mode) == constant


def main():
    failures = []
    for bits in (64, 53, 24):
        for mode in ("ne", "zr", "up", "dn"):
            if passes(K, bits, mode) != (bits == 64):
                failures.append(f"{bits} bits, {mode}: the 2^-55 test "
                                f"{'passes' if bits != 64 else 'fails'}")
            if bits != 64 and passes(L, bits, mode) != (bits == 53):
                failures.append(f"{bits} bits, {mode}: the 2^-30 test "
                                f"{'passes' if bits == 24 else 'fails'}")
            if bits == 64 and (rounded(1 + K, bits, mode) != 1 + K
                               or rounded(1 - K, bits, mode) != 1 - K):
                failures.append(f"64 bits, {mode}: a factor is not exact")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
