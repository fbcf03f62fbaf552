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
// The ordinary path is written out in assembly (smith_x87.inc, shared with the
// x86-64 routine), so that every compiler and every set of flags gives the
// same code, 42 instructions on either formula, with no call and no branch
// on the formula; the NaN path, which runs only when x comes out NaN, is
// C++.  It delivers the quotient as computed unless y is a NaN too, and only
// then takes the recovery step.  Both compute the quotient by formula_a and
// formula_b, each operation on the same operands in the same order.
//
// The floating-point environment is the caller's: nothing here reads or sets
// the rounding mode or the precision control, or tests or clears a flag.

// The target and flags the arithmetic needs, checked first.
#include "x87_only.h"

#if !defined(__i386__)
#error "this is the i386 routine: compile it for 32-bit x86 (-m32)"
#endif

#include "divsc3.h"
#include "nan_path.h"

// The ordinary path, as the i386 System V convention has it: the arguments
// a, b, c, d are at 4, 8, 12 and 16(%esp), and the result goes back in EAX
// (real part) and EDX (imaginary part).  The frame is two words below the
// return address, the sign s pushed twice: a, b, c, d are then at 12, 16, 20
// and 24(%esp).  The parts are popped from the frame into EDX and EAX,
// which leaves it, and x's NaN test follows: the NaN path is reached by a
// jump with the frame gone and the arguments untouched, so the ordinary
// path makes no call.
__asm__(
#include "entry.inc"
#include "smith_x87.inc"
    R"(
	divsc3_entry endbr32
	divsc3_smith_select %esp, 4, %ecx
	pushl	%eax
	.cfi_adjust_cfa_offset 4
	pushl	%eax                              # the frame at 0(%esp), a at 12(%esp)
	.cfi_adjust_cfa_offset 4
	divsc3_smith_x87 %esp, 12, 0, %ecx, %edx
	popl	%edx                              # y's bits
	.cfi_adjust_cfa_offset -4
	popl	%eax                              # x's bits
	.cfi_adjust_cfa_offset -4
	divsc3_smith_nan_test divsc3_nan_path     # stack empty, arguments intact
	ret
	divsc3_entry_end
)");
