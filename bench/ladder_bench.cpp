// The ladder's speed (judges/ladder.h), on one core:
//   Sudoku17    all puzzles of sudoku17.txt (49,151 17-given puzzles) rated once per iteration;
//               counters: puzzles rated per CPU-second, and how many the ladder left unrated
//               (needs guessing) or found a contradiction in.
//   Climb20     the 20-given puzzles of tests/data/climb20.txt (made by `generate --method
//               climb`), rated over and over; counter: puzzles per CPU-second.
//   Climb20Steps the same with every step's words written, as `solve --steps` does.
//
// The folder of sudoku17.txt is $CLUE20_DATA, or /work/shared/data when that is not set
// (a clean clone has no shared data; the benchmark then says so and skips it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "judges/ladder.h"

namespace {

std::vector<cell_grid> read_grids(const std::string& path) {
    std::vector<cell_grid> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 81 || line[0] == '#') continue;
        cell_grid g;
        for (int c = 0; c < 81; ++c) {
            const char ch = line[static_cast<std::size_t>(c)];
            g[c] = static_cast<std::uint8_t>(ch >= '1' && ch <= '9' ? ch - '0' : 0);
        }
        out.push_back(g);
    }
    return out;
}

std::string data_folder() {
    const char* dir = std::getenv("CLUE20_DATA");
    return dir && *dir ? dir : "/work/shared/data";
}

void Sudoku17(benchmark::State& state) {
    static const std::vector<cell_grid> grids = read_grids(data_folder() + "/sudoku17.txt");
    if (grids.empty()) {
        state.SkipWithError(("no puzzles in " + data_folder() + "/sudoku17.txt (set CLUE20_DATA)").c_str());
        return;
    }
    int unrated = 0, contradictions = 0, levels[6] = {};
    for (auto _ : state) {
        unrated = contradictions = 0;
        for (int& l : levels) l = 0;
        for (const cell_grid& g : grids) {
            const ladder_result r = ladder_rate(g);
            benchmark::DoNotOptimize(r.scale);
            ++levels[static_cast<int>(r.level)];
            if (!r.solved()) ++unrated;
            if (r.contradiction) ++contradictions;
        }
    }
    state.counters["puzzles"] = static_cast<double>(grids.size());
    state.counters["unrated"] = unrated;
    state.counters["contradictions"] = contradictions;
    for (const ladder_level_def& def : ladder_level_table) {
        state.counters[def.key] = levels[static_cast<int>(def.level)];
    }
    state.counters["per_cpu_second"] = benchmark::Counter(static_cast<double>(grids.size()) *
                                                          static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate);
}
BENCHMARK(Sudoku17)->Unit(benchmark::kSecond)->Iterations(1);

void climb20(benchmark::State& state, bool with_steps) {
    static const std::vector<cell_grid> grids = read_grids(std::string(CLUE20_TEST_DATA) + "/climb20.txt");
    if (grids.empty()) {
        state.SkipWithError("no puzzles in tests/data/climb20.txt");
        return;
    }
    std::size_t i = 0;
    std::vector<ladder_step> steps;
    for (auto _ : state) {
        steps.clear();
        const ladder_result r = ladder_rate(grids[i], with_steps ? &steps : nullptr);
        benchmark::DoNotOptimize(r.scale);
        if (++i == grids.size()) i = 0;
    }
    state.counters["per_cpu_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate);
}

void Climb20(benchmark::State& state) { climb20(state, false); }
void Climb20Steps(benchmark::State& state) { climb20(state, true); }
BENCHMARK(Climb20)->Unit(benchmark::kMicrosecond);
BENCHMARK(Climb20Steps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
