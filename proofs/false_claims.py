#!/usr/bin/env python3
"""Negative controls for the proofs: each probe is one of the scripts with its
claim made false, beside a witness that shows it false.

    false_claims.py GAPPA NAME    run one probe (exit 0 if it behaves)
    false_claims.py --list        the probes' names

A probe passes when both hold:
  - Gappa, on the script with the claim replaced, reports that it could not
    prove it ("some properties were not satisfied"), not a syntax error;
  - the witness, evaluated exactly (rational arithmetic, each rounding done
    on the exact value), satisfies the script's hypotheses and violates the
    false claim.
So a script that Gappa would pass whatever its claim, or a model in a script
too loose to tell a true claim from a false one, fails its probe; and a
"false" claim is not just one that Gappa cannot prove.
"""

import math
import os
import subprocess
import sys
import tempfile
from fractions import Fraction

from x87_model import round_to

HERE = os.path.dirname(os.path.abspath(__file__))
M = Fraction(0xFFFFFF, 1) * Fraction(2) ** 104  # largest finite binary32


def binary32(bits):
    """The value of binary32 bits, finite."""
    sign = -1 if bits >> 31 else 1
    field = (bits >> 23) & 0xFF
    fraction = bits & 0x7FFFFF
    if field == 0xFF:
        raise ValueError("not finite: 0x%08x" % bits)
    if field == 0:
        return sign * Fraction(fraction) * Fraction(2) ** -149
    return sign * Fraction(fraction | 0x800000) * Fraction(2) ** (field - 150)


def rnd(x, p, mode="ne"):
    """x rounded to p significant bits in Gappa's mode ne, zr, up or dn, with
    no exponent bound (the probes stay far from the x87's)."""
    if mode not in ("ne", "zr", "up", "dn"):
        raise ValueError("unknown rounding mode " + mode)
    return round_to(Fraction(x), p, mode, -math.inf, math.inf)


def sqrt_below(x, bits=200):
    """A rational at most sqrt(x) and within 2^-bits of it."""
    scale = 2 ** bits
    r = Fraction(math.isqrt(math.floor(x * scale * scale)), scale)
    assert r * r <= x
    return r


U64 = Fraction(1, 2**64)


def denominator_witness():
    # The largest relative error of the denominator found at 64 bits to
    # nearest: 1.7397u.
    c, d = binary32(0x3F80AF6A), binary32(0x3F80BDAC)
    t = c / d
    D = c * t + d
    den = rnd(rnd(c * rnd(t, 64), 64) + d, 64)
    assert 2**-149 <= d <= M and abs(c) <= M and abs(t) <= 1
    e = abs((den - D) / D)
    return e / U64, "c = 0x3f80af6a, d = 0x3f80bdac: |den/D - 1| = %.6f u" % (e / U64)


def factor_witness():
    # s rounds up to S' = 1 + 2^-63 by half an ulp, t rounds down to
    # T' = 2 - 2^-63 by almost half an ulp, and S'/T' = 1/2 + 3 2^-65 + (a
    # little) rounds up by almost half an ulp: about u + u/2 + u.
    eps = Fraction(1, 2**63)
    S, T = 1 + eps, 2 - eps
    tiny = Fraction(1, 2**140)
    s, t = S - eps / 2 + tiny, T + eps / 2 - tiny
    assert rnd(s, 64) == S and rnd(t, 64) == T
    assert 2**-1000 <= abs(s) <= 2**1000 and 2**-1000 <= abs(t) <= 2**1000
    q = rnd(rnd(s, 64) / rnd(t, 64), 64)
    e = abs((q - s / t) / (s / t))
    return e / U64, "s = 1 + 2^-64 + 2^-140, t = 2 - 2^-64 - 2^-140: |e| = %.6f u" % (e / U64)


def normwise_witness():
    # C at w = 1/2, with sqrt(1/2) taken from below, so a lower bound on C.
    u = U64
    w = Fraction(1, 2)
    g = (1 + u) ** 2 / (1 - u) - 1
    root_w = sqrt_below(w)
    root_w_1_w = Fraction(1, 2)  # sqrt(1/4)
    C = g / u + (1 + g) * (root_w_1_w + (root_w + w) * (1 + u)) / (1 - w * (2 * u + u * u))
    return C, "w = 1/2: C > %.10f" % float(C)


