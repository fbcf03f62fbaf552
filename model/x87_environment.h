// A scoped x87 environment for tests: rounding mode and precision control set
// on entry and the caller's control word put back on exit.
#ifndef DIVSC3_CHECK_X87_ENVIRONMENT_H
#define DIVSC3_CHECK_X87_ENVIRONMENT_H

#include <cstdint>

#include "rounding.h"

namespace divsc3_check {

inline std::uint16_t x87_control_word() {
  std::uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

inline void set_x87_control_word(std::uint16_t cw) {
  __asm__ volatile("fldcw %0" : : "m"(cw));
}

// The x87 environment as fnstenv stores it, in 32-bit protected mode.
struct x87_state {
  std::uint16_t control, unused1, status, unused2, tag, unused3;
  std::uint32_t rest[4];
};

inline x87_state x87_saved_state() {
  x87_state state;
  // fnstenv masks all exceptions as a side effect; fldenv puts them back.
  __asm__ volatile("fnstenv %0\n\tfldenv %0" : "=m"(state));
  return state;
}

// The six exception flags of the status word (IE DE ZE OE UE PE).
constexpr std::uint16_t x87_exception_flags = 0x3f;

inline std::uint16_t x87_raised_flags() {
  std::uint16_t status;
  __asm__ volatile("fnstsw %0" : "=m"(status));
  return status & x87_exception_flags;
}

// Clears every exception flag, then raises exactly `flags`, without taking a
// trap: the flags are written into the stored environment, not caused.
inline void set_x87_raised_flags(std::uint16_t flags) {
  x87_state state;
  __asm__ volatile("fnstenv %0" : "=m"(state));
  state.status = static_cast<std::uint16_t>(
      (state.status & ~x87_exception_flags & ~0x80u) | flags);
  __asm__ volatile("fldenv %0" : : "m"(state));
}

inline std::uint32_t mxcsr() {
  std::uint32_t value;
  __asm__ volatile("stmxcsr %0" : "=m"(value));
  return value;
}

inline void set_mxcsr(std::uint32_t value) {
  __asm__ volatile("ldmxcsr %0" : : "m"(value));
}

// MXCSR's fields: the six exception flags (as the x87's), denormals are
// zero, the exception masks, the rounding direction and flush to zero.
constexpr std::uint32_t mxcsr_flags = 0x3f, mxcsr_denormals_are_zero = 0x40,
                        mxcsr_default = 0x1f80, mxcsr_downward = 0x2000,
                        mxcsr_upward = 0x4000, mxcsr_toward_zero = 0x6000,
                        mxcsr_flush_to_zero = 0x8000;

class x87_environment {
public:
  x87_environment(divsc3_model::rounding mode, int precision)
      : saved_(x87_control_word()) {
    std::uint16_t rc = 0;
    switch (mode) {
    case divsc3_model::rounding::nearest:
      rc = 0;
      break;
    case divsc3_model::rounding::downward:
      rc = 1;
      break;
    case divsc3_model::rounding::upward:
      rc = 2;
      break;
    case divsc3_model::rounding::toward_zero:
      rc = 3;
      break;
    }
    const std::uint16_t pc = precision == 24 ? 0 : precision == 53 ? 2 : 3;
    set_x87_control_word(static_cast<std::uint16_t>((saved_ & ~0x0f00u) |
                                                    (rc << 10) | (pc << 8)));
  }
  ~x87_environment() { set_x87_control_word(saved_); }
  x87_environment(const x87_environment &) = delete;
  x87_environment &operator=(const x87_environment &) = delete;

private:
  std::uint16_t saved_;
};

} // namespace divsc3_check

#endif
