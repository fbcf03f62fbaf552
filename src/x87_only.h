// SPDX-License-Identifier: BSL-1.0
//
// Both routines' arithmetic is only right as x87 extended arithmetic, one
// rounding per operation, with infinities and NaNs honoured: a target or
// flags that break it stop the compilation here.  Each routine's source
// includes this first, so that it speaks before any other header fails for
// a wrong target.
#ifndef DIVSC3_SRC_X87_ONLY_H
#define DIVSC3_SRC_X87_ONLY_H

#if !defined(__i386__)
#error "__divsc3 here is i386 code: compile it for 32-bit x86 (-m32)"
#endif
#if __LDBL_MANT_DIG__ != 64
#error "long double must be the x87 80-bit format (no -mlong-double-64)"
#endif
#if defined(__FAST_MATH__)
#error "-ffast-math breaks the routine's arithmetic: compile it without it"
#endif
#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "-ffinite-math-only breaks the routine's NaN and infinity handling"
#endif
#if defined(__SSE_MATH__)
#error "-mfpmath=sse would classify in SSE registers and change MXCSR flags"
#endif

#endif
