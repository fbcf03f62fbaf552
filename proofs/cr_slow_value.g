# The slow path's final value v = fl(r + side |x~| 2^-40), to nearest at 64 bits, which is how
# the slow path's assembly hands it to its final rounding, and the same stored as binary64,
# which is how decide_part's calls hand it on, for r > 0 the number of at most 25 significant
# bits nearest to the estimate (r < 0 is the mirror image: rounding to nearest is symmetric),
# and x~ = t r.  Since r is x~ rounded to 25 bits, t is in [1 - 2^-24, 1 + 2^-24], inside
# [1/2, 2]; r is in [2^-556, 2^557] (cr_slow_products.g).  Then v lies beside r on side's side
# at a distance between 2^-42 r and 2^-38 r, well inside the gap of at least 2^-25 r to the
# next number of 25 bits (docs/correct-rounding.md).
@rnd = float<64, -16445, ne>;
@dbl = float<53, -1074, ne>;
@boundary = float<25, -600, ne>;

r  = boundary(r_);
Ep = r + t * r * 1b-40;
Em = r - t * r * 1b-40;
xp = rnd(Ep);                   # side = +1
xm = rnd(Em);                   # side = -1
vp = dbl(xp);
vm = dbl(xm);

{ r in [1b-556, 1b557] /\ t in [0x1p-1, 2] ->
  (xp - r) / r in [1b-42, 1b-38] /\ (xm - r) / r in [-1b-38, -1b-42]
  /\ (vp - r) / r in [1b-42, 1b-38] /\ (vm - r) / r in [-1b-38, -1b-42]
}

# v's offset from r is the offset written, t r 2^-40, plus the rounding errors of v.
(xp - r) / r -> ((xp - Ep) / Ep) * (1 + t * 1b-40) + t * 1b-40 { r <> 0, Ep <> 0 };
(xm - r) / r -> ((xm - Em) / Em) * (1 - t * 1b-40) - t * 1b-40 { r <> 0, Em <> 0 };
(vp - r) / r -> ((vp - Ep) / Ep) * (1 + t * 1b-40) + t * 1b-40 { r <> 0, Ep <> 0 };
(vm - r) / r -> ((vm - Em) / Em) * (1 - t * 1b-40) - t * 1b-40 { r <> 0, Em <> 0 };
Em -> r * (1 - t * 1b-40);
Ep -> r * (1 + t * 1b-40);
