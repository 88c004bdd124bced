// A worker's attempt loop.
#pragma once

#include <cstdint>

// Runs the stages of one attempt of worker w: reset, layout, clue digits, solve check.
// Returns false when the attempt was abandoned because `searching` was found cleared
// between stages; otherwise the verdict is in outcome[w]. Does not act on the verdict.
bool run_attempt_stages(std::uint8_t w);

// Runs one attempt of worker w: reset, layout, clue digits, solve check. Returns true when
// the worker must stop: `searching` was found cleared between stages, or the solve check
// solved the grid (then done[w] is set and `searching` cleared, in that order).
bool run_attempt(std::uint8_t w);

// Repeats attempts of worker w until it stops.
void run_attempts(std::uint8_t w);

// Thread procedure of workers 1..35: reads the index, seeds the worker's generator with
// seed - 19 * (w + 1) and runs its attempts.
void worker_main(const std::uint8_t* index_ptr);

// The generator seed of worker w in a cycle whose base seed is `base`.
std::uint32_t worker_seed(std::int32_t base, std::uint8_t w);
