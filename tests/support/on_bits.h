// DIVSC3_ON_BITS(name, "symbol") declares
//
//   std::uint64_t name(std::uint32_t a, std::uint32_t b, std::uint32_t c,
//                      std::uint32_t d);
//
// which calls the routine `symbol` with the operands' bits and returns the
// result's bits, real part low, with no floating-point operation in the
// caller: a float that travels through an x87 register raises the invalid
// flag for a signalling NaN and the denormal flag for a subnormal before the
// routine runs.  On i386 that is the routine itself, which takes its
// operands in 4-byte stack slots and returns in EDX:EAX anyway; on x86-64 a
// thunk moves the bits between integer and SSE registers, which raises no
// flag.
#ifndef DIVSC3_CHECK_ON_BITS_H
#define DIVSC3_CHECK_ON_BITS_H

#include <cstdint>

#if defined(__i386__)
#define DIVSC3_ON_BITS(name, symbol)                                           \
  extern "C" std::uint64_t name(std::uint32_t, std::uint32_t, std::uint32_t,   \
                                std::uint32_t) __asm__(symbol)
#else
#define DIVSC3_ON_BITS(name, symbol)                                           \
  extern "C" std::uint64_t name(std::uint32_t, std::uint32_t, std::uint32_t,   \
                                std::uint32_t);                                \
  __asm__(".pushsection .text\n"                                               \
          ".p2align 4\n"                                                       \
          ".type " #name ", @function\n" #name ":\n"                           \
          ".cfi_startproc\n"                                                   \
          "endbr64\n"                                                          \
          "subq $8, %rsp\n"                                                    \
          ".cfi_def_cfa_offset 16\n"                                           \
          "movd %edi, %xmm0\n"                                                 \
          "movd %esi, %xmm1\n"                                                 \
          "movd %edx, %xmm2\n"                                                 \
          "movd %ecx, %xmm3\n"                                                 \
          "call " symbol "\n"                                                  \
          "movq %xmm0, %rax\n"                                                 \
          "addq $8, %rsp\n"                                                    \
          ".cfi_def_cfa_offset 8\n"                                            \
          "ret\n"                                                              \
          ".cfi_endproc\n"                                                     \
          ".size " #name ", .-" #name "\n"                                     \
          ".popsection\n")
#endif

#endif
