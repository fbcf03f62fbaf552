# The rounding test's brackets: hi = fl(x~ (1 + 2^-50)) and lo = fl(x~ (1 - 2^-50)), the
# factors being the doubles 0x3ff0000000000004 and 0x3feffffffffffff8 (exact), satisfy
#
#     (hi - X)/X in [2^-50 - 2^-60, 2^-50 + 2^-58],
#     (lo - X)/X in [-2^-50 - 2^-58, -2^-50 + 2^-60],
#     (hi - lo)/X in [2^-49 - 2^-59, 2^-49 + 2^-57],
#
# in every rounding mode (the build runs all four).  Both relative offsets have a fixed
# sign, so lo <= X <= hi for X > 0 and hi <= X <= lo for X < 0; the last line bounds the
# undecided window.  N, S as in cr_estimate_nearest.g.
@rnd = float<64, -16445, ne>;

P  = 0x1.0000000000004p0;       # 1 + 2^-50
L  = 0x1.ffffffffffff8p-1;      # 1 - 2^-50
X  = N / S;
xt = rnd(rnd(N) / rnd(S));
hi = rnd(xt * P);
lo = rnd(xt * L);

{ |N| in [1b-298, 1b257] /\ S in [1b-298, 1b257] ->
  (hi - X) / X in [0x1.ff8p-51, 0x1.004p-50]
  /\ (lo - X) / X in [-0x1.004p-50, -0x1.ff8p-51]
  /\ (hi - lo) / X in [0x1.ff8p-50, 0x1.004p-49]
}

# hi and lo against X P and X L, which they approximate with x~'s error and their own.
(hi - X) / X -> ((hi - X * P) / (X * P)) * P + (P - 1) { X <> 0 };
(lo - X) / X -> ((lo - X * L) / (X * L)) * L + (L - 1) { X <> 0 };
(hi - lo) / X -> (hi - X) / X - (lo - X) / X { X <> 0 };
xt * P ~ X * P;
xt * L ~ X * L;
$ N in (0);
