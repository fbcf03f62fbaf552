# The estimate's relative error to nearest at 64 bits: x~ = fl(fl(N) / fl(S)) with N a
# part's exact numerator and S the exact denominator (the products are exact,
# cr_products.g; the ranges are cr_range_sums.g's) satisfies |x~ - X| <= K |X|,
# X = N/S, with K = 3u + 5u^2, u = 2^-64 (Gappa's enclosure is 3u + 4u^2 + O(u^3)).
# This is the fast path's estimate when the caller rounds to nearest, and the slow
# path's, which always works to nearest at 64 bits.
#@ -Eprecision=200
@rnd = float<64, -16445, ne>;

X  = N / S;
q  = rnd(N) / rnd(S);
xt = rnd(q);

{ |N| in [1b-298, 1b257] /\ S in [1b-298, 1b257] ->
  xt -/ X in [-0x3.0000000000000005p-64, 0x3.0000000000000005p-64]
}

$ N in (0);
