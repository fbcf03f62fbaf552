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
// so it is either formula's numerator in every rounding direction).
//
// With a frame, the arguments sit higher by its size; nothing is stored
// below %esp, which a signal handler may overwrite.

// The arguments' offsets on entry: a, b, c, d at 4, 8, 12 and 16(%esp).

__asm__(
#include "support/frozen_path.inc"
    R"asm(
	.pushsection .text

# Delivery after the register-form arithmetic, in two halves around the
# candidate's own y's numerator.  deliver_x starts from x's numerator, v, u,
# the denominator and the ratio, and leaves u, the denominator and v * ratio;
# the candidate leaves the denominator and y's numerator; deliver_y divides
# and returns.  `frame` is the frame's size.
.macro deliver_x name, frame
	fdiv	%st(3), %st                       # x, v, u, denominator, ratio
	fucomi	%st(0), %st
	jp	.L\name\()_nan
	fstps	4+\frame(%esp)                    # v, u, denominator, ratio
	fmulp	%st, %st(3)                       # u, denominator, v * ratio
.endm

.macro deliver_y name, frame
	fdivrp	%st, %st(1)                       # y
	fstps	8+\frame(%esp)
	movl	4+\frame(%esp), %eax
	movl	8+\frame(%esp), %edx
	.if \frame
	addl	$\frame, %esp
	.cfi_adjust_cfa_offset -\frame
	.endif
	ret
	.cfi_adjust_cfa_offset \frame
.L\name\()_nan:
	fstp	%st(0)
	fstp	%st(0)
	fstp	%st(0)
	fstp	%st(0)
	fstp	%st(0)
	.if \frame
	addl	$\frame, %esp
	.cfi_adjust_cfa_offset -\frame
	.endif
	jmp	divsc3_nan_path
.endm

# y's numerator s * (v * ratio) - s * u, s = ±1 at `s`.
.macro signed_y_numerator s
	flds	\s                                # s, u, denominator, v * ratio
	fmul	%st, %st(3)                       # s, u, denominator, s * (v * ratio)
	fmulp	%st, %st(1)                       # s * u, denominator, ...
	fsubrp	%st, %st(2)                       # denominator, y's numerator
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

.macro entry name
	.p2align 4
	.globl	\name
	.type	\name, @function
\name:
	.cfi_startproc
	endbr32
.endm

.macro end name
	.cfi_endproc
	.size	\name, .-\name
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
	entry	path_branch
	movl	12(%esp), %eax
	movl	16(%esp), %edx
	andl	$0x7fffffff, %eax
	andl	$0x7fffffff, %edx
	cmpl	%edx, %eax
	jae	.Lbranch_b
	flds	12(%esp)
	fdivs	16(%esp)
	fld	%st(0)
	fmuls	12(%esp)
	fadds	16(%esp)
	fld	%st(1)
	fmuls	8(%esp)
	fsubs	4(%esp)
	fxch	%st(2)
	fmuls	4(%esp)
	fadds	8(%esp)
	jmp	.Lbranch_deliver
.Lbranch_b:
	flds	16(%esp)
	fdivs	12(%esp)
	fld	%st(0)
	fmuls	16(%esp)
	fadds	12(%esp)
	fld	%st(1)
	fmuls	4(%esp)
	fsubrs	8(%esp)
	fxch	%st(2)
	fmuls	8(%esp)
	fadds	4(%esp)
.Lbranch_deliver:
	fdiv	%st(1), %st
	fucomi	%st(0), %st
	jp	.Lbranch_nan
	fstps	4(%esp)
	fdivrp	%st, %st(1)
	fstps	8(%esp)
	movl	4(%esp), %eax
	movl	8(%esp), %edx
	ret
.Lbranch_nan:
	fstp	%st(0)
	fstp	%st(0)
	fstp	%st(0)
	jmp	divsc3_nan_path
	end	path_branch
)asm");

