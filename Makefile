# One entry point: each target installs what is missing, configures and builds.
BUILD ?= build
# Warnings are errors in CI; locally they are shown but do not stop the build.
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQD_WERROR=$(WERROR)
# Where `make install` puts the game; sudo only when that place is not writable.
PREFIX ?= /usr/local
SUDO ?= $(shell d="$(PREFIX)"; while [ ! -e "$$d" ]; do d=$$(dirname "$$d"); done; \
  [ -w "$$d" ] || echo sudo)

.PHONY: run test test-sanitize fuzz bench soak assets media install uninstall package build \
  deps-build deps-test deps-bench deps-assets deps-media deps-fuzz clean

# The same suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
SAN_BUILD ?= build-asan
SAN_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE= -DVQD_WERROR=$(WERROR) -DVQD_SANITIZE=ON -DVQD_BUILD_BENCH=OFF
# Any report fails the run; leaks are checked at every exit, test discovery included.
# SDL draws without OpenGL here: Mesa's GL driver leaks two blocks at exit that
# LeakSanitizer cannot attribute, as the driver is unloaded before the check.
SAN_ENV = SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_init_order=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0

# libFuzzer targets, each run for FUZZ_SECONDS; found crashes land in $(FUZZ_BUILD)/artifacts.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_COMPILER=clang++-14 -DVQD_FUZZ=ON \
  -DVQD_BUILD_TESTS=OFF -DVQD_BUILD_BENCH=OFF -DVQD_WERROR=$(WERROR)

run: deps-build
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target vqd
	cd $(BUILD) && ./vqd

test: deps-test
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD)
	ctest --test-dir $(BUILD) --output-on-failure -j 2
	@$(MAKE) --no-print-directory test-sanitize

test-sanitize: deps-test
	cmake -S . -B $(SAN_BUILD) $(SAN_FLAGS)
	$(SAN_ENV) cmake --build $(SAN_BUILD)
	$(SAN_ENV) ctest --test-dir $(SAN_BUILD) --output-on-failure -j 2

fuzz: deps-fuzz
	cmake -S . -B $(FUZZ_BUILD) $(FUZZ_FLAGS)
	cmake --build $(FUZZ_BUILD)
	bash fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The headless figures, then the real program in a real window (its own Xvfb).
bench: deps-bench
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target vqd_bench vqd vqd_pass_clock
	cd assets && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ../$(BUILD)/bench/vqd_bench \
	  --benchmark_out=../$(BUILD)/bench_results.json --benchmark_out_format=json
	/usr/bin/python3 bench/window/real_window.py $(BUILD)/vqd assets \
	  $(BUILD)/bench/libvqd_pass_clock.so $(BUILD)/window_results.json
	/usr/bin/python3 tools/perf_table.py $(BUILD)/bench_results.json $(BUILD)/window_results.json

# Just over 24 hours of play through the real game, split over the cores.
soak: deps-build
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target soak_tests
	bash tools/soak.sh $(BUILD)

assets: deps-assets
	/usr/bin/python3 tools/make_assets.py
	/usr/bin/python3 tools/make_icon.py

# The README's pictures, taken from the real program on a virtual display.
media: deps-media
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target vqd
	/usr/bin/python3 tools/make_media.py $(BUILD)/vqd

# Builds only the program: the tests and benchmarks are not installed.
install: deps-build
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target vqd
	$(SUDO) cmake --install $(BUILD) --prefix $(PREFIX)
	@case ":$$PATH:" in *":$(PREFIX)/bin:"*) ;; \
	  *) echo "$(PREFIX)/bin is not on PATH: start the game with $(PREFIX)/bin/vornak-quelmir-dumro" ;; esac

# A Debian package of what `make install` installs: install it with
# `sudo apt-get install ./$(BUILD)/vornak-quelmir-dumro_*.deb`.
package: deps-build
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target vqd
	cd $(BUILD) && cpack -G DEB

# Removes what the last `make install` put down, then its emptied folders.
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	$(SUDO) xargs -d '\n' rm -f < $(BUILD)/install_manifest.txt
	sed -n 's|^\(.*/vornak-quelmir-dumro\)/.*|\1|p' $(BUILD)/install_manifest.txt | sort -u | \
	  $(SUDO) xargs -r -d '\n' -I{} find {} -depth -type d -empty -delete
	$(SUDO) rm -f $(BUILD)/install_manifest.txt

build: deps-build
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD)

deps-build:
	@bash tools/install_deps.sh build
deps-test:
	@bash tools/install_deps.sh test
deps-bench:
	@bash tools/install_deps.sh bench
deps-assets:
	@bash tools/install_deps.sh assets
deps-media:
	@bash tools/install_deps.sh media
deps-fuzz:
	@bash tools/install_deps.sh fuzz

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
