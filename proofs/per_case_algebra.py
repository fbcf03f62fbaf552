#!/usr/bin/env python3
"""The algebra of the per-case bound (docs/error-bound.md, sections 1 to 3 and
5a), checked with SymPy: each identity is an equation between rational
functions of the operands and the rounding errors, and holds if their
difference simplifies to 0; each inequality on u is a polynomial statement
that SymPy decides on (0, 1/2].  Exit status 0 if every one holds, 1 if not, 2
if SymPy is missing.
"""

import sys

try:
    import sympy as sp
except ImportError:
    sys.stderr.write("per_case_algebra.py needs SymPy (Debian package python3-sympy)\n")
    sys.exit(2)

a, b, c, d = sp.symbols("a b c d", real=True, nonzero=True)
u = sp.symbols("u", positive=True)
d1, d2, d3, d4, d5, d6, d7, d8, d9 = sp.symbols("d1:10", real=True)

S = c**2 + d**2
X = (a * c + b * d) / S
Y = (b * c - a * d) / S

# Formulas A and B with each rounding error named, as in section 3 (B's y
# numerator is b - fl(a r), one rounding of that difference).
def formula_a(a_, b_, c_, d_):
    r_ = (c_ / d_) * (1 + d1)
    den_ = (c_ * r_ * (1 + d2) + d_) * (1 + d3)
    return (((a_ * r_ * (1 + d4) + b_) * (1 + d5) / den_) * (1 + d6),
            ((b_ * r_ * (1 + d7) - a_) * (1 + d8) / den_) * (1 + d9))


def formula_b(a_, b_, c_, d_):
    r_ = (d_ / c_) * (1 + d1)
    den_ = (d_ * r_ * (1 + d2) + c_) * (1 + d3)
    return (((b_ * r_ * (1 + d4) + a_) * (1 + d5) / den_) * (1 + d6),
            ((b_ - a_ * r_ * (1 + d7)) * (1 + d8) / den_) * (1 + d9))


r = (c / d) * (1 + d1)
den = (c * r * (1 + d2) + d) * (1 + d3)
x_computed, y_computed = formula_a(a, b, c, d)

D = S / d
w = c**2 / S
theta = (1 + d1) * (1 + d2) - 1
theta_x = (1 + d1) * (1 + d4) - 1  # theta'
theta_y = (1 + d1) * (1 + d7) - 1  # theta''
P = a * c / S
Q = b * c / S
G = (1 + d5) * (1 + d6) / (1 + d3)
G_y = (1 + d8) * (1 + d9) / (1 + d3)
inner_x = (X + P * theta_x) / (1 + w * theta)
inner_y = (Y + Q * theta_y) / (1 + w * theta)

failures = []


def identity(name, left, right):
    if sp.simplify(sp.together(left - right)) != 0:
        failures.append(name)
        print("FAILS: " + name)
    else:
        print("holds: " + name)


def nonnegative_on_small_u(name, expression):
    """expression(u) >= 0 for every u in (0, 1/2]."""
    numerator, denominator = sp.fraction(sp.factor(sp.together(expression)))
    interval = sp.Interval.Lopen(0, sp.Rational(1, 2))
    bad = sp.solveset(numerator * denominator < 0, u, interval)
    if bad != sp.S.EmptySet:
        failures.append(name)
        print("FAILS: %s (negative on %s)" % (name, bad))
    else:
        print("holds: " + name)


# Section 3.
identity("c r (1+d2) + d = D (1 + w theta)", c * r * (1 + d2) + d, D * (1 + w * theta))
identity("den = D (1 + w theta)(1 + d3)", den, D * (1 + w * theta) * (1 + d3))
identity("fl(a r) + b = (a c + b d)/d + (a c/d) theta'",
         a * r * (1 + d4) + b, (a * c + b * d) / d + (a * c / d) * theta_x)
identity("x~ = G (X + P theta') / (1 + w theta)", x_computed, G * inner_x)
identity("(X + P theta')/(1 + w theta) - X = (P theta' - w X theta)/(1 + w theta)",
         inner_x - X, (P * theta_x - w * X * theta) / (1 + w * theta))
identity("P theta' - w X theta = (P - w X) d1 + P d4 (1+d1) - w X d2 (1+d1)",
         P * theta_x - w * X * theta,
         (P - w * X) * d1 + P * d4 * (1 + d1) - w * X * d2 * (1 + d1))
identity("P - w X = -(c d/S) Y", P - w * X, -(c * d / S) * Y)
identity("x~ - X = (G - 1) X + G [(X + P theta')/(1 + w theta) - X]",
         x_computed - X, (G - 1) * X + G * (inner_x - X))
identity("fl(b r) - a = (b c - a d)/d + (b c/d) theta''",
         b * r * (1 + d7) - a, (b * c - a * d) / d + (b * c / d) * theta_y)
