# The first rounding test's premise: d, the estimate x~ rounded to binary64 (`fstl`, in the
# caller's direction, as x~ itself is formed), satisfies
#
#     (d - X)/X in [-2^-52 - 2^-60, 2^-52 + 2^-60]
#
# in every rounding mode (the build runs all four).  With |X| < 2^(E+1) (1 + 2^-51) for d's
# binade [2^E, 2^(E+1)), |d - X| is then under 2.01 units in d's last place, 2^(E-52), so a d
# that lies 3 or more units from a rounding boundary has X strictly on its side
# (docs/correct-rounding.md, section 4).  N, S as in cr_estimate_nearest.g.
@rnd = float<64, -16445, ne>;
@dbl = float<53, -1074, ne>;

X  = N / S;
xt = rnd(rnd(N) / rnd(S));
d  = dbl(xt);

{ |N| in [1b-298, 1b257] /\ S in [1b-298, 1b257] ->
  (d - X) / X in [-0x1.01p-52, 0x1.01p-52]
}

# d against x~, which approximates X with its own error.
(d - X) / X -> ((d - xt) / xt) * (xt / X) + (xt - X) / X { X <> 0, xt <> 0 };
$ N in (0);
