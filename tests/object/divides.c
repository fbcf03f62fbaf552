/* A shared object's own use of complex division: the compiler's call to
   __divsc3 binds to the hidden copy linked into the library. */
#include <complex.h>
#include <stdint.h>
#include <string.h>

void divide_bits(float a, float b, float c, float d, uint32_t *x, uint32_t *y) {
  const float _Complex q = (a + b * I) / (c + d * I);
  const float real = crealf(q), imag = cimagf(q);
  memcpy(x, &real, sizeof *x);
  memcpy(y, &imag, sizeof *y);
}
