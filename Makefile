# A thin front for CMake.  Each target first installs what it needs and is
# missing (tools/install-deps.sh), then configures and builds with the i686
# toolchain file.
BUILD ?= build
PREFIX ?= /usr/local
FREESTANDING ?= OFF
JOBS ?= $(shell nproc)
N ?= 100000000

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake \
            -DDIVSC3_FREESTANDING=$(FREESTANDING)

.PHONY: all test install clean

all:
	tools/install-deps.sh build
	$(CONFIGURE) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target divsc3_o divsc3 cdiv
	$(BUILD)/cdiv 1 2 3 4

test:
	tools/install-deps.sh build test
	$(CONFIGURE) -DDIVSC3_TESTS=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)
