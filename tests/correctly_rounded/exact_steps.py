#!/usr/bin/env python3
"""Builds the operand sets of exact_steps.txt: quotients whose exact part lies so near a binary32
rounding boundary that the correctly rounded routine decides it right only because a step it
takes as exact is exact, or because a bound it relies on is wide enough.  Each family aims at
one such step, and the script checks, evaluating exactly (fractions, x87_model.py), that the
step rounded as it would in a plausible variant of the routine flips the decision:

  six-term    to nearest, X within 2^-70 of a midpoint r, and r c times c's low 16 bits needs
              65 bits: the sign of the six terms is right only with c_high and c_low of 12
              bits each.  Two more have r = (2^25 - 1) 2^-25, moved (a and b scaled up, c and
              d down, which every step follows exactly) onto the overflow threshold
              2^128 - 2^103 and the tininess threshold 2^-126 - 2^-151: there the wrong side
              is a finite part for an infinite one, or underflow raised for none.
  short-cut   exact sums and S = c^2 + d^2 of 40 to 44 bits: r S needs more than 64 bits, so
              the one-subtraction short cut must stay behind its 39-bit limit on S.  Two more,
              directed, have S of just 41 bits and r S of 65, a tie that rounds to the
              dividend: the limit must be below 41 bits.
  exact-test  one part within 2^-66 of a boundary r, its estimate r, the other estimate of 64
              bits, whose products with c and d round just so that TwoSum finds the dividend:
              only the long estimate's 39-bit test keeps r from being taken as exact.  Four
              more have the other estimate of 41 bits, whose product with c lies halfway
              between two 64-bit numbers: the test must stop below 41 bits.
  filter      the slow path's filter, which trusts the six terms' sum, rounded in order, when
              it exceeds 2^-60 fl(|p| + |q|) in magnitude: X within 2^-64 of r, and that sum
              errs by a little more than 2^-63 fl(|p| + |q|), with the wrong sign.

The construction is number theory, not search: c, d and the boundary r are drawn, the
congruence that puts r S (or, for the exact test, r S less the imaginary numerator) within a few
units of the dividend's grid is solved for one of them, and the linear equation left is solved
for a and b with the extended Euclidean algorithm.  The filter's cases need a c + b d within a
unit of the 64-bit numerator's last place of r S with all of a, b and r free: a close-vector
problem, solved by lattice reduction.

usage: exact_steps.py OUTPUT   (the cases, reproducibly from a fixed seed; - for stdout)
"""
from fractions import Fraction
import math
import random
import sys

sys.dont_write_bytecode = True
# float_bits first: it puts proofs/, where x87_model.py lives, on the module path.
from float_bits import MODES, SEED, bits_of, dividend_for, significant_bits  # noqa: E402
from x87_model import binary32, estimate, exponent, round_to, x87  # noqa: E402
import case_file  # noqa: E402
import close_vectors  # noqa: E402


def sign(v):
    return (v > 0) - (v < 0)


def beside_an_integer(e, c_int, d_int, k):
    """For c = C, d = D coprime: r = R 2^-k with R = e S^-1 modulo 2^k, plus 2^k, so that
    r S lies e 2^-k from an integer N, and integers a, b with a c + b d = N (dividend_for):
    ((a, b, c, d), r, S) as fractions, or None."""
    s_int = c_int * c_int + d_int * d_int
    r_int = e * pow(s_int, -1, 2**k) % 2**k + 2**k
    solved = dividend_for((r_int * s_int - e) >> k, c_int, d_int)
    if solved is None:
        return None
    return (tuple(Fraction(v) for v in (*solved, c_int, d_int)), Fraction(r_int, 2**k),
            Fraction(s_int))


def sqrt_mod_2(v, n):
    """The square roots of v (1 mod 8) modulo 2^n, by Hensel lifting."""
    x = 1
    for k in range(3, n):
        if (x * x - v) % 2 ** (k + 1):
            x += 2 ** (k - 1)
    return {x % 2**n, -x % 2**n, (x + 2 ** (n - 1)) % 2**n, (-x + 2 ** (n - 1)) % 2**n}


