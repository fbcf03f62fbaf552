// SPDX-License-Identifier: BSL-1.0
//
// Candidates for __divsc3's ordinary path, each a complete entry with the
// routine's calling convention, ranked by bench/paths_bench.cpp beside the
// floor.  Each rounds the routine's operations on the same values, adding at
// most exact ones (products by ±1 or 1, a second difference), and leaves for
// the routine's own NaN path (divsc3_nan_path, made global in a copy of the
// object) when x comes out NaN, with the arguments as it found them.
// paths_bench checks every candidate against __divsc3 bit for bit (quotient,
// x87 status word, registers in use) before it times any.
//
// Both formulas, with p, q the divisor parts and u, v the dividend parts, are
//
//   ratio = p / q, denominator = p * ratio + q,
//   x = (u * ratio + v) / denominator, y = y's numerator / denominator,
//
// with p, q, u, v = c, d, a, b for formula A (|c| < |d| as magnitude bits)
// and d, c, b, a for formula B; y's numerator is v * ratio - u for A and
// u - v * ratio for B.  The candidates differ in how they choose: a branch,
// operand addresses indexed by the comparison, the operands' bits copied by
// integer cmov into a frame, fcmov; and for y's numerator fcmov or a product
// by s = ±1 (s * (v * ratio) - s * u is exact after the product's rounding,
// so it is either formula's numerator in every rounding direction).  The
// symmetric_* candidates take that product on the ratio instead,
// v * (s * ratio), the same bits when rounding to nearest or toward zero
// only, and branch on the caller's control word to the other form when it
// rounds up or down.
//
// With a frame, the arguments sit higher by its size; nothing is stored
// below %esp, which a signal handler may overwrite.

// The frame of every candidate, on either ABI.  What differs between the
// two, each ABI's block below gives: its stack pointer, as the register
// symbol stack_pointer (.set stack_pointer, %esp), and entry_mark, the
// endbr32 or endbr64 that marks an entry as a target of indirect branches.
__asm__(R"asm(
	.pushsection .text

# `candidate name` begins the entry `name`; `end_candidate name, frame,
# registers` ends it with its one NaN exit, .L<name>_nan, which pops
# `registers` x87 values (none unless given) and the frame of `frame` bytes
# and leaves for the routine's NaN path with the arguments untouched.
.macro candidate name, skew=-1
	.if \skew < 0
	.p2align 4
	.else
	.p2align 6
	.if \skew > 0
	.skip	\skew, 0xcc
	.endif
	.endif
	.globl	\name
	.type	\name, @function
\name:
	.cfi_startproc
	entry_mark
.endm

.macro end_candidate name, frame, registers=0
.L\name\()_nan:
	.rept	\registers
	fstp	%st(0)
	.endr
	frame_pop \frame
	jmp	divsc3_nan_path
	.cfi_endproc
	.size	\name, .-\name
.endm

# A frame of `size` bytes reserved, and popped; `left_frame size` after a
# way out that popped it, for the code that follows, which still has it.
.macro frame_reserve size
	sub	$\size, stack_pointer
	.cfi_adjust_cfa_offset \size
.endm

.macro frame_pop size
	.if \size
	add	$\size, stack_pointer
	.cfi_adjust_cfa_offset -\size
	.endif
.endm

.macro left_frame size
	.cfi_adjust_cfa_offset \size
.endm

# y's products by s = +-1, at `s` as an integer (`load` filds) or as a
# binary32 (flds), from v, u, the denominator and the ratio on the register
# stack.  symmetric_product leaves s * u, the denominator and
# v * (s * ratio), the form for rounding to nearest or toward zero, whose
# product by s lies off y's chain; directed_product leaves s * u, the
# denominator and s * (v * ratio), right in every direction; late_product
# takes the one that the parity flag of the control word's test picks
# (set: the symmetric one).
.macro symmetric_product s, load=filds
	\load	\s                                # s, v, u, denominator, ratio
	fmul	%st, %st(4)                       # s, v, u, denominator, s * ratio
	fmulp	%st, %st(2)                       # v, s * u, denominator, s * ratio
	fmulp	%st, %st(3)                       # s * u, denominator, v * (s * ratio)
.endm

.macro directed_product s
	fmulp	%st, %st(3)                       # u, denominator, v * ratio
	filds	\s
	fmul	%st, %st(3)
	fmulp	%st, %st(1)                       # s * u, denominator, s * (v * ratio)
.endm

.macro late_product s
	jp	1f
	directed_product \s
	jmp	2f
1:	symmetric_product \s
2:
.endm

# x's NaN test on its binary32 bits in EAX, to `exit`: doubled, without
# the sign, they lie above infinity's just when x is NaN.  `base` addresses
# the doubling (on x86-64 %rax, or %eax with its address-size prefix, as
# some candidates were measured), `scratch` holds it (ECX unless the code at
# `exit` still needs it).
.macro x_nan_test exit, base=%eax, scratch=%ecx
	leal	(\base,\base), \scratch
	cmpl	$0xff000000, \scratch
	ja	\exit
.endm

# The late parts, for x stored at `at`+4 above the stack pointer and tested
# on its bits only once both parts are stored: from s * u (or u'), the
# denominator and y's product on top, y's numerator and y, stored at `at`;
# then x's bits into EAX and their NaN test.
.macro late_parts exit, at=0, base=%eax, scratch=%ecx
	fsubp	%st, %st(2)                       # denominator, y's numerator
	fdivrp	%st, %st(1)                       # y
	fstps	\at(stack_pointer)
	movl	\at+4(stack_pointer), %eax
	x_nan_test \exit, \base, \scratch
.endm

# signed_copies' x87 body, on either ABI, offsets from the stack pointer:
# a at `a`, a' and b' (a and b with formula A's sign flipped) at 8 and 12,
# s and the control word at 0; p, q, u, v, a', b' chosen by the
# comparison's indices in `i` (-1 for formula A, 0 for B) and `j` (1 for A,
# 0 for B).  x goes to 4; s * u (as u'), the denominator and y's product are
# left for y's numerator.
.macro signed_copies_x87 a, i, j
	flds	\a+12(stack_pointer,\i,4)         # p
	flds	\a+8(stack_pointer,\j,4)          # q, p
	fld	%st(1)
	fdiv	%st(1), %st                       # ratio, q, p
	fmul	%st, %st(2)
	fxch	%st(2)
	faddp	%st, %st(1)                       # denominator, ratio
	flds	\a+4(stack_pointer,\i,4)          # u, denominator, ratio
	fmul	%st(2), %st                       # u * ratio, denominator, ratio
	flds	\a(stack_pointer,\j,4)            # v, u * ratio, denominator, ratio
	faddp	%st, %st(1)                       # x's numerator, denominator, ratio
	fdiv	%st(1), %st                       # x, denominator, ratio
	fstps	4(stack_pointer)                  # denominator, ratio
	fnstcw	2(stack_pointer)
	testb	$0x0c, 3(stack_pointer)
	jp	1f
	flds	\a(stack_pointer,\j,4)            # v, denominator, ratio
	fmulp	%st, %st(2)                       # denominator, v * ratio
	filds	(stack_pointer)
	fmulp	%st, %st(2)                       # denominator, s * (v * ratio)
	jmp	2f
1:	flds	8(stack_pointer,\j,4)             # v', denominator, ratio
	fmulp	%st, %st(2)                       # denominator, v' * ratio
2:	flds	12(stack_pointer,\i,4)            # u' = s * u, denominator, ...
.endm
)asm");

// The arguments' offsets on entry: a, b, c, d at 4, 8, 12 and 16(%esp).

#if defined(__i386__)