def range_model(a, b, c, d, p=64, mode="ne"):
    """The range scripts' model: formula A on binary32 operands."""
    r = rnd(c / d, p, mode)
    cr = rnd(c * r, p, mode)
    den = rnd(cr + d, p, mode)
    ar = rnd(a * r, p, mode)
    nx = rnd(ar + b, p, mode)
    return {"r": r, "cr": cr, "den": den, "x": rnd(nx / den, p, mode)}


def part_x_witness():
    a, b, c, d = 0, M, 0, binary32(0x00000001)
    x = range_model(a, b, c, d)["x"]
    assert x == M * 2**149
    return x, "a = 0, b = M, c = 0, d = 2^-149: x~ = M 2^149 = 2^277 - 2^253"


def ratio_witness():
    a, b, c, d = 0, 0, binary32(0x40000000), binary32(0x3F800000)  # c = 2, d = 1
    r = range_model(a, b, c, d)["r"]
    return abs(r), "c = 2, d = 1 (|c| > |d|): r = %s" % r


# name: (script, true claim as written, false claim, witness, violates)
PROBES = {
    "denominator_1.7u": (
        "denominator.g",
        "|(den - D) / D| - (2 * u + 2 * u * u) <= 0",
        "|(den - D) / D| - 17 / 10 * u <= 0",
        denominator_witness,
        lambda v: v > Fraction(17, 10),
    ),
    "factor_g_2.4u": (
        "factor_g.g",
        "|(q - s / t) / (s / t)| - (3 * u + 8 * u * u) <= 0",
        "|(q - s / t) / (s / t)| - 24 / 10 * u <= 0",
        factor_witness,
        lambda v: v > Fraction(24, 10),
    ),
    "normwise_4.7071067": (
        "normwise.g",
        "{ w in [0, 0.5] -> C <= 4.7071068 }",
        "{ w in [0, 0.5] -> C <= 4.7071067 }",
        normwise_witness,
        lambda v: v > Fraction(47071067, 10**7),
    ),
    "range_part_x_2^276": (
        "range_part_x.g",
        "|x| <= 1b278",
        "|x| <= 1b276",
        part_x_witness,
        lambda v: v > 2**276,
    ),
    "range_ratio_without_c_below_d": (
        "range_ratio.g",
        "/\\ |d| >= 1b-149 /\\ |c / d| <= 1 ->",
        "/\\ |d| >= 1b-149 ->",
        ratio_witness,
        lambda v: v > 1,
    ),
}


def run(gappa, name):
    script, claim, false_claim, witness, violates = PROBES[name]
    with open(os.path.join(HERE, script)) as f:
        text = f.read()
    if text.count(claim) != 1:
        print("%s: %s must state '%s' exactly once" % (name, script, claim))
        return 1
    value, description = witness()
    print("witness: " + description)
    if not violates(value):
        print("FAIL: the witness does not violate the false claim '%s'" % false_claim)
        return 1
    with tempfile.NamedTemporaryFile("w", suffix=".g", delete=False) as probe:
        probe.write(text.replace(claim, false_claim))
    try:
        result = subprocess.run([gappa, probe.name], capture_output=True, text=True)
    finally:
        os.unlink(probe.name)
    if result.returncode == 0:
        print("FAIL: Gappa proved the false claim '%s' of %s" % (false_claim, script))
        return 1
    if "some properties were not satisfied" not in result.stderr:
        print("FAIL: Gappa did not run the probe to the end:\n" + result.stderr)
        return 1
    print("Gappa refuses '%s' in %s, and the witness violates it" % (false_claim, script))
    return 0


def main(argv):
    if argv[1:] == ["--list"]:
        print("\n".join(PROBES))
        return 0
    if len(argv) != 3 or argv[2] not in PROBES:
        sys.stderr.write("usage: %s GAPPA NAME | --list\nprobes: %s\n"
                         % (argv[0], ", ".join(PROBES)))
        return 2
    return run(argv[1], argv[2])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
