// A lattice of special binary32 values: zeros, subnormals, the normal range's
// ends, small integers and powers of two, infinities and NaNs, quiet and
// signalling.  The tests take every 4-tuple of it.
#ifndef DIVSC3_CHECK_LATTICE_H
#define DIVSC3_CHECK_LATTICE_H

#include <cstdint>

namespace divsc3_check {

inline constexpr std::uint32_t lattice[] = {
    0x00000000, 0x80000000, // +0, -0
    0x00000001, 0x80000001, // smallest subnormals
    0x007fffff, 0x807fffff, // largest subnormals
    0x00800000, 0x80800000, // smallest normals
    0x3f800000, 0xbf800000, // 1, -1
    0x3f800001,             // 1 + ulp
    0x40000000, 0xc0000000, // 2, -2
    0x3f000000,             // 0.5
    0x40400000,             // 3
    0xbfc00000,             // -1.5
    0x7f7fffff, 0xff7fffff, // largest finite
    0x1f800000,             // 2^-64
    0xb4800000,             // -2^-22
    0x53800000,             // 2^40
    0xf1800000,             // -2^100
    0x5f000000,             // 2^63
    0x7f800000, 0xff800000, // infinities
    0x7fc00000, 0xffc00000, // quiet NaNs
    0x7fa00000, 0xff800001, // signalling NaNs
    0x7fc12345,             // a quiet NaN with a payload
};

// Calls visit(a, b, c, d) with the bits of every 4-tuple of the lattice.
template <class Visit> void for_each_lattice_tuple(Visit visit) {
  for (std::uint32_t a : lattice)
    for (std::uint32_t b : lattice)
      for (std::uint32_t c : lattice)
        for (std::uint32_t d : lattice)
          visit(a, b, c, d);
}

} // namespace divsc3_check

#endif
