# The README's two commands, and a few helpers for developers.
#   make run    install what is missing, build, run the program
#   make test   install what is missing, build the test configuration, run every test
#   make package  the Debian package

GENERATOR := -G Ninja
RELEASE   := build/release
PACKAGE   := build/package
TEST      := build/test
FUZZ      := build/fuzz
CLANG     := build/clang
FUZZ_SECONDS ?= 600

.PHONY: run test deps build package bench bench-app fuzz clang-check web-libs web-smoke web serve-web bench-web clean

run: build
	$(RELEASE)/bin/vorlix

build: deps
	cmake -S . -B $(RELEASE) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=OFF -DVORLIX_BENCH=OFF
	cmake --build $(RELEASE)

# The tests check the Debian package and play the browser page too, so both
# are built first.
test: deps package web
	cmake -S . -B $(TEST) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DVORLIX_SANITIZE=ON -DVORLIX_WERROR=ON \
	  -DVORLIX_PACKAGE_DIR=$(CURDIR)/$(PACKAGE) -DVORLIX_WEB_PAGE_DIR=$(CURDIR)/$(WEB)
	cmake --build $(TEST)
	cd $(TEST) && ctest --output-on-failure --timeout 600 -j2

# The Debian package: $(PACKAGE)/vorlix_<version>_<arch>.deb, built with
# Debian's hardening flags and the games layout of its section (/usr/games).
package: deps
	DEB_BUILD_MAINT_OPTIONS=hardening=+all; export DEB_BUILD_MAINT_OPTIONS; \
	cmake -S . -B $(PACKAGE) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=OFF -DVORLIX_BENCH=OFF \
	  -DCMAKE_INSTALL_BINDIR=games \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(PACKAGE)
	cd $(PACKAGE) && cpack

deps:
	@scripts/install-deps

# Builds the benchmarks optimised and runs each, ten repetitions, medians.
bench: deps
	cmake -S . -B build/bench $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=OFF -DVORLIX_BENCH=ON
	cmake --build build/bench
	@for b in build/bench/bin/bench_*; do [ -x "$$b" ] || continue; \
	  $$b --benchmark_repetitions=10 --benchmark_report_aggregates_only=true; done

# Builds the program and the yardstick optimised and measures start-up, frames
# and idle load under Xvfb, beside the yardstick (bench/scripts/measure-app).
bench-app: deps
	cmake -S . -B build/bench $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=OFF -DVORLIX_BENCH=ON
	cmake --build build/bench --target vorlix vorlix-yardstick
	bench/scripts/measure-app build/bench/bin data

# Builds the libFuzzer targets with Clang; `make fuzz TARGET=config` runs one.
# The picture decoders' libraries are built instrumented too
# (fuzz/instrumented-libs), so that coverage reaches into them.
FUZZ_LIBS := build/fuzz-libs/prefix
fuzz: deps
	fuzz/instrumented-libs build/fuzz-libs
	cmake -S . -B $(FUZZ) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DVORLIX_FUZZ=ON -DVORLIX_SANITIZE=ON -DVORLIX_TESTS=OFF -DVORLIX_BENCH=OFF \
	  -DJPEG_LIBRARY=$(CURDIR)/$(FUZZ_LIBS)/lib/libjpeg.a -DJPEG_INCLUDE_DIR=$(CURDIR)/$(FUZZ_LIBS)/include \
	  -DPNG_LIBRARY=$(CURDIR)/$(FUZZ_LIBS)/lib/libpng16.a -DPNG_PNG_INCLUDE_DIR=$(CURDIR)/$(FUZZ_LIBS)/include
	cmake --build $(FUZZ)
	@if [ -n "$(TARGET)" ]; then mkdir -p $(FUZZ)/corpus/$(TARGET) && \
	  $(FUZZ)/bin/fuzz_$(TARGET) -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    $(FUZZ)/corpus/$(TARGET) fuzz/corpus/$(TARGET); fi

# The whole tree must build warning-free with Clang as well.
clang-check: deps
	cmake -S . -B $(CLANG) $(GENERATOR) -DCMAKE_CXX_COMPILER=clang++ -DVORLIX_WERROR=ON
	cmake --build $(CLANG)

# The web edition's libraries (zlib, libpng, libjpeg-turbo, SDL2), built once
# with Emscripten from Debian's source packages into build/web-libs, and the
# check that they work together in headless Chromium (tests/web/smoke).
WEB_LIBS := build/web-libs
web-libs: deps
	scripts/web-libs $(WEB_LIBS)

web-smoke: web-libs
	tests/web/smoke/run $(WEB_LIBS)/prefix build/web-smoke

# The browser edition: build/web/ holds the page, the program and its data,
# ready for any static host. DATA=DIR packs another data root.
WEB      := build/web
WEB_BUILD := build/web-build
DATA     ?= $(CURDIR)/data
WEB_PORT ?= 8080
web: web-libs
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_FIND_ROOT_PATH=$(CURDIR)/$(WEB_LIBS)/prefix \
	  -DVORLIX_WEB_DATA="$(abspath $(DATA))" -DVORLIX_WEB_PAGE=$(CURDIR)/$(WEB)
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD)

# The browser edition's transfer size, first frame against the desktop
# program's start-up, and frame times (bench/scripts/measure-web).
bench-web: web build
	bench/scripts/measure-web --page $(WEB) --program $(RELEASE)/bin/vorlix --data data

# Serves build/web on this machine only, to try it: http://127.0.0.1:$(WEB_PORT)/
serve-web: web
	scripts/serve-web $(WEB) $(WEB_PORT)

clean:
	rm -rf build
