#include "search/attempt_loop.h"

#include "candidates/candidate_model.h"
#include "candidates/clue_digits.h"
#include "layouts/layouts.h"
#include "search/engine.h"
#include "state/random.h"
#include "state/shared_state.h"
#include "solver/solve_check.h"

namespace {

bool stopped() { return searching.load(std::memory_order_acquire) == 0; }

// The stages of one attempt, as run_attempt_stages describes them: written once here and
// inlined into it and into run_stream_attempt, so that a stream's attempt costs what a
// cycle's does.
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
    solve_check_assigned(w);
    return true;
}

}  // namespace

bool run_attempt_stages(std::uint8_t w) { return attempt_stages(w); }

attempt_outcome run_stream_attempt(std::uint8_t w) {
    // Streams keep `searching` raised; an attempt cut short by a lowered flag has no verdict.
    if (!attempt_stages(w)) return outcome_stuck;
    return static_cast<attempt_outcome>(slot[w].outcome);
}

bool run_attempt(std::uint8_t w) {
    if (!run_attempt_stages(w)) return true;
    if (slot[w].outcome != outcome_solved) return false;
    // The flag before the stop, so that a driver that sees the stop also sees the flag.
    done[w] = 1;
    searching.store(0, std::memory_order_release);
    return true;
}

std::uint64_t cycle_attempts[worker_count];

void run_attempts(std::uint8_t w) {
    // Counted locally until the worker stops, so that the workers share no cache line while
    // they run.
    std::uint64_t n = 0;
    while (!run_attempt(w)) ++n;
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
