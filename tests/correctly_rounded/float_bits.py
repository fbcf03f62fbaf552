"""What the scripts that build the constructed case files share (exact_steps.py, thresholds.py,
exact_parts.py, precision_53.py): the seed from which three of them draw (precision_53.py has
its own) and the four rounding directions, to nearest first; and the bits of exact values, an
operand's binary32 bit pattern and the value of one, a value's significant bits, the first test
on an estimate's binary64 bits, and the integer dividend whose products sum to a given
numerator.  Values are fractions.Fraction.  The rounding and a value's binary exponent are
proofs/x87_model.py's, whose folder this module puts on the module path, for itself and for the
scripts, which import it first."""
from fractions import Fraction
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "proofs"))
from x87_model import binary32, exponent, round_to  # noqa: E402

SEED = 20261225
# In x87_model's names: to nearest, then the directed ones.
MODES = ("ne", "zr", "up", "dn")
TWO = Fraction(2)


def significant_bits(v):
    """The number of significant bits of a dyadic rational, 0 for zero."""
    n = abs(v.numerator)
    return (n // (n & -n)).bit_length() if n else 0


def is_binary32(v):
    """Whether v is zero or a normal binary32 value (the case files hold no subnormal operand)."""
    return v == 0 or (TWO**-126 <= abs(v) < TWO**128 and binary32(v, "ne") == v)


def bits_of(v):
    """The binary32 bit pattern of v, which must be zero or a normal binary32 value."""
    assert is_binary32(v), f"{float(v)} is not zero or a normal binary32 value"
    return struct.unpack("<I", struct.pack("<f", float(v)))[0]


def value_of(bits):
    """The binary32 value whose bit pattern is bits, as a fraction."""
    return Fraction(struct.unpack("<f", struct.pack("<I", bits))[0])


def grid_distances(v, mode):
    """The first test's view of a part's 64-bit estimate v: v rounded to binary64 in the mode,
    how many units of its last place its significand lies above the multiple of 2^28 of them
    below it and below the one above.  None for a zero estimate."""
    if v == 0:
        return None
    d = round_to(v, 53, mode, -1022, 1023)
    significand = abs(d) / TWO ** (exponent(d) - 52)
    assert significand.denominator == 1
    low = significand.numerator % 2**28
    return low, 2**28 - low


def decided_by_first_test(v, mode):
    """Whether the routine's check at 64 bits passes a part from its 64-bit estimate v: 4 units
    or more above a multiple of 2^28 and more than 4 below the next (3 from both would do).
    None for a zero estimate, whose bits fail that check and which the test decides as the
    zero it is."""
    distances = grid_distances(v, mode)
    if distances is None:
        return None
    above, below = distances
    return above >= 4 and below > 4


def dividend_for(n, c_int, d_int, limit=2**24):
    """Integers (A, B), |A|, |B| < limit, with A C + B D = n: the solution nearest to
    n (C, D) / (C^2 + D^2), or None.  C and D must be coprime."""
    a0 = n * pow(c_int, -1, d_int) % d_int
    # The solutions are (a0 + k D, (n - (a0 + k D) C) / D); k puts A near n C / S.
    s = c_int * c_int + d_int * d_int
    k = round((Fraction(n * c_int, s) - a0) / d_int)
    a_int = a0 + k * d_int
    b_int = (n - a_int * c_int) // d_int
    assert a_int * c_int + b_int * d_int == n
    return (a_int, b_int) if abs(a_int) < limit and abs(b_int) < limit else None
