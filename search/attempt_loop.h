// A worker's attempt loop (search/, the engine's top floor; its face is search/engine.h).
#pragma once

#include <cstdint>

#include "state/shared_state.h"

// Runs the stages of one attempt of worker w: reset, layout, clue digits, solve check.
// Returns false when the attempt was abandoned because `searching` was found cleared
// between stages; otherwise the verdict is in slot w's outcome. Does not act on the verdict.
bool run_attempt_stages(std::uint8_t w);

// Repeats attempts of worker w until it stops, then stores how many it made (the solved one
// included) in cycle_attempts[w].
void run_attempts(std::uint8_t w);

// Attempts that each worker took through the solve check in the latest cycle: its solved
// attempt counts, one cut short by the stop does not. Entry w is written by worker w alone,
// once, as it stops; the driver reads them after the join.
extern std::uint64_t cycle_attempts[worker_count];

// Thread procedure of workers 1..35: reads the index, seeds the worker's generator with
// worker_seed(seed, w) (search/engine.h) and runs its attempts.
void worker_main(const std::uint8_t* index_ptr);
