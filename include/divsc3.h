/* Single-precision complex division for i686 and x86-64: the run-time
 * routine that compilers call for `float _Complex` and `std::complex<float>`
 * division.
 *
 * __divsc3(a, b, c, d) returns (a + b i) / (c + d i) by Smith's method with
 * every intermediate value in the x87 80-bit extended format, so that each
 * part is rounded to binary32 once.  A quotient that comes out NaN in both
 * parts is replaced by the infinity or zero the operands call for: a nonzero
 * dividend over a zero divisor, an infinite dividend over a finite divisor,
 * a finite dividend over an infinite divisor.  The caller's rounding mode,
 * precision control and exception flags are used as they stand and never
 * changed.
 *
 * The symbol is hidden: link the object (or the archive) into each
 * executable or shared object that divides, and no module re-exports it.
 */
#ifndef DIVSC3_H
#define DIVSC3_H

#ifdef __cplusplus
extern "C" {
#define DIVSC3_COMPLEX_FLOAT __complex__ float
#else
#define DIVSC3_COMPLEX_FLOAT float _Complex
#endif

DIVSC3_COMPLEX_FLOAT __divsc3(float a, float b, float c, float d);

#ifdef __cplusplus
}
#endif

#undef DIVSC3_COMPLEX_FLOAT

#endif /* DIVSC3_H */
