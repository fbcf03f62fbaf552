// The floor: what no correct __divsc3 can beat.  Formula A's arithmetic in
// extended precision and the delivery, with no formula choice, no NaN test,
// no recovery step, and built without PIC.  Wrong for half of all divisors;
// it exists only to be measured against.

using extended = long double;

struct parts {
  float x, y;
};

// Returned as the EDX:EAX pair, as the routine returns its result, so that
// both pay the same for the ABI.
extern "C" unsigned long long floor_divide(float a, float b, float c, float d) {
  const extended ratio = static_cast<extended>(c) / d;
  const extended denominator = c * ratio + d;
  const parts result{static_cast<float>((a * ratio + b) / denominator),
                     static_cast<float>((b * ratio - a) / denominator)};
  return __builtin_bit_cast(unsigned long long, result);
}
