# The factor g of the per-case bound: the numerator's last rounding, the division and
# the denominator's last rounding together change a part by a factor G with
# |G - 1| <= g = (1+u)^2/(1-u) - 1 = 3u + 4u^2 + O(u^3), checked here as 3u + 8u^2, on
# Gappa's own rounding operator: s and t stand for the exact numerator and denominator
# sums, whose roundings are rnd(s) and rnd(t), and the part is rnd(rnd(s)/rnd(t)).
# Written for 64 bits to nearest (u = 2^-64); the build also runs it at 53 and 24 bits
# and in the directed modes (u = 2^(1-p)) by rewriting the rnd and u lines.  No minimum
# exponent: the range scripts show that no step comes near underflow.
#@ -Eprecision=200
@rnd = float<64, ne>;
u = 1b-64;
q = rnd(rnd(s) / rnd(t));
{ |s| in [1b-1000, 1b1000] /\ |t| in [1b-1000, 1b1000] ->
  |(q - s / t) / (s / t)| - (3 * u + 8 * u * u) <= 0 }
