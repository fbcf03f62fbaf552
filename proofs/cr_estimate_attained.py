#!/usr/bin/env python3
"""How close the estimate's error comes to the proved constant 3u (+ 5u^2), evaluated
exactly (x87_model.py) on two operand sets found by a search for large errors: downward,
|x~ - X| > 2.72 2^-63 |X| (u = 2^-63); to nearest, |x~ - X| > 2.85 2^-64 |X| (u = 2^-64).
Both have the three roundings' errors adding up: the numerator and the quotient rounded
away from zero, the denominator, just above a power of 2, toward it.  So the first-order
constant 3 of cr_estimate_nearest.g and cr_estimate_directed.g cannot be lowered below
2.85 and 2.72.  Exit status 0 when both errors are as large as stated (and within the
proved bound, which checks the model).
"""
from fractions import Fraction
import sys

from x87_model import estimate, exact_float, real_part

CASES = [
    # mode, a, b, c, d, u, the error's lower bound in units of u
    ("dn", "-0x1.7e7d9ep+13", "-0x1.00001ap+2", "0x1.f6ce3ep-32", "0x1.000002p+0",
     Fraction(1, 2**63), Fraction(272, 100)),
    ("ne", "-0x1.499778p+13", "-0x1.000008p+3", "0x1.509684p-31", "0x1.000008p+0",
     Fraction(1, 2**64), Fraction(285, 100)),
]


def main():
    failures = []
    for mode, *operands, u, attained in CASES:
        a, b, c, d = (exact_float(text) for text in operands)
        x = real_part(a, b, c, d)
        error = abs(estimate(a, b, c, d, mode) - x) / abs(x)
        if not attained * u < error <= 3 * u + 5 * u * u:
            failures.append(f"{mode}: relative error {float(error / u)} u, "
                            f"not in ({float(attained)} u, 3u + 5u^2]")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
