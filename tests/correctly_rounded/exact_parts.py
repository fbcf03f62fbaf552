#!/usr/bin/env python3
"""Builds the operand sets of exact_parts.txt: calls that the exact parts stages of the correctly
rounded routine (docs/correct-rounding.md section 4) must leave undecided, because a part's
estimate x~ has at most 25 bits while the exact part X is not x~.  Each family aims at one check
of those stages; without it the stage would take x~ for X and deliver a wrong result or wrong
flags.  The script checks exactly (fractions, x87_model.py), for each case and each rounding
direction at 64-bit precision, that the stages with every check leave the call undecided, that
they decide it with the aimed-at check left out, and that the result or the flags would then be
wrong:

  numerator   to nearest: a c + b d rounds to r S, with r a midpoint of 25 bits and S exact,
              with an error so small that n - t, t the smaller product, rounds back to the
              larger one: only the difference from the larger product shows that n is not the
              sum.  c = 2^12 d, so that S = c^2 (1 + 2^-24), r = (2^24 + V) 2^-24, a = r + 2^-24
              and b d = V 2^-48 + e, e = +-2^-g, g >= 65 (all scaled): X = r + e/S lies on the
              side of r away from the even neighbour that the tie takes.  The cases come with
              the products in both orders (each difference check is the one that shows it for
              one order) and on both parts (the dividend times i).  On the thresholds, X just
              below 2^128 - 2^103 (x~'s tie makes it infinite, X rounds to M), 3 2^-150
              (subnormal) and 2^-126 - 2^-151 (both round to 2^-126, but X, tiny after
              rounding, raises underflow and x~ does not; d > 1.6 c makes the other part
              normal), integers C, D make c and d, and A C 2^L + B D = N / unit is solved for
              the products; about one draw of C and D in 2^17 has a solution, so the script
              rebuilds the solutions of a search (NUMERATOR_ROOTS).  In a directed mode
              either difference alone shows a sum exact (n lies on the side of p + q its
              direction gives), so there the checks' order cannot matter.
  integer     operands that look like small integers to the integer test's other checks, |a|,
              |b| in {0} or [1, 2^32) and |c|, |d| in [1, 2^19), but carry fraction bits: c = C,
              d = D 2^-h, b = 0, with D^2 = C L 2^(2h-w) + t for a small t, so that
              c^2 + d^2 = C^2 + C L 2^-w + t 2^-2h rounds to s = C K, K = C + L 2^-w, and
              a = 2^m K makes a c = 2^m s: x~ = 2^m, while X = 2^m s / S lies beside it on the
              side that rounding downward and toward zero (t > 0) or upward (t < 0) tells from
              2^m.  Only the check of the fraction bits keeps such operands from the stage for
              integers, which checks nothing but x~'s 25 bits.  The swapped operands carry the
              fraction bits in c (and b).
  bound       to nearest, integers with c (or d) in [2^19, 2^21) and c^2 + d^2 in
              [3 2^40, 2^42): x~ = r, a midpoint of 25 bits, and N = r S + k 2^(e-24),
              k = +-3 (2^e <= r), which lies within half a unit of r's last place; r's 25-bit
              significand, -k modulo 4, puts X on the side of r away from the even neighbour.
              Only the integer test's bound on c and d keeps the stage for integers from
              taking x~; with a bound of 2^20 the stage would still be right (section 9 of
              docs/correct-rounding.md says why), with 2^21 not.
  product     a directed mode: x~ = r, an exact subnormal binary32 value in [2^-127, 2^-126),
              both sums exact, S of at most 39 bits, and N = r S +- u, u the unit in the last
              place of r S, whose binade is r's and S's added: then u / S is less than a unit
              of x~'s last place, and X = r +- u/S rounds to r in the direction whose side it
              lies on.  Only the check x~ s = n shows that X is not x~.  The result comes out
              right all the same (x~ lies on the side of X that the direction gives), and the
              division raised inexact: what is wrong is underflow, which X, tiny and inexact,
              raises and the exact store of x~ does not; the other part, about twice X, is
              normal and raises none.  c = C 2^40, d = D 2^40 and the parts' sums are solved
              as A C 2^L + B D = N/2^q for |A|, |B| < 2^24; about one draw of C, D and r in 2^18
              has a solution, so the script rebuilds the solutions of a search (PRODUCT_ROOTS).

Inexact never shows a check missing: the step that made x~ differ from X raised it.  Underflow
does where x~ is exact and X tiny (the product family) or where x~ and X lie on the two sides
of a tininess threshold (the numerator case at 2^-126 - 2^-151); elsewhere the cases are
chosen for a wrong result.

usage: exact_parts.py OUTPUT   (the cases, reproducibly from a fixed seed; - for stdout)
"""
from fractions import Fraction
import math
import random
import sys

