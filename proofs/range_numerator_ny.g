# Range of formula A's y numerator fl(fl(b r) - a): 0 or in [2^-489, 2^129].  It cannot cancel below 2^-489, as both terms are multiples of 2^-489.
#
# Formula A with |c| <= |d| (ties included, so that formula B's operations are covered
# too: B is A on (b, a, d, c); B's y numerator b - fl(a r) appears as nb below).
# The operands are binary32; every step is one rounding by rnd, the x87 at precision
# control p in the caller's rounding mode.  The build runs this script at p = 64, 53, 24
# and in all four modes by rewriting the rnd line; the minimum exponent is the extended
# format's and is never approached (that is what the range scripts show).
@r32 = float<ieee_32, ne>;
@rnd = float<64, -16445, ne>;

a = r32(a_); b = r32(b_); c = r32(c_); d = r32(d_);
r   = rnd(c / d);
cr  = rnd(c * r);
den = rnd(cr + d);
ar  = rnd(a * r);
br  = rnd(b * r);
nx  = rnd(ar + b);      # x's numerator
ny  = rnd(br - a);      # y's numerator, formula A
nb  = rnd(a - br);      # y's numerator, formula B after renaming
qx  = nx / den;  x  = rnd(qx);
qy  = ny / den;  y  = rnd(qy);
qb  = nb / den;  yb = rnd(qb);

# Every part finite, the divisor nonzero, |c| <= |d|.  A binary32 nonzero magnitude is
# at least 2^-149 (d here); the others may be 0.
{ |a| <= 0x1.fffffep127 /\ |b| <= 0x1.fffffep127 /\ |c| <= 0x1.fffffep127 /\ |d| <= 0x1.fffffep127
  /\ |d| >= 1b-149 /\ |c / d| <= 1 ->
  (|ny| <= 0x1.fffffffffffffffep-490 -> ny in [0,0]) /\ |ny| <= 1b129
}

# The cases: sign of d, then each of c, a, b zero or not (a binary32 strictly
# between -2^-149 and 2^-149 is 0).
$ d in (0), c in (-0x1.8p-150, 0x1.8p-150), a in (-0x1.8p-150, 0x1.8p-150), b in (-0x1.8p-150, 0x1.8p-150);
