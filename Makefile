# The two everyday commands:
#   make run   installs what is missing, builds and starts Vendaro
#   make test  installs what is missing, builds and runs every test under the
#              address and undefined-behaviour sanitizers (build-sanitize/),
#              so a memory fault fails the suite; CI runs this
#   make test-sanitized  the same
#   make test-release  the suite in the optimised build of make run (build/)
#   make bench builds the benchmarks as well and runs them
#   make bench-busy  the program's start on a machine kept busy (stress-ng)
BUILD ?= build
JOBS  ?= $(shell nproc)
# More options for the configuring of every build, e.g. -DVENDARO_UNITY=ON
# (see CMakeLists.txt), for a build from nothing.
CMAKE_OPTIONS ?=
# Tests spend most of their time waiting for events, so twice as many run at
# once as there are cores.
TEST_JOBS ?= $(shell echo $$(( $$(nproc) * 2 )))

.PHONY: setup configure build run test test-release test-sanitized bench bench-busy clean

setup:
	./scripts/setup

configure:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_OPTIONS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: setup build
	./$(BUILD)/Classes/vendaro

test: test-sanitized

test-release: setup build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(TEST_JOBS)

# -O1 keeps the run fast enough while the reports still point at the right
# lines; line tables only (-g1, also in place of the build type's -g) keep
# the build small. Any finding ends the test that made it. Leaks are not
# looked for: the toolkit keeps objects until exit on purpose. The web
# engine library frees some of its own objects with a sized delete of another
# size (inside the library, on every start of the HTML editor); the sanitizer
# cannot be told to look away for one library, so that one check is off.
SANITIZE_BUILD ?= build-sanitize
# Compiled in batches (see CMakeLists.txt): it is the slower build, and the
# one CI builds.
SANITIZE_OPTIONS ?= -DVENDARO_UNITY=ON
SANITIZE_FLAGS = -O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=0:halt_on_error=1:detect_stack_use_after_return=0:new_delete_type_mismatch=0 \
               UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

test-sanitized: setup
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVENDARO_BUILD_BENCH=OFF \
	  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
	  "-DCMAKE_C_FLAGS=$(SANITIZE_FLAGS)" "-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" $(SANITIZE_OPTIONS) $(CMAKE_OPTIONS)
	$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(TEST_JOBS)

# Builds only the benchmarks and what they start; each size of a benchmark
# runs in a process of its own (bench/run-benchmarks).
bench: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVENDARO_BUILD_BENCH=ON $(CMAKE_OPTIONS)
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	./bench/run-benchmarks $(BUILD)

# The program's start again, while stress-ng keeps every core busy twice over.
bench-busy: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVENDARO_BUILD_BENCH=ON $(CMAKE_OPTIONS)
	cmake --build $(BUILD) -j $(JOBS) --target bench_program_start
	./bench/run-benchmarks $(BUILD) --busy

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
