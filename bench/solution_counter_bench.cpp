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
    if (!load_puzzles(std::string(CLUE20_TEST_DATA) + "/hard_puzzles.txt", puzzle_format::lines, puzzles, error)) {
        std::fprintf(stderr, "%s\n", error.message.c_str());
    }
    return puzzles;
}

void BM_CountHardPuzzle(benchmark::State& state) {
    const std::vector<puzzle_entry> puzzles = hard_puzzles();
    const auto index = static_cast<std::size_t>(state.range(0));
    if (index >= puzzles.size()) {
        state.SkipWithError("no such puzzle in hard_puzzles.txt");
        return;
    }
    const cell_grid& g = puzzles[index].givens;
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        cell_grid first;
        benchmark::DoNotOptimize(count_solutions(g, 2, &first, nullptr, &nodes));
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_CountHardPuzzle)->DenseRange(0, 11)->Unit(benchmark::kMicrosecond);

void BM_CountAllHardPuzzles(benchmark::State& state) {
    const std::vector<puzzle_entry> puzzles = hard_puzzles();
    std::vector<cell_grid> grids;
    for (const puzzle_entry& p : puzzles) grids.push_back(p.givens);
    for (auto _ : state) {
        for (const cell_grid& g : grids) benchmark::DoNotOptimize(count_solutions(g, 2));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(grids.size()));
}
BENCHMARK(BM_CountAllHardPuzzles)->Unit(benchmark::kMicrosecond);

// An empty grid: the counter stops at the second of its many solutions.
void BM_CountEmptyGridToTwo(benchmark::State& state) {
    const cell_grid g = {};
    for (auto _ : state) benchmark::DoNotOptimize(count_solutions(g, 2));
}
BENCHMARK(BM_CountEmptyGridToTwo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
