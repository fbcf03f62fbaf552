/*
 * Prints the bits of (1 + 2i) / (3 + 4i) from divide_bits, real part first.
 */
#include <stdint.h>
#include <stdio.h>

void divide_bits(float a, float b, float c, float d, uint32_t *x, uint32_t *y);

int main(void) {
  volatile float a = 1, b = 2, c = 3, d = 4;
  uint32_t x, y;
  divide_bits(a, b, c, d, &x, &y);
  printf("0x%08x 0x%08x\n", (unsigned)x, (unsigned)y);
  return 0;
}