def six_terms_sign(p, q, r, c, d, kept_bits):
    """The sign of p + q - (rc) c_high - (rc) c_low - (rd) d_high - (rd) d_low with each term
    rounded once at 64 bits to nearest, c_high keeping c's upper `kept_bits` significant bits;
    the error-free additions that follow sum the terms exactly."""
    def split(v):
        unit = Fraction(2) ** (exponent(v) - 23)
        high = math.floor(abs(v) / unit) >> (24 - kept_bits) << (24 - kept_bits)
        return sign(v) * high * unit, v - sign(v) * high * unit
    c_high, c_low = split(c)
    d_high, d_low = split(d)
    rc, rd = x87(r * c, "ne"), x87(r * d, "ne")
    return sign(p + q - x87(rc * c_high, "ne") - x87(rc * c_low, "ne")
                - x87(rd * d_high, "ne") - x87(rd * d_low, "ne"))


def six_term(rng, r_int=None):
    """c = C, d = D 2^-t, a = A, b = B 2^t and r = R 2^-25, a midpoint: a c + b d = A C + B D is
    an integer, and r S = R (C^2 2^2t + D^2) / 2^(25+2t) lies within 2^-25 of one when
    R (C^2 2^2t + D^2) is within 2^2t of a multiple of 2^(25+2t).  For drawn R and D that is a
    condition on C^2 modulo 2^25, solved by a square root; then (r c) c_low, with c_low of 16
    bits, has 65 bits, and its rounding error of 2^-25 outweighs a c + b d - r S.  Only to
    nearest: in a directed mode r is a binary32 value, and (r c) c_low has at most 64 bits."""
    t = 20
    drawn = r_int is None
    while True:
        if drawn:
            r_int = rng.randrange(2**24, 2**25) | 1
        d_int = rng.randrange(2**23, 2**24) | 1
        q = r_int * d_int * d_int >> (2 * t)
        for carry in (0, 1):
            square = -(q + carry) * pow(r_int, -1, 2**25) % 2**25
            if square % 8 != 1:
                continue
            for c_int in sqrt_mod_2(square, 25):
                if not 2**23 <= c_int < 2**24 or math.gcd(c_int, d_int) != 1:
                    continue
                c, d, r = Fraction(c_int), Fraction(d_int, 2**t), Fraction(r_int, 2**25)
                s = c * c + d * d
                n = round(r * s)
                solved = dividend_for(n, c_int, d_int)
                if solved is None:
                    continue
                a, b = Fraction(solved[0]), Fraction(solved[1] * 2**t)
                exact = a * c + b * d - r * s
                if exact == 0 or six_terms_sign(a * c, b * d, r, c, d, 8) == sign(exact):
                    continue
                assert six_terms_sign(a * c, b * d, r, c, d, 12) == sign(exact)
                yield (a, b, c, d), 0, r, ("to nearest; needs (r c) c_low exact, which has 65 "
                                           "bits with a c_high of 8")