sys.dont_write_bytecode = True
# float_bits first: it puts proofs/, where x87_model.py lives, on the module path.
from float_bits import (MODES, SEED, bits_of, decided_by_first_test, dividend_for,  # noqa: E402
                        significant_bits)
from x87_model import estimate, exponent, round_to, x87  # noqa: E402
import case_file  # noqa: E402

F = Fraction
TWO = F(2)


def round32(v, mode):
    """v rounded to binary32 in the mode, subnormals included (no overflow here)."""
    if v == 0 or abs(v) >= TWO**-126:
        return round_to(v, 24, mode, -126, 127)
    scaled = v / TWO**-149
    whole = math.floor(scaled)
    rest = scaled - whole
    if rest == 0:
        n = whole
    elif mode == "dn":
        n = whole
    elif mode == "up":
        n = whole + 1
    elif mode == "zr":
        n = whole if v > 0 else whole + 1
    else:
        n = whole + (rest > F(1, 2) or (rest == F(1, 2) and whole % 2 == 1))
    return n * TWO**-149


def of_25_bits(v, mode):
    """The stages' test of an estimate: it is its binary64 rounding, whose lower 28 bits are 0."""
    d = round_to(v, 53, mode, -1022, 1023)
    return d == v and significant_bits(v) <= 25


def small_integer(v, top, fractions_checked):
    if v == 0:
        return True
    if not 1 <= abs(v) < TWO ** (top + 1):
        return False
    return not fractions_checked or v.denominator == 1


def stage_decides(a, b, c, d, mode, left_out=None):
    """Whether the exact parts stages, at 64 bits in the mode, decide the call with the estimates
    x~, y~ (the first test having failed for one part), with the check named `left_out` left out:
    "fraction" (the integer test's), "n-q" or "n-p" (a numerator's differences), "product"
    (x~ s = n), or "bound", the integer test's bound on c and d made 2^21.  Returns the
    estimates when it does, None when it does not."""
    x, y = estimate(a, b, c, d, mode), estimate(b, -a, c, d, mode)
    first = [decided_by_first_test(x, mode), decided_by_first_test(y, mode)]
    assert not (first[0] and first[1]), "the first test decides the call"
    if first[0] is None and first[1] is None:
        return None
    checked, top = left_out != "fraction", 20 if left_out == "bound" else 18
    parts = ((x, a * c, b * d), (y, b * c, -(a * d)))
    if all(small_integer(v, t, checked) for v, t in ((a, 31), (b, 31), (c, top), (d, top))):
        decided = all(f is not False or of_25_bits(v, mode) for f, (v, _, _) in zip(first, parts))
        return (x, y) if decided else None
    c2, d2 = c * c, d * d
    s = x87(c2 + d2, mode)
    if x87(s - c2, mode) != d2 or x87(s - d2, mode) != c2 or significant_bits(s) > 39:
        return None
    for f, (v, p, q) in zip(first, parts):
        if f is not False:
            continue
        if not of_25_bits(v, mode):
            return None
        n = x87(p + q, mode)
        if left_out != "n-q" and x87(n - q, mode) != p:
            return None
        if left_out != "n-p" and x87(n - p, mode) != q:
            return None
        if left_out != "product" and x87(v * s, mode) != n:
            return None
    return x, y


