// What single x87 instructions cost a call on the processor at hand, the
// ones that a routine with exact flags must choose among: the bare
// formula A (four products, two divisions, two binary32 stores) as a
// function, and copies of it with one instruction or step added, timed in
// the benchmarks' latency and throughput loops (timing_loops.h).  i386 only.
// Run by hand, on one core: taskset -c N build/x87_status_costs
// --benchmark_repetitions=20 --benchmark_enable_random_interleaving=true
// --benchmark_report_aggregates_only=true; the ratio of each one's time to
// formula_a's in the same environment is what the step costs.  The
// precision_24 benchmarks run under precision control 24, where the copies
// that set 64 bits and back do what the correctly rounded object does there.

#include <benchmark/benchmark.h>

#include "timing_loops.h"

using namespace divsc3_bench;

// a, b, c, d at 60, 64, 68, 72 off %esp after the 56-byte frame, as in the
// correctly rounded routine; x, y back in EAX, EDX.
// (Assembler text with tabs, laid out by hand.)
// clang-format off
#define X87_COST(name, before, after)                                          \
  "	.globl	" #name "\n" #name ":\n"                                        \
  "	subl	$56, %esp\n" before                                              \
  "	flds	72(%esp)\n	fmul	%st(0), %st\n	flds	68(%esp)\n"                  \
  "	fmul	%st(0), %st\n	faddp	%st, %st(1)\n	flds	60(%esp)\n"              \
  "	fmuls	68(%esp)\n	flds	64(%esp)\n	fmuls	72(%esp)\n"                  \
  "	faddp	%st, %st(1)\n	fdiv	%st(1), %st\n	flds	64(%esp)\n"              \
  "	fmuls	68(%esp)\n	flds	60(%esp)\n	fmuls	72(%esp)\n"                  \
  "	fsubrp	%st, %st(1)\n	fdivp	%st, %st(2)\n	fstps	8(%esp)\n"           \
  "	fstps	12(%esp)\n" after "	movl	8(%esp), %eax\n"                      \
  "	movl	12(%esp), %edx\n	addl	$56, %esp\n	ret\n"

#define SET_64_BITS                                                            \
  "	fnstcw	0(%esp)\n	movzwl	0(%esp), %eax\n	orl	$0x300, %eax\n"           \
  "	movw	%ax, 2(%esp)\n	fldcw	2(%esp)\n"

__asm__(".text\n" X87_COST(formula_a, "", "")
        X87_COST(fnstsw_to_memory, "	fnstsw	4(%esp)\n", "")
        X87_COST(fnstsw_to_ax, "	fnstsw	%ax\n	movw	%ax, 4(%esp)\n", "")
        X87_COST(fnstsw_at_the_end, "", "	fnstsw	4(%esp)\n")
        X87_COST(fnstcw, "	fnstcw	0(%esp)\n", "")
        X87_COST(precision_test,
                 "	movl	$0x24000000, 16(%esp)\n	flds	16(%esp)\n	fld1\n"
                 "	fadd	%st(1), %st\n	fld1\n	fsubrp	%st, %st(1)\n"
                 "	fucomip	%st(1), %st\n	fstp	%st(0)\n	jne	1f\n1:\n",
                 "")
        X87_COST(twenty_four_nops, ".rept 24\n	nop\n.endr\n", "")
        X87_COST(fldcw_64_and_back, SET_64_BITS, "	fldcw	0(%esp)\n")
        X87_COST(fnstsw_then_fldcw_64_and_back,
                 "	fnstsw	4(%esp)\n" SET_64_BITS, "	fldcw	0(%esp)\n"));
// clang-format on

extern "C" {
complex_float formula_a(float, float, float, float);
complex_float fnstsw_to_memory(float, float, float, float);
complex_float fnstsw_to_ax(float, float, float, float);
complex_float fnstsw_at_the_end(float, float, float, float);
complex_float fnstcw(float, float, float, float);
complex_float precision_test(float, float, float, float);
complex_float twenty_four_nops(float, float, float, float);
complex_float fldcw_64_and_back(float, float, float, float);
complex_float fnstsw_then_fldcw_64_and_back(float, float, float, float);
}

int main(int argc, char **argv) {
  const std::vector<operands> chain = random_formula_chain();
  const std::vector<operands> sets = random_formula_sets();
  const auto add = [&chain, &sets](const char *name, divide f, int precision) {
    register_latency_and_throughput(
        std::string(name) + (precision == 24 ? "/precision_24" : ""), f, chain,
        sets, rounding::nearest, precision);
  };
  add("formula_a", formula_a, 64);
  add("fnstsw_to_memory", fnstsw_to_memory, 64);
  add("fnstsw_to_ax", fnstsw_to_ax, 64);
  add("fnstsw_at_the_end", fnstsw_at_the_end, 64);
  add("fnstcw", fnstcw, 64);
  add("precision_test", precision_test, 64);
  add("twenty_four_nops", twenty_four_nops, 64);
  add("formula_a", formula_a, 24);
  add("fldcw_64_and_back", fldcw_64_and_back, 24);
  add("fnstsw_then_fldcw_64_and_back", fnstsw_then_fldcw_64_and_back, 24);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
