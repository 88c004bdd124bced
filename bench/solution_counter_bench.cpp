// Google Benchmark figures for the solution counter: each of the hard minimal puzzles kept
// in tests/data/hard_puzzles.txt (made by make_hard_puzzles, hardest first), counted up to
// two solutions as `check` and `solve` do, and the whole set in one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "puzzle/puzzle_input.h"
#include "judges/solution_counter.h"

namespace {

std::vector<puzzle_entry> hard_puzzles() {
    std::vector<puzzle_entry> puzzles;
    input_error error;
    if (!load_puzzles(std::string(CLUE20_TEST_DATA) + "/hard_puzzles.txt", input_format::lines, puzzles, error)) {
        std::fprintf(stderr, "%s\n", error.message.c_str());
    }
    return puzzles;
}

void to_grid(const puzzle_entry& p, digit_grid& g) {
    for (int i = 0; i < 81; ++i) g[i / 9][i % 9] = p.givens[i];
}

void BM_CountHardPuzzle(benchmark::State& state) {
    const std::vector<puzzle_entry> puzzles = hard_puzzles();
    const auto index = static_cast<std::size_t>(state.range(0));
    if (index >= puzzles.size()) {
        state.SkipWithError("no such puzzle in hard_puzzles.txt");
        return;
    }
    digit_grid g;
    to_grid(puzzles[index], g);
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        digit_grid first;
        benchmark::DoNotOptimize(count_solutions(g, 2, &first, nullptr, &nodes));
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_CountHardPuzzle)->DenseRange(0, 11)->Unit(benchmark::kMicrosecond);

void BM_CountAllHardPuzzles(benchmark::State& state) {
    const std::vector<puzzle_entry> puzzles = hard_puzzles();
    std::vector<digit_grid> grids(puzzles.size());
    for (std::size_t i = 0; i < puzzles.size(); ++i) to_grid(puzzles[i], grids[i]);
    for (auto _ : state) {
        for (const digit_grid& g : grids) benchmark::DoNotOptimize(count_solutions(g, 2));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(grids.size()));
}
BENCHMARK(BM_CountAllHardPuzzles)->Unit(benchmark::kMicrosecond);

// An empty grid: the counter stops at the second of its many solutions.
void BM_CountEmptyGridToTwo(benchmark::State& state) {
    const digit_grid g = {};
    for (auto _ : state) benchmark::DoNotOptimize(count_solutions(g, 2));
}
BENCHMARK(BM_CountEmptyGridToTwo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
