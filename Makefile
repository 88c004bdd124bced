# The newcomer's door: `make run` builds clue20 and clue20-tool and runs clue20 here; `make test`
# builds and runs every test: the plain build, then the checked builds, each in a folder of its own.
# Both first install the Debian packages the machine lacks (scripts/install-deps.sh).
SHELL := /bin/bash
BUILD ?= build
# Warnings are errors, conversions and shadowed names included (STRICT=OFF to relax).
STRICT ?= ON
# Opt-in code for newer processors, e.g. MARCH=x86-64-v3 (AVX2 and BMI2, about 2013 on; the
# programs then stop with an illegal instruction on older ones). Empty: the compiler's default.
MARCH ?=
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLUE20_STRICT_WARNINGS=$(STRICT) -DCLUE20_MARCH=$(MARCH)
# The engine of $(BUILD) is compiled with a profile of its own training run (PGO=OFF: plain).
# The training build lives in $(BUILD)-pgo; see `profile` below.
PGO ?= ON
ifeq ($(PGO),ON)
PGO_FLAGS = -DCLUE20_PGO=USE -DCLUE20_PGO_DIR=$(abspath $(BUILD))-pgo/use
PROFILE = profile
else
PGO_FLAGS = -DCLUE20_PGO=OFF
PROFILE =
endif
PREFIX ?= /usr/local

# A sanitizer report ends the process with a failure, so the test that caused it fails.
export ASAN_OPTIONS = abort_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS = print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS = halt_on_error=1:second_deadlock_stack=1

.PHONY: run test build configure profile install package test-package clean deps test-deps \
        test-plain test-faults test-asan test-tsan test-fuzz test-cluster fuzz fuzz-build

deps:
	./scripts/install-deps.sh build

test-deps:
	./scripts/install-deps.sh test

# The training run: the engine built to count its branches (only what the training program
# needs), a fixed workload (bench/pgo_train.cpp, a few seconds), its profile kept where the
# engine of $(BUILD) reads it. The same sources and options give the same profile.
profile: deps
	cmake -S . -B $(BUILD)-pgo $(CMAKE_FLAGS) -DCLUE20_PGO=GENERATE \
	  -DCLUE20_PGO_DIR=$(abspath $(BUILD))-pgo/profile -DCLUE20_TESTS=OFF -DCLUE20_BENCH=OFF
	cmake --build $(BUILD)-pgo --target clue20_pgo_train
	scripts/pgo-profile.sh $(BUILD)-pgo $(BUILD)-pgo/use

configure: deps $(PROFILE)
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(PGO_FLAGS)

build: configure
	cmake --build $(BUILD)

# Both programs are built (not the tests and benchmarks), then clue20 runs. The timing line
# is Shift-JIS bytes, as the program's home platform expects them; iconv shows it on a UTF-8
# terminal. pipefail keeps clue20's exit status.
run: configure
	cmake --build $(BUILD) --target clue20 clue20-tool
	set -o pipefail; ./$(BUILD)/clue20 | iconv -f SHIFT_JIS -t UTF-8

# Both programs into $(PREFIX)/bin (DESTDIR is honoured for staged installs); only they are
# built, not the tests and benchmarks.
install: configure
	cmake --build $(BUILD) --target clue20 clue20-tool
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package (CPack): both programs, manual pages, completion, documents, the Slurm
# script, in $(BUILD)/package/.
package: configure
	cmake --build $(BUILD) --target clue20 clue20-tool clue20_changelog
	cd $(BUILD) && cpack -G DEB

# The package as a user gets it: lintian finds no error in it, and both programs run from it
# unpacked into a temporary folder.
test-package: test-deps package
	lintian --fail-on error $(BUILD)/package/clue20_*.deb
	d=$$(mktemp -d) && trap 'rm -rf $$d' EXIT && dpkg-deb -x $(BUILD)/package/clue20_*.deb $$d && \
	  $$d/usr/bin/clue20 --version && $$d/usr/bin/clue20-tool --version && \
	  (cd $$d && ./usr/bin/clue20-tool generate --count 3 --first-seed 1 --quiet --out c.csv && \
	   ./usr/bin/clue20-tool check --brief c.csv) && \
	  MANWIDTH=80 man --warnings -l $$d/usr/share/man/man1/clue20-tool.1.gz >/dev/null

