// A worker's attempt loop.
#pragma once

#include <cstdint>

#include "search/shared_state.h"

// Runs the stages of one attempt of worker w: reset, layout, clue digits, solve check.
// Returns false when the attempt was abandoned because `searching` was found cleared
// between stages; otherwise the verdict is in outcome[w]. Does not act on the verdict.
bool run_attempt_stages(std::uint8_t w);

// Runs one attempt of worker w: reset, layout, clue digits, solve check. Returns true when
// the worker must stop: `searching` was found cleared between stages, or the solve check
// solved the grid (then done[w] is set and `searching` cleared, in that order).
bool run_attempt(std::uint8_t w);

// Repeats attempts of worker w until it stops, then stores how many it made (the solved one
// included) in cycle_attempts[w].
void run_attempts(std::uint8_t w);

// Attempts that each worker took through the solve check in the latest cycle: its solved
// attempt counts, one cut short by the stop does not. Entry w is written by worker w alone,
// once, as it stops; the driver reads them after the join.
extern std::uint64_t cycle_attempts[worker_count];

// Thread procedure of workers 1..35: reads the index, seeds the worker's generator with
// seed - 19 * (w + 1) and runs its attempts.
void worker_main(const std::uint8_t* index_ptr);

// The generator seed of worker w in a cycle whose base seed is `base`.
std::uint32_t worker_seed(std::int32_t base, std::uint8_t w);
