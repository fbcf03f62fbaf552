// SPDX-License-Identifier: BSL-1.0
//
// Both routines' arithmetic is only right as x87 extended arithmetic, one
// rounding per operation, with infinities and NaNs honoured: a target or
// flags that break it stop the compilation here.  Each routine's source
// includes this first, so that it speaks before any other header fails for
// a wrong target.  Each architecture's source then checks that it is
// compiled for its own.
#ifndef DIVSC3_SRC_X87_ONLY_H
#define DIVSC3_SRC_X87_ONLY_H

#if !defined(__i386__) && !(defined(__x86_64__) && defined(__LP64__))
#error "__divsc3 here is x86 code: compile it for i686 (-m32) or x86-64 (-m64)"
#endif
// -mno-80387 takes the x87 away (as -msoft-float does for gcc, where it is
// the same flag).  gcc says so by defining _SOFT_FLOAT; clang defines nothing
// for it but refuses every function of long double type, so the function
// below makes its refusal name the cause ahead of any other error.
#if defined(_SOFT_FLOAT)
#error "-mno-80387 (or -msoft-float) leaves no x87: compile without it"
#endif
#if defined(__clang__)
namespace divsc3_x87_only {
inline long double x87_needed_so_compile_without_mno_80387() { return 0; }
} // namespace divsc3_x87_only
#endif
#if __LDBL_MANT_DIG__ != 64
#error "long double must be the x87 80-bit format (no -mlong-double-64 or -128)"
#endif
#if defined(__FAST_MATH__)
#error "-ffast-math breaks the routine's arithmetic: compile it without it"
#endif
#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "-ffinite-math-only breaks the routine's NaN and infinity handling"
#endif
#if defined(__i386__) && defined(__SSE_MATH__)
#error "-mfpmath=sse would classify in SSE registers and change MXCSR flags"
#endif
// On x86-64 float arithmetic is SSE whatever -mfpmath says, and the routine
// does none: every working value is a long double, which is x87 there too.
// The arguments and the result travel in SSE registers, which need SSE2.
#if defined(__x86_64__) && !defined(__SSE2__)
#error "the x86-64 calling convention needs SSE2: compile without -mno-sse2"
#endif

#endif
