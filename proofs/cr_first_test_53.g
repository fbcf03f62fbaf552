# The first rounding test at precision control 53, which the fast path runs as it stands
# when the caller's control word says 53 bits: the products are still exact (48 bits), the
# two sums and the division round to 53 bits in the caller's direction, and x~ is its own
# binary64 rounding d.  Then
#
#     (x~ - X)/X in [-3.01 2^-52, 3.01 2^-52]
#
# in every rounding mode (the build runs all four).  With |X| < 2^(E+1) (1 + 2^-50) for x~'s
# binade [2^E, 2^(E+1)), |x~ - X| is under 6.03 units in x~'s last place, 2^(E-52), so an x~
# that lies 7 or more units from every multiple of 2^28 of them has X strictly on its side
# (docs/correct-rounding.md, section 7).  N, S as in cr_estimate_nearest.g.
@rnd = float<53, -16445, ne>;

X  = N / S;
xt = rnd(rnd(N) / rnd(S));

{ |N| in [1b-298, 1b257] /\ S in [1b-298, 1b257] ->
  (xt - X) / X in [-0x1.81p-51, 0x1.81p-51]
}

$ N in (0);
