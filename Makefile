# The two commands a new checkout needs: `make run` and `make test`. Every build is a preset of
# CMakePresets.json (`cmake --list-presets=all`), in the folder it names; the targets here
# configure, build and test through them.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
TEST_BUILD := build-test
RELEASE_BUILD := build-release
CLANG_BUILD := build-clang
BENCH_BUILD := build-bench
# preset = configure, build and run the tests of preset $(1)
preset = cmake --preset $(1) && cmake --build --preset $(1) -j $(JOBS) && ctest --preset $(1) -j $(JOBS)

.PHONY: all deps run test test-debug test-release test-clang bench clean install uninstall dist deb \
  fuzz soak valgrind web web-run test-web test-aarch64 test-avx512 deb-reproducible

# The program, and the skin kit when its libraries are installed.
all: $(BUILD)/build.ninja
	cmake --build --preset program -j $(JOBS)

# Every package the project uses; `make run` asks only for those of the program.
deps:
	@bash scripts/install-deps.sh test

$(BUILD)/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset program

# The program built here reads the source tree's skin for its screen: nothing is copied.
run:
	@bash scripts/install-deps.sh run
	$(MAKE) --no-print-directory $(BUILD)/build.ninja
	cmake --build --preset run -j $(JOBS)
	./$(BUILD)/oraculix

# What CI runs: every test in six builds, each failing on any warning. Debug with
# AddressSanitizer and UndefinedBehaviorSanitizer, the one that also runs the checks of the
# sources (ctest label lint); Release, the build that ships (no asserts), whose pixel tests
# also run on processors qemu-x86_64 emulates and which builds the benchmarks, so that they
# keep compiling; clang++, whose warnings and rules differ from g++'s; the web page's build
# (test-web); 64-bit Arm under qemu (test-aarch64); and Windows under wine (test-windows).
test: deps
	$(MAKE) --no-print-directory test-debug
	$(MAKE) --no-print-directory test-release
	$(MAKE) --no-print-directory test-clang
	$(MAKE) --no-print-directory test-web
	$(MAKE) --no-print-directory test-aarch64
	$(MAKE) --no-print-directory test-windows

test-debug:
	$(call preset,debug)

test-release:
	$(call preset,release)
	@if command -v lintian >/dev/null && command -v dpkg-shlibdeps >/dev/null; then \
	  $(call package,$(RELEASE_BUILD)); \
	else \
	  echo "test-release: package not checked: needs lintian and dpkg-dev (make deps)"; \
	fi

test-clang:
	$(call preset,clang)

# The program as a web page, built with Emscripten once (Release): `make web` puts the site in
# build-web/site/ (any static web server serves it), `make web SKIN=DIR` with that skin on
# every screen; `make web-run` serves it on this machine. test-web runs the unit tests under
# Node and the page's tests in headless Chromium (tests/web/, ctest label browser).
WEB_BUILD := build-web
WEB_PORT ?= 8000
web: deps
	cmake --preset web -DORACULIX_WEB_SKIN="$(if $(SKIN),$(abspath $(SKIN)))" >/dev/null
	cmake --build --preset web-site -j $(JOBS)

web-run: web
	python3 scripts/serve-web.py --port $(WEB_PORT) $(WEB_BUILD)/site

test-web: web
	cmake --build --preset web -j $(JOBS)
	ctest --preset web -j $(JOBS)

# The system, the headless device and their tests built for 64-bit Arm and run under
# qemu-aarch64, where Debian's cross compiler and qemu-user are installed.
AARCH64_BUILD := build-aarch64
test-aarch64:
	@if ! command -v aarch64-linux-gnu-g++ >/dev/null || ! command -v qemu-aarch64 >/dev/null; then \
	  echo "test-aarch64: skipped: needs g++-aarch64-linux-gnu and qemu-user (make deps)"; \
	else \
	  $(call preset,aarch64); \
	fi

# The pixel, font, drawing and shipped-frame tests with the AVX-512 kernels, on an AVX-512
# processor emulated by Bochs (slow; not part of `make test`).
AVX512_BUILD := build-avx512
test-avx512:
	JOBS=$(JOBS) bash scripts/avx512-bochs.sh $(AVX512_BUILD)

# Installs like any Linux program through CMake's install rules (cmake/Install.cmake):
# `make install PREFIX=... DESTDIR=...`; `make uninstall PREFIX=... DESTDIR=...` removes what
# the install into that root put there, and the folders it made (each root has its own record).
PREFIX ?= /usr/local
DEB_BUILD := build-deb
VERSION := $(shell sed -n 's/^project.oraculix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# Both reach the recipes through the environment, where a line break in them stays one value.
# The uninstall record holds one path a line, so a root with a line break (or a semicolon,
# which splits CMake's lists) is refused before anything is built or installed.
export PREFIX DESTDIR
install:
	@if [ "$$(printf '%s' "$$DESTDIR$$PREFIX" | wc -l)" != 0 ] || \
	  case "$$DESTDIR$$PREFIX" in *\;*) true ;; *) false ;; esac; then \
	  echo "install: DESTDIR and PREFIX may not hold a line break or a semicolon; nothing installed" >&2; \
	  exit 1; \
	fi
	cmake --preset program -DCMAKE_INSTALL_PREFIX="$$PREFIX"
	cmake --build --preset program -j $(JOBS)
	cmake --install $(BUILD)

