// Google Benchmark figures for one attempt and for each of its stages.
//
// The stage benchmarks run on recorded slots: a few hundred attempts of one worker are
// played up to the point where the stage starts, and each slot is copied aside. Every
// iteration copies one recorded slot back (BM_RestoreSlot measures that copy alone) and runs
// the stage on it, cycling through the recordings so that the mix of states is realistic.
//
// Each stage comes in two forms: "Bytes" is the form that keeps every ban mark and list
// byte (the public functions, and the only form the engine had before the attempt path
// moved to masks); "Attempt" is the form run_attempt_stages runs (masked clue digits, the
// dead-cell test from the unit masks, techniques that write no ban or list bytes).
#include <benchmark/benchmark.h>

#include <vector>

#include "candidates/candidate_model.h"
#include "candidates/clue_digits.h"
#include "layouts/layouts.h"
#include "search/engine_testing.h"
#include "search/attempt_loop.h"
#include "state/random.h"
#include "state/shared_state.h"
#include "solver/boards.h"
#include "solver/solve_check.h"

namespace {

constexpr std::uint8_t w = 0;
constexpr std::size_t recorded = 512;

// Where in an attempt a recording is taken.
enum class point { before_clue_digits, before_solve_check, before_hidden_singles, before_pairs,
                   before_triples, before_x_wing, before_naked_singles };

// Slots of consecutive attempts of worker 0 (seed 1), each taken at `at` in the first pass,
// played on the attempt path (`masked`) or the byte-keeping path.
std::vector<worker_slot> record(point at, bool masked) {
    std::vector<worker_slot> slots;
    seed_random(1, w);
    searching.store(1);
    clue_total = 20;
    while (slots.size() < recorded) {
        worker_slot& s = slot[w];
        if (masked) {
            begin_masked_attempt(w);
        } else {
            reset_slot(w);
        }
        build_layout(w);
        s.outcome = 0;
        if (at == point::before_clue_digits) {
            slots.push_back(s);
        }
        if (masked) {
            assign_clue_digits_masked(0, w);
        } else {
            assign_clue_digits(0, w);
        }
        if (at == point::before_clue_digits) continue;
        prepare_solve_check(w);
        if (at == point::before_solve_check) {
            slots.push_back(s);
            continue;
        }
        const bool dead = masked ? boards::find_dead_cell_from_units(w) : boards::find_dead_cell_and_sync(w);
        if (dead) continue;  // no pass runs on these
        void (*const stages[])(std::uint8_t) = {boards::hidden_singles_in_step, boards::naked_pairs_in_step,
                                                 boards::naked_triples_in_step, boards::x_wing_in_step};
        const int wanted = static_cast<int>(at) - static_cast<int>(point::before_hidden_singles);
        for (int i = 0; i < wanted && s.outcome == 0 && s.remaining != 0; ++i) stages[i](w);
        if (s.outcome == 0 && s.remaining != 0) slots.push_back(s);
    }
    return slots;
}

template <typename Stage>
void run_on_recordings(benchmark::State& state, point at, bool masked, Stage stage) {
    const std::vector<worker_slot> slots = record(at, masked);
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
    run_on_recordings(state, point::before_solve_check, false, [] {});
}

void BM_ClueDigitsBytes(benchmark::State& state) {
    run_on_recordings(state, point::before_clue_digits, false, [] {
        slot[w].outcome = 0;
        assign_clue_digits(0, w);
    });
}

void BM_ClueDigitsAttempt(benchmark::State& state) {
    run_on_recordings(state, point::before_clue_digits, true, [] {
        slot[w].outcome = 0;
        assign_clue_digits_masked(0, w);
    });
}

void BM_DeadCellTestBytes(benchmark::State& state) {
    run_on_recordings(state, point::before_solve_check, false, [] { boards::find_dead_cell_and_sync(w); });
}

void BM_DeadCellTestAttempt(benchmark::State& state) {
    run_on_recordings(state, point::before_solve_check, true, [] { boards::find_dead_cell_from_units(w); });
}

void BM_SolveCheckBytes(benchmark::State& state) {
    run_on_recordings(state, point::before_solve_check, false, [] { solve_check(w); });
}

void BM_SolveCheckAttempt(benchmark::State& state) {
    run_on_recordings(state, point::before_solve_check, true, [] { solve_check_assigned(w); });
}

// The techniques, in-step, on both paths' recordings (the argument: 0 bytes, 1 attempt).
template <void (*technique)(std::uint8_t), point at>
void BM_Technique(benchmark::State& state) {
    run_on_recordings(state, at, state.range(0) == 1, [] { technique(w); });
}

}  // namespace

BENCHMARK(BM_Attempt);
BENCHMARK(BM_RestoreSlot);
BENCHMARK(BM_ClueDigitsBytes);
BENCHMARK(BM_ClueDigitsAttempt);
BENCHMARK(BM_DeadCellTestBytes);
BENCHMARK(BM_DeadCellTestAttempt);
BENCHMARK(BM_SolveCheckBytes);
BENCHMARK(BM_SolveCheckAttempt);
BENCHMARK_TEMPLATE(BM_Technique, boards::hidden_singles_in_step, point::before_hidden_singles)
    ->Name("BM_HiddenSingles")->ArgName("attempt")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_Technique, boards::naked_pairs_in_step, point::before_pairs)
    ->Name("BM_NakedPairs")->ArgName("attempt")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_Technique, boards::naked_triples_in_step, point::before_triples)
    ->Name("BM_NakedTriples")->ArgName("attempt")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_Technique, boards::x_wing_in_step, point::before_x_wing)
    ->Name("BM_XWing")->ArgName("attempt")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_Technique, boards::naked_singles_in_step, point::before_naked_singles)
    ->Name("BM_NakedSingles")->ArgName("attempt")->Arg(0)->Arg(1);

BENCHMARK_MAIN();
