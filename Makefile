# Quick start: `make run` builds and opens Routelark; `make test` builds and
# runs the whole suite, once plain and once under the sanitizers.
JOBS ?= $(shell nproc)

.PHONY: deps build run test test-default test-asan bench clean

deps:
	@./scripts/install-deps

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

run: build
	./build/default/app/routelark $(ARGS)

test: test-default test-asan

test-default: build
	ctest --preset default -j $(JOBS)

test-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	./build/release/bench/routelark_bench

clean:
	rm -rf build
