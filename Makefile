# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=
BUILD_PRESET ?= release

.PHONY: setup build run test asan-test clang-asan-test bench content fuzz soak dist web web-test clean

setup:
	@scripts/setup.sh

# Configured once (and again when the presets change); after that the build
# configures by itself when a CMakeLists.txt or a folder's list of files changes.
build/$(BUILD_PRESET)/Makefile: CMakePresets.json | setup
	@cmake --preset $(BUILD_PRESET) >/dev/null
	@touch $@

build: setup build/$(BUILD_PRESET)/Makefile
	@cmake --build --preset $(BUILD_PRESET) -j $(JOBS)

run: build
	./build/$(BUILD_PRESET)/tidy-rooms $(ARGS)

test: build
	ctest --preset $(BUILD_PRESET) -j $(JOBS)

asan-test: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# clang's sanitizers with its check of float-to-integer casts that overflow
# (picture sizes from SVG pass through such casts; GCC does not check them): the
# engine, SDL and game suites, without the slow tests that run the whole game as
# a process (asan-test runs those).
CLANG_ASAN_SKIP ?= -*Soak*:*Kill*:AppTest.*:AppAssetsTest.*:FileSafety.*:IncrementalDraw.*
CLANG_ASAN_ENV = LSAN_OPTIONS=suppressions=$(CURDIR)/.ci/lsan-system.supp
clang-asan-test:
	@TIDY_WITH_FUZZ=1 scripts/setup.sh
	@cmake --preset clang-asan >/dev/null
	@cmake --build --preset clang-asan -j $(JOBS)
	@for t in tidy_engine_tests tidy_sdl_tests tidy_tests tidy_app_tests; do \
	  $(CLANG_ASAN_ENV) ./build/clang-asan/$$t --gtest_brief=1 --gtest_filter='$(CLANG_ASAN_SKIP)' || exit 1; \
	done

# The libFuzzer targets of fuzz/ (clang), each run FUZZ_SECONDS over its corpus.
FUZZ_SECONDS ?= 30
fuzz:
	@TIDY_WITH_FUZZ=1 scripts/setup.sh
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	fuzz/run.sh $(FUZZ_SECONDS) $(JOBS)

# Seeded random input across every room and scene under the sanitizer build:
# make soak SEED=N OPS=N (OPS: input events in all).
SEED ?= 1
OPS ?= 1000000
soak: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	TIDY_SOAK_SEED=$(SEED) TIDY_SOAK_OPS=$(OPS) ./build/asan/tidy_tests --gtest_filter='SoakTest.*'

bench: build
	./build/$(BUILD_PRESET)/tidy_bench $(ARGS)

# Regenerates art, sounds and scenes into assets/ from tools/.
content:
	python3 tools/content.py

# The stripped game with its assets: build/dist/dist/tidy-rooms/ and its zip.
# Built for size (-Os, the dist preset): the game spends its time in SDL, and
# the download is half that of the -O3 build the tests run.
dist: setup
	@cmake --preset dist >/dev/null
	@cmake --build --preset dist --target dist -j $(JOBS)

# The game as WebAssembly in build/web/ (index.html, .js, .wasm, .data), with
# libraries built once from Debian's source packages into build/web-deps/.
web:
	@TIDY_WITH_WEB=1 scripts/setup.sh
	@JOBS=$(JOBS) scripts/web/deps.sh
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

# The web build served on localhost and played in headless Chromium, its
# pictures compared with the native game's.
web-test: web
	@cmake --preset $(BUILD_PRESET) >/dev/null
	@cmake --build --preset $(BUILD_PRESET) --target tidy-rooms -j $(JOBS)
	TIDY_NATIVE=build/$(BUILD_PRESET)/tidy-rooms node web/test.mjs

clean:
	rm -rf build
