# Rounding to nearest, an estimate below 2^-149 has the boundary r = 2^-150, the midpoint
# of 0 and 2^-149, whatever its size (at least 2^-555, cr_range_quotients.g).  Only then
# can x~ be much smaller than r, and v = fl(r - |x~| 2^-40) may come out as r itself;
# v stays in [2^-151, 2^-150], and every value in (0, 2^-150] rounds to nearest to +0,
# as X in (0, 2^-150) does (2^-150 is a tie, and the even neighbour is 0).  When x~
# exceeds r, t = x~/r is in [1, 2] and cr_slow_value.g applies.
@rnd = float<64, -16445, ne>;

r  = 1b-150;
vm = rnd(r - xt * 1b-40);       # side = -1: X < r

{ xt in [1b-556, 1b-149] -> vm in [1b-151, 1b-150] }
