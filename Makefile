# Two commands for a fresh Debian machine:
#   make run    install what is missing, build the game and its data folder, start the game
#   make test   install what is missing, build, run every test
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
RUN_ARGS   ?=
# More ctest arguments for test and test-asan (CI: -LE lockstep, those games run in a stage of their own).
CTEST_ARGS ?=

.PHONY: all deps configure build run test test-asan test-tsan tidy fuzz format check-format clean screenshots

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash tools/run-game.sh $(BUILD) $(RUN_ARGS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) $(CTEST_ARGS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDV3_SANITIZE=ON -DDV3_BENCH=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_ARGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# The engine's and the platform's tests (the pointer's thread and the network threads) under
# ThreadSanitizer.
test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDV3_TSAN=ON -DDV3_BENCH=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_ARGS) >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_engine test_platform
	@cd $(TSAN_BUILD)/tests && for t in test_engine test_platform; do \
	  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tools/tsan.supp \
	  ./$$t --gtest_brief=1 || exit 1; done

# The root .clang-tidy over the production code.
tidy: configure
	@bash tools/run-tidy.sh $(BUILD) $(JOBS)

fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDV3_SANITIZE=ON -DDV3_FUZZ=ON \
	  -DDV3_TESTS=OFF -DDV3_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_ARGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Screenshots of the game's screens from the headless backend into docs/ (PNG).
screenshots: build
	@bash tools/take-screenshots.sh $(BUILD)

format:
	@git ls-files '*.cpp' '*.h' | xargs -r clang-format -i

check-format:
	@git ls-files '*.cpp' '*.h' | xargs -r clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(TSAN_BUILD)
