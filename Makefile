# make run | make test | make bench | make fuzz
JOBS  ?= $(shell nproc)
DEV   := build/dev
ASAN  := build/check
REL   := build/release
FUZZ  := build/fuzz
FUZZ_SECONDS ?= 30

.PHONY: run test bench fuzz deps dev check-resources clean

deps:
	@bash scripts/deps.sh

$(DEV)/build.ninja: | deps
	cmake -S . -B $(DEV) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARVOLT_TESTS=OFF -DMARVOLT_BENCH=OFF >/dev/null

dev: deps $(DEV)/build.ninja
	ninja -C $(DEV) -j $(JOBS) marvolt

run: dev
	@bash scripts/run.sh $(DEV)/marvolt

$(ASAN)/build.ninja: | deps
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DMARVOLT_SANITIZE=ON -DMARVOLT_WERROR=ON -DMARVOLT_BENCH=ON -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" >/dev/null

test: deps $(ASAN)/build.ninja
	ninja -C $(ASAN) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

$(REL)/build.ninja: | deps
	cmake -S . -B $(REL) -G Ninja -DCMAKE_BUILD_TYPE=Release -DMARVOLT_TESTS=OFF >/dev/null

bench: deps $(REL)/build.ninja
	ninja -C $(REL) -j $(JOBS)
	@# A benchmark that reports an error fails it, as a program that fails does.
	@bash scripts/bench.sh $(REL) --benchmark_min_time=0.2

$(FUZZ)/build.ninja: | deps
	cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DMARVOLT_FUZZ=ON -DMARVOLT_WERROR=ON -DMARVOLT_TESTS=OFF -DMARVOLT_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null

fuzz: deps $(FUZZ)/build.ninja
	ninja -C $(FUZZ) -j $(JOBS) fuzz_all
	@bash scripts/fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

check-resources:
	@bash scripts/check-resources.sh

clean:
	rm -rf build
