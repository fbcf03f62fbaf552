// A C++ client: GNU __complex__ float division with the plain operator.
#include "operands.h"

int main() {
  for (int i = 0; i < client_operand_count; ++i) {
    volatile float a = client_operands[i][0], b = client_operands[i][1];
    volatile float c = client_operands[i][2], d = client_operands[i][3];
    __complex__ float dividend, divisor;
    __real__ dividend = a;
    __imag__ dividend = b;
    __real__ divisor = c;
    __imag__ divisor = d;
    const __complex__ float q = dividend / divisor;
    print_quotient(client_operands[i], __real__ q, __imag__ q);
  }
  return 0;
}
