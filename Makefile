# Shortcuts for the scripts in tools/: `make play`, `make test`, `make bench`, `make fuzz`.
BUILD ?= build
export BUILD

.PHONY: build play test bench fuzz clean

build:
	tools/build.sh

play:
	tools/play.sh $(ARGS)

test:
	tools/test.sh

bench: build
	for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Fuzz the save-record readers for FUZZ_SECONDS each (clang, address and undefined sanitizers).
FUZZ_SECONDS ?= 60
fuzz:
	tools/install-deps.sh
	tools/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-san