uninstall:
	@sh scripts/uninstall.sh $(BUILD) "$$PREFIX"

# A source tarball of the committed tree, oraculix-VERSION.tar.gz, that builds and tests alone.
dist:
	bash scripts/make-dist.sh $(VERSION)

# A Debian package installing into /usr, hardened, checked with lintian at -I: no tag but those
# data/debian/lintian-overrides gives with its reason. Its files are dated from the change log's
# last entry, so that the same sources give the same .deb bytes in any folder. The deb preset
# builds it alone; test-release checks the one of the release preset, built with the same flags.
SOURCE_DATE_EPOCH ?= $(shell dpkg-parsechangelog -l data/debian/changelog -STimestamp 2>/dev/null)
export SOURCE_DATE_EPOCH
# An override that matches nothing is itself a tag: the misspellings GCC's pieces of texts make
# come and go as the texts change, so their override may go unused without anything wrong.
package = (cd $(1) && cpack -G DEB) && lintian -I --fail-on error,warning,info \
  --suppress-tags unused-override $(1)/oraculix_$(VERSION)_*.deb

deb: deps
	cmake --preset deb
	cmake --build --preset deb -j $(JOBS)
	$(call package,$(DEB_BUILD))

# The same package from two folders, compared byte for byte (two Release builds).
deb-reproducible: deps
	bash scripts/check-reproducible.sh $(JOBS)

bench: deps web
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do $$b || exit 1; done
	@echo
	@bash bench/whole_program.sh $(BENCH_BUILD)
	@echo
	cmake --preset windows
	cmake --build --preset windows-bench -j $(JOBS)
	@bash bench/windows.sh $(WIN_BUILD) $(BENCH_BUILD)
	@echo
	@ORACULIX_WEB_BUILD=$(CURDIR)/$(WEB_BUILD) node tests/web/bench.mjs

# Fuzzes every skin reader and the whole form with libFuzzer for FUZZ_SECONDS each (all at
# once), starting from the committed corpus in tests/fuzz/corpus; `make test` replays that
# corpus. Findings are kept under build-fuzz/findings/.
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# 100 000 asks on the headless device in simulated time; the resident size and the timer
# table must stay flat.
SOAK_BUILD := build-soak
soak: deps
	cmake --preset soak
	cmake --build --preset soak -j $(JOBS)
	./$(SOAK_BUILD)/tests/soak/soak

# The real program under Valgrind's memcheck on a private Xvfb, with taps, keys and Cancel:
# no byte definitely lost in the program's own code (tests/valgrind.supp names what the
# libraries under it keep).
VALGRIND_BUILD := build-valgrind
valgrind: deps
	cmake --preset valgrind
	cmake --build --preset valgrind -j $(JOBS)
	ORACULIX_VALGRIND_SUPPRESSIONS=$(CURDIR)/tests/valgrind.supp \
	  ./$(VALGRIND_BUILD)/tests/e2e/test_e2e --gtest_filter='UnderValgrind.*'

# The Windows program, cross-built with MinGW-w64 (cmake/mingw-w64.cmake) into build-win: one
# Release build, its unit tests included; `make windows-installer` adds the NSIS installer and
# the portable zip. test-windows runs all of it under wine (scripts/windows-tests.sh), the
# end-to-end tests from the Linux Release build (the release preset, as test-release has it).
WIN_BUILD := build-win
.PHONY: windows windows-installer test-windows
windows: deps
	cmake --preset windows
	cmake --build --preset windows-program -j $(JOBS)

windows-installer: windows
	cmake --build --preset windows-installer -j $(JOBS)

test-windows:
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)
	cmake --preset release
	cmake --build --preset wine-driver -j $(JOBS)
	JOBS=$(JOBS) bash scripts/windows-tests.sh $(WIN_BUILD) $(RELEASE_BUILD)/tests/wine/test_wine

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(RELEASE_BUILD) $(CLANG_BUILD) $(AARCH64_BUILD) $(BENCH_BUILD) $(TOOLS_BUILD) \
	  $(DEB_BUILD) $(FUZZ_BUILD) $(SOAK_BUILD) $(VALGRIND_BUILD) $(WEB_BUILD) $(WIN_BUILD) \
	  $(AVX512_BUILD)

# Rebuilds every generated file of skins/default, skins/vga and the icons with the
# generators in tools/ (FreeType and the DejaVu faces come with `make deps`).
TOOLS_BUILD := build-tools
.PHONY: skins screenshots
skins: deps
	cmake --preset tools
	cmake --build --preset skins -j $(JOBS)

# The README's screenshots, made by the program itself on the headless device.
screenshots: deps
	cmake --preset tools
	cmake --build --preset screenshots -j $(JOBS)
