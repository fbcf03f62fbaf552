# The rounding test's brackets: hi = fl(x~ (1 + 2^-55)) and lo = fl(x~ (1 - 2^-55)), the
# factors being exact at 64 bits (the fast path forms them as 1 +- 2^-55 there), satisfy
#
#     (hi - X)/X in [2^-55 - 2^-60, 2^-55 + 2^-60],
#     (lo - X)/X in [-2^-55 - 2^-60, -2^-55 + 2^-60],
#     (hi - lo)/X in [2^-54 - 2^-59, 2^-54 + 2^-59],
#
# in every rounding mode (the build runs all four).  Both relative offsets have a fixed
# sign, so lo <= X <= hi for X > 0 and hi <= X <= lo for X < 0; the last line bounds the
# undecided window.  N, S as in cr_estimate_nearest.g.
@rnd = float<64, -16445, ne>;

P = 1 + 1b-55;
L = 1 - 1b-55;
X  = N / S;
xt = rnd(rnd(N) / rnd(S));
hi = rnd(xt * P);
lo = rnd(xt * L);

{ |N| in [1b-298, 1b257] /\ S in [1b-298, 1b257] ->
  (hi - X) / X in [0x1.fp-56, 0x1.08p-55]
  /\ (lo - X) / X in [-0x1.08p-55, -0x1.fp-56]
  /\ (hi - lo) / X in [0x1.fp-55, 0x1.08p-54]
}

# hi and lo against X P and X L, which they approximate with x~'s error and their own.
(hi - X) / X -> ((hi - X * P) / (X * P)) * P + (P - 1) { X <> 0 };
(lo - X) / X -> ((lo - X * L) / (X * L)) * L + (L - 1) { X <> 0 };
(hi - lo) / X -> (hi - X) / X - (lo - X) / X { X <> 0 };
xt * P ~ X * P;
xt * L ~ X * L;
$ N in (0);