__asm__(
#include "support/frozen_path.inc"
    R"asm(
	.set	stack_pointer, %esp
.macro entry_mark
	endbr32
.endm

# A frame of one register's word pushed.
.macro frame_push register
	pushl	\register
	.cfi_adjust_cfa_offset 4
.endm

# Delivery.  store_x tests x, on top, for NaN (to the NaN exit) and stores it
# over a; return_y divides y's numerator, under the denominator on top,
# stores y over b, and returns both parts with the frame popped.
.macro store_x name, frame
	fucomi	%st(0), %st
	jp	.L\name\()_nan
	fstps	4+\frame(%esp)
.endm

.macro return_y frame
	fdivrp	%st, %st(1)                       # y
	fstps	8+\frame(%esp)
	movl	4+\frame(%esp), %eax
	movl	8+\frame(%esp), %edx
	frame_pop \frame
	ret
	left_frame \frame
.endm

# The late delivery: late_parts, x at 4(%esp) and y at (%esp), and both
# parts returned with the frame of `frame` bytes popped.
.macro late_delivery exit, frame=8, scratch=%ecx
	late_parts \exit, 0, %eax, \scratch
	movl	(%esp), %edx
	frame_pop \frame
	ret
	left_frame \frame
.endm

# The memory form's arithmetic, operands read inside the instructions:
# ratio_in_memory leaves the ratio; the rest leaves x's numerator, the
# denominator and y's numerator (`subtract` fsubs for formula A, fsubrs for
# B), which deliver_memory_form divides and delivers (3 registers at its NaN
# exit).
.macro ratio_in_memory p, q
	flds	\p
	fdivs	\q                                # ratio
.endm

.macro rest_in_memory p, q, u, v, subtract
	fld	%st(0)
	fmuls	\p
	fadds	\q                                # denominator, ratio
	fld	%st(1)
	fmuls	\v
	\subtract \u                              # y's numerator, denominator, ratio
	fxch	%st(2)
	fmuls	\u
	fadds	\v                                # x's numerator, denominator, y's
.endm

.macro deliver_memory_form name, frame
	fdiv	%st(1), %st                       # x, denominator, y's numerator
	store_x \name, \frame
	return_y \frame
.endm

# The register form's arithmetic up to x's numerator, as the floor has it:
# each operand loaded once, the rest between registers.
.macro arithmetic_in_registers p, q, u, v
	flds	\p
	flds	\q                                # q, p
	fld	%st(1)                            # p, q, p
	fdiv	%st(1), %st                       # ratio = p / q, q, p
	fmul	%st, %st(2)                       # ratio, q, p * ratio
	fxch	%st(2)
	faddp	%st, %st(1)                       # denominator, ratio
	flds	\u
	flds	\v                                # v, u, denominator, ratio
	fld	%st(1)                            # u, v, u, ...
	fmul	%st(4), %st                       # u * ratio, v, u, ...
	fadd	%st(1), %st                       # x's numerator, v, u, ...
.endm

# After it, deliver_x divides and delivers x and leaves u, the denominator
# and v * ratio; the candidate leaves the denominator and y's numerator for
# return_y (5 registers at the NaN exit).
.macro deliver_x name, frame
	fdiv	%st(3), %st                       # x, v, u, denominator, ratio
	store_x \name, \frame                     # v, u, denominator, ratio
	fmulp	%st, %st(3)                       # u, denominator, v * ratio
.endm

# y's numerator s * (v * ratio) - s * u, s = ±1 at `s`.
.macro signed_y_numerator s
	flds	\s                                # s, u, denominator, v * ratio
	fmul	%st, %st(3)                       # s, u, denominator, s * (v * ratio)
	fmulp	%st, %st(1)                       # s * u, denominator, ...
	fsubrp	%st, %st(2)                       # denominator, y's numerator
.endm

# The comparison of the landed path: ECX -1 for A and 0 for B, EDX 1 for A
# and 0 for B, the carry set for A; `base` is the offset of c.
.macro choose_indices base
	movl	\base(%esp), %eax
	movl	4+\base(%esp), %ecx
	andl	$0x7fffffff, %eax
	andl	$0x7fffffff, %ecx
	xorl	%edx, %edx
	cmpl	%ecx, %eax
	setb	%dl
	sbbl	%ecx, %ecx
.endm

# s = ±1 as binary32 bits in EAX from ECX: A 1, B -1.
.macro sign_from_ecx
	movl	%ecx, %eax
	andl	$0x80000000, %eax
	xorl	$0xbf800000, %eax
.endm

# The comparison for a branch: the carry set for formula A.
.macro compare_magnitudes
	movl	12(%esp), %eax
	movl	16(%esp), %edx
	andl	$0x7fffffff, %eax
	andl	$0x7fffffff, %edx
	cmpl	%edx, %eax
.endm
)asm");

// landed: the routine's path from 9c1035a to 0670cb4 (34 instructions):
// operand addresses indexed by the comparison, two fcmov; the frozen copy
// that tests/ordinary_path/frozen_path_test holds the routine to.
__asm__(R"asm(
	frozen_path path_landed
)asm");

// branch: the path before the landed one (commit 64d9b17), a branch on the
// comparison to one straight sequence per formula with plain addresses,
// without that path's NaN guard, so that it takes the landed formula for
// every operand set.
__asm__(R"asm(
	candidate path_branch
	compare_magnitudes
	jae	.Lbranch_b
	ratio_in_memory 12(%esp), 16(%esp)
	rest_in_memory 12(%esp), 16(%esp), 4(%esp), 8(%esp), fsubs
	jmp	.Lbranch_deliver
.Lbranch_b:
	ratio_in_memory 16(%esp), 12(%esp)
	rest_in_memory 16(%esp), 12(%esp), 8(%esp), 4(%esp), fsubrs
.Lbranch_deliver:
	deliver_memory_form path_branch, 0
	end_candidate path_branch, 0, 3
)asm");

// branch_after_ratio: the ratio's division issued from indexed addresses
// before the branch, so that a mispredicted branch refetches while the
// division runs; the rest with plain addresses.
__asm__(R"asm(
	candidate path_branch_after_ratio
	choose_indices 12
	ratio_in_memory "16(%esp,%ecx,4)", "12(%esp,%edx,4)"
	jae	.Lbranch_after_ratio_b
	rest_in_memory 12(%esp), 16(%esp), 4(%esp), 8(%esp), fsubs
	deliver_memory_form path_branch_after_ratio, 0
.Lbranch_after_ratio_b:
	rest_in_memory 16(%esp), 12(%esp), 8(%esp), 4(%esp), fsubrs
	deliver_memory_form path_branch_after_ratio, 0
	end_candidate path_branch_after_ratio, 0, 3
)asm");

// sign_indexed: the landed path with y's numerator as s * (v * ratio) - s * u,
// s = ±1 pushed as a binary32, in place of the two fcmov.
__asm__(R"asm(
	candidate path_sign_indexed
	choose_indices 12
	sign_from_ecx
	frame_push %eax
	ratio_in_memory "20(%esp,%ecx,4)", "16(%esp,%edx,4)"
	fld	%st(0)
	fmuls	20(%esp,%ecx,4)
	fadds	16(%esp,%edx,4)                   # denominator, ratio
	fld	%st(1)
	fmuls	8(%esp,%edx,4)                    # v * ratio, ...
	fmuls	(%esp)                            # s * (v * ratio)
	flds	12(%esp,%ecx,4)
	fmuls	(%esp)                            # s * u, s * (v * ratio), ...
	fsubrp	%st, %st(1)                       # y's numerator, denominator, ratio
	fxch	%st(2)
	fmuls	12(%esp,%ecx,4)
	fadds	8(%esp,%edx,4)                    # x's numerator, denominator, y's
	deliver_memory_form path_sign_indexed, 4
	end_candidate path_sign_indexed, 4, 3
)asm");

// registers_indexed: each operand loaded once from its indexed address, the
// arithmetic between registers as the floor's, s = ±1 pushed: the path that
// src/smith_x87.inc kept from e12bb97 to 8bb591e.
__asm__(R"asm(
	candidate path_registers_indexed
	choose_indices 12
	sign_from_ecx
	frame_push %eax
	arithmetic_in_registers "20(%esp,%ecx,4)", "16(%esp,%edx,4)", "12(%esp,%ecx,4)", "8(%esp,%edx,4)"
	deliver_x path_registers_indexed, 4
	signed_y_numerator (%esp)
	return_y 4
	end_candidate path_registers_indexed, 4, 5
)asm");

// frame: the four operands' bits chosen by integer cmov into a frame, each
// loaded once from a plain address, s = ±1 beside them, the arithmetic
// between registers.
__asm__(R"asm(
# The bits at `for_a` where the carry is set (formula A), at `for_b`
# otherwise, to `to`, by EAX.
.macro choose_bits for_a, for_b, to
	movl	\for_b, %eax
	cmovb	\for_a, %eax
	movl	%eax, \to
.endm

	candidate path_frame
	frame_reserve 20
	# a, b, c, d at 24, 28, 32, 36; p, q, u, v, s at 0, 4, 8, 12, 16.
	movl	32(%esp), %eax
	addl	%eax, %eax                        # |c| * 2 as bits
	movl	36(%esp), %edx
	addl	%edx, %edx
	cmpl	%edx, %eax                        # carry: formula A
	sbbl	%ecx, %ecx
	choose_bits 32(%esp), 36(%esp), 0(%esp)   # p
	choose_bits 36(%esp), 32(%esp), 4(%esp)   # q
	choose_bits 24(%esp), 28(%esp), 8(%esp)   # u
	choose_bits 28(%esp), 24(%esp), 12(%esp)  # v
	andl	$0x80000000, %ecx
	xorl	$0xbf800000, %ecx
	movl	%ecx, 16(%esp)                    # s
	arithmetic_in_registers 0(%esp), 4(%esp), 8(%esp), 12(%esp)
	deliver_x path_frame, 20
	signed_y_numerator 16(%esp)
	return_y 20
	end_candidate path_frame, 20, 5
)asm");

