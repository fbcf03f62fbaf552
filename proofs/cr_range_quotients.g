# The range of a part's estimate and of its rounding test's brackets, for a nonzero
# numerator: N stands for either exact numerator (a c + b d or b c - a d) and S for the
# exact denominator, with the ranges that cr_range_sums.g proves (a nonzero numerator is
# at least 2^-298).  Everything stays within [2^-556, 2^556], far inside the extended
# format's normal range [2^-16382, 2^16384): no step underflows or overflows.
@rnd = float<64, -16445, ne>;

P = 1 + 1b-55;
L = 1 - 1b-55;
n  = rnd(N);
xt = rnd(n / rnd(S));
hi = rnd(xt * P);
lo = rnd(xt * L);

{ |N| in [1b-298, 1b257] /\ S in [1b-298, 1b257] ->
  |n| in [1b-298, 1b257] /\ |xt| in [1b-555, 1b556]
  /\ |hi| in [1b-556, 1b556] /\ |lo| in [1b-556, 1b556]
}

# The numerator's sign.
$ N in (0);
