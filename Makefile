# The two commands a new checkout needs: `make run` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
TEST_BUILD := build-test
RELEASE_BUILD := build-release
CLANG_BUILD := build-clang
BENCH_BUILD := build-bench

.PHONY: all deps run test test-debug test-release test-clang bench clean install uninstall

all: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target oraculix

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DORACULIX_TESTS=OFF

# The program built here reads the source tree's skin for its screen: nothing is copied.
run: deps all
	./$(BUILD)/oraculix

# What CI runs: every test in three builds, each failing on any warning. Debug with
# AddressSanitizer and UndefinedBehaviorSanitizer; Release, the build that ships (no asserts);
# clang++, whose warnings and rules differ from g++'s.
CHECKED := -G Ninja -DORACULIX_TOOLS=ON -DORACULIX_WERROR=ON
test: deps
	$(MAKE) --no-print-directory test-debug
	$(MAKE) --no-print-directory test-release
	$(MAKE) --no-print-directory test-clang

test-debug:
	cmake -S . -B $(TEST_BUILD) $(CHECKED) -DCMAKE_BUILD_TYPE=Debug -DORACULIX_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

test-release:
	cmake -S . -B $(RELEASE_BUILD) $(CHECKED) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	cd $(RELEASE_BUILD) && ctest --output-on-failure -j $(JOBS)

test-clang:
	cmake -S . -B $(CLANG_BUILD) $(CHECKED) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS)

# Installs like any Linux program: the program with its default skin in one folder (it reads
# the skin from its own folder), a link on the PATH, the icons and a desktop entry.
PREFIX ?= /usr/local
APP_DIR = $(DESTDIR)$(PREFIX)/lib/oraculix
BIN_DIR = $(DESTDIR)$(PREFIX)/bin
ICON_DIR = $(DESTDIR)$(PREFIX)/share/icons/hicolor
DESKTOP_DIR = $(DESTDIR)$(PREFIX)/share/applications
ICON_SIZES := 64 48 32 16

install: all
	install -d "$(APP_DIR)" "$(BIN_DIR)" "$(DESKTOP_DIR)"
	install -m 755 $(BUILD)/oraculix "$(APP_DIR)/oraculix"
	cp -R skins/default/. "$(APP_DIR)/"
	chmod -R u=rwX,go=rX "$(APP_DIR)"
	ln -sfn ../lib/oraculix/oraculix "$(BIN_DIR)/oraculix"
	for n in $(ICON_SIZES); do \
	  install -D -m 644 data/icons/hicolor/$${n}x$${n}/apps/oraculix.png \
	    "$(ICON_DIR)/$${n}x$${n}/apps/oraculix.png" || exit 1; \
	done
	sed 's|^Exec=oraculix$$|Exec="$(PREFIX)/bin/oraculix"|' data/oraculix.desktop > "$(DESKTOP_DIR)/oraculix.desktop"
	chmod 644 "$(DESKTOP_DIR)/oraculix.desktop"

uninstall:
	rm -f "$(BIN_DIR)/oraculix" "$(DESKTOP_DIR)/oraculix.desktop"
	for n in $(ICON_SIZES); do rm -f "$(ICON_DIR)/$${n}x$${n}/apps/oraculix.png"; done
	rm -rf "$(APP_DIR)"

bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DORACULIX_TESTS=OFF -DORACULIX_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do $$b || exit 1; done
	@echo
	@bash bench/whole_program.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(RELEASE_BUILD) $(CLANG_BUILD) $(BENCH_BUILD) $(TOOLS_BUILD)

# Rebuilds every generated file of skins/default, skins/vga and the icons with the
# generators in tools/ (FreeType and the DejaVu faces come with `make deps`).
TOOLS_BUILD := build-tools
.PHONY: skins screenshots
skins: deps
	cmake -S . -B $(TOOLS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DORACULIX_TESTS=OFF -DORACULIX_TOOLS=ON
	cmake --build $(TOOLS_BUILD) -j $(JOBS) --target skins

# The README's screenshots, made by the program itself on the headless device.
screenshots: deps
	cmake -S . -B $(TOOLS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DORACULIX_TESTS=OFF -DORACULIX_TOOLS=ON
	cmake --build $(TOOLS_BUILD) -j $(JOBS) --target screenshots
