/* What users write instead of calling __divsc3, each rounding every
   operation to its own format: this unit is built with -msse2 -mfpmath=sse,
   so that float means binary32 and double binary64, with no x87 excess
   precision. */
#include <math.h>

#include "alternatives.h"

/* The textbook formula in float. */
struct division textbook_float(float a, float b, float c, float d) {
  const float denominator = c * c + d * d;
  const struct division q = {(a * c + b * d) / denominator,
                             (b * c - a * d) / denominator};
  return q;
}

/* Smith's method in float. */
struct division smith_float(float a, float b, float c, float d) {
  if (fabsf(c) < fabsf(d)) {
    const float ratio = c / d, denominator = c * ratio + d;
    const struct division q = {(a * ratio + b) / denominator,
                               (b * ratio - a) / denominator};
    return q;
  }
  const float ratio = d / c, denominator = d * ratio + c;
  const struct division q = {(b * ratio + a) / denominator,
                             (b - a * ratio) / denominator};
  return q;
}

/* Smith's method in double, each part then rounded to float. */
struct division smith_double(float a, float b, float c, float d) {
  double x, y;
  if (fabs((double)c) < fabs((double)d)) {
    const double ratio = (double)c / d, denominator = c * ratio + d;
    x = (a * ratio + b) / denominator;
    y = (b * ratio - a) / denominator;
  } else {
    const double ratio = (double)d / c, denominator = d * ratio + c;
    x = (b * ratio + a) / denominator;
    y = (b - a * ratio) / denominator;
  }
  const struct division q = {(float)x, (float)y};
  return q;
}
