// The caller's floating-point environment around each call: the control
// word, raised flags, the register stack and MXCSR come back as they were;
// MXCSR's direction, flush-to-zero and denormals-are-zero change no result;
// and a caller whose stack is only 4-byte aligned gets the same results.

#include "divsc3.h"

#include <cstdint>
#include <iostream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "against_model.h"
#include "binary32.h"
#include "operand_generators.h"
#include "support/quotient_matchers.h"
#include "x87_environment.h"

#if defined(__i386__)
// call_with_stack_offset(offset, a, b, c, d) calls __divsc3 with the stack
// pointer `offset` bytes below a 16-byte boundary at the call, as code built
// for the old 4-byte-aligned i386 ABI may leave it.
extern "C" __complex__ float call_with_stack_offset(int offset, float a,
                                                    float b, float c, float d);
__asm__(R"(
    .text
    .globl call_with_stack_offset
    .type call_with_stack_offset, @function
call_with_stack_offset:
    endbr32
    push %ebp
    mov %esp, %ebp
    and $-16, %esp
    sub 8(%ebp), %esp
    sub $16, %esp
    mov 12(%ebp), %eax
    mov %eax, (%esp)
    mov 16(%ebp), %eax
    mov %eax, 4(%esp)
    mov 20(%ebp), %eax
    mov %eax, 8(%esp)
    mov 24(%ebp), %eax
    mov %eax, 12(%esp)
    call __divsc3
    leave
    ret
    .size call_with_stack_offset, .-call_with_stack_offset
)");
#endif

namespace divsc3_check {
namespace {

constexpr long calls_per_environment = 100000;
constexpr std::uint32_t seed = 20261222;

operands draw(operand_generator &generate, long i) {
  switch (i % 4) {
  case 0:
    return generate.raw_bits();
  case 1:
    return generate.uniform_exponents();
  case 2:
    return generate.near_range_limits();
  default:
    return generate.subnormal_divisors();
  }
}

std::string hex(unsigned v) {
  std::ostringstream s;
  s << "0x" << std::hex << v;
  return s.str();
}

// Flags raised and the direction, flush-to-zero and denormals-are-zero bits
// drawn from `r`, the exceptions masked.
std::uint32_t mxcsr_setting(std::uint32_t r) {
  static constexpr std::uint32_t modes[] = {
      0, mxcsr_flush_to_zero | mxcsr_denormals_are_zero, mxcsr_downward,
      mxcsr_upward | mxcsr_flush_to_zero,
      mxcsr_toward_zero | mxcsr_denormals_are_zero};
  return mxcsr_default | (r & mxcsr_flags) | modes[(r >> 8) % 5];
}

TEST(Environment, EveryCallLeavesTheCallersEnvironmentAsItWas) {
  operand_generator generate(seed);
  std::mt19937 random(seed);
  long calls = 0;
  for (const auto mode : all_rounding_modes)
    for (const int precision : all_precisions) {
      const x87_environment environment(mode, precision);
      const std::uint16_t control = x87_control_word();
      for (long i = 0; i < calls_per_environment; ++i, ++calls) {
        const operands o = draw(generate, i);
        const auto before = static_cast<std::uint16_t>(random() & 0x3f);
        // MXCSR as a caller may leave it, with flags raised and any
        // direction, flush-to-zero and denormals-are-zero, set right before
        // the call and read right after it: the test's own float
        // arithmetic is SSE on x86-64, and runs under the default.
        const std::uint32_t sse = mxcsr_setting(random());
        set_x87_raised_flags(before);
        set_mxcsr(sse);
        volatile complex_float q = __divsc3(o.a, o.b, o.c, o.d);
        const std::uint32_t sse_after = mxcsr();
        set_mxcsr(mxcsr_default);
        (void)q;
        const std::uint16_t after = x87_raised_flags();
        const x87_state state = x87_saved_state();
        const auto where = [&] {
          return "after (" + describe(o.a) + " + " + describe(o.b) + "i) / (" +
                 describe(o.c) + " + " + describe(o.d) + "i), rounding " +
                 divsc3_model::name(mode) + ", precision " +
                 std::to_string(precision);
        };
        ASSERT_EQ(control, state.control) << "control word changed " << where();
        ASSERT_EQ(before, after & before)
            << "raised flags " << hex(before) << " became " << hex(after) << " "
            << where();
        ASSERT_EQ(0xffff, state.tag) << "x87 registers left in use " << where();
        ASSERT_EQ(sse, sse_after) << "MXCSR changed " << where();
      }
    }
  set_x87_raised_flags(0);
  std::cout << "environment: seed " << seed << ", " << calls << " calls\n";
}

// The routine's arithmetic is the x87's: MXCSR's direction, flush to zero
// and denormals are zero, each set apart from the x87 control word, leave
// every result as it is under the default MXCSR, in every x87 environment.
// The operands reach subnormal and overflowing quotients and subnormal
// divisors, where an SSE step would show.
TEST(Environment, MxcsrChangesNoResult) {
  struct setting {
    const char *name;
    std::uint32_t mxcsr;
  };
  static constexpr setting settings[] = {
      {"flush to zero and denormals are zero",
       mxcsr_default | mxcsr_flush_to_zero | mxcsr_denormals_are_zero},
      {"downward", mxcsr_default | mxcsr_downward},
      {"upward", mxcsr_default | mxcsr_upward},
      {"toward zero", mxcsr_default | mxcsr_toward_zero}};
  operand_generator generate(seed + 2);
  for (const auto mode : all_rounding_modes)
    for (const int precision : all_precisions) {
      const x87_environment environment(mode, precision);
      for (long i = 0; i < 5000; ++i) {
        const operands o = draw(generate, i);
        const complex_float expected = __divsc3(o.a, o.b, o.c, o.d);
        for (const setting &s : settings) {
          set_mxcsr(s.mxcsr);
          const complex_float q = __divsc3(o.a, o.b, o.c, o.d);
          set_mxcsr(mxcsr_default);
          ASSERT_TRUE(same_quotient(bits(__real__ expected),
                                    bits(__imag__ expected), q))
              << "MXCSR " << s.name << ", x87 rounding "
              << divsc3_model::name(mode) << ", precision " << precision
              << ", for (" << describe(o.a) << " + " << describe(o.b)
              << "i) / (" << describe(o.c) << " + " << describe(o.d) << "i)";
        }
      }
    }
}

#if defined(__i386__)
TEST(Environment, AFourByteAlignedStackGivesTheSameResults) {
  operand_generator generate(seed + 1);
  for (long i = 0; i < 30000; ++i) {
    const operands o = draw(generate, i);
    const complex_float expected = __divsc3(o.a, o.b, o.c, o.d);
    for (const int offset : {4, 8, 12}) {
      const complex_float q =
          call_with_stack_offset(offset, o.a, o.b, o.c, o.d);
      ASSERT_TRUE(
          same_quotient(bits(__real__ expected), bits(__imag__ expected), q))
          << "stack " << offset << " bytes off a 16-byte boundary, for ("
          << describe(o.a) << " + " << describe(o.b) << "i) / ("
          << describe(o.c) << " + " << describe(o.d) << "i)";
    }
  }
}

#endif

} // namespace
} // namespace divsc3_check
