/* What users get from gcc's in-line expansion of float _Complex division.
   Built once per flag, with the function named by INLINE_DIVIDE:
   -fcx-limited-range gives the textbook formula, with no scaling and no NaN
   recovery; -fcx-fortran-rules gives Smith's method, with no NaN recovery. */
#include <complex.h>

float _Complex INLINE_DIVIDE(float a, float b, float c, float d) {
  float _Complex dividend, divisor;
  __real__ dividend = a;
  __imag__ dividend = b;
  __real__ divisor = c;
  __imag__ divisor = d;
  return dividend / divisor;
}
