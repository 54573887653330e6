# The two everyday commands: `make run` and `make test`. See README.md.
JOBS ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 20

.PHONY: all setup build run test package asan debug-asan format-check tidy ci bench perf-report fuzz content clean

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

# The whole suite in a Debug build (asserts on) under ASan + UBSan, warnings as errors (PELTO_WERROR).
debug-asan:
	@$(MAKE) --no-print-directory test BUILD=build-debug-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DPELTO_SANITIZE=ON -DPELTO_WERROR=ON"

# The C++ lines changed since the merge base with main follow .clang-format.
format-check: setup
	@bash scripts/check_format.sh

# clang-tidy (.clang-tidy) over every source of $(BUILD)'s compile_commands.json.
tidy: build
	@bash scripts/run_tidy.sh $(BUILD) $(JOBS)

# What CI runs (.ci/run).
ci:
	@JOBS=$(JOBS) bash .ci/run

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
	rm -rf build build-asan build-debug-asan build-fuzz
