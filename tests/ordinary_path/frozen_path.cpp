// The ordinary path as it stood at commit 0670cb4 (34 instructions: operand
// addresses indexed by the comparison, two fcmov), frozen, so that
// frozen_path_test can hold the routine's ordinary path to it bit for bit:
// results, exception flags and the register stack.  The routine's own NaN
// path (divsc3_nan_path, global in the test's copy of the object) takes
// over where x is NaN, as it did then.
//
// Beside it, three copies with a plausible fault each, one for each thing
// the comparison reads, which it must tell from the frozen path:
//   frozen_negated_difference  y's numerator for formula B as v * ratio - u
//                              negated, not u - v * ratio (wrong only when
//                              rounding up or down);
//   frozen_ordered_nan_test    fcomi for the NaN test, which raises the
//                              invalid flag for a quiet NaN x;
//   frozen_register_left       a NaN exit that leaves a register in use.

__asm__(R"asm(
	.pushsection .text

.macro frozen_path name, fault=none
	.p2align 4
	.globl	\name
	.type	\name, @function
\name:
	.cfi_startproc
	endbr32
	movl	12(%esp), %eax
	movl	16(%esp), %ecx
	andl	$0x7fffffff, %eax
	andl	$0x7fffffff, %ecx
	xorl	%edx, %edx
	cmpl	%ecx, %eax
	setb	%dl
	sbbl	%ecx, %ecx
	flds	16(%esp,%ecx,4)
	fdivs	12(%esp,%edx,4)
	fld	%st(0)
	fmuls	16(%esp,%ecx,4)
	fadds	12(%esp,%edx,4)
	fld	%st(1)
	fmuls	4(%esp,%edx,4)
	flds	8(%esp,%ecx,4)
	.ifc \fault,negated_difference
	fsubrp	%st, %st(1)                       # v * ratio - u, ...
	fld	%st(0)
	fchs
	fcmovb	%st(1), %st                       # A: as it is, B: negated
	fstp	%st(1)
	fxch	%st(2)
	fmuls	8(%esp,%ecx,4)
	.else
	fld	%st(1)
	fcmovnb	%st(1), %st
	fxch	%st(2)
	fcmovb	%st(1), %st
	fsubrp	%st, %st(2)
	fmulp	%st, %st(3)
	fxch	%st(2)
	.endif
	fadds	4(%esp,%edx,4)
	fdiv	%st(1), %st
	.ifc \fault,ordered_nan_test
	fcomi	%st(0), %st
	.else
	fucomi	%st(0), %st
	.endif
	jp	.L\name\()_nan
	fstps	4(%esp)
	fdivrp	%st, %st(1)
	fstps	8(%esp)
	movl	4(%esp), %eax
	movl	8(%esp), %edx
	ret
.L\name\()_nan:
	fstp	%st(0)
	fstp	%st(0)
	.ifnc \fault,register_left
	fstp	%st(0)
	.endif
	jmp	divsc3_nan_path
	.cfi_endproc
	.size	\name, .-\name
.endm

	frozen_path divsc3_frozen_path
	frozen_path frozen_negated_difference, negated_difference
	frozen_path frozen_ordered_nan_test, ordered_nan_test
	frozen_path frozen_register_left, register_left

	.popsection
)asm");
