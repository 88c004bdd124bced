#include "search/attempt_loop.h"

#include <bit>

#include "candidates/candidate_model.h"
#include "candidates/clue_digits.h"
#include "layouts/layouts.h"
#include "search/engine.h"
#include "state/random.h"
#include "state/shared_state.h"
#include "solver/solve_check.h"

namespace {

bool stopped() { return searching.load(std::memory_order_acquire) == 0; }

// Whether an attempt whose clue digits are assigned can never be solved, whatever the check
// does: its clues leave two rows of one band, or two columns of one stack, without a clue,
// or use at most seven of the nine digits. The check's deductions are sound (each holds for
// every solution of the clues), so it completes the grid only when the clues have one
// solution: with none, no deduction can fill the grid without two peers alike; with two
// or more, the cells where they differ are never decided. And such clues never have one
// solution: exchanging the two clue-free rows (or columns) of a solution, or two digits
// that no clue holds, gives another solution, since it keeps every row, column and box a
// set of nine digits and touches no clue. The clue-free lines are the layout's alone; the
// digits are read from the assignment's per-unit digit masks, which the check reads next.
bool cannot_succeed(const worker_slot& s) {
    unsigned rows = 0, columns = 0, digits = 0;
    for (int k = 0; k < 9; ++k) {
        if (s.row_digits[k] != 0) rows |= 1u << k;
        if (s.col_digits[k] != 0) columns |= 1u << k;
        digits |= s.row_digits[k];
    }
    if (std::popcount(digits) < 8) return true;
    for (int b = 0; b < 3; ++b) {
        if (std::popcount(~rows >> (3 * b) & 7u) >= 2 || std::popcount(~columns >> (3 * b) & 7u) >= 2) return true;
    }
    return false;
}

// The stages of one attempt, as run_attempt_stages describes them: written once here and
// inlined into it and into run_stream_attempt, so that a stream's attempt costs what a
// cycle's does. With `skip_hopeless`, an attempt that cannot succeed (cannot_succeed) ends
// before its check with the verdict outcome_hopeless; its layout and clue digits drew what
// they always draw, so the next attempt, and every later one, is the same either way.
template <bool skip_hopeless>
[[gnu::always_inline]] inline bool attempt_stages(std::uint8_t w) {
    worker_slot& s = slot[w];
    // The masked stages: same draws, outcomes and grid as reset_slot, assign_clue_digits
    // and solve_check, without writing ban marks or list bytes, which no stage of an
    // attempt reads (see worker_slot::write_bytes).
    begin_masked_attempt(w);
    build_layout(w);
    if (stopped()) return false;
    s.outcome = 0;
    // Its result is not examined: with distinct clue cells an assignment always exists,
    // and a stop is caught just below.
    assign_clue_digits_masked(0, w);
    if (stopped()) return false;
    s.outcome = outcome_stuck;
    s.remaining = static_cast<std::uint8_t>(81 - clue_total);
    if (skip_hopeless && cannot_succeed(s)) {
        s.outcome = outcome_hopeless;
        return true;
    }
    solve_check_assigned(w);
    return true;
}

// One attempt of a worker, acting on a solve as run_attempt says.
template <bool skip_hopeless>
bool attempt_and_stop(std::uint8_t w) {
    if (!attempt_stages<skip_hopeless>(w)) return true;
    if (slot[w].outcome != outcome_solved) return false;
    // The flag before the stop, so that a driver that sees the stop also sees the flag.
    done[w] = 1;
    searching.store(0, std::memory_order_release);
    return true;
}

}  // namespace

bool run_attempt_stages(std::uint8_t w) { return attempt_stages<false>(w); }

attempt_outcome run_stream_attempt(std::uint8_t w) {
    // Streams keep `searching` raised; an attempt cut short by a lowered flag has no verdict.
    if (!attempt_stages<true>(w)) return outcome_stuck;
    return static_cast<attempt_outcome>(slot[w].outcome);
}

bool run_attempt(std::uint8_t w) { return attempt_and_stop<false>(w); }

bool run_search_attempt(std::uint8_t w) { return attempt_and_stop<true>(w); }

std::uint64_t cycle_attempts[worker_count];

void run_attempts(std::uint8_t w) {
    // Counted locally until the worker stops, so that the workers share no cache line while
    // they run.
    std::uint64_t n = 0;
    while (!run_search_attempt(w)) ++n;
    if (done[w] == 1) ++n;  // the solved attempt itself
    cycle_attempts[w] = n;
}

std::uint32_t worker_seed(std::int32_t base, std::uint8_t w) {
    // Computed in 32-bit two's complement arithmetic, wrapping like the unsigned seed.
    return w == 0 ? static_cast<std::uint32_t>(base)
                  : static_cast<std::uint32_t>(base) - worker_seed_step * (w + 1u);
}

void worker_main(const std::uint8_t* index_ptr) {
    const std::uint8_t w = *index_ptr;
    seed_random(worker_seed(seed, w), w);
    run_attempts(w);
}
