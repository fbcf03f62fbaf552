// A C++ client: std::complex<float> division with the plain operator.
#include <complex>

#include "operands.h"

int main() {
  for (int i = 0; i < client_operand_count; ++i) {
    volatile float a = client_operands[i][0], b = client_operands[i][1];
    volatile float c = client_operands[i][2], d = client_operands[i][3];
    const std::complex<float> q =
        std::complex<float>(a, b) / std::complex<float>(c, d);
    print_quotient(client_operands[i], q.real(), q.imag());
  }
  return 0;
}
