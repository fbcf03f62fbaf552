# The range of the exact numerators Nx = a c + b d, Ny = b c - a d and denominator
# S = c^2 + d^2 (exact: cr_products.g), and of their roundings.  Every product is an
# integer multiple of 2^-298, so a numerator is 0 or at least 2^-298 in magnitude: the
# script proves "0 or more than (1 - 2^-32) 2^-298", and the next multiple of 2^-298 is
# 2^-298 itself.
# S >= 2^-298 is the hypothesis (c, d) != (0, 0): a nonzero binary32 is at least 2^-149.
@r32 = float<ieee_32, ne>;
@rnd = float<64, -16445, ne>;

a = r32(a_); b = r32(b_); c = r32(c_); d = r32(d_);
Nx = a * c + b * d;
Ny = b * c - a * d;
S = c * c + d * d;
s = rnd(S);

{ |a| <= 0x1.fffffep127 /\ |b| <= 0x1.fffffep127 /\ |c| <= 0x1.fffffep127 /\ |d| <= 0x1.fffffep127
  /\ S >= 1b-298 ->
  (|Nx| <= 0x1.ffffffffp-299 -> Nx in [0,0]) /\ |Nx| <= 1b257 /\ |rnd(Nx)| <= 1b257
  /\ (|Ny| <= 0x1.ffffffffp-299 -> Ny in [0,0]) /\ |Ny| <= 1b257 /\ |rnd(Ny)| <= 1b257
  /\ S <= 1b257 /\ s in [1b-298, 1b257]
}

# The cases: each operand 0 or not (a binary32 strictly between -2^-149 and 2^-149 is 0).
$ a in (-0x1.8p-150, 0x1.8p-150), b in (-0x1.8p-150, 0x1.8p-150), c in (-0x1.8p-150, 0x1.8p-150), d in (-0x1.8p-150, 0x1.8p-150);
