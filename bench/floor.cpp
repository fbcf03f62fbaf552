// The floor: what no correct __divsc3 can beat.  Formula A's arithmetic in
// extended precision and the delivery, with no formula choice, no NaN test,
// no recovery step, and built without PIC.  Wrong for half of all divisors;
// it exists only to be measured against.

using extended = long double;

struct parts {
  float x, y;
};

// Returned as the routine returns its result, so that both pay the same for
// the ABI: as the EDX:EAX pair on i386; on x86-64 as a pair of floats, which
// goes back in %xmm0 just as a float _Complex does, gcc loading each part
// from its own store (for a float _Complex it loads both with one 8-byte
// load, which waits for the two stores to reach the cache).
#if defined(__x86_64__)
using delivered = parts;
inline delivered from_parts(parts p) { return p; }
#else
using delivered = unsigned long long;
inline delivered from_parts(parts p) {
  return __builtin_bit_cast(delivered, p);
}
#endif

extern "C" delivered floor_divide(float a, float b, float c, float d) {
  const extended ratio = static_cast<extended>(c) / d;
  const extended denominator = c * ratio + d;
  return from_parts({static_cast<float>((a * ratio + b) / denominator),
                     static_cast<float>((b * ratio - a) / denominator)});
}
