# One entry point: each target installs what is missing, configures and builds.
BUILD ?= build
# Warnings are errors in CI; locally they are shown but do not stop the build.
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQD_WERROR=$(WERROR)

.PHONY: run test bench soak assets build deps-build deps-test deps-assets clean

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

build: deps-build
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD)

deps-build:
	@bash tools/install_deps.sh build
deps-test:
	@bash tools/install_deps.sh test
deps-assets:
	@bash tools/install_deps.sh assets

clean:
	rm -rf $(BUILD)
