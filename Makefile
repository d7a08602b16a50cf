# Entry points: `make run` plays the game, `make test` runs the whole suite (release build, then
# ASan+UBSan), `make bench` the benchmarks and their ratios to their floors (bench/ratios), `make fuzz`
# the bounded fuzz runs, `make format-check` every source against .clang-format, `make package` the
# Debian packages (build/release/packages/), `make repro-check` them built twice and compared.
# `make web` builds the browser page into build/web, `make web-run` serves it on 127.0.0.1,
# `make web-test` plays it in headless Chromium. `make server-run` starts spiralrun-server on 127.0.0.1
# (SERVER_PORT, default 8300) with its SQLite database under build/server.
JOBS ?= $(shell nproc)
ARGS ?=
FUZZ_SECONDS ?= 30

.PHONY: deps run test bench fuzz format-check package repro-check build-debug build-test build-release build-fuzz \
	clean web web-run web-test server-run server-load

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

test: build-release build-test
	ctest --preset release
	ctest --preset asan-ubsan

SERVER_PORT ?= 8300
server-run: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target spiralrun-server
	@mkdir -p build/server
	build/release/server/spiralrun-server --db build/server/runs.sqlite3 --listen 127.0.0.1:$(SERVER_PORT) $(ARGS)

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# Only what the packages carry is built: not the tests, benchmarks or fuzz targets.
package: deps
	cmake --preset release
	cmake --build --preset package -j $(JOBS)
	rm -rf build/release/packages
	cd build/release && cpack

# Builds the packages twice from scratch in two folders and compares them (tools/repro-check); not in CI.
repro-check: deps
	tools/repro-check $(JOBS)

# The server's bounded load test on loopback, both back ends (bench/ServerLoad.cpp); not in CI.
server-load: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target server_load
	build/release/bench/server_load $(ARGS)

bench: build-release
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done
	bench/ratios build/release

build-fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

format-check: deps
	tools/check-format

fuzz: build-fuzz
	tests/fuzz/run-smoke build/fuzz $(FUZZ_SECONDS)

WEB_PORT ?= 8019
# The web libraries take minutes to build and depend on nothing in the clone but their build script, so
# they live in the user's cache, shared by every clone on the machine (WEB_DEPS=build/web-deps keeps them
# in the clone).
WEB_DEPS ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/infinite-spiralrun-3d/web-deps

web:
	@JOBS=$(JOBS) tools/build-web-deps "$(WEB_DEPS)"
	NODE_PATH=/usr/share/nodejs emcmake cmake --preset web -DSPIRALRUN_WEB_DEPS="$(abspath $(WEB_DEPS))/prefix"
	NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)

web-run: web
	@echo "web: the game is at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	dist/web/serve.py build/web $(WEB_PORT)

web-test: web build-release
	tests/web/run build/web

clean:
	rm -rf build