def call_flags(parts, stored, mode):
    """Inexact, underflow and overflow of a call whose parts are `parts`, exactly, and whose
    stores round the values `stored`: every step that rounds raises inexact, so a part stored
    from an estimate that is not the part raises it whatever the store does, and underflow and
    overflow come from the stores alone (tininess after rounding)."""
    flags = set()
    for part, v in zip(parts, stored):
        rounded = round32(v, mode)
        if v != part or rounded != v:
            flags.add("inexact")
        if rounded != v and v != 0 and abs(round_to(v, 24, mode, -400, 400)) < TWO**-126:
            flags.add("underflow")
    return flags


def what_goes_wrong(case, left_out):
    """For each direction in which the stage decides the call only with `left_out` left out,
    what it would get wrong: a result, or else the flags that differ.  Asserts that the stage
    with every check leaves the call to the later stages."""
    a, b, c, d = case
    exact = ((a * c + b * d) / (c * c + d * d), (b * c - a * d) / (c * c + d * d))
    wrong = {}
    for mode in MODES:
        assert stage_decides(a, b, c, d, mode) is None, (case, mode)
        estimates = stage_decides(a, b, c, d, mode, left_out)
        if estimates is None:
            continue
        if any(round32(v, mode) != round32(part, mode) for v, part in zip(estimates, exact)):
            wrong[mode] = "result"
        else:
            missing = call_flags(exact, exact, mode) ^ call_flags(exact, estimates, mode)
            if missing:
                wrong[mode] = " ".join(sorted(missing))
    return wrong


def swapped(case):
    """(b + a i) / (d + c i): the same real part with the two products' order swapped."""
    a, b, c, d = case
    return b, a, d, c


def times_i(case):
    """The dividend times i: the real part moves to the imaginary one, with its products."""
    a, b, c, d = case
    return -b, a, c, d


def scaled(case, m, k, negated):
    a, b, c, d = case
    sign = -1 if negated else 1
    return sign * a * TWO**m, sign * b * TWO**m, c * TWO**k, d * TWO**k