// branch_after_ratio: the ratio's division issued from indexed addresses
// before the branch, so that a mispredicted branch refetches while the
// division runs; the rest with plain addresses.
__asm__(R"asm(
	entry	path_branch_after_ratio
	choose_indices 12
	flds	16(%esp,%ecx,4)
	fdivs	12(%esp,%edx,4)                   # ratio
	jae	.Lbranch_after_ratio_b
	fld	%st(0)
	fmuls	12(%esp)
	fadds	16(%esp)
	fld	%st(1)
	fmuls	8(%esp)
	fsubs	4(%esp)
	fxch	%st(2)
	fmuls	4(%esp)
	fadds	8(%esp)
	fdiv	%st(1), %st
	fucomi	%st(0), %st
	jp	.Lbranch_after_ratio_nan
	fstps	4(%esp)
	fdivrp	%st, %st(1)
	fstps	8(%esp)
	movl	4(%esp), %eax
	movl	8(%esp), %edx
	ret
.Lbranch_after_ratio_b:
	fld	%st(0)
	fmuls	16(%esp)
	fadds	12(%esp)
	fld	%st(1)
	fmuls	4(%esp)
	fsubrs	8(%esp)
	fxch	%st(2)
	fmuls	8(%esp)
	fadds	4(%esp)
	fdiv	%st(1), %st
	fucomi	%st(0), %st
	jp	.Lbranch_after_ratio_nan
	fstps	4(%esp)
	fdivrp	%st, %st(1)
	fstps	8(%esp)
	movl	4(%esp), %eax
	movl	8(%esp), %edx
	ret
.Lbranch_after_ratio_nan:
	fstp	%st(0)
	fstp	%st(0)
	fstp	%st(0)
	jmp	divsc3_nan_path
	end	path_branch_after_ratio
)asm");

// sign_indexed: the landed path with y's numerator as s * (v * ratio) - s * u,
// s = ±1 pushed as a binary32, in place of the two fcmov.
__asm__(R"asm(
	entry	path_sign_indexed
	choose_indices 12
	movl	%ecx, %eax
	andl	$0x80000000, %eax
	xorl	$0xbf800000, %eax                 # s: A 1, B -1
	pushl	%eax
	.cfi_adjust_cfa_offset 4
	flds	20(%esp,%ecx,4)                   # p
	fdivs	16(%esp,%edx,4)                   # ratio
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
	fdiv	%st(1), %st
	fucomi	%st(0), %st
	jp	.Lsign_indexed_nan
	fstps	8(%esp)
	fdivrp	%st, %st(1)
	fstps	12(%esp)
	movl	8(%esp), %eax
	movl	12(%esp), %edx
	addl	$4, %esp
	.cfi_adjust_cfa_offset -4
	ret
	.cfi_adjust_cfa_offset 4
.Lsign_indexed_nan:
	fstp	%st(0)
	fstp	%st(0)
	fstp	%st(0)
	addl	$4, %esp
	.cfi_adjust_cfa_offset -4
	jmp	divsc3_nan_path
	end	path_sign_indexed
)asm");

// registers_indexed: each operand loaded once from its indexed address, the
// arithmetic between registers as the floor's, s = ±1 pushed: the path that
// src/smith_x87.inc keeps.
__asm__(R"asm(
	entry	path_registers_indexed
	choose_indices 12
	movl	%ecx, %eax
	andl	$0x80000000, %eax
	xorl	$0xbf800000, %eax
	pushl	%eax
	.cfi_adjust_cfa_offset 4
	arithmetic_in_registers "20(%esp,%ecx,4)", "16(%esp,%edx,4)", "12(%esp,%ecx,4)", "8(%esp,%edx,4)"
	deliver_x registers_indexed, 4
	signed_y_numerator (%esp)
	deliver_y registers_indexed, 4
	end	path_registers_indexed
)asm");

