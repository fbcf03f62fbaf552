// The frozen ordinary path of commit 0670cb4 (support/frozen_path.inc), which
// frozen_path_test holds the routine's ordinary path to bit for bit: results,
// exception flags and the register stack.  Beside it, the three copies with
// a plausible fault each, one for each thing the comparison reads, which it
// must tell from the frozen path.

__asm__(
#include "support/frozen_path.inc"
    R"asm(
	.pushsection .text
	frozen_path divsc3_frozen_path
	frozen_path frozen_negated_difference, negated_difference
	frozen_path frozen_ordered_nan_test, ordered_nan_test
	frozen_path frozen_register_left, register_left
	.popsection
)asm");
