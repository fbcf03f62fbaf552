/* A user's program: it names __divsc3 through the installed header and also
   divides with the operator, which reaches the same routine. */
#include <divsc3.h>

#include <complex.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static uint32_t bits(float v) {
  uint32_t u;
  memcpy(&u, &v, sizeof u);
  return u;
}

int main(void) {
  volatile float a = 1, b = 2, c = 3, d = 4;
  const float _Complex direct = __divsc3(a, b, c, d);
  const float _Complex by_operator = (a + b * I) / (c + d * I);
  printf("0x%08x 0x%08x 0x%08x 0x%08x\n", (unsigned)bits(crealf(direct)),
         (unsigned)bits(cimagf(direct)), (unsigned)bits(crealf(by_operator)),
         (unsigned)bits(cimagf(by_operator)));
  return 0;
}
