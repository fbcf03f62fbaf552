// The four IEEE 754 rounding directions, as the model, the exact quotient
// and the x87 environment guard name them.  A header of its own, so that a
// program that only sets an environment needs no MPFR.
#ifndef DIVSC3_MODEL_ROUNDING_H
#define DIVSC3_MODEL_ROUNDING_H

namespace divsc3_model {

enum class rounding { nearest, downward, upward, toward_zero };

} // namespace divsc3_model

#endif
