# make run  : set up a fresh Debian machine, build, start the game on data/
# make test : the same set-up, then build and run the whole suite headless
BUILD ?= build
JOBS  ?= $(shell n=$$(nproc); m=$$(awk '/MemAvailable/ {print int($$2/1100000)}' /proc/meminfo); [ $$m -lt $$n ] && n=$$m; [ $$n -lt 1 ] && n=1; echo $$n)
CCACHE := $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

.PHONY: setup configure build run test test-asan test-tsan bench fuzz clean check-layers

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CCACHE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The layers point down: the includes of src/, then each layer linked alone.
check-layers: configure
	@bash scripts/check-layers.sh
	@cmake --build $(BUILD) -j $(JOBS) --target layer_links

run: build
	@bash scripts/run-game.sh $(BUILD)

test: build
	@cd $(BUILD) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# leak checking included: the process objects end in the teardown list or stay
# reachable, so only system libraries' own leaks are suppressed (tests/lsan.supp).
test-asan: setup
	@cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON $(CCACHE) >/dev/null
	@cmake --build $(BUILD)-asan -j $(JOBS)
	@cd $(BUILD)-asan && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The tests that run the script worker thread beside the frames, under
# ThreadSanitizer; only their executable is built.
test-tsan: setup
	@cmake -S . -B $(BUILD)-tsan -DCMAKE_BUILD_TYPE=Debug -DSANITIZE_THREAD=ON $(CCACHE) >/dev/null
	@cmake --build $(BUILD)-tsan -j $(JOBS) --target test_threads
	@cd $(BUILD)-tsan && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TSAN_OPTIONS=halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -E _NOT_BUILT

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks && bash scripts/run-bench.sh $(BUILD)

# Every libFuzzer harness of fuzz/ for FUZZ_SECONDS (default 60) each, then a table.
fuzz: setup
	@JOBS=$(JOBS) bash scripts/fuzz.sh

# Kills a saving child 1,000 times (SOAK_KILLS) and checks every next start.
.PHONY: soak
soak: build
	@cmake --build $(BUILD) -j $(JOBS) --target soak_saves && $(BUILD)/bench/soak_saves $(SOAK_KILLS)

# The demo played headless for a million frames (FRAMES), menu and level in turn,
# with the resident memory at the start and the end.
.PHONY: soak-frames
soak-frames: build
	@cmake --build $(BUILD) -j $(JOBS) --target soak_frames && $(BUILD)/bench/soak_frames

clean:
	rm -rf $(BUILD)
