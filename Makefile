# The two everyday commands: `make run` and `make test`.
JOBS ?= $(shell nproc)
# The main job plays campaign battles by itself; progress stays in build/run-data between runs.
RUN_ARGS ?= --battles 5 --data build/run-data
# With a display the game opens its window for a person to play, on the same saves.
PLAY_ARGS ?= --data build/run-data

.PHONY: deps configure build run test soak asan fuzz format format-check clean

deps:
	@./scripts/deps.sh

configure: deps
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./build/app/tovarin $(PLAY_ARGS); else ./build/app/tovarin $(RUN_ARGS); fi

test: build
	@ctest --preset default -j $(JOBS)

# A long autoplayed campaign on one data folder: memory, log lines and saves (see app/soak_check.cpp).
soak: build
	@ctest --preset soak

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# Every libFuzzer target for a bounded time (clang build in build-fuzz); see fuzz/README.md.
fuzz: deps
	@./scripts/fuzz.sh

# Every C++ file the repository tracks, formatted with the repository's .clang-format.
FORMAT_FILES = $(shell git ls-files '*.h' '*.cpp')

format: deps
	@clang-format -i $(FORMAT_FILES)

format-check: deps
	@clang-format --dry-run -Werror $(FORMAT_FILES)

clean:
	rm -rf build build-asan build-fuzz
