# One entry point for building, running and testing; CMake does the work.
BUILD      := build
TEST_BUILD := build/test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local

.PHONY: all run install test bench clean format

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) --target acbus -j $(JOBS)

run: all
	./$(BUILD)/acbus

# The program to $(PREFIX)/bin, the manual page to $(PREFIX)/share/man/man1.
install:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build $(BUILD) --target acbus -j $(JOBS)
	cmake --install $(BUILD)

# The test build has warnings as errors and runs under AddressSanitizer and
# UndefinedBehaviorSanitizer.
test:
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DACBUS_TEST_BUILD=ON >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DACBUS_BENCH=ON >/dev/null
	cmake --build build/bench --target acbus_bench acbus -j $(JOBS)
	./build/bench/acbus_bench
	bash bench/batch_csv_vs_awk.sh ./build/bench/acbus

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
