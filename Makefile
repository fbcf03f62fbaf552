# A thin front for CMake.  Each target first installs what it needs and is
# missing (tools/install-deps.sh), then configures and builds with the i686
# toolchain file (none on a native i386 host), and on an x86-64 host again
# for x86-64 in $(BUILD)/x86_64.
#
# The compilers are chosen the usual way, CC and CXX (g++ and gcc by
# default), on the command line or in the environment.  CFLAGS, CXXFLAGS,
# CPPFLAGS and LDFLAGS reach everything but the routine, whose flags are its
# own.  A change of compiler or flags configures the build folder afresh.
# Short output: no "Entering directory" from the makes that CMake runs below
# this one (the flag reaches them through MAKEFLAGS).
MAKEFLAGS += --no-print-directory
BUILD ?= build
PREFIX ?= /usr/local
FREESTANDING ?= OFF
JOBS ?= $(shell nproc)
N ?= 100000000
SECONDS ?= 60
SEED ?= $(shell date +%s)
CASES ?= 1000000
ifeq ($(origin CC),default)
CC = gcc
endif
ifeq ($(origin CXX),default)
CXX = g++
endif

# install-deps.sh also installs the compilers chosen and their run-times.  It
# removes no package unless REMOVE_CONFLICTS=yes is given.
# apt's output goes to $(BUILD)/install-deps.log, shown only on failure.
DEPS = @CC='$(CC)' CXX='$(CXX)' REMOVE_CONFLICTS='$(REMOVE_CONFLICTS)' \
    DEPS_LOG='$(abspath $(BUILD))/install-deps.log' tools/install-deps.sh

# On an x86-64 host each target runs twice: for i686 in $(BUILD), with the
# i686 toolchain file, and for x86-64 in $(BUILD64).  A native i386 host, or
# an i686 cross compiler, builds the i686 objects alone.
ifeq ($(shell uname -m),x86_64)
TOOLCHAIN = -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
ifeq ($(findstring i686-linux-gnu-,$(CXX)),)
BUILD64 = $(BUILD)/x86_64
# make install puts both side by side, in Debian's multiarch libdirs.
LIBDIR ?= lib/i386-linux-gnu
LIBDIR64 ?= lib/x86_64-linux-gnu
else
SKIP64 = @echo "make: no x86-64 objects: $(CXX) builds for i686 only"
endif
else
SKIP64 = @echo "make: no x86-64 objects: this host is $$(uname -m), not x86-64"
endif

# The settings that a build folder was configured with; when they change,
# CMake starts from a fresh cache, so that it reads the compilers and flags
# again instead of keeping the first ones it saw.
SETTINGS = $(CC)|$(CXX)|$(CFLAGS)|$(CXXFLAGS)|$(CPPFLAGS)|$(LDFLAGS)
# $(call configure,FOLDER,TOOLCHAIN OPTIONS,OPTIONS): configures FOLDER with
# OPTIONS, afresh when the settings changed, and echoes the cmake command it
# runs (without the shell code that decides on --fresh); CMake's own output
# is dropped, its errors are not.  The toolchain file, given again to a
# configured folder, is not "used" again: no warning for that.
configure = @fresh=$$([ "$$(cat $(1)/.settings 2>/dev/null)" = '$(SETTINGS)' ] || \
      echo '--fresh '); \
    echo "cmake $${fresh}-S . -B $(1) $(strip $(2) -DDIVSC3_FREESTANDING=$(FREESTANDING) $(3))"; \
    mkdir -p $(1) && \
    CC='$(CC)' CXX='$(CXX)' CFLAGS='$(strip $(CPPFLAGS) $(CFLAGS))' \
    CXXFLAGS='$(strip $(CPPFLAGS) $(CXXFLAGS))' LDFLAGS='$(LDFLAGS)' \
    cmake $$fresh --no-warn-unused-cli -S . -B $(1) $(2) \
      -DDIVSC3_FREESTANDING=$(FREESTANDING) $(3) >/dev/null
# $(call configure32,OPTIONS) and $(call configure64,OPTIONS): the i686 and
# the x86-64 build folders.
configure32 = $(call configure,$(BUILD),$(TOOLCHAIN) $(if $(LIBDIR),-DCMAKE_INSTALL_LIBDIR=$(LIBDIR)),$(1))
configure64 = $(call configure,$(BUILD64),-DCMAKE_INSTALL_LIBDIR=$(LIBDIR64),$(1))
SAVE_SETTINGS = @printf '%s' '$(SETTINGS)' >$(BUILD)/.settings
SAVE_SETTINGS64 = @printf '%s' '$(SETTINGS)' >$(BUILD64)/.settings
# $(call for64,COMMAND): COMMAND when there is an x86-64 build folder.
for64 = $(if $(BUILD64),$(1),@:)
# A comma inside $(call ...)'s argument would end it.
comma := ,
PRODUCT = divsc3_o divsc3 divsc3_correctly_rounded_o divsc3_correctly_rounded

