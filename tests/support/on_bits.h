// A routine called with its operands and result as bits, which is how the
// i386 convention passes them anyway: four 4-byte stack slots, the result in
// EDX:EAX.  A float argument could travel through an x87 register in the
// caller, where loading a subnormal raises the denormal flag and loading a
// signalling NaN quiets it and raises the invalid flag before the routine
// runs; bits travel through integer registers.
//
// The routine keeps its one declaration, with its real type: a second
// declaration of the same symbol with integer types is a type mismatch that
// link-time optimization refuses (-Werror=lto-type-mismatch).
#ifndef DIVSC3_CHECK_ON_BITS_H
#define DIVSC3_CHECK_ON_BITS_H

#include <cstdint>

namespace divsc3_check {

using routine_on_bits = std::uint64_t (*)(std::uint32_t, std::uint32_t,
                                          std::uint32_t, std::uint32_t);

// The same entry point, called through the integer signature.  The cast
// through void (*)() says that the change of type is meant.
inline routine_on_bits on_bits(__complex__ float (*routine)(float, float, float,
                                                            float)) {
  return reinterpret_cast<routine_on_bits>(
      reinterpret_cast<void (*)()>(routine));
}

} // namespace divsc3_check

#endif