test: test-deps
	$(MAKE) test-plain test-package test-faults test-asan test-tsan test-fuzz test-cluster

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure

# strace kills generate and replay at each write, fsync, rename and unlink of the journal and
# the output, and fails those calls (EIO, ENOSPC); then both write into a full tmpfs (skipped,
# saying why, where no tmpfs can be mounted). The old output survives, a failure says why with
# status 2, and the same command run again ends in the bytes of an uninterrupted run.
test-faults: test-deps configure
	cmake --build $(BUILD) --target clue20-tool
	tests/faults/fault_injection_test.sh $(BUILD)/tools/clue20-tool

# Memory errors and undefined behaviour, over the whole test suite.
test-asan: deps
	cmake -S . -B build-asan $(CMAKE_FLAGS) -DCLUE20_SANITIZE=address,undefined
	cmake --build build-asan
	ctest --test-dir build-asan --output-on-failure

# Data races: the tests that run search cycles on threads (label "threads"), then every
# worker on a thread of its own for a few seconds, then a two-stream collection on four
# threads.
test-tsan: deps
	cmake -S . -B build-tsan $(CMAKE_FLAGS) -DCLUE20_SANITIZE=thread
	cmake --build build-tsan
	ctest --test-dir build-tsan -L threads --output-on-failure
	./build-tsan/tools/clue20-tool bench --threads 36 --seconds 3
	d=$$(mktemp -d) && ./build-tsan/tools/clue20-tool generate --count 2 --first-seed 1667 \
	  --threads 4 --quiet --out $$d/c.csv && rm -rf $$d

# The result-file reader with check, and the puzzle reader of every format, built with
# libFuzzer and the address and UB checks. `make test` runs them on the kept corpus alone
# (tests/fuzz/corpus, every input that ever broke a reader among them), so that it passes or
# fails the same way every time on the same code. `make fuzz` searches for new inputs for
# FUZZ_SECONDS each and keeps what it finds in build-fuzz/corpus-*, not in the source tree;
# a search goes its own way on every run, so it belongs there and not in the tests. An
# input that takes over 60 s counts as a hang. libFuzzer's progress lines go to
# build-fuzz/*.log; the final figures are shown, and the whole log when a run fails. A
# failure leaves build-fuzz/crash-* (or timeout-*): copy it into tests/fuzz/corpus, where
# every test run replays it from then on.
FUZZERS = result_file_fuzzer puzzle_input_fuzzer
FUZZ_SECONDS ?= 600
fuzz-build: test-deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
	  -DCLUE20_STRICT_WARNINGS=$(STRICT) -DCLUE20_TESTS=OFF -DCLUE20_BENCH=OFF -DCLUE20_FUZZ=ON
	cmake --build build-fuzz

test-fuzz: fuzz-build
	for f in $(FUZZERS); do \
	  echo "$$f, the kept corpus:"; \
	  ./build-fuzz/tests/fuzz/$$f -runs=0 -timeout=60 -print_final_stats=1 tests/fuzz/corpus \
	    > build-fuzz/$$f.log 2>&1 || { cat build-fuzz/$$f.log; exit 1; }; \
	  grep -E '^stat::number_of_executed_units' build-fuzz/$$f.log; \
	done

fuzz: fuzz-build
	for f in $(FUZZERS); do \
	  mkdir -p build-fuzz/corpus-$$f; \
	  echo "$$f, $(FUZZ_SECONDS) s:"; \
	  ./build-fuzz/tests/fuzz/$$f -max_total_time=$(FUZZ_SECONDS) -timeout=60 -print_final_stats=1 \
	    -artifact_prefix=build-fuzz/ build-fuzz/corpus-$$f tests/fuzz/corpus > build-fuzz/$$f.log 2>&1 \
	    || { cat build-fuzz/$$f.log; exit 1; }; \
	  grep -E '^(stat::|Done )' build-fuzz/$$f.log; \
	done

# A real Slurm cluster of one node on loopback (installed when missing, stopped at the end
# whatever happens): a sharded collection made by cluster/slurm-generate.sh must equal the
# collection of one process.
test-cluster: configure
	cmake --build $(BUILD) --target clue20-tool
	tests/cluster/slurm_test.sh $(BUILD)/tools/clue20-tool

clean:
	rm -rf $(BUILD) $(BUILD)-pgo build-asan build-tsan build-fuzz