.PHONY: all test bench bench-paths accuracy fuzz soak install deb-test clean

# $(call whole_number,VARIABLE): stops make with a clear message unless the
# variable is a positive whole number written in digits.
whole_number = @case '$($(1))' in ''|0|*[!0-9]*) \
    echo "make: $(1) must be a positive whole number in digits, not '$($(1))'" >&2; \
    exit 2;; esac

all:
	$(DEPS) build tools
	$(call configure32,-DDIVSC3_TOOLS=ON)
	$(SAVE_SETTINGS)
	cmake --build $(BUILD) -j $(JOBS) --target $(PRODUCT) cdiv
	$(BUILD)/cdiv 1 2 3 4
	$(BUILD)/cdiv --correctly-rounded 1 2 3 4
	$(SKIP64)
	$(call for64,$(call configure64,-DDIVSC3_TOOLS=ON))
	$(call for64,$(SAVE_SETTINGS64))
	$(call for64,cmake --build $(BUILD64) -j $(JOBS) --target $(PRODUCT) cdiv)
	$(call for64,$(BUILD64)/cdiv 1 2 3 4)
	$(call for64,$(BUILD64)/cdiv --correctly-rounded 1 2 3 4)

# The benchmarks are built too, not run, so that a fault in them shows here
# and not only when someone next times the routine.
test:
	$(DEPS) build test bench
	$(call configure32,-DDIVSC3_TESTS=ON -DDIVSC3_BENCH=ON -DDIVSC3_WERROR=ON)
	$(SAVE_SETTINGS)
	cmake --build $(BUILD) -j $(JOBS)
	$(SKIP64)
	$(call for64,$(call configure64,-DDIVSC3_TESTS=ON -DDIVSC3_BENCH=ON -DDIVSC3_WERROR=ON))
	$(call for64,$(SAVE_SETTINGS64))
	$(call for64,cmake --build $(BUILD64) -j $(JOBS))
	ctest --test-dir $(BUILD) --output-on-failure --progress -j $(JOBS)
	$(call for64,ctest --test-dir $(BUILD64) --output-on-failure --progress -j $(JOBS))

# Latency and throughput against the floor and the alternatives, and of the
# correctly rounded object against __divsc3, the ratios from the same run,
# for i686 and then for x86-64;
# then the instruction count of the ordinary path, and how often the
# correctly rounded object takes its slow path (counted under gdb).  The
# processor, date and commit first; the timing on one core, as bench-paths.
# The console gets progress and the summary; Google Benchmark's whole
# output, every repetition, goes to $(BUILD)/bench.json.
BENCH_JSON = $(BUILD)/bench.json
BENCH_JSON64 = $(BUILD64)/bench.json
bench:
	$(DEPS) build bench
	$(call configure32,-DDIVSC3_BENCH=ON)
	$(SAVE_SETTINGS)
	cmake --build $(BUILD) -j $(JOBS) --target bench_processor divsc3_bench \
	    ordinary_calls slow_path_calls
	bench/processor.sh $(BUILD)/bench_processor
	@echo "== Latency and throughput: 30 repetitions of each benchmark, interleaved (about two minutes)"
	CORE='$(CORE)' bench/on_one_core.sh $(BUILD)/divsc3_bench --benchmark_repetitions=30 \
	    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.05 \
	    --benchmark_out=$(BENCH_JSON) --benchmark_out_format=json
	@echo "Google Benchmark's whole output: $(BENCH_JSON)"
	@echo "== Instructions of the ordinary path, counted by callgrind"
	tests/ordinary_path/instruction_count.sh $(BUILD)/ordinary_calls $(BUILD)/divsc3.o
	@echo "== Calls of the correctly rounded object's slow path$(comma) counted under gdb"
	bench/slow_path_rates.sh $(BUILD)/slow_path_calls
	$(SKIP64)
	$(call for64,$(call configure64,-DDIVSC3_BENCH=ON))
	$(call for64,$(SAVE_SETTINGS64))
	$(call for64,cmake --build $(BUILD64) -j $(JOBS) --target divsc3_bench ordinary_calls \
	    slow_path_calls)
	@$(call for64,echo "== x86-64: latency and throughput$(comma) 30 repetitions of each benchmark$(comma) interleaved")
	$(call for64,CORE='$(CORE)' bench/on_one_core.sh $(BUILD64)/divsc3_bench --benchmark_repetitions=30 \
	    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.05 \
	    --benchmark_out=$(BENCH_JSON64) --benchmark_out_format=json)
	@$(call for64,echo "Google Benchmark's whole output: $(BENCH_JSON64)")
	@$(call for64,echo "== x86-64: instructions of the ordinary path$(comma) counted by callgrind")
	$(call for64,tests/ordinary_path/instruction_count.sh $(BUILD64)/ordinary_calls \
	    $(BUILD64)/divsc3.o)
	@$(call for64,echo "== x86-64: calls of the correctly rounded object's slow path$(comma) counted under gdb")
	$(call for64,bench/slow_path_rates.sh $(BUILD64)/slow_path_calls)

