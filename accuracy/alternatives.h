/* The alternatives that the accuracy report measures beside __divsc3. */
#ifndef DIVSC3_BENCH_ALTERNATIVES_H
#define DIVSC3_BENCH_ALTERNATIVES_H

#ifdef __cplusplus
extern "C" {
#endif

struct division {
  float x, y;
};

struct division textbook_float(float a, float b, float c, float d);
struct division smith_float(float a, float b, float c, float d);
struct division smith_double(float a, float b, float c, float d);

#ifdef __cplusplus
}
#endif

#endif