// divisor_frame: the divisor parts' bits chosen by integer cmov into a frame
// (they are not on a chain of dependent divisions), the dividend parts read
// from their indexed addresses, the arithmetic between registers.
__asm__(R"asm(
	candidate path_divisor_frame
	frame_reserve 12
	# a, b, c, d at 16, 20, 24, 28; p, q, s at 0, 4, 8.
	choose_indices 24
	choose_bits 24(%esp), 28(%esp), 0(%esp)   # p
	choose_bits 28(%esp), 24(%esp), 4(%esp)   # q
	sign_from_ecx
	movl	%eax, 8(%esp)                     # s
	arithmetic_in_registers 0(%esp), 4(%esp), "20(%esp,%ecx,4)", "16(%esp,%edx,4)"
	deliver_x path_divisor_frame, 12
	signed_y_numerator 8(%esp)
	return_y 12
	end_candidate path_divisor_frame, 12, 5
)asm");

// registers_branch: the branch on the comparison, each formula in the
// register form with plain addresses and its own y's numerator.
__asm__(R"asm(
	candidate path_registers_branch
	compare_magnitudes
	jae	.Lregisters_branch_b
	arithmetic_in_registers 12(%esp), 16(%esp), 4(%esp), 8(%esp)
	deliver_x path_registers_branch, 0
	fsubrp	%st, %st(2)                       # v * ratio - u
	return_y 0
.Lregisters_branch_b:
	arithmetic_in_registers 16(%esp), 12(%esp), 8(%esp), 4(%esp)
	deliver_x path_registers_branch, 0
	fsubp	%st, %st(2)                        # u - v * ratio
	return_y 0
	end_candidate path_registers_branch, 0, 5
)asm");

// both_subtractions: operands indexed and loaded once, both v * ratio - u
// and u - v * ratio, and one fcmov of the formula's.  y's numerator is
// chosen before the NaN test, which overwrites the comparison's carry; the
// last x87 instruction is y's store, as in the others, so that the status
// word's condition codes come out the same.
__asm__(R"asm(
	candidate path_both_subtractions
	choose_indices 12
	arithmetic_in_registers "16(%esp,%ecx,4)", "12(%esp,%edx,4)", "8(%esp,%ecx,4)", "4(%esp,%edx,4)"
	fdiv	%st(3), %st                       # x, v, u, denominator, ratio
	fxch	%st(1)
	fmul	%st(4), %st                       # v * ratio, x, u, ...
	fld	%st(0)
	fsub	%st(3), %st                       # v * ratio - u, v * ratio, x, u, ...
	fxch	%st(3)
	fsubp	%st, %st(1)                       # u - v * ratio, x, v * ratio - u, ...
	fcmovb	%st(2), %st                       # y's numerator, x, v * ratio - u, ...
	fxch	%st(1)
	store_x path_both_subtractions, 0         # y's numerator, v * ratio - u, ...
	fstp	%st(1)                            # y's numerator, denominator, ratio
	fxch	%st(2)
	fstp	%st(0)                            # denominator, y's numerator
	return_y 0
	end_candidate path_both_subtractions, 0, 5
)asm");

// fcmov_divisor: c and d loaded from plain addresses and put in the
// formula's order by two fcmov, the dividend indexed, s = ±1 pushed.
__asm__(R"asm(
	candidate path_fcmov_divisor
	choose_indices 12
	flds	16(%esp)
	flds	12(%esp)                          # c, d
	fld	%st(0)
	fcmovnb	%st(2), %st                       # p, c, d
	fxch	%st(2)
	fcmovnb	%st(1), %st                       # q, c, p
	fstp	%st(1)                            # q, p
	sign_from_ecx                             # the carry no longer needed
	frame_push %eax
	fld	%st(1)
	fdiv	%st(1), %st
	fmul	%st, %st(2)
	fxch	%st(2)
	faddp	%st, %st(1)                       # denominator, ratio
	flds	12(%esp,%ecx,4)
	flds	8(%esp,%edx,4)
	fld	%st(1)
	fmul	%st(4), %st
	fadd	%st(1), %st
	deliver_x path_fcmov_divisor, 4
	signed_y_numerator (%esp)
	return_y 4
	end_candidate path_fcmov_divisor, 4, 5
)asm");

// factors: no choice of operands at all.  With (alpha, beta) = (ratio, 1)
// for formula A and (1, ratio) for B, both formulas are
// x = (a * alpha + b * beta) / denominator and
// y = (b * alpha - a * beta) / denominator, for a product by 1 is exact:
// the dividend is read from plain addresses, and the two fcmov that choose
// alpha and beta depend on the divisor alone, off a chain of dependent
// divisions.
__asm__(R"asm(
	candidate path_factors
	choose_indices 12
	flds	16(%esp,%ecx,4)
	flds	12(%esp,%edx,4)                   # q, p
	fld	%st(1)
	fdiv	%st(1), %st
	fmul	%st, %st(2)
	fxch	%st(2)
	faddp	%st, %st(1)                       # denominator, ratio
	fld1
	fld	%st(2)                            # ratio, 1, denominator, ratio
	fcmovnb	%st(1), %st                       # alpha, 1, denominator, ratio
	fxch	%st(1)
	fcmovnb	%st(3), %st                       # beta, alpha, denominator, ratio
	fstp	%st(3)                            # alpha, denominator, beta
	flds	4(%esp)
	flds	8(%esp)                           # b, a, alpha, denominator, beta
	fld	%st(1)
	fmul	%st(3), %st                       # a * alpha, b, a, ...
	fld	%st(1)
	fmul	%st(6), %st                       # b * beta, a * alpha, b, a, ...
	faddp	%st, %st(1)                       # x's numerator, b, a, alpha, ...
	fdiv	%st(4), %st                       # x, b, a, alpha, denominator, beta
	store_x path_factors, 0
	fmulp	%st, %st(2)                       # a, b * alpha, denominator, beta
	fmulp	%st, %st(3)                       # b * alpha, denominator, a * beta
	fsubp	%st, %st(2)                       # denominator, y's numerator
	return_y 0
	end_candidate path_factors, 0, 6
)asm");

// symmetric_ratio: when rounding to nearest or toward zero, which round -t
// to minus the rounding of t, s * (v * ratio) is v * (s * ratio), whose
// product by s, exact, lies off y's chain (the ratio depends on the divisor
// alone): y's numerator is v * (s * ratio) - s * u, each formula's own
// difference of the same two values, its chain as long as the floor's.
// Rounding up or down it is not, and a branch on the control word's
// rounding field, predicted wherever the caller keeps one direction, takes
// the kept path's s * (v * ratio) instead.  The frame holds s twice, the
// control word over the lower copy's low half.
__asm__(R"asm(
.macro symmetric_y_numerator s
	symmetric_product \s, flds
	fsubrp	%st, %st(2)                       # denominator, y's numerator
.endm

# The parity flag set when the control word at `cw`(%esp) rounds to nearest (00)
# or toward zero (11): its rounding field, bits 10 and 11, is the high
# byte's 0x0c, which has an even number of bits set just then.
.macro test_symmetric_rounding cw
	testb	$0x0c, 1+\cw(%esp)
.endm

	candidate path_symmetric_ratio
	choose_indices 12
	sign_from_ecx
	frame_push %eax
	frame_push %eax                           # s at 0 and 4(%esp), a at 12(%esp)
	fnstcw	(%esp)
	arithmetic_in_registers "24(%esp,%ecx,4)", "20(%esp,%edx,4)", "16(%esp,%ecx,4)", "12(%esp,%edx,4)"
	fdiv	%st(3), %st                       # x, v, u, denominator, ratio
	store_x path_symmetric_ratio, 8
	test_symmetric_rounding 0
	jnp	.Lsymmetric_ratio_directed
	symmetric_y_numerator 4(%esp)
	return_y 8
.Lsymmetric_ratio_directed:
	fmulp	%st, %st(3)                       # u, denominator, v * ratio
	signed_y_numerator 4(%esp)
	return_y 8
	end_candidate path_symmetric_ratio, 8, 5
)asm");

// symmetric_ratio_word: the same with a one-word frame, s as a 16-bit
// integer (2 * EDX - 1) in its low half, loaded by filds, the control word
// in its high half.
__asm__(R"asm(
	candidate path_symmetric_ratio_word
	choose_indices 12
	leal	-1(%edx,%edx), %eax               # s: A 1, B -1
	frame_push %eax
	fnstcw	2(%esp)
	arithmetic_in_registers "20(%esp,%ecx,4)", "16(%esp,%edx,4)", "12(%esp,%ecx,4)", "8(%esp,%edx,4)"
	fdiv	%st(3), %st
	store_x path_symmetric_ratio_word, 4
	test_symmetric_rounding 2
	jnp	.Lsymmetric_ratio_word_directed
	symmetric_product (%esp)
	fsubrp	%st, %st(2)
	return_y 4
.Lsymmetric_ratio_word_directed:
	directed_product (%esp)
	fsubrp	%st, %st(2)
	return_y 4
	end_candidate path_symmetric_ratio_word, 4, 5
)asm");

