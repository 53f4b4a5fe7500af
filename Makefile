# Corvix: the two commands a newcomer needs are `make run` and `make test`.
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
CMAKE_GEN   = cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

.PHONY: deps configure build run test test-asan bench fuzz update-golden format clean

deps:
	@scripts/install-deps build test

configure: deps
	@$(CMAKE_GEN) -B $(BUILD) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/corvix $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j2

test-asan: deps
	@cmake -S . -G Ninja -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCORVIX_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j2

bench:
	@scripts/install-deps build bench
	@cmake -S . -G Ninja -B build-bench -DCMAKE_BUILD_TYPE=Release -DCORVIX_BUILD_TESTS=OFF -DCORVIX_BUILD_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do echo "== $$b"; QT_QPA_PLATFORM=offscreen FONTCONFIG_FILE=$(CURDIR)/tests/fonts.conf $$b; done

fuzz:
	@scripts/install-deps build fuzz
	@CXX=clang++-14 cmake -S . -G Ninja -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVIX_BUILD_TESTS=OFF -DCORVIX_BUILD_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@for f in build-fuzz/fuzz/fuzz_*; do echo "== $$f (60 s)"; mkdir -p build-fuzz/corpus/$$(basename $$f); \
	  $$f -max_total_time=60 build-fuzz/corpus/$$(basename $$f) fuzz/$$(basename $$f | sed 's/^fuzz_//')/regressions || exit 1; done

update-golden: build
	cd $(BUILD) && CORVIX_UPDATE_GOLDEN=1 ctest -R golden --output-on-failure

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) build-asan build-bench build-fuzz
