# Two entry points: `make play` installs, builds and runs the game; `make test` installs, builds and
# runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build play test bench fuzz clean

deps:
	tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/app/conveyor-game $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Fuzz the save-record readers for FUZZ_SECONDS each (clang, address and undefined sanitizers).
FUZZ_SECONDS ?= 60
fuzz: deps
	tools/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
