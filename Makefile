# SPDX-License-Identifier: Apache-2.0
# Quick start: `make run` builds and opens Routelark; `make test` checks the
# layout of the sources, then builds (warnings are errors) and runs the whole
# suite, once plain and once under the sanitizers. `make format` lays out
# every tracked C++ file by .clang-format.
JOBS ?= $(shell nproc)

.PHONY: licence-check deps build run test test-default test-asan test-fuzz fuzz bench package lint-package reproducible clean format format-check

deps:
	@./scripts/install-deps

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

run: build
	./build/default/app/routelark $(ARGS)

test: format-check licence-check
	$(MAKE) --no-print-directory test-default test-asan test-fuzz lint-package

test-default: build
	ctest --preset default -j $(JOBS)

test-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The fuzz targets over their stored corpus, then a fresh minute each.
test-fuzz: deps
	cmake --preset fuzz -DROUTELARK_FUZZ_SECONDS=60 >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	ctest --preset fuzz -j 2

# A longer fuzzing session: make fuzz FUZZ_SECONDS=1800
FUZZ_SECONDS ?= 600
fuzz: deps
	cmake --preset fuzz -DROUTELARK_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	ctest --preset fuzz -j 2 -R '^fuzz_' --timeout $$(( $(FUZZ_SECONDS) + 120 ))

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	./build/release/bench/routelark_bench
	./build/release/bench/routelark_fleet_bench
	./bench/run_window_bench.sh build/release
	./bench/run_instruction_counts.sh build/release

# The Debian package, built in build/package: apt install ./routelark_*.deb
# Its times are the last commit's (SOURCE_DATE_EPOCH, as Debian's
# reproducible builds take it), so one commit always gives the same bytes.
package: export SOURCE_DATE_EPOCH = $(shell ./scripts/source-date-epoch)
package: deps
	cmake --preset package >/dev/null
	cmake --build --preset package -j $(JOBS)
	rm -f build/package/routelark_*.deb
	cd build/package && cpack -G DEB
	cp build/package/routelark_*.deb .

# lintian over the package: any error or warning fails.
lint-package: package
	./scripts/check-package build/package

# Builds the package twice, from two fresh clones of the last commit in two
# different folders, and compares the two files byte for byte.
reproducible: deps
	./scripts/check-reproducible

# Every tracked C++ file; outside a git checkout, every one in the source
# folders.
CLANG_FORMAT ?= clang-format
CXX_SOURCES = { git ls-files -z -- '*.cpp' '*.h' 2>/dev/null || \
  find app bench cli dialplan fileio generate model tests ui \( -name '*.cpp' -o -name '*.h' \) -print0; }

format: deps
	$(CXX_SOURCES) | xargs -0 -r $(CLANG_FORMAT) -i

# Fails, naming each place, when a tracked C++ file is not laid out as
# `make format` would lay it out.
format-check: deps
	$(CXX_SOURCES) | xargs -0 -r $(CLANG_FORMAT) --dry-run --Werror

# Fails, naming each file, when a tracked source, build or script file
# lacks its licence line.
licence-check:
	@missing=$$(git ls-files -- '*.cpp' '*.h' '*CMakeLists.txt' '*.cmake' '*.sh' '*.py' 2>/dev/null | \
	  xargs -r grep -L 'SPDX-License-Identifier: Apache-2.0'); \
	if [ -n "$$missing" ]; then echo "Without a licence line:"; echo "$$missing"; exit 1; fi

clean:
	rm -rf build
