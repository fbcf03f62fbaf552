# The slow path's filter.  Its six terms p, q, -(r c) c_high, -(r c) c_low, -(r d) d_high,
# -(r d) d_low sum exactly to N - r S, and their magnitudes to |p| + |q| + |r| S, since
# c_high and c_low have c's sign (or are 0) and so |c_high| + |c_low| = |c|.  With r the
# estimate x~ rounded to 25 bits and x~ within 2^-52 of X = N / S (cr_slow_estimate.g),
# r lies within 2^-23 of X, so |r| S <= (1 + 2^-23) |N| <= (1 + 2^-23)(|p| + |q|): the
# magnitudes' sum is at most (2 + 2^-23)(|p| + |q|).  Summed in order and rounded to
# nearest at 64 bits, u = 2^-64, the six terms err by at most 5u / (1 - 5u) of their
# magnitudes' sum (Higham, section 4.2), less than 2^-60 (1 - u)(|p| + |q|), which is at
# most 2^-60 fl(|p| + |q|): a rounded sum larger than that has the exact sum's sign.
@boundary = float<25, -600, ne>;

u = 1b-64;
r = boundary(xt);

{ X in [1b-555, 1b555] /\ xt -/ X in [-1b-52, 1b-52] ->
  r -/ X in [-1b-23, 1b-23]
  /\ 5 * u / (1 - 5 * u) * (2 + 1b-23) - 1b-60 * (1 - u) <= 0
}