// symmetric_late_nan: symmetric_ratio_word with x's NaN test moved to its
// binary32 bits, by integer instructions once both parts are stored, in
// place of fucomi between x's division and y's numerator; s = 2 * ECX + 1,
// -1 for A and 1 for B, and y's numerator s * u - v * (s * ratio).  The
// parts go to the frame, not over the arguments, which the NaN path reads:
// x to a word of its own, y over s and the control word.  Where x is NaN,
// y's operations have run first; the NaN path computes y by the same
// operations on the same values (its formula the ordinary path's unless c
// or d is a NaN, and then the ratio is a NaN and raises nothing), so the
// flags come out the same.  The path that src/smith_x87.inc kept at b448be6,
// instruction for instruction.
__asm__(R"asm(
.macro return_late_nan_flds name
	fdivrp	%st, %st(1)                       # y
	fstps	4(%esp)
	movl	(%esp), %eax
	movl	4(%esp), %edx
	x_nan_test .L\name\()_nan
	frame_pop 8
	ret
	left_frame 8
.endm

	candidate path_symmetric_late_nan
	choose_indices 12
	leal	1(%ecx,%ecx), %eax                # s: A -1, B 1
	frame_push %eax
	frame_push %eax                           # s, control word, x's word; a at 12(%esp)
	fnstcw	2(%esp)
	arithmetic_in_registers "24(%esp,%ecx,4)", "20(%esp,%edx,4)", "16(%esp,%ecx,4)", "12(%esp,%edx,4)"
	fdiv	%st(3), %st                       # x, v, u, denominator, ratio
	fstps	4(%esp)                           # v, u, denominator, ratio
	test_symmetric_rounding 2
	late_product (%esp)
	late_delivery .Lpath_symmetric_late_nan_nan
	end_candidate path_symmetric_late_nan, 8, 0
)asm");

// symmetric_late_cw: symmetric_late_nan with the control word stored just
// before its test, after x's store, in place of first thing: the i686 path
// from 47cc783 to 0aba98c, instruction for instruction.
__asm__(R"asm(
# The path up to y's product: the comparison, s twice in the frame, x
# stored, and the control word's test.
.macro late_cw_head
	choose_indices 12
	leal	1(%ecx,%ecx), %eax                # s: A -1, B 1
	frame_push %eax
	frame_push %eax
	arithmetic_in_registers "24(%esp,%ecx,4)", "20(%esp,%edx,4)", "16(%esp,%ecx,4)", "12(%esp,%edx,4)"
	fdiv	%st(3), %st
	fstps	4(%esp)
	fnstcw	2(%esp)
	test_symmetric_rounding 2
.endm

.macro late_cw name, skew=-1
	candidate \name, \skew
	late_cw_head
	late_product (%esp)
	late_delivery .L\name\()_nan
	end_candidate \name, 8, 0
.endm
	late_cw path_symmetric_late_cw
)asm");

// late_cw_at_N: symmetric_late_cw, instruction for instruction, its entry
// N bytes past a 64-byte boundary: what the code's alignment alone moves.
__asm__(R"asm(
	late_cw path_late_cw_at_0, 0
	late_cw path_late_cw_at_16, 16
	late_cw path_late_cw_at_32, 32
	late_cw path_late_cw_at_48, 48
)asm");

// late_cw_pop: symmetric_late_cw delivering by pops: y's word popped into
// EDX and x's into EAX, the frame gone with them, then x's NaN test, whose
// exit jumps straight to the NaN path (42 instructions, one fewer): the
// i686 path from 6d9ad77, instruction for instruction.  On this processor
// the count alone costs throughput (floor_nops).
// late_cw_pop_through does the same with the rounding to nearest or toward
// zero falling through and the tail written out for both forms, so that
// no branch is taken on the way.
__asm__(R"asm(
.macro pop_parts
	fsubp	%st, %st(2)
	fdivrp	%st, %st(1)
	fstps	(%esp)
	popl	%edx                              # y's bits
	.cfi_adjust_cfa_offset -4
	popl	%eax                              # x's bits
	.cfi_adjust_cfa_offset -4
.endm

.macro pop_tail
	pop_parts
	x_nan_test divsc3_nan_path
	ret
	left_frame 8
.endm


.macro late_cw_pop name, skew=-1
	candidate \name, \skew
	late_cw_head
	late_product (%esp)
	pop_tail
	end_candidate \name, 8, 0
.endm

.macro late_cw_pop_through name, skew=-1
	candidate \name, \skew
	late_cw_head
	jnp	1f
	symmetric_product (%esp)
	pop_tail
1:	directed_product (%esp)
	pop_tail
	end_candidate \name, 8, 0
.endm

	late_cw_pop path_late_cw_pop
	late_cw_pop path_late_cw_pop_at_0, 0
	late_cw_pop_through path_late_cw_pop_through
)asm");

// lean: symmetric_late_cw in fewer instructions, for on this processor the
// count alone costs throughput (floor_nops): the magnitudes doubled by
// imull $2 from memory (one instruction each in place of a load and an
// and), x's NaN test by fucomi on the register (two in place of four: a
// quiet NaN raises nothing there, and x, a quotient of extended values
// inside the range, is never a subnormal or a signalling NaN), and the
// parts delivered by pops: 39 instructions.  lean_integer_nan keeps the
// test on x's bits, after both stores and the pops: 40.
__asm__(R"asm(
.macro lean_head
	imull	$2, 12(%esp), %eax                # |c| * 2 as bits
	imull	$2, 16(%esp), %ecx                # |d| * 2
	xorl	%edx, %edx
	cmpl	%ecx, %eax                        # carry: formula A
	setb	%dl
	sbbl	%ecx, %ecx
	leal	1(%ecx,%ecx), %eax                # s: A -1, B 1
	frame_push %eax
	frame_push %eax
	arithmetic_in_registers "24(%esp,%ecx,4)", "20(%esp,%edx,4)", "16(%esp,%ecx,4)", "12(%esp,%edx,4)"
	fdiv	%st(3), %st                       # x, v, u, denominator, ratio
.endm

.macro lean_y tail=pop_parts
	fnstcw	2(%esp)
	test_symmetric_rounding 2
	late_product (%esp)
	\tail
.endm

	candidate path_lean
	lean_head
	fucomi	%st(0), %st
	jp	.Lpath_lean_nan
	fstps	4(%esp)
	lean_y
	ret
	left_frame 8
	end_candidate path_lean, 8, 5

	candidate path_lean_integer_nan
	lean_head
	fstps	4(%esp)
	lean_y pop_tail
	end_candidate path_lean_integer_nan, 8, 0
)asm");

// symmetric_late_nan_flds: symmetric_late_nan with s as binary32 bits,
// loaded by flds, the control word in x's word, tested before x's store
// overwrites it (no instruction between the test and its branch sets the
// flags).
__asm__(R"asm(
	candidate path_symmetric_late_nan_flds
	choose_indices 12
	sign_from_ecx
	frame_push %eax
	frame_push %eax                           # x's word, s; a at 12(%esp)
	fnstcw	(%esp)
	arithmetic_in_registers "24(%esp,%ecx,4)", "20(%esp,%edx,4)", "16(%esp,%ecx,4)", "12(%esp,%edx,4)"
	test_symmetric_rounding 0
	fdiv	%st(3), %st                       # x, v, u, denominator, ratio
	fstps	(%esp)                            # v, u, denominator, ratio
	jnp	.Lsymmetric_late_nan_flds_directed
	symmetric_y_numerator 4(%esp)
	return_late_nan_flds path_symmetric_late_nan_flds
.Lsymmetric_late_nan_flds_directed:
	fmulp	%st, %st(3)                       # u, denominator, v * ratio
	signed_y_numerator 4(%esp)
	return_late_nan_flds path_symmetric_late_nan_flds
	end_candidate path_symmetric_late_nan_flds, 8, 0
)asm");

// signed_copies: symmetric_late_cw without the products by s when rounding
// to nearest or toward zero.  u' = s * u and v' = s * v, -u and -v for
// formula A, are copies of a and b with their sign bits flipped by integer
// xor (exact, raising nothing), pushed into the frame; y's numerator
// s * u - v * (s * ratio) is then u' - v' * ratio, for v' * ratio and
// v * (s * ratio) have the same exact value and so the same rounding in
// every direction.  Rounding up or down it is s * u - s * (v * ratio) as
// the kept path's, with s * u loaded as u'.  The arithmetic is the floor's;
// the flips lie on the dividend's chain.  Frame: s and the control word at
// 0, x at 4, a' and b' at 8 and 12 (a, b, c, d at 20 to 32).
__asm__(R"asm(
	candidate path_signed_copies
	choose_indices 12
	movl	%ecx, %eax
	shll	$31, %eax                         # A: the sign bit, B: 0
	xorl	8(%esp), %eax
	frame_push %eax                           # b'
	movl	%ecx, %eax
	shll	$31, %eax
	xorl	8(%esp), %eax
	frame_push %eax                           # a', b'; a at 12(%esp)
	leal	1(%ecx,%ecx), %eax                # s: A -1, B 1
	frame_push %eax
	frame_push %eax                           # s, x's word, a', b'; a at 20(%esp)
	signed_copies_x87 20, %ecx, %edx
	late_delivery .Lpath_signed_copies_nan, 16
	end_candidate path_signed_copies, 16, 0
)asm");

