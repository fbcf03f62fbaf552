# The normwise constant: summing the per-case bounds of both parts as a vector gives
# |(x~, y~) - Z| <= C u |Z| with
#   C = g/u + (1 + g) (sqrt(w (1-w)) + (sqrt(w) + w)(1 + u)) / (1 - w (2u + u^2)),
# w in [0, 1/2] the divided part's share of c^2 + d^2 and g = (1+u)^2/(1-u) - 1.
# Gappa bounds C over every w: C <= 4.7071068 (4 + 1/sqrt 2 = 4.70710678118...) at
# 64 bits to nearest (u = 2^-64).  The build also runs it with the unit roundoff of the
# other environments (u = 2^-p to nearest, 2^(1-p) directed, p = 53, 24) and their C,
# rounded up, from docs/error-bound.md.
#@ -Eprecision=200
u = 1b-64;
g = (1 + u) * (1 + u) / (1 - u) - 1;
C = g / u + (1 + g) * (sqrt(w * (1 - w)) + (sqrt(w) + w) * (1 + u)) / (1 - w * (2 * u + u * u));
{ w in [0, 0.5] -> C <= 4.7071068 }
$ w;
