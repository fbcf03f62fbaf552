// SPDX-License-Identifier: BSL-1.0
//
// __divsc3 for x86-64: (a + b i) / (c + d i) for binary32 parts, by Smith's
// method with every intermediate value in the x87 80-bit extended format,
// the same arithmetic as the i386 routine, so that a program's quotients are
// the same bits whether it is built for 32-bit or 64-bit x86.
//
// The operands arrive in SSE registers and only move from there: the entry
// stores them to memory (movss, and unpcklps and movq for the divisor's
// pair), reads the divisor's bits by movd, runs the i386 routine's ordinary
// path (smith_x87.inc) on them, and the result goes back in %xmm0.  Stores,
// loads, moves and shuffles of SSE registers do no arithmetic, so MXCSR is
// neither read nor written and no SSE flag is raised; the flags are the x87
// status word's, as on i386, and the rounding direction and precision are
// the x87 control word's.  The NaN path, which runs only when x comes out
// NaN, is nan_path.h's C++, as on i386, its working values long double,
// which is x87 here too.

// The target and flags the arithmetic needs, checked first.
#include "x87_only.h"

#if !defined(__x86_64__)
#error "this is the x86-64 routine: compile it for 64-bit x86 (-m64)"
#endif

#include "divsc3.h"
#include "nan_path.h"

// The ordinary path, as the x86-64 System V convention has it: a, b, c, d
// arrive in %xmm0-%xmm3, and the quotient goes back in %xmm0, the real part
// in bits 0-31 and the imaginary part in bits 32-63.  The operands go to the
// top of a 24-byte frame above the stack pointer (operands.inc), at -16 to
// -4 off .Ldivsc3_top(%rsp), and the ordinary path's 8-byte frame, s first,
// below them, at -24 off it.  The divisor's parts, which no dependent chain
// of divisions waits for, go as one 8-byte store (put together by unpcklps,
// which only moves bits), and the comparison takes their bits from %xmm2
// and %xmm3 by movd rather than reading them back: on Zen 5 this measured a
// few percent faster in throughput than four 4-byte stores, where pairing
// the dividend too, whose loads lie on that chain, cost latency
// (bench-paths, docs/speed.md).  The macro delivers y and x to that frame's
// two words.  Each is loaded back at the size it was stored with, so that
// the load is forwarded from its store (one 8-byte load of both would wait
// for the two stores to reach the cache), and unpcklps, which only moves
// bits, puts them together.  The NaN path is reached by a jump with the
// frame left and the arguments untouched, so the ordinary path makes no
// call.
__asm__(
#include "entry.inc"
#include "operands.inc"
#include "smith_x87.inc"
    R"(
	divsc3_entry endbr64
	divsc3_frame_enter 24, 1
	divsc3_smith_select %rsp, .Ldivsc3_top-16, %rcx, %xmm2, %xmm3
	movl	%eax, .Ldivsc3_top-24(%rsp)         # s
	divsc3_smith_x87 %rsp, .Ldivsc3_top-16, .Ldivsc3_top-24, %rcx, %rdx, .Ldivsc3_nan
	movss	.Ldivsc3_top-20(%rsp), %xmm0        # x
	movss	.Ldivsc3_top-24(%rsp), %xmm1        # y
	divsc3_frame_leave
	unpcklps %xmm1, %xmm0                     # x in bits 0-31, y in 32-63
	ret
	divsc3_frame_left

.Ldivsc3_nan:
	divsc3_frame_leave                        # stack empty, arguments intact
	jmp	divsc3_nan_path
	divsc3_frame_left
	divsc3_entry_end
)");
