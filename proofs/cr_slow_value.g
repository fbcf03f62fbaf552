# The slow path's final value v = fl(r + side |x~| 2^-40), to nearest at 64 bits, for a
# boundary r > 0 (r < 0 is the mirror image: rounding to nearest is symmetric) and an
# estimate x~ = t r.  Wherever the code picks r, t is in [1/2, 2], except beyond the last
# boundary (the largest finite value in a directed mode, 2^128 - 2^103 to nearest), where
# x~ may be as large as 2^556 and only side = +1 occurs: t <= 2^430.  Then v lies beside r
# on side's side at a distance between 2^-42 r and 2^-38 r, well inside the gap of at
# least 2^-24 r to the next boundary (docs/correct-rounding.md).  cr_slow_value_tiny.g
# covers the one other case, r = 2^-150 to nearest with x~ below 2^-149.
@rnd = float<64, -16445, ne>;
@boundary = float<25, -150, ne>;

r  = boundary(r_);
Ep = r + t * r * 1b-40;
Em = r - t * r * 1b-40;
vp = rnd(Ep);                   # side = +1
vm = rnd(Em);                   # side = -1

{ r in [1b-150, 0x1.ffffffp127] /\ t in [0x1p-1, 1b430] ->
  (t in [0x1p-1, 2] -> (vp - r) / r in [1b-42, 1b-38] /\ (vm - r) / r in [-1b-38, -1b-42])
  /\ (vp - r) / r >= 1b-42
}

# v's offset from r is the offset written, t r 2^-40, plus the rounding error of v.
(vp - r) / r -> ((vp - Ep) / Ep) * (1 + t * 1b-40) + t * 1b-40 { r <> 0, Ep <> 0 };
(vm - r) / r -> ((vm - Em) / Em) * (1 - t * 1b-40) - t * 1b-40 { r <> 0, Em <> 0 };
Em -> r * (1 - t * 1b-40);
Ep -> r * (1 + t * 1b-40);
