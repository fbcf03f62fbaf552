# The denominator's relative error: den = D (1 + w theta)(1 + d3) with D = (c^2 + d^2)/d,
# w = c^2/(c^2+d^2) in [0, 1/2] and |theta| <= 2u + u^2, so
# |den/D - 1| <= (1 + (2u + u^2)/2)(1 + u) - 1 = 2u + 3u^2/2 + u^3/2 <= 2u + 2u^2.
# Checked on binary32 c, d with |c| <= |d|, d > 0 (the other signs give the same
# relative error: the error model is symmetric), on Gappa's own rounding operator.
# Written for 64 bits to nearest (u = 2^-64); the build also runs it at 53 and 24 bits
# and in the directed modes (u = 2^(1-p)) by rewriting the rnd and u lines.  No minimum
# exponent: the range scripts show that no step comes near underflow.
#@ -Eprecision=200
@r32 = float<ieee_32, ne>;
@rnd = float<64, ne>;
u = 1b-64;
c = r32(c_); d = r32(d_);
t = c / d;
D = c * t + d;
r = rnd(t);
den = rnd(rnd(c * r) + d);
{ d in [1b-149, 0x1.fffffep127] /\ |c| <= 0x1.fffffep127 /\ |t| <= 1 ->
  |(den - D) / D| - (2 * u + 2 * u * u) <= 0 }
# The share of the ratio's product in the sum is w = t^2/(t^2 + 1), at most 1/2.
c * t / D -> (t * t) / (t * t + 1) { d <> 0 };