def short_cut(rng, directed):
    """c = C, d = D with S = C^2 + D^2 odd, of 40 to 44 bits, and r = R 2^-k with R of 24
    (directed) or 25 bits (to nearest), k one less: R = e S^-1 modulo 2^k puts r S within
    e 2^-k of the integer N, and r S rounded to 64 bits is N when e is under half its lost
    bits.  a c + b d = N for integers a, b."""
    r_bits = 24 if directed else 25
    k = r_bits - 1
    while True:
        # S near 2^44: 44 bits where it lies below.
        c_int = rng.randrange(5 * 2**19, 6 * 2**19) | 1
        d_int = rng.randrange(5 * 2**19, 6 * 2**19) & ~1
        s_int = c_int * c_int + d_int * d_int
        if not 40 <= significant_bits(Fraction(s_int)) <= 44 or math.gcd(c_int, d_int) != 1:
            continue
        # The bits that r S loses at 64 bits, at least.
        lost = s_int.bit_length() + r_bits - 1 - 64
        e = rng.choice([-1, 1]) * rng.randrange(1, 2 ** (lost - 1), 2)
        found = beside_an_integer(e, c_int, d_int, k)
        if found is None:
            continue
        (a, b, c, d), r, s = found
        numerator = a * c + b * d
        assert x87(numerator, "ne") == numerator and x87(s, "ne") == s
        x = numerator / s
        # The short cut's sign: one subtraction after r S rounded.
        delivered = r + sign(numerator - x87(r * s, "ne")) * abs(x) * Fraction(1, 2**40)
        modes = [m for m in (MODES[1:] if directed else MODES[:1])
                 if binary32(delivered, m) != binary32(x, m)]
        if modes:
            yield (a, b, c, d), 0, r, (f"{'directed' if directed else 'to nearest'}; needs the "
                                       f"short cut's 39-bit limit on S: r S has "
                                       f"{significant_bits(r * s)} bits")


def exact_test(rng, directed, unchecked):
    """c = C, d = D, a = A, b = B integers, Y = (B C - A D) / S = n + e / (2^k S) with n =
    N 2^-k a binary32 value (directed) or a midpoint (to nearest) and e = +-1 or +-3: N = -e S^-1
    modulo 2^k, and B C - A D = (N S + e) / 2^k solved for A and B.  The sums are exact, so
    y~ = n, which passes its 39-bit test, while x~ has 64 bits; when x~ c and x~ d happen to
    round to a + n d and b - n c, only x~'s 39-bit test keeps (x~ + n i) from being taken as
    the exact quotient and n from being delivered.  (x~ itself would be delivered right: a
    boundary has at most 25 bits, so it lies farther from x~ than X does.)  Multiplying the
    dividend by i gives the case for y~'s test."""
    n_bits = 24 if directed else 25
    k = n_bits - 1
    while True:
        c_int = rng.randrange(2**21, 2**22) | 1
        d_int = rng.randrange(2**21, 2**22) & ~1
        if math.gcd(c_int, d_int) != 1:
            continue
        s_int = c_int * c_int + d_int * d_int
        # S = 1 modulo 4, so N = -e modulo 4: e = +-3 as well as +-1, or to nearest every
        # midpoint's tie would go X's way.
        e = rng.choice([-3, -1, 1, 3])
        n_int = -e * pow(s_int, -1, 2**k) % 2**k + 2**k
        # B C - A D = m, whose solutions are (A + t C, B + t D): the smallest has X near 0,
        # and t moves X to about t.  x~ c and x~ d round away the units by which Y misses n
        # only when x~ is not far smaller than n.
        m = (n_int * s_int + e) >> k
        solved = dividend_for(m, c_int, d_int)
        if solved is None:
            continue
        t = rng.choice([-2, -1, 1, 2])
        a_int, b_int = -solved[1] + t * c_int, solved[0] + t * d_int
        a, b, c, d = (Fraction(v) for v in (a_int, b_int, c_int, d_int))
        n, s = Fraction(n_int, 2**k), c * c + d * d
        assert (b * c - a * d) / s == n + Fraction(e, 2**k) / s
        x_est, y_est = estimate(a, b, c, d, "ne"), estimate(b, -a, c, d, "ne")
        if y_est != n or significant_bits(x_est) <= 39:
            continue
        if x87(x_est * c, "ne") - n * d != a or x87(x_est * d, "ne") + n * c != b:
            continue
        y = (b * c - a * d) / s
        modes = [mode for mode in (MODES[1:] if directed else MODES[:1])
                 if binary32(n, mode) != binary32(y, mode)]
        if not modes:
            continue
        mode = "directed" if directed else "to nearest"
        if unchecked == 0:
            yield (a, b, c, d), 1, n, (f"{mode}; needs x~'s 39-bit test: y~ = r, and x~ c, "
                                       f"x~ d round to a + r d, b - r c")
        else:
            yield (-b, a, c, d), 0, -n, (f"{mode}; needs y~'s 39-bit test: x~ = r, and y~ c, "
                                         f"y~ d round to b - r d, r c - a")


