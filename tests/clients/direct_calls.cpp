// The same operands passed to __divsc3 by name: what every client must print.
#include "divsc3.h"

#include "operands.h"

int main() {
  for (int i = 0; i < client_operand_count; ++i) {
    const float *o = client_operands[i];
    const __complex__ float q = __divsc3(o[0], o[1], o[2], o[3]);
    print_quotient(o, __real__ q, __imag__ q);
  }
  return 0;
}
