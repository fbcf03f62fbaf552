/* What users get from gcc's in-line expansion under -fcx-limited-range: the
   textbook formula, with no scaling and no NaN recovery. */
#include <complex.h>

float _Complex limited_range_divide(float a, float b, float c, float d) {
  float _Complex dividend, divisor;
  __real__ dividend = a;
  __imag__ dividend = b;
  __real__ divisor = c;
  __imag__ divisor = d;
  return dividend / divisor;
}