def veltkamp_keeps(v, split):
    """Whether Veltkamp's splitting with the factor 2^split + 1, to nearest at 64 bits, gives v
    back, which it does when v has at most 64 - split significant bits."""
    t = x87(v * (2**split + 1), "ne")
    return x87(t - x87(t - v, "ne"), "ne") == v


def two_sum_gives(x, y, target):
    """Whether TwoSum(x, y), to nearest at 64 bits, has the sum `target` and the error 0."""
    s = x87(x + y, "ne")
    y_virtual = x87(s - x, "ne")
    x_virtual = x87(s - y_virtual, "ne")
    return s == target and x87(x87(x - x_virtual, "ne") + x87(y - y_virtual, "ne"), "ne") == 0


def exact_quotient_test(a, b, c, d, split):
    """The estimates (x~, y~) that the exact-quotient test, with Veltkamp's factor 2^split + 1,
    takes as the exact parts, or None when it takes nothing."""
    x, y = estimate(a, b, c, d, "ne"), estimate(b, -a, c, d, "ne")
    if not veltkamp_keeps(x, split) or not veltkamp_keeps(y, split):
        return None
    if not two_sum_gives(x87(x * c, "ne"), -x87(y * d, "ne"), a):
        return None
    if not two_sum_gives(x87(x * d, "ne"), x87(y * c, "ne"), b):
        return None
    return x, y


def long_estimate(rng, directed, on_x):
    """c = C odd, d = D'' 2^h with D'' odd and small, a = A and b = B integers, y~ = r = Q 2^-k
    (k = 41 - h) and x~ = P 2^-41 with P of 41 bits, P C of 65 bits and P D'' of fewer than 64:
    x~ d is exact and x~ c lies halfway between two 64-bit numbers, A + r d and its neighbour,
    and rounds (to even) to the first.  So the exact-quotient test's TwoSums find a and b from
    x~ and r, while Y = r + eta with eta = sigma 2^-41 d / S.  P C = A 2^41 + Q D'' 4^h + sigma
    and P D'' + Q C = B 2^k are two congruences modulo 2^41 and 2^k; eliminating P leaves
    Q S = -sigma D'' modulo 2^k, solved for Q, and then P = (Q D'' 4^h + sigma) / C modulo
    2^41.  With h = 16, Q of 25 bits and D'' of at most 8 bits, eta is far below half a unit in
    r's last place, so r is Y's estimate; x~ is X's, X - x~ being about 2^-64 of X.  Only the
    39-bit limit on the estimates (Veltkamp's factor 2^25 + 1) keeps x~, of 41 bits, from being
    taken as exact; with 2^23 + 1 the test takes r for Y, and with 2^24 + 1 (40 bits) it does
    not.  Multiplying the dividend by i gives the case for x's part."""
    h = 16
    k = 41 - h
    while True:
        c_int = rng.randrange(2**23, 2**24) | 1
        d_odd = rng.randrange(1, 2**8, 2)
        d_int = d_odd << h
        s_int = c_int * c_int + d_int * d_int
        sigma = rng.choice([-1, 1])
        q_int = -sigma * d_odd * pow(s_int, -1, 2**k) % 2**k - rng.choice([0, 2**k])
        p_int = (q_int * d_odd * 4**h + sigma) * pow(c_int, -1, 2**41) % 2**41
        if p_int < 2**40:
            p_int -= 2**41
        if abs(p_int) < 2**40 or abs(p_int) * c_int < 2**64:
            continue
        a_int, rest_a = divmod(p_int * c_int - q_int * d_odd * 4**h - sigma, 2**41)
        b_int, rest_b = divmod(p_int * d_odd + q_int * c_int, 2**k)
        assert rest_a == 0 and rest_b == 0
        if not (0 < abs(a_int) < 2**24 and 0 < abs(b_int) < 2**24):
            continue
        r = Fraction(q_int, 2**k)
        if directed != (binary32(r, "ne") == r):
            continue
        a, b, c, d = (Fraction(v) for v in (a_int, b_int, c_int, d_int))
        if (estimate(a, b, c, d, "ne"), estimate(b, -a, c, d, "ne")) != (Fraction(p_int, 2**41), r):
            continue
        # The tie of x~ c goes to a + r d only where that is even in the last place kept.
        if (exact_quotient_test(a, b, c, d, 25) or exact_quotient_test(a, b, c, d, 24)
                or exact_quotient_test(a, b, c, d, 23) != (Fraction(p_int, 2**41), r)):
            continue
        y = (b * c - a * d) / (c * c + d * d)
        if not [m for m in (MODES[1:] if directed else MODES[:1])
                if binary32(r, m) != binary32(y, m)]:
            continue
        mode = "directed" if directed else "to nearest"
        if on_x:
            yield (-b, a, c, d), 0, -r, (f"{mode}; needs y~'s 39-bit test: x~ = r, and y~ of 41 "
                                         f"bits, whose product with c rounds (a tie), "
                                         f"finds the dividend")
        else:
            yield (a, b, c, d), 1, r, (f"{mode}; needs x~'s 39-bit test: y~ = r, and x~ of 41 "
                                       f"bits, whose product with c rounds (a tie), "
                                       f"finds the dividend")


