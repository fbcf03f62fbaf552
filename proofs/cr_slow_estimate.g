# The slow path's estimate, to nearest at 64 bits: with S = c^2 + d^2 summed once (the
# squares are exact, cr_products.g) and N a part's numerator summed once, the reciprocal
# w = fl(1 / fl(S)), computed once for both parts and kept at 64 bits, and x~ = fl(fl(N) w).
# Then x~ lies within 2^-52 |X| of X = N / S, and, with N and S in the ranges of
# cr_range_sums.g, w and x~ stay far inside the normal range.  The slow path needs x~ only
# within 2^-27 |X| of X (docs/correct-rounding.md, section 5).
@rnd = float<64, -16445, ne>;

Y  = 1 / S;
X  = N * Y;
n  = rnd(N);
s  = rnd(S);
w  = rnd(1 / s);
xt = rnd(n * w);

{ |N| in [1b-298, 1b257] /\ S in [1b-298, 1b257] ->
  xt -/ X in [-1b-52, 1b-52] /\ w in [1b-258, 1b299] /\ |xt| in [1b-556, 1b556]
}

$ N in (0);
