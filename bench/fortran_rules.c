/* What users get from gcc's in-line expansion under -fcx-fortran-rules: Smith's
   method, with no NaN recovery. */
#include <complex.h>

float _Complex fortran_rules_divide(float a, float b, float c, float d) {
  float _Complex dividend, divisor;
  __real__ dividend = a;
  __imag__ dividend = b;
  __real__ divisor = c;
  __imag__ divisor = d;
  return dividend / divisor;
}
