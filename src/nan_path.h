// SPDX-License-Identifier: BSL-1.0
//
// The standard routine's NaN path, the same C++ on every architecture: the
// ordinary path jumps here, with the caller's arguments still where the
// calling convention put them, when x came out NaN.  The quotient is
// recomputed by the same arithmetic, and goes out as it is unless y is NaN
// too; only then does the recovery step proper run.  The symbol stays local
// to the object; `used` keeps it, and with it the standard calling
// convention, although only the assembly refers to it.  Only the standard
// routine's entries include this.
#ifndef DIVSC3_SRC_NAN_PATH_H
#define DIVSC3_SRC_NAN_PATH_H

#include "smith.h"

namespace {

[[gnu::used, gnu::noinline, gnu::cold]] divsc3_smith::delivered
nan_path(float a, float b, float c, float d) __asm__("divsc3_nan_path");

divsc3_smith::delivered nan_path(float a, float b, float c, float d) {
  return divsc3_smith::standard_quotient(a, b, c, d);
}

} // namespace

#endif