def numerator_cases(rng):
    """The numerator family on the real part, before its orientations."""
    while True:
        v = rng.randrange(1, 128, 2)
        g = rng.randrange(65, 73 - v.bit_length())
        r = (2**24 + v) * TWO**-24
        # The midpoint r's neighbours are (2^24 + v +- 1) 2^-24; a tie goes to the one whose
        # binary32 significand, (2^24 + v +- 1) / 2, is even.  X goes the other way.
        toward = 1 if ((2**24 + v + 1) // 2) % 2 else -1
        a = r + TWO**-24
        b = v * TWO**-36 + toward * TWO ** (12 - g)
        yield (a, b, F(1), TWO**-12), r


# The numerator family on three thresholds, X just below each: (name, R, E, J, C, D) with
# r = R 2^E, c = C 2^J, d = D 2^J.  Found by drawing C and D from [2^17, 2^19), D odd (for
# the last, C below 2^18 and D above 1.6 2^18), and keeping the draws whose equation has a
# solution; about one in 2^17 has.
NUMERATOR_ROOTS = [
    ("2^128 - 2^103", 2**25 - 1, 103, -40, 355458, 443507),
    ("3 2^-150", 3, -150, 60, 185056, 433939),
    ("2^-126 - 2^-151", 2**25 - 1, -151, 60, 226126, 474809),
]


def products_of(n, big_c, big_d):
    """The integers A, B of at most 24 bits and the width w with A C 2^w + B D = n: the
    larger product a c and the smaller b d of a numerator n (C odd, B D below C 2^w)."""
    width = n.bit_length() - big_c.bit_length() - 24
    modulus = big_c * 2**width
    big_b = n * pow(big_d, -1, modulus) % modulus
    big_b -= modulus if big_b > modulus // 2 else 0
    big_a = (n - big_b * big_d) // modulus
    assert big_a * modulus + big_b * big_d == n and max(abs(big_a), abs(big_b)) < 2**24
    return big_a, big_b, width


def numerator_threshold_cases():
    """N = r S less one unit of 2^-65 of it: the products' equation A C 2^L + B D = N / unit
    solved for |A|, |B| < 2^24 (the larger product a c, the smaller b d), X = r - unit/S."""
    for name, big_r, e, j, big_c, big_d in NUMERATOR_ROOTS:
        product = big_r * (big_c * big_c + big_d * big_d)
        shift = 65 - (product.bit_length() - 1)
        big_a, big_b, width = products_of(product * 2**shift - 1, big_c, big_d)
        unit = TWO ** (e + 2 * j - shift)
        yield (big_a * TWO**width * unit / TWO**j, big_b * unit / TWO**j, big_c * TWO**j,
               big_d * TWO**j), name


# (D, h, C, L, w, t) with D^2 = C L 2^(2h-w) + t: d = D 2^-h, d^2 = C L 2^-w + t 2^-2h, and
# t 2^-2h is 0.32 (t > 0) and 0.44 (t < 0) of a unit in the last place of c^2 + d^2 at 64 bits,
# so that the sum rounds to s = C (C + L 2^-w) to nearest and in one directed mode.  Integer
# solutions are rare (D^2 must lie within a few units of a multiple of 2^(2h-w)): these two are
# the smallest such t 2^-2h that a search over 2h - w from 16 to 33, |t| < 2^10 and odd L < 64
# finds for C from 2^12 to 2^19.
INTEGER_ROOTS = [(13395661, 17, 334240, 1, 5, 41), (10010805, 15, 426668, 7, 5, -7)]


def integer_cases(rng):
    """The integer family, fraction bits in d (and in a, for m below w)."""
    for big_d, h, big_c, big_l, w, t in INTEGER_ROOTS:
        assert big_d * big_d == big_c * big_l * 2 ** (2 * h - w) + t
        k = big_c + big_l * TWO**-w
        m = rng.randrange(-12, 10)
        yield k * TWO**m, F(0), F(big_c), big_d * TWO**-h


# (C, D, K, sign): r = K 2^-149, N = r S + sign u.  Found by drawing C from [2^8, 2^9), D odd
# from [768, 1024) and K from [2^22, 2^23), keeping the draws whose equation has a solution
# and whose other part is normal and passes the first test.
PRODUCT_ROOTS = [(479, 935, 5093675, 1), (458, 1021, 4617149, -1)]


def product_cases():
    for big_c, big_d, k, sign in PRODUCT_ROOTS:
        scale = 40
        c, d = big_c * TWO**scale, big_d * TWO**scale
        r = k * TWO**-149
        e = exponent(r * (c * c + d * d))
        assert e == exponent(r) + exponent(c * c + d * d)
        q = e - 63
        n = (r * (c * c + d * d) + sign * TWO**q) / TWO**q
        assert n.denominator == 1
        big_a, big_b, shift = products_of(n.numerator, big_c, big_d)
        yield big_a * TWO ** (q + shift - scale), big_b * TWO ** (q - scale), c, d


def bound_cases(rng):
    """The bound family: integers, C from [1.74 2^20, 2^21), D below 2^20, one of them even."""
    for k in (3, -3):
        while True:
            big_c, big_d = rng.randrange(int(1.74 * 2**20), 2**21), rng.randrange(2**17, 2**20)
            s = big_c * big_c + big_d * big_d
            if math.gcd(big_c, big_d) != 1 or s % 4 != 1 or s < 3 * 2**40:
                continue
            big_r = -k * pow(s, -1, 2**23) % 2**23 + rng.choice([2, 3]) * 2**23
            n = (big_r * s + k) >> 23
            assert n == (big_r * s + k) / 2**23
            solved = dividend_for(n, big_c, big_d)
            if solved is not None:
                yield F(solved[0]), F(solved[1]), F(big_c), F(big_d)
                break


def describe(wrong):
    by_kind = {}
    for mode, kind in wrong.items():
        by_kind.setdefault(kind, []).append(mode)
    return ", ".join(f"{kind} {'/'.join(m for m in MODES if m in modes)}"
                     for kind, modes in sorted(by_kind.items(), key=lambda i: i[0] != "result"))


def line(case, note):
    return " ".join(f"0x{bits_of(v):08x}" for v in case) + f"  # {note}"


def main(argv):
    if case_file.usage_error(argv, __doc__):
        return 2
    rng = random.Random(SEED)
    lines = [
        "# Operand sets whose estimate of one part has at most 25 bits while the exact part is",
        "# not the estimate, each undecided by the exact parts stages only because of one check",
        "# (tests/correctly_rounded/exact_parts.py explains the families and builds them).",
        "# Made by: tests/correctly_rounded/exact_parts.py tests/correctly_rounded/exact_parts.txt",
        "# Each line: a b c d as binary32 bits, the family, the check, the part, and what the",
        "# stage without the check gets wrong, the result or a flag, in which directions",
        "# (precision control 64).",
    ]
    numerators = numerator_cases(rng)
    for larger_first in (True, False):
        for imaginary in (False, True):
            for _ in range(2):
                case, _r = next(numerators)
                case = scaled(case, rng.randrange(-40, 40), rng.randrange(-40, 40),
                              rng.random() < 0.5)
                if not larger_first:
                    case = swapped(case)
                if imaginary:
                    case = times_i(case)
                # The check the smaller product's difference cannot replace.
                check = "n-p" if larger_first else "n-q"
                wrong = what_goes_wrong(case, check)
                assert wrong == {"ne": "result"}, (case, wrong)
                lines.append(line(case, f"numerator {check} == {'q' if check == 'n-p' else 'p'}, "
                                        f"{'y' if imaginary else 'x'}: {describe(wrong)}"))
    for base, name in numerator_threshold_cases():
        for larger_first in (True, False):
            case = base if larger_first else swapped(base)
            check = "n-p" if larger_first else "n-q"
            wrong = what_goes_wrong(case, check)
            assert wrong and set(wrong) == {"ne"}, (case, wrong)
            lines.append(line(case, f"numerator {check} == {'q' if check == 'n-p' else 'p'}, "
                                    f"x below {name}: {describe(wrong)}"))
    for base in integer_cases(rng):
        # Negated, the directed modes trade places; those whose result stays right are left out.
        for swap, negated in ((False, False), (True, False), (False, True), (True, True)):
            case = scaled(swapped(base) if swap else base, 0, 0, negated)
            wrong = what_goes_wrong(case, "fraction")
            if "result" not in wrong.values():
                continue
            carriers = "".join(n for n, v in zip("abcd", case) if v.denominator != 1)
            lines.append(line(case, f"integer fraction bits in {carriers}, x: {describe(wrong)}"))
    for base in bound_cases(rng):
        for swap in (False, True):
            case = swapped(base) if swap else base
            wrong = what_goes_wrong(case, "bound")
            assert wrong == {"ne": "result"}, (case, wrong)
            bounded = "d" if swap else "c"
            lines.append(line(case, f"bound {bounded} below 2^19, x: {describe(wrong)}"))
    for base in product_cases():
        for negated in (False, True):
            case = scaled(base, 0, 0, negated)
            wrong = what_goes_wrong(case, "product")
            assert wrong and "underflow" in wrong.values(), (case, wrong)
            lines.append(line(case, f"product x~ s == n, x: {describe(wrong)}"))
    return case_file.write(argv, lines)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
