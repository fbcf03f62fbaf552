# The estimate's relative error in the directed modes at 64 bits: as cr_estimate_nearest.g,
# |x~ - X| <= K |X| with K = 3u + 5u^2, u = 2^-63.  Written for rounding toward zero; the
# build runs it upward and downward too.  The enclosures Gappa finds for x~ -/ X (asked
# with "in ?") are [-2u + u^2, u + u^2] toward zero, [-3u + 4u^2, 2u + u^2] upward and
# [-2u + u^2, 3u + 4u^2] downward, to second order.  The three errors add up only when
# the quotient and the numerator are rounded away from zero and the denominator toward
# it: downward with N < 0 (upward with N < 0 they all shrink |x~|, which is -3u).
#@ -Eprecision=200
@rnd = float<64, -16445, zr>;

X  = N / S;
q  = rnd(N) / rnd(S);
xt = rnd(q);

{ |N| in [1b-298, 1b257] /\ S in [1b-298, 1b257] ->
  xt -/ X in [-0x3.000000000000000ap-63, 0x3.000000000000000ap-63]
}

$ N in (0);