# The candidate ordinary paths of bench/ordinary_paths.cpp, each checked bit
# for bit against __divsc3 and then timed beside the floor, in one table for
# i686 and, on an amd64 host, one for x86-64.
# Like bench, on one core: CORE, or by default the last core that make may
# use (taskset -c 0-10 make bench-paths runs on core 10).
bench-paths:
	$(DEPS) build bench
	$(call configure32,-DDIVSC3_BENCH=ON)
	$(SAVE_SETTINGS)
	cmake --build $(BUILD) -j $(JOBS) --target bench_processor paths_bench
	bench/processor.sh $(BUILD)/bench_processor
	@echo "== i686 candidates"
	CORE='$(CORE)' bench/on_one_core.sh $(BUILD)/paths_bench --benchmark_repetitions=25 \
	    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.02
	$(SKIP64)
	$(call for64,$(call configure64,-DDIVSC3_BENCH=ON))
	$(call for64,$(SAVE_SETTINGS64))
	$(call for64,cmake --build $(BUILD64) -j $(JOBS) --target paths_bench)
	@$(call for64,echo "== x86-64 candidates")
	$(call for64,CORE='$(CORE)' bench/on_one_core.sh $(BUILD64)/paths_bench --benchmark_repetitions=25 \
	    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.02)

# docs/accuracy.md and docs/accuracy.png: CASES operand sets for each
# distribution against the correctly rounded quotient, from a fixed seed so
# that the committed report can be reproduced; on an x86-64 host with the
# x86-64 objects' rows beside the i686 ones'.
accuracy:
	$(DEPS) build tools accuracy
	$(SKIP64)
	$(call for64,$(call configure64,-DDIVSC3_ACCURACY=ON -DDIVSC3_TOOLS=ON))
	$(call for64,$(SAVE_SETTINGS64))
	$(call for64,cmake --build $(BUILD64) -j $(JOBS) --target accuracy)
	$(call for64,$(BUILD64)/accuracy/accuracy --rows $(CASES) 20261222 $(BUILD64)/accuracy_rows.md)
	$(call configure32,-DDIVSC3_ACCURACY=ON -DDIVSC3_TOOLS=ON)
	$(SAVE_SETTINGS)
	cmake --build $(BUILD) -j $(JOBS) --target accuracy cdiv worst_cases
	$(BUILD)/accuracy/accuracy $(CASES) 20261222 docs/accuracy.md $(BUILD)/accuracy.dat \
	    accuracy/worst_cases.txt $(if $(BUILD64),$(BUILD64)/accuracy_rows.md)
	gnuplot -c accuracy/accuracy.gp $(BUILD)/accuracy.dat docs/accuracy.png
	@echo "wrote docs/accuracy.md and docs/accuracy.png"

# The libFuzzer target against the model for SECONDS on every core, keeping
# its corpus and each worker's log (fuzz-N.log) in the build folder.
fuzz:
	$(call whole_number,SECONDS)
	$(DEPS) build test
	$(call configure32,-DDIVSC3_TESTS=ON)
	$(SAVE_SETTINGS)
	cmake --build $(BUILD) -j $(JOBS) --target fuzzer
	mkdir -p $(BUILD)/fuzz-corpus
	cd $(BUILD) && ./divsc3_fuzzer -max_total_time=$(SECONDS) -max_len=17 \
	    -jobs=$(JOBS) -workers=$(JOBS) fuzz-corpus

# N random cases against the model for each compiler's build of the
# routine, shared evenly by the random suite's distributions (N rounded up to
# a multiple of their number), on every core, from SEED (by default the time,
# printed), with an estimate of the duration first (tests/soak.sh).  Each
# compiler's block is labelled, and the suite prints each distribution's
# count.
soak:
	$(call whole_number,N)
	$(call whole_number,SEED)
	$(DEPS) build test
	$(call configure32,-DDIVSC3_TESTS=ON)
	$(SAVE_SETTINGS)
	cmake --build $(BUILD) -j $(JOBS) --target random_test_gcc random_test_clang
	tests/soak.sh $(N) $(SEED) $(JOBS) $(BUILD)/tests/random_test_gcc \
	    $(BUILD)/tests/random_test_clang

# The Debian package built, linted, installed and tested in fresh Debian 12
# roots, i386 and amd64, as root (the roots are kept under DEB_ROOTS-ARCH).
DEBIAN_CHROOT ?= ../shared/tools/debian-chroot
DEB_ROOTS ?= /tmp/divsc3-deb
deb-test:
	tests/package/deb_test.sh $(DEBIAN_CHROOT) $(DEB_ROOTS)

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)
	$(call for64,cmake --install $(BUILD64) --prefix $(PREFIX))

clean:
	rm -rf $(BUILD)