identity("y~ = G' (Y + Q theta'') / (1 + w theta)", y_computed, G_y * inner_y)
identity("Q - w Y = (c d/S) X", Q - w * Y, (c * d / S) * X)
identity("Q theta'' - w Y theta = (Q - w Y) d1 + Q d7 (1+d1) - w Y d2 (1+d1)",
         Q * theta_y - w * Y * theta,
         (Q - w * Y) * d1 + Q * d7 * (1 + d1) - w * Y * d2 * (1 + d1))
identity("theta = d1 + d2 (1 + d1)", theta, d1 + d2 * (1 + d1))

# Section 1: formula B is formula A on (b, a, d, c), with X' = X and Y' = -Y.
def exact_parts(a_, b_, c_, d_):
    s = c_**2 + d_**2
    return (a_ * c_ + b_ * d_) / s, (b_ * c_ - a_ * d_) / s


x_renamed, y_renamed = exact_parts(b, a, d, c)
identity("X' = X", x_renamed, X)
identity("Y' = -Y", y_renamed, -Y)
x_b, y_b = formula_b(a, b, c, d)
x_a_renamed, y_a_renamed = formula_a(b, a, d, c)
identity("A's x on (b, a, d, c) is B's x", x_a_renamed, x_b)
identity("A's y on (b, a, d, c) is minus B's y", y_a_renamed, -y_b)

# Section 2 and 5a.
k = c * d / S
identity("k^2 = w (1 - w)", k**2, w * (1 - w))
identity("||(T_x, T_y)||^2 = w |Z|^2", (a * c / S) ** 2 + (b * c / S) ** 2, w * (X**2 + Y**2))
identity("|Z|^2 = (a^2 + b^2)/S", X**2 + Y**2, (a**2 + b**2) / S)

# The constants.
g = (1 + u) ** 2 / (1 - u) - 1
identity("g = (3u + u^2)/(1 - u)", g, (3 * u + u**2) / (1 - u))
nonnegative_on_small_u("(1+u)^2/(1-u) - 1 >= 1 - (1-u)^2/(1+u)",
                       g - (1 - (1 - u) ** 2 / (1 + u)))
identity("their difference is 8u^2/(1 - u^2)",
         g - (1 - (1 - u) ** 2 / (1 + u)), 8 * u**2 / (1 - u**2))
nonnegative_on_small_u("3u + 8u^2 >= g (factor_g.g's claim)", 3 * u + 8 * u**2 - g)
identity("(1 + (2u+u^2)/2)(1+u) - 1 = 2u + 3u^2/2 + u^3/2",
         (1 + (2 * u + u**2) / 2) * (1 + u) - 1, 2 * u + 3 * u**2 / 2 + u**3 / 2)
nonnegative_on_small_u("2u + 2u^2 >= 2u + 3u^2/2 + u^3/2 (denominator.g's claim)",
                       2 * u + 2 * u**2 - (2 * u + 3 * u**2 / 2 + u**3 / 2))
nonnegative_on_small_u("1 - (2u + u^2)/2 > 0", 1 - (2 * u + u**2) / 2)
nonnegative_on_small_u("|theta| <= 2u + u^2: (1+u)^2 - 1 = 2u + u^2 >= 1 - (1-u)^2",
                       (2 * u + u**2) - (1 - (1 - u) ** 2))

# f: each term of (sqrt(w(1-w)) + (sqrt(w) + w)(1+u)) / (1 - w(2u+u^2)) grows with
# w on (0, 1/2], so the maximum is at w = 1/2: their derivatives are these, whose
# signs are plain there (K = 2u + u^2 > 0, 1 - w K > 0).
ww = sp.symbols("w", positive=True)
K = 2 * u + u**2
identity("d/dw sqrt(w (1-w)) = (1 - 2w) / (2 sqrt(w (1-w)))",
         sp.diff(sp.sqrt(ww * (1 - ww)), ww), (1 - 2 * ww) / (2 * sp.sqrt(ww * (1 - ww))))
identity("d/dw (sqrt(w) + w) = 1/(2 sqrt(w)) + 1",
         sp.diff(sp.sqrt(ww) + ww, ww), 1 / (2 * sp.sqrt(ww)) + 1)
identity("d/dw 1/(1 - w K) = K/(1 - w K)^2",
         sp.diff(1 / (1 - ww * K), ww), K / (1 - ww * K) ** 2)
f_half = (sp.sqrt(ww * (1 - ww)) + (sp.sqrt(ww) + ww) * (1 + u)) / (1 - ww * (2 * u + u**2))
identity("f at w = 1/2", f_half.subs(ww, sp.Rational(1, 2)),
         (sp.Rational(1, 2) + (1 / sp.sqrt(2) + sp.Rational(1, 2)) * (1 + u))
         / (1 - u - u**2 / 2))
C_at_0 = sp.limit((g + (1 + g) * u * f_half.subs(ww, sp.Rational(1, 2))) / u, u, 0)
identity("C -> 4 + 1/sqrt 2 as u -> 0", C_at_0, 4 + 1 / sp.sqrt(2))

if failures:
    print("%d of the statements fail" % len(failures))
    sys.exit(1)
print("every statement holds")
