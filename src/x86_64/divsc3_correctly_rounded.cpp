// SPDX-License-Identifier: BSL-1.0
//
// __divsc3, correctly rounded, for x86-64: the routine of correctly_rounded.h
// and correctly_rounded_x87.inc, the i386 routine's arithmetic, with the
// x86-64 System V convention's entry.  The operands and the result only move
// between memory and the SSE registers, so MXCSR is neither read nor written
// and no SSE flag is raised; the rounding direction is the x87 control
// word's, the flags are the x87 status word's, and MXCSR's flush-to-zero and
// denormals-are-zero bits, which x87 arithmetic ignores, change nothing.

// The target and flags the arithmetic needs, checked first.
#include "x87_only.h"

#if !defined(__x86_64__)
#error "this is the x86-64 routine: compile it for 64-bit x86 (-m64)"
#endif

#include "correctly_rounded.h"
#include "divsc3.h"

// a, b, c, d arrive in %xmm0-%xmm3, and the quotient goes back in %xmm0, the
// real part in bits 0-31 and the imaginary part in bits 32-63.  The frame,
// 76 bytes of an 80-byte one above the stack pointer (operands.inc; 80 keeps
// the stack pointer 8-byte aligned), holds a, b, c, d at its top, -16 to -4
// off .Ldivsc3_top(%rsp), and has its base at -76.  x and y are loaded back
// at the size they were stored with, so that each load is forwarded from its
// store, and unpcklps, which only moves bits, puts them together.  The slow
// path is reached by a jump out of the frame with %xmm0-%xmm3 untouched; the
// operands' test jumps to the way out that leaves it.
__asm__(
#include "correctly_rounded_x87.inc"
#include "entry.inc"
#include "operands.inc"
    R"(
	.macro	divsc3_cr_result
	movss	.Ldivsc3_top-68(%rsp), %xmm0        # x
	movss	.Ldivsc3_top-64(%rsp), %xmm1        # y
	unpcklps %xmm1, %xmm0                     # x in bits 0-31, y in 32-63
	.endm

	.macro	divsc3_cr_return
	divsc3_frame_leave
	ret
	divsc3_frame_left
	.endm

	.macro	divsc3_cr_slow_path
	divsc3_frame_leave
	jmp	divsc3_slow_path
	divsc3_frame_left
	.endm

	divsc3_entry endbr64
	divsc3_frame_enter 80
	divsc3_cr_operands %rsp, .Ldivsc3_top-16, .Ldivsc3_cr_special
	divsc3_cr_body %rsp, .Ldivsc3_top-76
.Ldivsc3_cr_special:
	divsc3_cr_slow_path
	divsc3_entry_end
)");
