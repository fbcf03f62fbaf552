// The GoogleTest face of the comparison with the model.
#ifndef DIVSC3_CHECK_MODEL_MATCHERS_H
#define DIVSC3_CHECK_MODEL_MATCHERS_H

#include <gtest/gtest.h>

#include "against_model.h"

namespace divsc3_check {

inline ::testing::AssertionResult as_assertion(const verdict &v) {
  if (v) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << v.message();
}

} // namespace divsc3_check

#endif
