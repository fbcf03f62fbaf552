// SPDX-License-Identifier: BSL-1.0
//
// __divsc3, correctly rounded, for i386: the routine of correctly_rounded.h
// and correctly_rounded_x87.inc with the i386 System V convention's entry.

// The target and flags the arithmetic needs, checked first.
#include "x87_only.h"

#if !defined(__i386__)
#error "this is the i386 routine: compile it for 32-bit x86 (-m32)"
#endif

#include "correctly_rounded.h"
#include "divsc3.h"

// a, b, c, d are at 4, 8, 12 and 16(%esp) on entry, and the result goes back
// in EAX (real part) and EDX (imaginary part).  The frame is the 56 bytes
// below the return address, with the arguments right above it, at 60 to 72.
// Its offsets are stated absolutely: clang's assembler does not restore,
// with .cfi_restore_state, what it counts relative offsets from.
__asm__(
#include "correctly_rounded_x87.inc"
#include "entry.inc"
    R"(
	.macro	divsc3_cr_result
	movl	8(%esp), %eax
	movl	12(%esp), %edx
	.endm

	.macro	divsc3_cr_return
	addl	$56, %esp
	.cfi_remember_state
	.cfi_def_cfa_offset 4
	ret

	.cfi_restore_state
	.endm

	.macro	divsc3_cr_slow_path
	addl	$56, %esp
	.cfi_def_cfa_offset 4
	jmp	divsc3_slow_path
	.endm

	divsc3_entry endbr32
	divsc3_cr_operands %esp, 4
	subl	$56, %esp
	.cfi_def_cfa_offset 60
	divsc3_cr_body %esp, 0
	divsc3_entry_end
)");
