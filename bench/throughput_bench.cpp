// Google Benchmark figures for the throughput work, each pair measured in one run so that
// their ratio holds whatever the machine does meanwhile:
//   - counting and solving (the bit-board counter against the mask-per-cell one it replaced,
//     kept in tests/reference), rating, and the minimality test (one search for another
//     solution a given, against a count to two a given), per puzzle of the 17-given list
//     (../shared/data/sudoku17.txt beside the checkout when it is there, or the file that
//     CLUE20_SEVENTEEN_LIST names, else the slice in tests/data) and of the hard minimal puzzles of tests/data/hard_puzzles.txt;
//   - the whole `check` of a puzzle;
//   - attempts of the search with the check skipped where it cannot succeed, against every
//     attempt checked (as the search ran before the skip), on the same streams.
// Items per second are puzzles (or attempts) per second of one thread.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "judges/difficulty.h"
#include "judges/puzzle_checks.h"
#include "judges/rating.h"
#include "judges/solution_counter.h"
#include "puzzle/puzzle_input.h"
#include "search/attempt_loop.h"
#include "search/engine.h"
#include "state/shared_state.h"
#include "tests/reference/legacy_counter.h"

namespace {

std::vector<puzzle_entry> load(const std::string& path) {
    std::vector<puzzle_entry> puzzles;
    input_error error;
    if (!load_puzzles(path, puzzle_format::detect, puzzles, error)) std::fprintf(stderr, "%s\n", error.message.c_str());
    return puzzles;
}

// Set 0: the 17-given list (or its slice); set 1: the hard puzzles.
const std::vector<puzzle_entry>& puzzle_set(std::int64_t which) {
    static const std::vector<puzzle_entry> seventeen = [] {
        const char* named = std::getenv("CLUE20_SEVENTEEN_LIST");
        const std::string path = named != nullptr ? named : CLUE20_SEVENTEEN_LIST;
        if (std::FILE* f = std::fopen(path.c_str(), "r")) {
            std::fclose(f);
            return load(path);
        }
        return load(std::string(CLUE20_TEST_DATA) + "/sudoku17_slice.txt");
    }();
    static const std::vector<puzzle_entry> hard = load(std::string(CLUE20_TEST_DATA) + "/hard_puzzles.txt");
    return which == 0 ? seventeen : hard;
}

// Runs `each` on every puzzle of the set, a puzzle an item.
template <typename F>
void over_puzzles(benchmark::State& state, F each) {
    const std::vector<puzzle_entry>& puzzles = puzzle_set(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        each(puzzles[i].givens);
        if (++i == puzzles.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) == 0 ? "17-given list" : "hard puzzles");
}

void BM_CountAndSolve(benchmark::State& state) {
    over_puzzles(state, [](const cell_grid& g) {
        cell_grid s;
        benchmark::DoNotOptimize(count_solutions(g, 2, &s));
    });
}
BENCHMARK(BM_CountAndSolve)->Arg(0)->Arg(1);

void BM_CountAndSolveMaskCounter(benchmark::State& state) {
    over_puzzles(state, [](const cell_grid& g) {
        cell_grid s;
        benchmark::DoNotOptimize(legacy_count_solutions(g, 2, &s));
    });
}
BENCHMARK(BM_CountAndSolveMaskCounter)->Arg(0)->Arg(1);

void BM_Rate(benchmark::State& state) {
    over_puzzles(state, [](const cell_grid& g) { benchmark::DoNotOptimize(rate_puzzle(g)); });
}
BENCHMARK(BM_Rate)->Arg(0)->Arg(1);

void BM_Minimality(benchmark::State& state) {
    over_puzzles(state, [](const cell_grid& g) {
        int cells[81];
        benchmark::DoNotOptimize(removable_clues(g, cells));
    });
}
BENCHMARK(BM_Minimality)->Arg(0)->Arg(1);

// The minimality test as it was: a count to two for the puzzle less each given.
void BM_MinimalityCountingToTwo(benchmark::State& state) {
    over_puzzles(state, [](const cell_grid& g) {
        cell_grid fewer = g;
        int n = 0;
        for (int i = 0; i < 81; ++i) {
            if (g[i] == 0) continue;
            fewer[i] = 0;
            n += legacy_count_solutions(fewer, 2) == 1;
            fewer[i] = g[i];
        }
        benchmark::DoNotOptimize(n);
    });
}
BENCHMARK(BM_MinimalityCountingToTwo)->Arg(0)->Arg(1);

void BM_CheckPuzzle(benchmark::State& state) {
    const std::vector<puzzle_entry>& puzzles = puzzle_set(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(run_puzzle_checks(puzzles[i]));
        if (++i == puzzles.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckPuzzle)->Arg(0)->Arg(1);

// Attempts of worker 3 of base seed 12345, the search's way (skipping) or every one checked.
void BM_SearchAttempts(benchmark::State& state) {
    const bool skipping = state.range(0) == 1;
    prepare_stream_workers();
    seed_stream(worker_seed(12345, 3), 0, 0);
    for (auto _ : state) {
        if (skipping) {
            benchmark::DoNotOptimize(run_stream_attempt(0));
        } else {
            run_attempt_stages(0);
            benchmark::DoNotOptimize(slot[0].outcome);
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(skipping ? "hopeless attempts skip the check" : "every attempt checked");
    searching.store(0);
}
BENCHMARK(BM_SearchAttempts)->Arg(0)->Arg(1)->Iterations(1000000);

}  // namespace

BENCHMARK_MAIN();
