# One entry point: each target installs what is missing, configures and builds.
BUILD ?= build
# Warnings are errors in CI; locally they are shown but do not stop the build.
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQD_WERROR=$(WERROR)
# Where `make install` puts the game; sudo only when that place is not writable.
PREFIX ?= /usr/local
SUDO ?= $(shell d="$(PREFIX)"; while [ ! -e "$$d" ]; do d=$$(dirname "$$d"); done; \
  [ -w "$$d" ] || echo sudo)

.PHONY: run test bench soak assets media install uninstall build deps-build deps-test \
  deps-assets deps-media clean

run: deps-build
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target vqd
	cd $(BUILD) && ./vqd

test: deps-test
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD)
	ctest --test-dir $(BUILD) --output-on-failure -j 2

bench: deps-build
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target vqd_bench
	cd assets && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ../$(BUILD)/bench/vqd_bench \
	  --benchmark_out=../$(BUILD)/bench_results.json --benchmark_out_format=json
	/usr/bin/python3 tools/perf_table.py $(BUILD)/bench_results.json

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

install: build
	$(SUDO) cmake --install $(BUILD) --prefix $(PREFIX)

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
deps-assets:
	@bash tools/install_deps.sh assets
deps-media:
	@bash tools/install_deps.sh media

clean:
	rm -rf $(BUILD)
