# One entry point for building, running and testing; CMake does the work.
BUILD      := build
TEST_BUILD := build/test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local

.PHONY: all run install test bench sweep fuzz clean format pictures

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) --target acbus -j $(JOBS)

run: all
	./$(BUILD)/acbus

# The diagram that the README and the manual page show, drawn by the program.
PICTURE := doc/diagram-16-mhz-0-wait-states.svg
pictures: all
	./$(BUILD)/acbus --xtal 16 --wait 0 --format svg >$(PICTURE)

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
	cmake --build build/bench --target acbus_bench acbus lean_timings_csv hello_report spawn_runs \
	    -j $(JOBS)
	./build/bench/acbus_bench
	bash bench/batch_csv_vs_awk.sh ./build/bench/acbus
	bash bench/svg_vs_report.sh ./build/bench/acbus
	bash bench/capture_vs_wc.sh ./build/bench/acbus
	bash bench/batch_vs_peers.sh ./build/bench/acbus ./build/bench/peers

# Every Single through the digits, the free format read back and the value
# field, against exact references, on every core.
sweep:
	cmake -S . -B build/sweep -DCMAKE_BUILD_TYPE=Release -DACBUS_SWEEP=ON >/dev/null
	cmake --build build/sweep --target acbus_sweep -j $(JOBS)
	./build/sweep/acbus_sweep

# Each fuzz target under AddressSanitizer and UndefinedBehaviorSanitizer for
# FUZZ_RUNS inputs from its seed corpus (which stays as it is: new inputs go
# to build/fuzz/corpus), all at once, one core each; each target's output is
# in build/fuzz/<target>.log.
FUZZ_RUNS    ?= 10000000
FUZZ_TARGETS := $(patsubst fuzz/%.cpp,%,$(wildcard fuzz/*_fuzz.cpp))
fuzz:
	CXX=clang++-14 cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DACBUS_FUZZ=ON >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	pids=; \
	for t in $(FUZZ_TARGETS); do \
	    mkdir -p build/fuzz/corpus/$$t; \
	    ./build/fuzz/$$t -runs=$(FUZZ_RUNS) -print_final_stats=1 -artifact_prefix=build/fuzz/$$t- \
	        build/fuzz/corpus/$$t fuzz/corpus/$${t%_fuzz} >build/fuzz/$$t.log 2>&1 & \
	    pids="$$pids $$!"; \
	done; \
	failed=0; \
	for p in $$pids; do wait $$p || failed=1; done; \
	for t in $(FUZZ_TARGETS); do \
	    echo "$$t: $$(grep -E '^Done|property broken|ERROR' build/fuzz/$$t.log | head -1)"; \
	done; \
	exit $$failed

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
