# The two everyday commands: `make run` and `make test`. See README.md.
JOBS ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 20

.PHONY: all setup build run test package asan bench perf-report fuzz content clean

all: build

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)/pelto $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# Debian packages of the game and the server in $(BUILD)/ (cmake/Packaging.cmake).
package: build
	@cmake --build $(BUILD) --target package

# The whole test suite under AddressSanitizer + UndefinedBehaviorSanitizer.
asan:
	@$(MAKE) --no-print-directory test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELTO_SANITIZE=ON -DPELTO_BENCH=OFF"

bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

# Measures the game (headless, and in a window under Xvfb) and writes the figures of docs/performance.md.
perf-report: build
	@python3 scripts/perf_report.py $(BUILD) docs/performance.md

# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS.
fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELTO_FUZZ=ON -DPELTO_TESTS=OFF -DPELTO_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@bash scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS)

# Rebuilds res/ from assets/ (needs the content tools of deps/content-packages.txt).
content:
	@bash tools/build_content.sh

clean:
	rm -rf build build-asan build-fuzz
