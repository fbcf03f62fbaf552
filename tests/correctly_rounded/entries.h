// The entries that the correctly rounded suites link beside __divsc3: the
// standard object, its entry renamed, and the correctly rounded object's
// slow path, made global for the tests.
#ifndef DIVSC3_CHECK_CORRECTLY_ROUNDED_ENTRIES_H
#define DIVSC3_CHECK_CORRECTLY_ROUNDED_ENTRIES_H

extern "C" __complex__ float divsc3_standard(float, float, float, float);
extern "C" __complex__ float divsc3_slow_path(float, float, float, float);

#endif