def short_cut_at_limit(rng):
    """As short_cut, directed, with S of just 41 bits and e = +-1: r S = N + e 2^-23 has 65 bits
    and lies halfway between N and a neighbour, and the tie goes to N, even in the last place
    kept.  The short cut with a limit on S of 41 bits (Veltkamp's factor 2^23 + 1 in place of
    2^25 + 1) would find X = r.  (Not to nearest: S's odd part is 1 modulo 4, as every sum of
    two squares' is, so R = -e modulo 4 and the tie of the midpoint r goes X's way; nor with S
    of 40 bits: r S, of 24 + 40 bits, is exact.)"""
    k = 23
    # c^2 + d^2 in [2^40, 2^41).
    low, high = math.isqrt(2**39) + 1, math.isqrt(2**40)
    while True:
        c_int = rng.randrange(low, high) | 1
        d_int = rng.randrange(low, high) & ~1
        s_int = c_int * c_int + d_int * d_int
        if s_int.bit_length() != 41 or math.gcd(c_int, d_int) != 1:
            continue
        found = beside_an_integer(rng.choice([-1, 1]), c_int, d_int, k)
        if found is None:
            continue
        (a, b, c, d), r, s = found
        numerator = a * c + b * d
        if x87(r * s, "ne") != numerator:
            continue
        assert veltkamp_keeps(s, 23) and not veltkamp_keeps(s, 25)
        x = numerator / s
        if [m for m in MODES[1:] if binary32(r, m) != binary32(x, m)]:
            yield (a, b, c, d), 0, r, (f"directed; needs the short cut's 39-bit limit on S: S "
                                       f"has 41 bits, r S {significant_bits(r * s)}, "
                                       f"rounded to a c + b d")


def round64(v):
    """An integer v rounded to 64 significant bits, to nearest, ties to even."""
    shift = abs(v).bit_length() - 64
    if shift <= 0:
        return v
    q, rest = divmod(abs(v), 2**shift)
    half = 2 ** (shift - 1)
    q += rest > half or (rest == half and q % 2 == 1)
    return (1 if v > 0 else -1) * q * 2**shift


