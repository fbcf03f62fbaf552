/* A C client: float _Complex division with the plain operator, which gcc in
   GNU mode and clang compile to a call to __divsc3. */
#include <complex.h>

#include "operands.h"

int main(void) {
  for (int i = 0; i < client_operand_count; ++i) {
    volatile float a = client_operands[i][0], b = client_operands[i][1];
    volatile float c = client_operands[i][2], d = client_operands[i][3];
    float _Complex dividend, divisor;
    __real__ dividend = a;
    __imag__ dividend = b;
    __real__ divisor = c;
    __imag__ divisor = d;
    const float _Complex q = dividend / divisor;
    print_quotient(client_operands[i], crealf(q), cimagf(q));
  }
  return 0;
}
