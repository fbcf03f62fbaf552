// Proof that a test binary runs this project's __divsc3 and not one of the
// same name from the toolchain's run-time library: the routine must lie in
// the executable itself, beside the test's own code, not in a shared object.
#ifndef DIVSC3_CHECK_LINKED_HERE_H
#define DIVSC3_CHECK_LINKED_HERE_H

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace divsc3_check {

inline ::testing::AssertionResult in_this_executable(const void *routine,
                                                     const void *own_code) {
  Dl_info routine_info{}, own_info{};
  if (!dladdr(routine, &routine_info) || !dladdr(own_code, &own_info))
    return ::testing::AssertionFailure() << "dladdr found no module";
  if (routine_info.dli_fbase != own_info.dli_fbase)
    return ::testing::AssertionFailure()
           << "__divsc3 comes from " << routine_info.dli_fname
           << ", not from this executable (" << own_info.dli_fname << ")";
  return ::testing::AssertionSuccess();
}

} // namespace divsc3_check

#endif
