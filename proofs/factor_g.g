# The factor g of the per-case bound: the numerator's last rounding, the division and
# the denominator's last rounding together change a part by a factor G with
# |G - 1| <= g = (1+u)^2/(1-u) - 1.  Checked for u = 2^-64 (to nearest at 64 bits) on
# Gappa's own rounding operator: s and t stand for the exact numerator and denominator
# sums, whose roundings are rnd(s) and rnd(t), and the part is rnd(rnd(s)/rnd(t)).
# No minimum exponent: the range scripts show that no step comes near underflow.
#@ -Eprecision=200
@rnd = float<64, ne>;
q = rnd(rnd(s) / rnd(t));
{ |s| in [1b-1000, 1b1000] /\ |t| in [1b-1000, 1b1000] ->
  q -/ (s / t) in [-0x3.0000000000000008p-64, 0x3.0000000000000008p-64] }