// flipped: no product by s when rounding to nearest or toward zero, and no
// operation more than the floor's.  With p' = s * p and u' = s * u (-c and
// -a for formula A, made by flipping the sign bits of c and a in place,
// exact and raising nothing; for B, s = 1 and nothing changes), ratio' =
// p' / q is s * ratio, rounding -t to minus the rounding of t, and every
// other value is the kept path's: p' * ratio' + q and u' * ratio' + v have
// the exact values of p * ratio + q and u * ratio + v, and y's numerator
// u' - v * ratio' is s * u - v * (s * ratio).  So the control word is read
// first, and the directed roundings take the kept path's form.  Where x is
// NaN, a and c are flipped back before the NaN path reads them.
__asm__(R"asm(
	candidate path_flipped
	frame_reserve 8                           # a, b, c, d at 12 to 24(%esp)
	fnstcw	2(%esp)
	test_symmetric_rounding 2
	jnp	.Lflipped_directed
	choose_indices 20
	movl	%ecx, %eax
	shll	$31, %eax                         # A: the sign bit, B: 0
	xorl	%eax, 12(%esp)                    # a' = s a for A, a for B
	xorl	%eax, 20(%esp)                    # c'
	arithmetic_in_registers "24(%esp,%ecx,4)", "20(%esp,%edx,4)", "16(%esp,%ecx,4)", "12(%esp,%edx,4)"
	fdiv	%st(3), %st                       # x, v, u', denominator, ratio'
	fstps	4(%esp)
	fmulp	%st, %st(3)                       # u', denominator, v * ratio'
	late_delivery .Lflipped_back, 8, %edx     # y's numerator u' - v * ratio'
.Lflipped_back:
	shll	$31, %ecx
	xorl	%ecx, 12(%esp)
	xorl	%ecx, 20(%esp)
	jmp	.Lpath_flipped_nan
.Lflipped_directed:
	choose_indices 20
	leal	1(%ecx,%ecx), %eax                # s: A -1, B 1
	movl	%eax, (%esp)
	arithmetic_in_registers "24(%esp,%ecx,4)", "20(%esp,%edx,4)", "16(%esp,%ecx,4)", "12(%esp,%edx,4)"
	fdiv	%st(3), %st
	fstps	4(%esp)
	directed_product (%esp)
	late_delivery .Lpath_flipped_nan
	end_candidate path_flipped, 8, 0
)asm");

// The kept path for nearest and toward zero only (no test of the control
// word) from s on, for the references below: the divisor parts at p and q,
// the dividend's from the indices in ECX and EDX.
__asm__(R"asm(
.macro kept_late_reference name, p, q
	leal	1(%ecx,%ecx), %eax
	frame_push %eax
	frame_push %eax
	arithmetic_in_registers "\p", "\q", "16(%esp,%ecx,4)", "12(%esp,%edx,4)"
	fdiv	%st(3), %st
	fstps	4(%esp)
	symmetric_product (%esp)
	late_delivery .L\name\()_nan
	end_candidate \name, 8, 0
.endm
)asm");

// Two references, not candidates: each computes formula A whatever the
// operands (so it is wrong for half of all divisors and is not checked),
// to price one part of the kept path.  kept_without_sign is the kept path
// without s; kept_plain_divisor that with the divisor parts read from plain
// addresses; symmetric_only symmetric_ratio's path for nearest and toward
// zero without the test of the control word (wrong rounding up or down, and
// so not checked either); kept_untested_mode the kept path (symmetric_late_nan)
// without that test, which prices it, kept_late_plain_divisor that with
// the divisor from plain addresses (wrong for B too), and kept_fixed_indices
// that with formula A's indices whatever the operands, no comparison.
__asm__(R"asm(
	candidate reference_kept_without_sign
	choose_indices 12
	arithmetic_in_registers "16(%esp,%ecx,4)", "12(%esp,%edx,4)", "8(%esp,%ecx,4)", "4(%esp,%edx,4)"
	deliver_x reference_kept_without_sign, 0
	fsubrp	%st, %st(2)
	return_y 0
	end_candidate reference_kept_without_sign, 0, 5

	candidate reference_symmetric_only
	choose_indices 12
	sign_from_ecx
	frame_push %eax
	arithmetic_in_registers "20(%esp,%ecx,4)", "16(%esp,%edx,4)", "12(%esp,%ecx,4)", "8(%esp,%edx,4)"
	fdiv	%st(3), %st
	store_x reference_symmetric_only, 4
	symmetric_y_numerator (%esp)
	return_y 4
	end_candidate reference_symmetric_only, 4, 5

	candidate reference_kept_untested_mode
	choose_indices 12
	kept_late_reference reference_kept_untested_mode, "24(%esp,%ecx,4)", "20(%esp,%edx,4)"

	candidate reference_kept_late_plain_divisor
	choose_indices 12
	kept_late_reference reference_kept_late_plain_divisor, 20(%esp), 24(%esp)

	candidate reference_kept_fixed_indices
	movl	$-1, %ecx                         # formula A's indices, whatever c and d
	movl	$1, %edx
	kept_late_reference reference_kept_fixed_indices, "24(%esp,%ecx,4)", "20(%esp,%edx,4)"

	candidate reference_kept_plain_divisor
	choose_indices 12
	arithmetic_in_registers 12(%esp), 16(%esp), "8(%esp,%ecx,4)", "4(%esp,%edx,4)"
	deliver_x reference_kept_plain_divisor, 0
	fsubrp	%st, %st(2)
	return_y 0
	end_candidate reference_kept_plain_divisor, 0, 5
)asm");

// References, not candidates: the floor's code (gcc's, formula A whatever
// the operands) as assembler, and the same with `nops` one-byte nops, which
// do nothing but take their room in the processor's window: what a path's
// instruction count alone costs it.
__asm__(R"asm(
.macro floor_code name, nops
	candidate \name
	frame_reserve 12
	flds	24(%esp)
	flds	28(%esp)
	fld	%st(1)
	fdiv	%st(1), %st
	fmul	%st, %st(2)
	fxch	%st(2)
	faddp	%st, %st(1)
	.rept	\nops
	nop
	.endr
	flds	16(%esp)
	flds	20(%esp)
	fld	%st(1)
	fmul	%st(4), %st
	fadd	%st(1), %st
	fdiv	%st(3), %st
	fstps	4(%esp)
	fmulp	%st, %st(3)
	movl	4(%esp), %eax
	fsubrp	%st, %st(2)
	fdivrp	%st, %st(1)
	fstps	4(%esp)
	movl	4(%esp), %edx
	frame_pop 12
	ret
	left_frame 12
	end_candidate \name, 12, 0
.endm
	floor_code reference_floor_code, 0
	floor_code reference_floor_nops, 16
)asm");

#elif defined(__x86_64__)