// frame: the four operands' bits chosen by integer cmov into a frame, each
// loaded once from a plain address, s = ±1 beside them, the arithmetic
// between registers.
__asm__(R"asm(
	entry	path_frame
	subl	$20, %esp
	.cfi_adjust_cfa_offset 20
	# a, b, c, d at 24, 28, 32, 36; p, q, u, v, s at 0, 4, 8, 12, 16.
	movl	32(%esp), %eax
	addl	%eax, %eax                        # |c| * 2 as bits
	movl	36(%esp), %edx
	addl	%edx, %edx
	cmpl	%edx, %eax                        # carry: formula A
	sbbl	%ecx, %ecx
	movl	36(%esp), %eax
	cmovb	32(%esp), %eax
	movl	%eax, 0(%esp)                     # p
	movl	32(%esp), %eax
	cmovb	36(%esp), %eax
	movl	%eax, 4(%esp)                     # q
	movl	28(%esp), %eax
	cmovb	24(%esp), %eax
	movl	%eax, 8(%esp)                     # u
	movl	24(%esp), %eax
	cmovb	28(%esp), %eax
	movl	%eax, 12(%esp)                    # v
	andl	$0x80000000, %ecx
	xorl	$0xbf800000, %ecx
	movl	%ecx, 16(%esp)                    # s
	arithmetic_in_registers 0(%esp), 4(%esp), 8(%esp), 12(%esp)
	deliver_x frame, 20
	signed_y_numerator 16(%esp)
	deliver_y frame, 20
	end	path_frame
)asm");

// divisor_frame: the divisor parts' bits chosen by integer cmov into a frame
// (they are not on a chain of dependent divisions), the dividend parts read
// from their indexed addresses, the arithmetic between registers.
__asm__(R"asm(
	entry	path_divisor_frame
	subl	$12, %esp
	.cfi_adjust_cfa_offset 12
	# a, b, c, d at 16, 20, 24, 28; p, q, s at 0, 4, 8.
	choose_indices 24
	movl	28(%esp), %eax
	cmovb	24(%esp), %eax
	movl	%eax, 0(%esp)                     # p
	movl	24(%esp), %eax
	cmovb	28(%esp), %eax
	movl	%eax, 4(%esp)                     # q
	movl	%ecx, %eax
	andl	$0x80000000, %eax
	xorl	$0xbf800000, %eax
	movl	%eax, 8(%esp)                     # s
	arithmetic_in_registers 0(%esp), 4(%esp), "20(%esp,%ecx,4)", "16(%esp,%edx,4)"
	deliver_x divisor_frame, 12
	signed_y_numerator 8(%esp)
	deliver_y divisor_frame, 12
	end	path_divisor_frame
)asm");

// registers_branch: the branch on the comparison, each formula in the
// register form with plain addresses and its own y's numerator.
__asm__(R"asm(
	entry	path_registers_branch
	movl	12(%esp), %eax
	movl	16(%esp), %edx
	andl	$0x7fffffff, %eax
	andl	$0x7fffffff, %edx
	cmpl	%edx, %eax
	jae	.Lregisters_branch_b
	arithmetic_in_registers 12(%esp), 16(%esp), 4(%esp), 8(%esp)
	deliver_x registers_branch_a, 0
	fsubrp	%st, %st(2)                       # v * ratio - u
	deliver_y registers_branch_a, 0
.Lregisters_branch_b:
	arithmetic_in_registers 16(%esp), 12(%esp), 8(%esp), 4(%esp)
	deliver_x registers_branch_b, 0
	fsubp	%st, %st(2)                        # u - v * ratio
	deliver_y registers_branch_b, 0
	end	path_registers_branch
)asm");

