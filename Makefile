# The newcomer's door: `make run` builds and runs clue20 here, `make test` builds and runs
# every test: the plain build, then the checked builds, each in a folder of its own.
BUILD ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=Release
FUZZ_SECONDS ?= 60

# A sanitizer report ends the process with a failure, so the test that caused it fails.
export ASAN_OPTIONS = abort_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS = print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS = halt_on_error=1:second_deadlock_stack=1

.PHONY: run test build clean test-plain test-asan test-tsan test-fuzz test-cluster

build:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD)

run: build
	./$(BUILD)/clue20

test: test-plain test-asan test-tsan test-fuzz

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure

# Memory errors and undefined behaviour, over the whole test suite.
test-asan:
	cmake -S . -B build-asan $(CMAKE_FLAGS) -DCLUE20_SANITIZE=address,undefined
	cmake --build build-asan
	ctest --test-dir build-asan --output-on-failure

# Data races: the tests that run search cycles on threads (label "threads"), then every
# worker on a thread of its own for a few seconds, then a two-stream collection on four
# threads.
test-tsan:
	cmake -S . -B build-tsan $(CMAKE_FLAGS) -DCLUE20_SANITIZE=thread
	cmake --build build-tsan
	ctest --test-dir build-tsan -L threads --output-on-failure
	./build-tsan/tools/clue20-tool bench --threads 36 --seconds 3
	d=$$(mktemp -d) && ./build-tsan/tools/clue20-tool generate --count 36 --first-seed 1010 --shard 0/35 \
	  --threads 4 --quiet --out $$d/c.csv && rm -rf $$d

# The result-file reader and check on arbitrary bytes, for FUZZ_SECONDS, starting from the
# kept corpus; what it finds new goes to build-fuzz/corpus, not into the source tree. An
# input that takes over 60 s counts as a hang. A failure leaves build-fuzz/crash-* (or
# timeout-*): copy it into tests/fuzz/corpus, where test-plain and test-asan replay it.
test-fuzz:
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
	  -DCLUE20_TESTS=OFF -DCLUE20_FUZZ=ON
	cmake --build build-fuzz
	mkdir -p build-fuzz/corpus
	./build-fuzz/tests/fuzz/result_file_fuzzer -max_total_time=$(FUZZ_SECONDS) \
	  -timeout=60 -print_final_stats=1 -artifact_prefix=build-fuzz/ build-fuzz/corpus tests/fuzz/corpus

# A real Slurm cluster of one node on loopback (installed when missing, stopped at the end
# whatever happens): a sharded collection made by cluster/slurm-generate.sh must equal the
# collection of one process.
test-cluster:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target clue20-tool
	tests/cluster/slurm_test.sh $(BUILD)/tools/clue20-tool

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz
