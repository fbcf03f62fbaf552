// Prints the processor line of processor.h, as "processor: ...", for the
// make targets' record (processor.sh).
#include <cstdio>

#include "processor.h"

int main() {
  std::printf("processor: %s\n", divsc3_bench::processor().c_str());
  return 0;
}
