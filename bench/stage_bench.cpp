// Google Benchmark figures for one attempt and for each of its stages.
//
// The stage benchmarks run on recorded slots: a few hundred attempts of one worker are
// played up to the point where the stage starts, and each slot is copied aside. Every
// iteration copies one recorded slot back (BM_RestoreSlot measures that copy alone) and runs
// the stage on it, cycling through the recordings so that the mix of states is realistic.
#include <benchmark/benchmark.h>

#include <vector>

#include "candidates/candidate_model.h"
#include "candidates/clue_digits.h"
#include "layouts/layouts.h"
#include "puzzle/solve_from_clues.h"
#include "search/attempt_loop.h"
#include "search/random.h"
#include "search/shared_state.h"
#include "solver/boards.h"
#include "solver/solve_check.h"

namespace {

constexpr std::uint8_t w = 0;
constexpr std::size_t recorded = 512;

// Where in an attempt a recording is taken.
enum class point { before_clue_digits, before_solve_check, before_hidden_singles, before_pairs,
                   before_triples, before_x_wing, before_naked_singles };

// Slots of consecutive attempts of worker 0 (seed 1), each taken at `at` in the first pass.
std::vector<worker_slot> record(point at) {
    std::vector<worker_slot> slots;
    seed_random(1, w);
    searching.store(1);
    clue_total = 20;
    while (slots.size() < recorded) {
        worker_slot& s = slot[w];
        if (at == point::before_clue_digits) {
            reset_slot(w);
            build_layout(w);
            slots.push_back(s);
            s.outcome = 0;
            assign_clue_digits(0, w);
            continue;
        }
        play_attempt_clues(w);
        prepare_solve_check(w);
        if (at == point::before_solve_check) {
            slots.push_back(s);
            continue;
        }
        if (boards::find_dead_cell_and_sync(w)) continue;  // no pass runs on these
        void (*const stages[])(std::uint8_t) = {boards::hidden_singles_in_step, boards::naked_pairs_in_step,
                                                 boards::naked_triples_in_step, boards::x_wing_in_step};
        const int wanted = static_cast<int>(at) - static_cast<int>(point::before_hidden_singles);
        for (int i = 0; i < wanted && s.outcome == 0 && s.remaining != 0; ++i) stages[i](w);
        if (s.outcome == 0 && s.remaining != 0) slots.push_back(s);
    }
    return slots;
}

template <typename Stage>
void run_on_recordings(benchmark::State& state, point at, Stage stage) {
    const std::vector<worker_slot> slots = record(at);
    std::size_t i = 0;
    for (auto _ : state) {
        slot[w] = slots[i];
        stage();
        benchmark::DoNotOptimize(slot[w].outcome);
        if (++i == slots.size()) i = 0;
    }
}

void BM_Attempt(benchmark::State& state) {
    seed_random(1, w);
    searching.store(1);
    clue_total = 20;
    for (auto _ : state) {
        run_attempt_stages(w);
        benchmark::DoNotOptimize(slot[w].outcome);
    }
}

void BM_RestoreSlot(benchmark::State& state) {
    run_on_recordings(state, point::before_solve_check, [] {});
}

void BM_ClueDigits(benchmark::State& state) {
    run_on_recordings(state, point::before_clue_digits, [] {
        slot[w].outcome = 0;
        assign_clue_digits(0, w);
    });
}

void BM_DeadCellTest(benchmark::State& state) {
    run_on_recordings(state, point::before_solve_check, [] { boards::find_dead_cell_and_sync(w); });
}

void BM_SolveCheck(benchmark::State& state) {
    run_on_recordings(state, point::before_solve_check, [] { solve_check(w); });
}

void BM_HiddenSingles(benchmark::State& state) {
    run_on_recordings(state, point::before_hidden_singles, [] { boards::hidden_singles_in_step(w); });
}

void BM_NakedPairs(benchmark::State& state) {
    run_on_recordings(state, point::before_pairs, [] { boards::naked_pairs_in_step(w); });
}

void BM_NakedTriples(benchmark::State& state) {
    run_on_recordings(state, point::before_triples, [] { boards::naked_triples_in_step(w); });
}

void BM_XWing(benchmark::State& state) {
    run_on_recordings(state, point::before_x_wing, [] { boards::x_wing_in_step(w); });
}

void BM_NakedSingles(benchmark::State& state) {
    run_on_recordings(state, point::before_naked_singles, [] { boards::naked_singles_in_step(w); });
}

}  // namespace

BENCHMARK(BM_Attempt);
BENCHMARK(BM_RestoreSlot);
BENCHMARK(BM_ClueDigits);
BENCHMARK(BM_DeadCellTest);
BENCHMARK(BM_SolveCheck);
BENCHMARK(BM_HiddenSingles);
BENCHMARK(BM_NakedPairs);
BENCHMARK(BM_NakedTriples);
BENCHMARK(BM_XWing);
BENCHMARK(BM_NakedSingles);

BENCHMARK_MAIN();