def filter_sums(a_int, b_int, c_int, d_int, r_int, k):
    """For a = A 2^-k, b = B, c = C 2^-k, d = D and r = R 2^-24: the six terms of the real part
    summed in the slow path's order and rounded to nearest at 64 bits, the exact sum
    a c + b d - r S and fl(|a c| + |b d|), all in units of 2^-(24 + 2k)."""
    one = 2 ** (24 + 2 * k)
    p, q = a_int * c_int * 2**24, b_int * d_int * one
    terms = []
    for v, scale in ((c_int, 2**k), (d_int, 1)):
        high = v & ~0xfff
        rv = r_int * v
        terms += [rv * high * one // (2**24 * scale * scale),
                  rv * (v - high) * one // (2**24 * scale * scale)]
    total = round64(p + q)
    for t in terms:
        total = round64(total - t)
    return total, p + q - sum(terms), round64(abs(p) + abs(q))


def filter_width(rng, directed):
    """To nearest (r a midpoint) or directed (r a binary32 value): the real part within about
    2^-65 of r, where the six terms' rounded sum, in the slow path's order, errs by more than
    2^-63 fl(|p| + |q|) and has the wrong sign: only a filter as wide as 2^-60 fl(|p| + |q|)
    sends it to the exact expansion.  c = C 2^-9, small beside d = D near 2^23, r = R 2^-24 with
    R near 2^24, a = A 2^-9 and b = B: then p + q, p + q - (r c) c_high and the next sum lie in
    one binade just above a power of two, each rounds by up to half a unit, the units are
    2^-63 of fl(|p| + |q|) or nearly, and the errors add up to 1.5 units at most (the last two
    differences are exact).  a c + b d must lie within about a unit of r S, so that the errors
    can outweigh it: E' = A C 2^24 + B D 2^42 - R (C^2 + 2^18 D^2), the difference in units of
    2^-42, within 2^25 for A, B, R in their ranges, a close-vector problem in a lattice of 3
    dimensions, solved by LLL and enumeration (close_vectors.py).  Its solutions' errors fall
    as they will, and about 1 in 300 has the rounded sum's sign wrong and outside the narrower
    filter."""
    k = 9
    r_low, r_half = 2**24, 2**17
    r_mid = r_low + r_half
    # a c + b d - r S within about a unit of p + q's last place, 2^-17: E' within 2^25.
    bound = 2 ** (7 + 2 * k)
    while True:
        c_int = rng.randrange(2**23, 2**24) | 1
        d_int = rng.randrange(2**23, 2**23 + 2**16)
        if math.gcd(c_int, d_int) != 1:
            continue
        s_scaled = c_int * c_int + 4**k * d_int * d_int
        basis = [[Fraction(1, r_half), 0, 0, Fraction(-s_scaled, bound)],
                 [0, Fraction(1, 2**24), 0, Fraction(c_int * 2**24, bound)],
                 [0, 0, Fraction(1, 2**24), Fraction(d_int * 2 ** (24 + 2 * k), bound)]]
        target = [0, 0, 0, Fraction(r_mid * s_scaled, bound)]
        for v in close_vectors.near(close_vectors.reduced(basis), target, 4):
            r_int, a_int, b_int = r_mid + int(v[0] * r_half), int(v[1] * 2**24), int(v[2] * 2**24)
            if not (r_low <= r_int < r_low + 2 * r_half and 0 < abs(a_int) < 2**24
                    and 0 < abs(b_int) < 2**24 and r_int % 2 != directed):
                continue
            rounded, exact, magnitude = filter_sums(a_int, b_int, c_int, d_int, r_int, k)
            if not (exact != 0 and sign(rounded) == -sign(exact)
                    and 2**63 * abs(rounded) > magnitude >= 2**60 * abs(rounded)):
                continue
            a, b = Fraction(a_int, 2**k), Fraction(b_int)
            c, d = Fraction(c_int, 2**k), Fraction(d_int)
            r = Fraction(r_int, 2**24)
            s = c * c + d * d
            assert slow_estimate_25_bits(a * c + b * d, s) == r
            x = (a * c + b * d) / s
            wrong = r - sign(exact) * abs(x) / 2**40
            modes = [m for m in (MODES[1:] if directed else MODES[:1])
                     if binary32(wrong, m) != binary32(x, m)]
            if modes:
                yield (a, b, c, d), 0, r, (
                    f"{'directed' if directed else 'to nearest'}; needs the filter's 2^-60: the "
                    f"six terms' rounded sum is {abs(rounded) * 2**63 / magnitude:.2f} "
                    f"2^-63 fl(|p| + |q|), of the wrong sign")


def slow_estimate_25_bits(numerator, s):
    """The slow path's r: x~ = fl(fl(N) w), w = fl(1 / fl(S)) stored as binary64, rounded to 25
    bits by Veltkamp's splitting with 2^39 + 1, to nearest at 64 bits."""
    w = round_to(x87(1 / x87(s, "ne"), "ne"), 53, "ne", -1022, 1023)
    x = x87(x87(numerator, "ne") * w, "ne")
    t = x87(x * (2**39 + 1), "ne")
    return x87(t - x87(t - x, "ne"), "ne")

def take(generator, count):
    return [next(generator) for _ in range(count)]


def on_threshold(case, shift):
    """A case moved by 2^shift, a and b scaled up and c and d down alike: every step scales,
    exactly, and X lands on r 2^shift."""
    (a, b, c, d), part, r, note = case
    two = Fraction(2)
    up, down = shift // 2 + 4, shift - shift // 2 - 4
    return (a * two**up, b * two**up, c / two**down, d / two**down), part, r * two**shift, note


def main(argv):
    if case_file.usage_error(argv, __doc__):
        return 2
    rng = random.Random(SEED)
    families = [
        ("six-term", take(six_term(rng), 3)),
        ("short-cut", take(short_cut(rng, False), 2) + take(short_cut(rng, True), 2)),
        ("exact-test", [case for directed in (False, True) for unchecked in (0, 1)
                        for case in take(exact_test(rng, directed, unchecked), 1)]),
    ]
    # r = (2^25 - 1) 2^-25 moved to the overflow threshold 2^128 - 2^103 and to the tininess
    # threshold 2^-126 - 2^-151 (to nearest, underflow below it and none above).
    families.append(("six-term", [on_threshold(case, shift) for case, shift in
                                  zip(take(six_term(rng, 2**25 - 1), 2), (128, -126))]))
    # The families added since, each from its own seed, so that the cases above stay as they were.
    rng = random.Random(SEED + 1)
    families.append(("exact-test", [case for directed in (False, True) for on_x in (False, True)
                                    for case in take(long_estimate(rng, directed, on_x), 1)]))
    rng = random.Random(SEED + 2)
    families.append(("short-cut", take(short_cut_at_limit(rng), 2)))
    rng = random.Random(SEED + 3)
    families.append(("filter", take(filter_width(rng, False), 2)
                     + take(filter_width(rng, True), 2)))
    lines = [
        "# Operand sets whose exact part lies next to a binary32 rounding boundary, each where",
        "# one step of the correctly rounded routine must be exact, or one bound wide enough,",
        "# for its decision to hold",
        "# (tests/correctly_rounded/exact_steps.py explains the families and builds them).",
        "# Made by: tests/correctly_rounded/exact_steps.py tests/correctly_rounded/exact_steps.txt",
        "# Each line: a b c d as binary32 bits, the family, how far the part lies from the",
        "# boundary r (relative), and the step that decides it.",
    ]
    for family, cases in families:
        for operands, part, r, note in cases:
            a, b, c, d = operands
            exact = ((a * c + b * d) if part == 0 else (b * c - a * d)) / (c * c + d * d)
            offset = (f"2^{math.log2(abs(exact / r - 1)):.1f} "
                      f"{'above' if abs(exact) > abs(r) else 'below'}")
            lines.append(" ".join(f"0x{bits_of(v):08x}" for v in operands)
                         + f"  # {family} {'x' if part == 0 else 'y'} {offset} r; {note}")
    return case_file.write(argv, lines)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
