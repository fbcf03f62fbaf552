# An exact zero numerator (either part's) gives a zero estimate and zero brackets, so the
# rounding test passes and the part is delivered as a zero.  Which zero is the sign rule
# of docs/correct-rounding.md: Gappa does not model the sign of a zero.  The converse,
# that a nonzero numerator gives a nonzero estimate and brackets, is cr_range_quotients.g.
@rnd = float<64, -16445, ne>;

P = 1 + 1b-55;
L = 1 - 1b-55;
xt = rnd(rnd(N) / rnd(S));

{ N in [0,0] /\ S in [1b-298, 1b257] ->
  xt in [0,0] /\ rnd(xt * P) in [0,0] /\ rnd(xt * L) in [0,0]
}