// The x86-64 candidates: a, b, c, d arrive in %xmm0-%xmm3 and the quotient
// goes back in %xmm0, x in bits 0-31 and y in 32-63.  Each makes a frame
// above %rsp (nothing is kept below it) and leaves for the routine's NaN
// path with the frame left, the x87 register stack empty and %xmm0-%xmm3
// as they came, which that path reads.  The x87 body is the kept path's
// unless a candidate says otherwise.
__asm__(R"asm(
	.set	stack_pointer, %rsp
.macro entry_mark
	endbr64
.endm

# A frame of `size` bytes with a, b, c, d stored at its top, size-16 to
# size-4(%rsp); `frame_pop size` before a way out, `left_frame size` after.
.macro enter_frame size
	frame_reserve \size
	movss	%xmm0, \size-16(%rsp)
	movss	%xmm1, \size-12(%rsp)
	movss	%xmm2, \size-8(%rsp)
	movss	%xmm3, \size-4(%rsp)
.endm

# The comparison, RCX -1 for formula A and 0 for B, RDX 1 for A and 0 for B,
# s = 2 * RCX + 1 in EAX: `compare_in_memory c` reads c and d back from
# c(%rsp) and c+4(%rsp), where the entry stored them; compare_in_registers
# takes their bits from %xmm2 and %xmm3 by movd.
.macro compare_tail
	andl	$0x7fffffff, %eax
	andl	$0x7fffffff, %ecx
	xorl	%edx, %edx
	cmpl	%ecx, %eax                        # carry: formula A
	setb	%dl
	sbbq	%rcx, %rcx
	leal	1(%rcx,%rcx), %eax                # s: A -1, B 1
.endm

.macro compare_in_memory c
	movl	\c(%rsp), %eax
	movl	4+\c(%rsp), %ecx
	compare_tail
.endm

.macro compare_in_registers
	movd	%xmm2, %eax
	movd	%xmm3, %ecx
	compare_tail
.endm

# The kept path's x87 body, a at `a`(%rsp), its 8-byte frame at `frame`(%rsp)
# holding s: x to frame+4, y to frame, the register stack empty, x's bits
# in EAX and its NaN test done (to .L<name>_nan).  `early_x` set also
# loads x into %xmm5 just after its store (%xmm0 must reach the NaN path as
# it came).
.macro kept_x87 name, a, frame, early_x=0
	kept_x87_at \name, \frame, "\a+12(%rsp,%rcx,4)", "\a+8(%rsp,%rdx,4)", "\a+4(%rsp,%rcx,4)", "\a(%rsp,%rdx,4)", \early_x
.endm

# The kept path's arithmetic up to x's division, p, q, u, v at the
# addresses given: x, v, u, denominator, ratio on the register stack.
.macro kept_x_at p, q, u, v
	flds	\p                                # p
	flds	\q                                # q, p
	fld	%st(1)
	fdiv	%st(1), %st                       # ratio, q, p
	fmul	%st, %st(2)
	fxch	%st(2)
	faddp	%st, %st(1)                       # denominator, ratio
	flds	\u                                # u
	flds	\v                                # v, u, denominator, ratio
	fld	%st(1)
	fmul	%st(4), %st
	fadd	%st(1), %st                       # x's numerator, v, u, ...
	fdiv	%st(3), %st                       # x, v, u, denominator, ratio
.endm

# The same with a at `a`(%rsp) and the operands chosen by ECX and EDX.
.macro kept_x a
	kept_x_at "\a+12(%rsp,%rcx,4)", "\a+8(%rsp,%rdx,4)", "\a+4(%rsp,%rcx,4)", "\a(%rsp,%rdx,4)"
.endm

# kept_x87 with p, q, u, v at the addresses given.
.macro kept_x87_at name, frame, p, q, u, v, early_x=0
	kept_x_at "\p", "\q", "\u", "\v"
	fstps	\frame+4(%rsp)
	.if \early_x
	movss	\frame+4(%rsp), %xmm5
	.endif
	fnstcw	\frame+2(%rsp)
	testb	$0x0c, \frame+3(%rsp)
	late_product \frame(%rsp)
	late_parts .L\name\()_nan, \frame
.endm

# Delivery from the frame at `frame`: x at frame+4, y at frame.
.macro return_parts size, frame, early_x=0
	.if \early_x
	movss	\frame(%rsp), %xmm1
	frame_pop \size
	unpcklps %xmm1, %xmm5
	movaps	%xmm5, %xmm0
	.else
	movss	\frame+4(%rsp), %xmm0
	movss	\frame(%rsp), %xmm1
	frame_pop \size
	unpcklps %xmm1, %xmm0
	.endif
	ret
	left_frame \size
.endm

# The kept path from the comparison on, for the candidates that differ from
# it only in how they store the operands (a at 8(%rsp) in a 24-byte frame):
# `compare` (compare_in_memory with c's offset `c`, or
# compare_in_registers), s to the frame, the x87 body and the delivery.
.macro kept_from_compare name, compare, c, early_x=0
	\compare \c
	movl	%eax, (%rsp)                      # s
	kept_x87 \name, 8, 0, \early_x
	return_parts 24, 0, \early_x
	end_candidate \name, 24
.endm

# The same from the x87 body on, for the candidates that store p, q, u, v
# where the body reads them, at the addresses given (s at (%rsp)).
.macro kept_from_x87 name, p, q, u, v
	kept_x87_at \name, 0, "\p", "\q", "\u", "\v"
	return_parts 24, 0
	end_candidate \name, 24
.endm
)asm");

// kept: the routine's x86-64 path from its first version to d386d5c, its
// operands stored by movss at the top of a 24-byte frame and c and d read
// back for the comparison, the parts loaded back one by one and put
// together by unpcklps.  The variants below start from it.
__asm__(R"asm(
	candidate path_kept
	enter_frame 24
	kept_from_compare path_kept, compare_in_memory, 16
)asm");

// kept_at_N: kept, its entry N bytes past a 64-byte boundary.
__asm__(R"asm(
.macro kept_at name, skew
	candidate \name, \skew
	enter_frame 24
	kept_from_compare \name, compare_in_memory, 16
.endm
	kept_at path_kept_at_0, 0
	kept_at path_kept_at_16, 16
	kept_at path_kept_at_32, 32
	kept_at path_kept_at_48, 48
)asm");

// register_compare: the comparison on c's and d's bits taken from %xmm2 and
// %xmm3 by movd, not read back from the stores.
__asm__(R"asm(
	candidate path_register_compare
	enter_frame 24
	kept_from_compare path_register_compare, compare_in_registers
)asm");

// early_x: x loaded into %xmm0 just after its store, as the floor does,
// not after y's.
__asm__(R"asm(
	candidate path_early_x
	enter_frame 24
	kept_from_compare path_early_x, compare_in_memory, 16, early_x=1
)asm");

// register_compare_early_x: both.
__asm__(R"asm(
	candidate path_register_compare_early_x
	enter_frame 24
	kept_from_compare path_register_compare_early_x, compare_in_registers, early_x=1
)asm");

// x_from_eax: x into %xmm0 from EAX, where the NaN test has its bits, by
// movd, in place of a second load of them.
__asm__(R"asm(
	candidate path_x_from_eax
	enter_frame 24
	compare_in_memory 16
	movl	%eax, (%rsp)
	kept_x87 path_x_from_eax, 8, 0
	movd	%eax, %xmm0
	movss	(%rsp), %xmm1
	frame_pop 24
	unpcklps %xmm1, %xmm0
	ret
	left_frame 24
	end_candidate path_x_from_eax, 24
)asm");

// placed_stores: the comparison from %xmm2 and %xmm3 first, then each
// operand stored where its role is read (p, q, u, v at 16, 20, 8 and
// 12(%rsp)), the store addresses indexed by the comparison, and the x87
// loads at plain addresses.
__asm__(R"asm(
	candidate path_placed_stores
	frame_reserve 24
	compare_in_registers
	movl	%eax, (%rsp)
	movss	%xmm2, 20(%rsp,%rcx,4)            # c: p for A, q for B
	movss	%xmm3, 16(%rsp,%rdx,4)            # d: q for A, p for B
	movss	%xmm0, 12(%rsp,%rcx,4)            # a: u for A, v for B
	movss	%xmm1, 8(%rsp,%rdx,4)             # b: v for A, u for B
	kept_from_x87 path_placed_stores, 16(%rsp), 20(%rsp), 8(%rsp), 12(%rsp)
)asm");

// placed_divisor and placed_dividend: placed_stores for one pair only, the
// other pair stored at plain addresses and read from indexed ones.
__asm__(R"asm(
	candidate path_placed_divisor
	frame_reserve 24
	movss	%xmm0, 8(%rsp)
	movss	%xmm1, 12(%rsp)
	compare_in_registers
	movl	%eax, (%rsp)
	movss	%xmm2, 20(%rsp,%rcx,4)            # c: p for A, q for B
	movss	%xmm3, 16(%rsp,%rdx,4)            # d
	kept_from_x87 path_placed_divisor, 16(%rsp), 20(%rsp), "12(%rsp,%rcx,4)", "8(%rsp,%rdx,4)"

	candidate path_placed_dividend
	frame_reserve 24
	movss	%xmm2, 16(%rsp)
	movss	%xmm3, 20(%rsp)
	compare_in_registers
	movl	%eax, (%rsp)
	movss	%xmm0, 12(%rsp,%rcx,4)            # a: u for A, v for B
	movss	%xmm1, 8(%rsp,%rdx,4)             # b
	kept_from_x87 path_placed_dividend, "20(%rsp,%rcx,4)", "16(%rsp,%rdx,4)", 8(%rsp), 12(%rsp)
)asm");

// register_select: each pair put in the formula's order in SSE registers,
// t = (c ^ d) & ~M and p = c ^ t, q = d ^ t with M all ones for formula A
// (bitwise operations, which raise nothing and read no MXCSR setting), the
// same for a and b; stored and loaded at plain addresses.
// register_select_divisor does so for c and d only, the dividend read from
// indexed addresses as in the kept path.
__asm__(R"asm(
.macro select_divisor
	movd	%ecx, %xmm4                       # M in the low lane
	movaps	%xmm2, %xmm5
	xorps	%xmm3, %xmm5
	andnps	%xmm5, %xmm4                      # t = (c ^ d) & ~M
	movaps	%xmm2, %xmm6
	xorps	%xmm4, %xmm6
	movss	%xmm6, 16(%rsp)                   # p
	xorps	%xmm3, %xmm4
	movss	%xmm4, 20(%rsp)                   # q
.endm

	candidate path_register_select
	frame_reserve 24
	compare_in_registers
	movl	%eax, (%rsp)
	movd	%ecx, %xmm7
	select_divisor
	movaps	%xmm0, %xmm5
	xorps	%xmm1, %xmm5
	andnps	%xmm5, %xmm7                      # (a ^ b) & ~M
	movaps	%xmm0, %xmm6
	xorps	%xmm7, %xmm6
	movss	%xmm6, 8(%rsp)                    # u
	xorps	%xmm1, %xmm7
	movss	%xmm7, 12(%rsp)                   # v
	kept_from_x87 path_register_select, 16(%rsp), 20(%rsp), 8(%rsp), 12(%rsp)

	candidate path_register_select_divisor
	frame_reserve 24
	movss	%xmm0, 8(%rsp)
	movss	%xmm1, 12(%rsp)
	compare_in_registers
	movl	%eax, (%rsp)
	select_divisor
	kept_from_x87 path_register_select_divisor, 16(%rsp), 20(%rsp), "12(%rsp,%rcx,4)", "8(%rsp,%rdx,4)"
)asm");