// both_subtractions: operands indexed and loaded once, both v * ratio - u
// and u - v * ratio, and one fcmov of the formula's.  y's numerator is
// chosen before the NaN test, which overwrites the comparison's carry; the
// last x87 instruction is y's store, as in the others, so that the status
// word's condition codes come out the same.
__asm__(R"asm(
	entry	path_both_subtractions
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
	fucomi	%st(0), %st
	jp	.Lboth_subtractions_nan
	fstps	4(%esp)                           # y's numerator, v * ratio - u, ...
	fstp	%st(1)                            # y's numerator, denominator, ratio
	fxch	%st(2)
	fstp	%st(0)                            # denominator, y's numerator
	fdivrp	%st, %st(1)
	fstps	8(%esp)
	movl	4(%esp), %eax
	movl	8(%esp), %edx
	ret
.Lboth_subtractions_nan:
	fstp	%st(0)
	fstp	%st(0)
	fstp	%st(0)
	fstp	%st(0)
	fstp	%st(0)
	jmp	divsc3_nan_path
	end	path_both_subtractions
)asm");

// fcmov_divisor: c and d loaded from plain addresses and put in the
// formula's order by two fcmov, the dividend indexed, s = ±1 pushed.
__asm__(R"asm(
	entry	path_fcmov_divisor
	choose_indices 12
	flds	16(%esp)
	flds	12(%esp)                          # c, d
	fld	%st(0)
	fcmovnb	%st(2), %st                       # p, c, d
	fxch	%st(2)
	fcmovnb	%st(1), %st                       # q, c, p
	fstp	%st(1)                            # q, p
	movl	%ecx, %eax                        # the carry no longer needed
	andl	$0x80000000, %eax
	xorl	$0xbf800000, %eax
	pushl	%eax
	.cfi_adjust_cfa_offset 4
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
	deliver_x fcmov_divisor, 4
	signed_y_numerator (%esp)
	deliver_y fcmov_divisor, 4
	end	path_fcmov_divisor
)asm");

// factors: no choice of operands at all.  With (alpha, beta) = (ratio, 1)
// for formula A and (1, ratio) for B, both formulas are
// x = (a * alpha + b * beta) / denominator and
// y = (b * alpha - a * beta) / denominator, for a product by 1 is exact:
// the dividend is read from plain addresses, and the two fcmov that choose
// alpha and beta depend on the divisor alone, off a chain of dependent
// divisions.
__asm__(R"asm(
	entry	path_factors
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
	fucomi	%st(0), %st
	jp	.Lfactors_nan
	fstps	4(%esp)
	fmulp	%st, %st(2)                       # a, b * alpha, denominator, beta
	fmulp	%st, %st(3)                       # b * alpha, denominator, a * beta
	fsubp	%st, %st(2)                       # denominator, y's numerator
	fdivrp	%st, %st(1)
	fstps	8(%esp)
	movl	4(%esp), %eax
	movl	8(%esp), %edx
	ret
.Lfactors_nan:
	fstp	%st(0)
	fstp	%st(0)
	fstp	%st(0)
	fstp	%st(0)
	fstp	%st(0)
	fstp	%st(0)
	jmp	divsc3_nan_path
	end	path_factors
)asm");

// Two references, not candidates: each computes formula A whatever the
// operands (so it is wrong for half of all divisors and is not checked),
// to price one part of the kept path.  kept_without_sign is the kept path
// without s; kept_plain_divisor that with the divisor parts read from plain
// addresses.
__asm__(R"asm(
	entry	reference_kept_without_sign
	choose_indices 12
	arithmetic_in_registers "16(%esp,%ecx,4)", "12(%esp,%edx,4)", "8(%esp,%ecx,4)", "4(%esp,%edx,4)"
	deliver_x kept_without_sign, 0
	fsubrp	%st, %st(2)
	deliver_y kept_without_sign, 0
	end	reference_kept_without_sign

	entry	reference_kept_plain_divisor
	choose_indices 12
	arithmetic_in_registers 12(%esp), 16(%esp), "8(%esp,%ecx,4)", "4(%esp,%edx,4)"
	deliver_x kept_plain_divisor, 0
	fsubrp	%st, %st(2)
	deliver_y kept_plain_divisor, 0
	end	reference_kept_plain_divisor
)asm");

__asm__(R"asm(
	.popsection
)asm");
