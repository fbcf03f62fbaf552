// A routine called with its operands and result as bits, with no
// floating-point operation in the caller: a float that travels through an
// x87 register raises the denormal flag for a subnormal, and quiets a
// signalling NaN and raises the invalid flag, before the routine runs.
//
//   on_bits(&__divsc3)(a, b, c, d)
//
// takes the operands' bits and returns the result's, real part low.  On i386
// that is the routine itself, called through an integer signature: the
// convention passes its operands in four 4-byte stack slots and returns in
// EDX:EAX anyway.  On x86-64 a thunk moves the bits between integer and SSE
// registers, which raises no flag.
//
// The routine keeps its one declaration, with its real type: a second
// declaration of the same symbol with integer types is a type mismatch that
// link-time optimization refuses (-Werror=lto-type-mismatch).
#ifndef DIVSC3_CHECK_ON_BITS_H
#define DIVSC3_CHECK_ON_BITS_H

#include <cstdint>

namespace divsc3_check {

using routine = __complex__ float (*)(float, float, float, float);

#if defined(__x86_64__)
// The thunk: a, b, c, d in EDI, ESI, EDX and ECX to %xmm0-%xmm3, the
// routine at R8 called, %xmm0 back in RAX.  One copy per program, as for an
// inline function.
extern "C" std::uint64_t divsc3_check_call_on_bits(std::uint32_t, std::uint32_t,
                                                   std::uint32_t, std::uint32_t,
                                                   routine);
__asm__(".pushsection .text.divsc3_check_call_on_bits,\"axG\",@progbits,"
        "divsc3_check_call_on_bits,comdat\n"
        ".p2align 4\n"
        ".weak divsc3_check_call_on_bits\n"
        ".hidden divsc3_check_call_on_bits\n"
        ".type divsc3_check_call_on_bits, @function\n"
        "divsc3_check_call_on_bits:\n"
        ".cfi_startproc\n"
        "endbr64\n"
        "subq $8, %rsp\n"
        ".cfi_def_cfa_offset 16\n"
        "movd %edi, %xmm0\n"
        "movd %esi, %xmm1\n"
        "movd %edx, %xmm2\n"
        "movd %ecx, %xmm3\n"
        "call *%r8\n"
        "movq %xmm0, %rax\n"
        "addq $8, %rsp\n"
        ".cfi_def_cfa_offset 8\n"
        "ret\n"
        ".cfi_endproc\n"
        ".size divsc3_check_call_on_bits, .-divsc3_check_call_on_bits\n"
        ".popsection\n");
#endif

class routine_on_bits {
public:
  explicit routine_on_bits(routine entry) : entry_(entry) {}

  std::uint64_t operator()(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                           std::uint32_t d) const {
#if defined(__x86_64__)
    return divsc3_check_call_on_bits(a, b, c, d, entry_);
#else
    // The same entry point, called through the integer signature.  The cast
    // through void (*)() says that the change of type is meant.
    using integer_signature = std::uint64_t (*)(std::uint32_t, std::uint32_t,
                                                std::uint32_t, std::uint32_t);
    return reinterpret_cast<integer_signature>(
        reinterpret_cast<void (*)()>(entry_))(a, b, c, d);
#endif
  }

private:
  routine entry_;
};

inline routine_on_bits on_bits(routine entry) { return routine_on_bits(entry); }

} // namespace divsc3_check

#endif
