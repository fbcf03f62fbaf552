// A stand-in for the driver of bench/slow_path_rates.sh, with the driver's
// arguments (CLASS MODE PRECISION COUNT): it calls divsc3_slow_path COUNT / 10
// times for the class well_scaled to nearest at 64 bits and never otherwise,
// then exits with the status in SLOW_PATH_STAND_IN_EXIT (0 by default).
#include <cstdlib>
#include <cstring>

volatile int calls;

extern "C" __attribute__((noinline)) void divsc3_slow_path() {
  calls = calls + 1;
}

int main(int argc, char **argv) {
  if (argc != 5) return 2;
  if (!std::strcmp(argv[1], "well_scaled") &&
      !std::strcmp(argv[2], "nearest") && !std::strcmp(argv[3], "64"))
    for (long i = 0, n = std::atol(argv[4]) / 10; i < n; ++i)
      divsc3_slow_path();
  const char *status = std::getenv("SLOW_PATH_STAND_IN_EXIT");
  return status ? std::atoi(status) : 0;
}
