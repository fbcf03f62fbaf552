"""Lattice reduction and enumeration for the scripts that construct operand sets (exact_steps.py):
LLL (Lenstra, Lenstra and Lovász, "Factoring polynomials with rational coefficients", Math. Ann.
261, 1982) and the enumeration of Fincke and Pohst ("Improved methods for calculating vectors of
short length in a lattice", Math. Comp. 44, 1985), exactly, in rational arithmetic, for the
lattices of a few dimensions that these constructions need."""
from fractions import Fraction
import math


def _dot(u, v):
    return sum(x * y for x, y in zip(u, v))


def _gram_schmidt(basis):
    """The Gram-Schmidt vectors' squared norms and the coefficients mu[i][j], j < i."""
    n = len(basis)
    orthogonal, norms = [], []
    mu = [[Fraction(0)] * n for _ in range(n)]
    for i in range(n):
        v = list(basis[i])
        for j in range(i):
            mu[i][j] = _dot(basis[i], orthogonal[j]) / norms[j]
            v = [x - mu[i][j] * y for x, y in zip(v, orthogonal[j])]
        orthogonal.append(v)
        norms.append(_dot(v, v))
    return orthogonal, norms, mu


def reduced(basis, delta=Fraction(3, 4)):
    """An LLL-reduced basis of the lattice that the rows of `basis` (rationals) span."""
    b = [list(v) for v in basis]
    orthogonal, norms, mu = _gram_schmidt(b)
    k = 1
    while k < len(b):
        for j in range(k - 1, -1, -1):
            q = round(mu[k][j])
            if q:
                b[k] = [x - q * y for x, y in zip(b[k], b[j])]
                for i in range(j + 1):
                    mu[k][i] -= q * (mu[j][i] if i < j else 1)
        if norms[k] >= (delta - mu[k][k - 1] ** 2) * norms[k - 1]:
            k += 1
        else:
            b[k], b[k - 1] = b[k - 1], b[k]
            orthogonal, norms, mu = _gram_schmidt(b)
            k = max(k - 1, 1)
    return b


def near(basis, target, radius2):
    """Every lattice vector (a combination of the rows of `basis` with integer coefficients) whose
    squared distance to `target` is at most radius2, in a fixed order."""
    n = len(basis)
    orthogonal, norms, mu = _gram_schmidt(basis)
    # The target in the Gram-Schmidt coordinates; its part off the lattice's span is distance too.
    t = [_dot(target, orthogonal[i]) / norms[i] for i in range(n)]
    off = list(target)
    for i in range(n):
        off = [x - t[i] * y for x, y in zip(off, orthogonal[i])]
    found = []
    x = [0] * n

    def walk(i, left):
        centre = t[i] - sum(x[j] * mu[j][i] for j in range(i + 1, n))
        width = math.isqrt(math.floor(left / norms[i])) + 1
        for xi in range(math.floor(centre) - width, math.ceil(centre) + width + 1):
            rest = left - (xi - centre) ** 2 * norms[i]
            if rest < 0:
                continue
            x[i] = xi
            if i == 0:
                found.append([sum(x[k] * basis[k][j] for k in range(n))
                              for j in range(len(target))])
            else:
                walk(i - 1, rest)
        x[i] = 0

    left = radius2 - _dot(off, off)
    if left >= 0:
        walk(n - 1, left)
    return found
