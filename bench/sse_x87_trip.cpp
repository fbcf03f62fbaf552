// What the x86-64 entries' trip through memory costs a value: a dependent
// chain of round trips SSE register -> memory -> x87 -> memory -> SSE
// register (movss, flds, fstps, movss), against the i386 entries' general
// register -> memory -> x87 -> memory -> general register (movl), and each
// register file's store-to-load forwarding alone.  One iteration is one
// round trip; the figure per iteration is its latency.
#include <cstdio>

#include <benchmark/benchmark.h>

#include "processor.h"

namespace {

constexpr long trips = 1000;

// Each chain runs n round trips on the 8 bytes at memory.
void sse_x87_sse(long n, float *memory) {
  __asm__ volatile("xorps %%xmm0, %%xmm0\n"
                   "1:\n\t"
                   "movss %%xmm0, (%1)\n\t"
                   "flds (%1)\n\t"
                   "fstps 4(%1)\n\t"
                   "movss 4(%1), %%xmm0\n\t"
                   "dec %0\n\t"
                   "jnz 1b"
                   : "+r"(n)
                   : "r"(memory)
                   : "xmm0", "memory", "st");
}

void general_x87_general(long n, float *memory) {
  __asm__ volatile("xorl %%eax, %%eax\n"
                   "1:\n\t"
                   "movl %%eax, (%1)\n\t"
                   "flds (%1)\n\t"
                   "fstps 4(%1)\n\t"
                   "movl 4(%1), %%eax\n\t"
                   "dec %0\n\t"
                   "jnz 1b"
                   : "+r"(n)
                   : "r"(memory)
                   : "eax", "memory", "st");
}

void sse_forwarding(long n, float *memory) {
  __asm__ volatile("xorps %%xmm0, %%xmm0\n"
                   "1:\n\t"
                   "movss %%xmm0, (%1)\n\t"
                   "movss (%1), %%xmm0\n\t"
                   "dec %0\n\t"
                   "jnz 1b"
                   : "+r"(n)
                   : "r"(memory)
                   : "xmm0", "memory");
}

void general_forwarding(long n, float *memory) {
  __asm__ volatile("xorl %%eax, %%eax\n"
                   "1:\n\t"
                   "movl %%eax, (%1)\n\t"
                   "movl (%1), %%eax\n\t"
                   "dec %0\n\t"
                   "jnz 1b"
                   : "+r"(n)
                   : "r"(memory)
                   : "eax", "memory");
}

void x87_forwarding(long n, float *memory) {
  __asm__ volatile("1:\n\t"
                   "flds (%1)\n\t"
                   "fstps (%1)\n\t"
                   "dec %0\n\t"
                   "jnz 1b"
                   : "+r"(n)
                   : "r"(memory)
                   : "memory", "st");
}

void timed(benchmark::State &state, void (*chain)(long, float *)) {
  float memory[2] = {};
  for (auto _ : state)
    chain(trips, memory);
  state.SetItemsProcessed(state.iterations() * trips);
}

} // namespace

int main(int argc, char **argv) {
  std::printf("processor: %s\n", divsc3_bench::processor().c_str());
  const struct {
    const char *name;
    void (*chain)(long, float *);
  } chains[] = {{"sse_x87_sse", sse_x87_sse},
                {"general_x87_general", general_x87_general},
                {"sse_forwarding", sse_forwarding},
                {"general_forwarding", general_forwarding},
                {"x87_forwarding", x87_forwarding}};
  for (const auto &c : chains)
    benchmark::RegisterBenchmark(c.name, timed, c.chain);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