// pair_stores: the operands stored as two 8-byte pairs, (a, b) and (c, d),
// each put together by unpcklps, in place of four 4-byte stores; the
// comparison from %xmm2 and %xmm3.
__asm__(R"asm(
	candidate path_pair_stores
	frame_reserve 24
	movaps	%xmm0, %xmm4
	unpcklps %xmm1, %xmm4
	movq	%xmm4, 8(%rsp)                    # a, b
	movaps	%xmm2, %xmm5
	unpcklps %xmm3, %xmm5
	movq	%xmm5, 16(%rsp)                   # c, d
	kept_from_compare path_pair_stores, compare_in_registers
)asm");

// pair_divisor: only (c, d), off the dividend's chain, as one 8-byte store;
// a and b by movss, as the kept path, the comparison from the registers:
// the path that src/x86_64/divsc3.cpp keeps from dc4ab98, instruction for
// instruction but for the scratch register (%xmm4 there).
__asm__(R"asm(
	candidate path_pair_divisor
	frame_reserve 24
	movss	%xmm0, 8(%rsp)
	movss	%xmm1, 12(%rsp)
	movaps	%xmm2, %xmm5
	unpcklps %xmm3, %xmm5
	movq	%xmm5, 16(%rsp)                   # c, d
	kept_from_compare path_pair_divisor, compare_in_registers
)asm");

// one_store: all four in one 16-byte store.
__asm__(R"asm(
	candidate path_one_store
	frame_reserve 24
	movaps	%xmm0, %xmm4
	unpcklps %xmm1, %xmm4
	movaps	%xmm2, %xmm5
	unpcklps %xmm3, %xmm5
	movlhps	%xmm5, %xmm4
	movups	%xmm4, 8(%rsp)                    # a, b, c, d
	kept_from_compare path_one_store, compare_in_registers
)asm");

// one_load: the parts in the frame in the quotient's order, x below y, and
// both loaded by one 8-byte movq in place of two movss and unpcklps (the
// load is not forwarded from the two 4-byte stores: it waits for them to
// reach the cache).  s and the control word sit in y's word.
__asm__(R"asm(
	candidate path_one_load
	enter_frame 24
	compare_in_memory 16
	movl	%eax, 4(%rsp)                     # s
	kept_x 8
	fstps	(%rsp)
	fnstcw	6(%rsp)
	testb	$0x0c, 7(%rsp)
	late_product 4(%rsp)
	fsubp	%st, %st(2)
	fdivrp	%st, %st(1)
	fstps	4(%rsp)
	movl	(%rsp), %eax
	x_nan_test .Lpath_one_load_nan, %rax
	movq	(%rsp), %xmm0
	frame_pop 24
	ret
	left_frame 24
	end_candidate path_one_load, 24
)asm");

// signed_copies: no product by s at all when rounding to nearest or toward
// zero.  With u' = s * u and v' = s * v, -u and -v for formula A, made by
// flipping the sign bits of copies of a and b (xorps with a mask from the
// comparison, in SSE registers, exact and raising nothing) and stored
// beside them, y's numerator s * u - v * (s * ratio) is u' - v' * ratio:
// v' * ratio and v * (s * ratio) have the same exact value, so the same
// rounding in every direction.  Rounding up or down, the kept form
// s * u - s * (v * ratio), with s * u loaded as u'.  The arithmetic is then
// the floor's, 9 operations; u' and v' are two more loads.  Frame: s and
// the control word at 0, x at 4, a' = s_A * a and b' = s_A * b at 8 and 12
// (s_A the sign of formula A, -1, where the comparison chose A, 1
// otherwise), a, b, c, d at 16 to 28.
__asm__(R"asm(
.macro signed_copies name, compare, c, unmasked=0
	enter_frame 32
	\compare \c
	movl	%eax, (%rsp)                      # s
	.if \unmasked
	xorps	%xmm4, %xmm4
	.else
	movl	%ecx, %eax
	shll	$31, %eax                         # A: the sign bit, B: 0
	movd	%eax, %xmm4
	.endif
	movaps	%xmm0, %xmm5
	xorps	%xmm4, %xmm5
	movss	%xmm5, 8(%rsp)                    # a'
	movaps	%xmm1, %xmm6
	xorps	%xmm4, %xmm6
	movss	%xmm6, 12(%rsp)                   # b'
	signed_copies_x87 16, %rcx, %rdx
	late_parts .L\name\()_nan, 0, %rax
	return_parts 32, 0
	end_candidate \name, 32
.endm

	candidate path_signed_copies
	signed_copies path_signed_copies, compare_in_memory, 24
	candidate path_signed_copies_registers
	signed_copies path_signed_copies_registers, compare_in_registers
)asm");

// flipped: no product by s when rounding to nearest or toward zero, and no
// operation more than the floor's.  With p' = s * p and u' = s * u (-c and
// -a for formula A; for B, s = 1 and nothing changes), stored in place of c
// and a with their sign bits flipped by xorps (exact, raising nothing),
// ratio' = p' / q is s * ratio, rounding -t to minus the rounding of t, and
// every other value is the kept path's: p' * ratio' + q and u' * ratio' + v
// have the exact values of p * ratio + q and u * ratio + v, and y's
// numerator u' - v * ratio' is s * u - v * (s * ratio).  So the control word
// is read first; the directed roundings take the kept path.  The NaN path
// reads %xmm0-%xmm3, which keep a, b, c, d.
__asm__(R"asm(
.macro flipped name, compare, c
	frame_reserve 24
	fnstcw	2(%rsp)
	testb	$0x0c, 3(%rsp)
	jnp	.L\name\()_directed
	compare_in_registers
	movl	%ecx, %eax
	shll	$31, %eax                         # A: the sign bit, B: 0
	movd	%eax, %xmm4
	movaps	%xmm0, %xmm5
	xorps	%xmm4, %xmm5
	movss	%xmm5, 8(%rsp)                    # a' = -a for A, a for B
	movss	%xmm1, 12(%rsp)
	movaps	%xmm2, %xmm6
	xorps	%xmm4, %xmm6
	movss	%xmm6, 16(%rsp)                   # c'
	movss	%xmm3, 20(%rsp)
	kept_x 8                                 # x, v, u', denominator, ratio'
	fstps	4(%rsp)
	fmulp	%st, %st(3)                       # u', denominator, v * ratio'
	late_parts .L\name\()_nan, 0, %rax        # y's numerator u' - v * ratio'
	return_parts 24, 0
.L\name\()_directed:
	movss	%xmm0, 8(%rsp)
	movss	%xmm1, 12(%rsp)
	movss	%xmm2, 16(%rsp)
	movss	%xmm3, 20(%rsp)
	kept_from_compare \name, \compare, \c
.endm

	candidate path_flipped
	flipped path_flipped, compare_in_memory, 16
)asm");

// flipped_in_place: flipped with a and c flipped in %xmm0 and %xmm2
// themselves (flipped back at the NaN exit, for the NaN path reads them),
// no copies, and no s: 49 instructions, as the kept path, with three x87
// operations fewer.
__asm__(R"asm(
	candidate path_flipped_in_place
	frame_reserve 24
	fnstcw	2(%rsp)
	testb	$0x0c, 3(%rsp)
	jnp	.Lflipped_in_place_directed
	movd	%xmm2, %eax
	movd	%xmm3, %ecx
	andl	$0x7fffffff, %eax
	andl	$0x7fffffff, %ecx
	xorl	%edx, %edx
	cmpl	%ecx, %eax
	setb	%dl
	sbbq	%rcx, %rcx
	movl	%ecx, %eax
	shll	$31, %eax                         # A: the sign bit, B: 0
	movd	%eax, %xmm4
	xorps	%xmm4, %xmm0                      # a'
	movss	%xmm0, 8(%rsp)
	movss	%xmm1, 12(%rsp)
	xorps	%xmm4, %xmm2                      # c'
	movss	%xmm2, 16(%rsp)
	movss	%xmm3, 20(%rsp)
	kept_x 8                                 # x, v, u', denominator, ratio'
	fstps	4(%rsp)
	fmulp	%st, %st(3)                       # u', denominator, v * ratio'
	late_parts .Lflipped_in_place_back, 0, %rax # y's numerator u' - v * ratio'
	return_parts 24, 0
.Lflipped_in_place_back:
	xorps	%xmm4, %xmm0
	xorps	%xmm4, %xmm2
	jmp	.Lpath_flipped_in_place_nan
.Lflipped_in_place_directed:
	movss	%xmm0, 8(%rsp)
	movss	%xmm1, 12(%rsp)
	movss	%xmm2, 16(%rsp)
	movss	%xmm3, 20(%rsp)
	kept_from_compare path_flipped_in_place, compare_in_memory, 16
)asm");

