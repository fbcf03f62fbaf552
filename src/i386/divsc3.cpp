// SPDX-License-Identifier: BSL-1.0
//
// __divsc3: (a + b i) / (c + d i) for binary32 parts, by Smith's method with
// every intermediate value in the x87 80-bit extended format.
//
// Dividing through by the divisor part of larger magnitude means no square of
// a divisor part is ever formed.  For finite operands and a nonzero divisor
// every intermediate then lies between 2^-618 and 2^278 in magnitude, far
// inside the extended range, so overflow and underflow can only happen at
// delivery, where each part is rounded to binary32 exactly once.
//
// The ordinary path is written out in assembly below, so that every compiler
// and every set of flags gives the same code, 40 instructions on either
// formula, with no call and no branch on the formula; the NaN path, which
// runs only when x comes out NaN, is C++.  It delivers the quotient as
// computed unless y is a NaN too, and only then takes the recovery step.  Both compute the quotient by formula_a and formula_b, each
// operation on the same operands in the same order.
//
// The floating-point environment is the caller's: nothing here reads or sets
// the rounding mode or the precision control, or tests or clears a flag.

// The target and flags the arithmetic needs, checked first.
#include "x87_only.h"

#include "divsc3.h"
#include "smith.h"

namespace {

using namespace divsc3_smith;

// The NaN path: the ordinary path below jumps here, with the caller's
// arguments still in place, when x came out NaN.  The quotient is recomputed
// by the same arithmetic, and goes out as it is unless y is NaN too; only
// then does the recovery step proper run.  The symbol stays local to the
// object; `used` keeps it, and with it the standard calling convention,
// although only the assembly refers to it.
[[gnu::used, gnu::noinline, gnu::cold]] delivered
nan_path(float a, float b, float c, float d) __asm__("divsc3_nan_path");

delivered nan_path(float a, float b, float c, float d) {
  return standard_quotient(a, b, c, d);
}

} // namespace

// The ordinary path: divides_by_d, formula_a or formula_b, the NaN test of x
// and delivery, as the i386 System V convention has them.  The arguments
// a, b, c, d are at 4, 8, 12 and 16(%esp); the result goes back in EAX
// (real part) and EDX (imaginary part), each part rounded once by fstps.  The
// argument slots belong to the callee, so delivery stores through them.
// Each operand is loaded once, converted to extended exactly, and the
// arithmetic runs between registers; every x87 operation rounds once under
// the caller's rounding mode and precision control.
//
// Real data makes the formula unpredictable, so it is chosen without a
// branch.  Written with p, q for the divisor parts and u, v for the dividend
// parts, both formulas are
//
//   ratio = p / q, denominator = p * ratio + q, x = (u * ratio + v) / ...,
//
// with p, q, u, v = c, d, a, b for formula A and d, c, b, a for formula B, so
// the comparison selects the operands' addresses: ECX is -1 for A and 0 for
// B, EDX 1 for A and 0 for B, and, below the 4-byte frame, 20(%esp,%ecx,4),
// 16(%esp,%edx,4), 12(%esp,%ecx,4) and 8(%esp,%edx,4) are p, q, u and v.
// y's numerator is v * ratio - u for A but u - v * ratio for B.  Negating u
// and v before the arithmetic would turn one into the other only when
// rounding to nearest or toward zero, for v * ratio would round the other
// way, so both operands of the subtraction are multiplied by s = 1 for A and
// -1 for B once they are rounded: s * (v * ratio) - s * u is exactly either
// formula's difference of the same two values, rounded once, in every
// direction.  s is the frame's one word, built from ECX as binary32 bits.  A product by
// +-1 is exact and raises nothing for any value that reaches it, and every
// operand is loaded on either formula, so the flags are those of the
// formula's own arithmetic.  (fcmov and the indexed addresses of operands
// inside arithmetic instructions, the previous way to make this choice, are
// slow on some processors: bench/ordinary_paths.cpp keeps the ways measured.)
//
// Only x is tested for NaN: it is NaN for no finite operands over a nonzero
// divisor, and the NaN path tests y itself.  It is reached by a jump with the
// frame popped and the arguments untouched, so the ordinary path makes no
// call.
__asm__(R"(
	.pushsection .text
	.p2align 4
	.globl	__divsc3
	.hidden	__divsc3
	.type	__divsc3, @function
__divsc3:
	.cfi_startproc
	endbr32
	# divides_by_d(c, d) as magnitude bits.  A NaN part may pick either
	# formula: x comes out NaN from both, and the NaN path chooses again.
	movl	12(%esp), %eax
	movl	16(%esp), %ecx
	andl	$0x7fffffff, %eax
	andl	$0x7fffffff, %ecx
	xorl	%edx, %edx
	cmpl	%ecx, %eax                        # carry: formula A
	setb	%dl                               # A: 1, B: 0
	sbbl	%ecx, %ecx                        # A: -1, B: 0
	movl	%ecx, %eax
	andl	$0x80000000, %eax
	xorl	$0xbf800000, %eax                 # s: A 0x3f800000 (1), B -1
	pushl	%eax                              # s at 0(%esp), a at 8(%esp)
	.cfi_adjust_cfa_offset 4

	# Both formulas.                          register stack, top first
	flds	20(%esp,%ecx,4)                   # p
	flds	16(%esp,%edx,4)                   # q, p
	fld	%st(1)                            # p, q, p
	fdiv	%st(1), %st                       # ratio = p / q, q, p
	fmul	%st, %st(2)                       # ratio, q, p * ratio
	fxch	%st(2)                            # p * ratio, q, ratio
	faddp	%st, %st(1)                       # denominator = p * ratio + q, ratio
	flds	12(%esp,%ecx,4)                   # u, denominator, ratio
	flds	8(%esp,%edx,4)                    # v, u, denominator, ratio
	fld	%st(1)                            # u, v, u, denominator, ratio
	fmul	%st(4), %st                       # u * ratio, v, u, ...
	fadd	%st(1), %st                       # x's numerator = u * ratio + v, v, u, ...

	# x is delivered while y's numerator and division run, as the caller
	# needs both.
	fdiv	%st(3), %st                       # x, v, u, denominator, ratio
	fucomi	%st(0), %st                       # x unordered with itself: NaN
	jp	.Ldivsc3_nan
	fstps	8(%esp)                           # x to binary32; v, u, denominator, ratio
	fmulp	%st, %st(3)                       # u, denominator, v * ratio
	flds	(%esp)                            # s, u, denominator, v * ratio
	fmul	%st, %st(3)                       # s, u, denominator, s * (v * ratio)
	fmulp	%st, %st(1)                       # s * u, denominator, s * (v * ratio)
	fsubrp	%st, %st(2)                       # denominator, y's numerator
	fdivrp	%st, %st(1)                       # y = y's numerator / denominator
	fstps	12(%esp)                          # y to binary32, stack empty
	movl	8(%esp), %eax
	movl	12(%esp), %edx
	addl	$4, %esp
	.cfi_adjust_cfa_offset -4
	ret

	.cfi_adjust_cfa_offset 4
.Ldivsc3_nan:
	fstp	%st(0)
	fstp	%st(0)
	fstp	%st(0)
	fstp	%st(0)
	fstp	%st(0)                            # stack empty
	addl	$4, %esp                          # arguments intact
	.cfi_adjust_cfa_offset -4
	jmp	divsc3_nan_path
	.cfi_endproc
	.size	__divsc3, .-__divsc3
	.popsection
)");
