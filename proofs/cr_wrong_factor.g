# Negative control, a FALSE claim: with the factors 1 + 2^-62 and 1 - 2^-62 in place of
# 1 +- 2^-55 the brackets would not be sound, since the estimate's own error reaches
# 3 2^-63 (cr_estimate_directed.g).  CTest expects Gappa to fail here, and
# cr_wrong_factor_witness.py evaluates exactly an operand set, downward, for which the
# claim is false and the rounding test would pass with a wrong result.
@rnd = float<64, -16445, dn>;

P  = 0x1.0000000000000004p0;    # 1 + 2^-62
L  = 0x1.fffffffffffffff8p-1;   # 1 - 2^-62
X  = N / S;
xt = rnd(rnd(N) / rnd(S));
hi = rnd(xt * P);
lo = rnd(xt * L);

{ |N| in [1b-298, 1b257] /\ S in [1b-298, 1b257] ->
  (hi - X) / X in [0, 1b-40] /\ (lo - X) / X in [-1b-40, 0]
}

(hi - X) / X -> ((hi - X * P) / (X * P)) * P + (P - 1) { X <> 0 };
(lo - X) / X -> ((lo - X * L) / (X * L)) * L + (L - 1) { X <> 0 };
xt * P ~ X * P;
xt * L ~ X * L;
$ N in (0);