// kept_through: kept with the rounding to nearest or toward zero falling
// through and the tail written out for both forms: no branch taken.
__asm__(R"asm(
.macro kept_tail name
	late_parts .L\name\()_nan
	return_parts 24, 0
.endm
	candidate path_kept_through
	enter_frame 24
	compare_in_memory 16
	movl	%eax, (%rsp)
	kept_x 8
	fstps	4(%rsp)
	fnstcw	2(%rsp)
	testb	$0x0c, 3(%rsp)
	jnp	1f
	symmetric_product (%rsp)
	kept_tail path_kept_through
1:	directed_product (%rsp)
	kept_tail path_kept_through
	end_candidate path_kept_through, 24
)asm");

// lean: kept in fewer instructions, for on this processor the count alone
// costs throughput (floor_nops): the magnitudes doubled by imull $2 from
// the frame, and x's NaN test by fucomi on the register (a quiet NaN raises
// nothing there; x is never a subnormal or a signalling NaN): 45
// instructions.  lean_integer_nan keeps the test on x's bits: 47.
__asm__(R"asm(
.macro lean_head
	enter_frame 24
	imull	$2, 16(%rsp), %eax                # |c| * 2 as bits
	imull	$2, 20(%rsp), %ecx
	xorl	%edx, %edx
	cmpl	%ecx, %eax
	setb	%dl
	sbbq	%rcx, %rcx
	leal	1(%rcx,%rcx), %eax                # s
	movl	%eax, (%rsp)
	kept_x 8
.endm

.macro lean_y
	fstps	4(%rsp)
	fnstcw	2(%rsp)
	testb	$0x0c, 3(%rsp)
	late_product (%rsp)
	fsubp	%st, %st(2)
	fdivrp	%st, %st(1)
	fstps	(%rsp)
.endm

	candidate path_lean
	lean_head
	fucomi	%st(0), %st
	jp	.Llean_nan
	lean_y
	return_parts 24, 0
.Llean_nan:
	.rept	5
	fstp	%st(0)
	.endr
	jmp	.Lpath_lean_nan
	end_candidate path_lean, 24

	candidate path_lean_integer_nan
	lean_head
	lean_y
	movl	4(%rsp), %eax
	x_nan_test .Lpath_lean_integer_nan_nan
	return_parts 24, 0
	end_candidate path_lean_integer_nan, 24
)asm");

// lean_pair: lean with the divisor as one 8-byte store, (c, d) put
// together by unpcklps (pair_divisor), the magnitudes doubled by imull from
// that store: 46 instructions.  lean_pair_registers takes them from %xmm2
// and %xmm3 by movd instead: 48.
__asm__(R"asm(
.macro lean_pair name, registers
	candidate \name
	frame_reserve 24
	movss	%xmm0, 8(%rsp)
	movss	%xmm1, 12(%rsp)
	movaps	%xmm2, %xmm5
	unpcklps %xmm3, %xmm5
	movq	%xmm5, 16(%rsp)                   # c, d
	.if \registers
	movd	%xmm2, %eax
	addl	%eax, %eax
	movd	%xmm3, %ecx
	addl	%ecx, %ecx
	.else
	imull	$2, 16(%rsp), %eax
	imull	$2, 20(%rsp), %ecx
	.endif
	xorl	%edx, %edx
	cmpl	%ecx, %eax
	setb	%dl
	sbbq	%rcx, %rcx
	leal	1(%rcx,%rcx), %eax
	movl	%eax, (%rsp)
	kept_x 8
	fucomi	%st(0), %st
	jp	.L\name\()_nan_pop
	lean_y
	return_parts 24, 0
.L\name\()_nan_pop:
	.rept	5
	fstp	%st(0)
	.endr
	jmp	.L\name\()_nan
	end_candidate \name, 24
.endm
	lean_pair path_lean_pair, 0
	lean_pair path_lean_pair_registers, 1
)asm");

// References, not candidates, to price signed_copies' parts:
// extra_stores is the kept path with signed_copies' two extra stores made
// and not read; body_only is signed_copies' x87 body with the kept path's
// products by s in place of the copies (s * u - v * (s * ratio) in every
// direction, so wrong rounding up or down).
__asm__(R"asm(
	candidate reference_extra_stores
	enter_frame 32
	compare_in_memory 24
	movl	%eax, (%rsp)
	movl	%ecx, %eax
	shll	$31, %eax
	movd	%eax, %xmm4
	movaps	%xmm0, %xmm5
	xorps	%xmm4, %xmm5
	movss	%xmm5, 8(%rsp)
	movaps	%xmm1, %xmm6
	xorps	%xmm4, %xmm6
	movss	%xmm6, 12(%rsp)
	kept_x87 reference_extra_stores, 16, 0
	return_parts 32, 0
	end_candidate reference_extra_stores, 32

	candidate reference_body_only
	enter_frame 24
	compare_in_memory 16
	movl	%eax, (%rsp)
	flds	20(%rsp,%rcx,4)
	flds	16(%rsp,%rdx,4)
	fld	%st(1)
	fdiv	%st(1), %st
	fmul	%st, %st(2)
	fxch	%st(2)
	faddp	%st, %st(1)                       # denominator, ratio
	flds	12(%rsp,%rcx,4)                   # u
	fmul	%st(2), %st
	flds	8(%rsp,%rdx,4)                    # v
	faddp	%st, %st(1)
	fdiv	%st(1), %st                       # x, denominator, ratio
	fstps	4(%rsp)
	filds	(%rsp)                            # s, denominator, ratio
	fmul	%st, %st(2)                       # s, denominator, s * ratio
	flds	8(%rsp,%rdx,4)
	fmulp	%st, %st(3)                       # s, denominator, v * (s * ratio)
	flds	12(%rsp,%rcx,4)
	fmulp	%st, %st(1)                       # s * u, denominator, ...
	late_parts .Lreference_body_only_nan, 0, %rax
	return_parts 24, 0
	end_candidate reference_body_only, 24
)asm");

// A reference, not a candidate: signed_copies with a' = a and b' = b
// whatever the formula (wrong for A), the copies' stores not waiting for
// the comparison.
__asm__(R"asm(
	candidate reference_copies_unmasked
	signed_copies reference_copies_unmasked, compare_in_memory, 24, 1
)asm");

// A reference, not a candidate: the kept path with formula A's indices
// whatever the operands, no comparison (wrong for B), to price the choice.
__asm__(R"asm(
	candidate reference_fixed_indices
	enter_frame 24
	movq	$-1, %rcx
	movl	$1, %edx
	movl	$-1, (%rsp)
	kept_x87 reference_fixed_indices, 8, 0
	return_parts 24, 0
	end_candidate reference_fixed_indices, 24
)asm");

// References, not candidates: the floor's code (gcc's, formula A whatever
// the operands) as assembler, and the same with `nops` one-byte nops, which
// do nothing but take their room in the processor's window: what a path's
// instruction count alone costs it.
__asm__(R"asm(
.macro floor_code name, nops
	candidate \name
	frame_reserve 24
	movss	%xmm0, 12(%rsp)
	flds	12(%rsp)
	movss	%xmm1, 12(%rsp)
	flds	12(%rsp)
	movss	%xmm2, 12(%rsp)
	flds	12(%rsp)
	movss	%xmm3, 12(%rsp)
	flds	12(%rsp)
	fld	%st(1)
	fdiv	%st(1), %st
	fmul	%st, %st(2)
	fxch	%st(1)
	faddp	%st, %st(2)
	.rept	\nops
	nop
	.endr
	fld	%st(0)
	fmul	%st(4), %st
	fadd	%st(3), %st
	fdiv	%st(2), %st
	fstps	12(%rsp)
	movss	12(%rsp), %xmm0
	fmulp	%st, %st(2)
	fxch	%st(1)
	fsubp	%st, %st(2)
	fdivrp	%st, %st(1)
	fstps	12(%rsp)
	movss	12(%rsp), %xmm1
	frame_pop 24
	unpcklps %xmm1, %xmm0
	ret
	left_frame 24
	end_candidate \name, 24
.endm
	floor_code reference_floor_code, 0
	floor_code reference_floor_nops, 16
)asm");

#endif

__asm__(R"asm(
	.popsection
)asm");
