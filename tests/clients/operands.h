/* Operands that the client programs divide with the `/` operator, and that
   direct_calls passes to __divsc3 itself.  Shared by C and C++. */
#ifndef DIVSC3_CLIENT_OPERANDS_H
#define DIVSC3_CLIENT_OPERANDS_H

#include <float.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static const float client_operands[][4] = {
    {1, 2, 3, 4},
    {1, -16, 1, -15},
    {1, 1, 1, -1},
    {-0.0f, -0.0f, 1, 0},
    {3e38f, 3e38f, 2, 2},
    {1e-35f, 0, 1e-40f, 1e-30f},
    {FLT_MAX, 0, 0.5f, 0},
    {1, 1, 0, 0},
    {1, 1, -0.0f, 0},
    {INFINITY, INFINITY, 0, 1},
    {INFINITY, 0, 0, 1},
    {1, 1, INFINITY, INFINITY},
    {1, -2, INFINITY, -INFINITY},
    {NAN, 0, 1, 0},
    {0, 0, 0, 0},
};

enum {
  client_operand_count = sizeof client_operands / sizeof client_operands[0]
};

/* One line per division: the operands' bits and the quotient's, with any NaN
   part written as "nan" since only NaN-ness is compared. */
static void print_quotient(const float *operands, float x, float y) {
  const float parts[6] = {operands[0], operands[1], operands[2],
                          operands[3], x,           y};
  for (int i = 0; i < 6; ++i) {
    uint32_t u;
    memcpy(&u, &parts[i], sizeof u);
    if (i >= 4 && isnan(parts[i]))
      printf(" nan");
    else
      printf(" 0x%08x", (unsigned)u);
    if (i == 3) printf(" ->");
  }
  printf("\n");
}

#endif
