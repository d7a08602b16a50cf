# Entry points: `make run` plays the game, `make test` runs the whole suite, `make bench` the benchmarks.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: deps run test bench build-debug build-test build-release clean

deps:
	@tools/install-deps

build-debug: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

run: build-debug
	build/debug/app/spiralrun $(ARGS)

build-test: deps
	cmake --preset asan-ubsan
	cmake --build --preset asan-ubsan -j $(JOBS)

test: build-test
	ctest --preset asan-ubsan

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

bench: build-release
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

clean:
	rm -rf build
