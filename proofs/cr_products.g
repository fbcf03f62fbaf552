# The correctly rounded routine's six products are exact: a c, b d, b c, a d, c^2 and d^2
# of binary32 operands have at most 48 significant bits and are integer multiples of
# 2^-298, so one x87 rounding at 64 bits leaves each as it is, in every rounding mode
# (the build runs this script in all four).
@r32 = float<ieee_32, ne>;
@rnd = float<64, -16445, ne>;

a = r32(a_); b = r32(b_); c = r32(c_); d = r32(d_);

{ |a| <= 0x1.fffffep127 /\ |b| <= 0x1.fffffep127 /\ |c| <= 0x1.fffffep127 /\ |d| <= 0x1.fffffep127 ->
  rnd(a * c) - a * c in [0,0] /\ rnd(b * d) - b * d in [0,0]
  /\ rnd(b * c) - b * c in [0,0] /\ rnd(a * d) - a * d in [0,0]
  /\ rnd(c * c) - c * c in [0,0] /\ rnd(d * d) - d * d in [0,0]
}
