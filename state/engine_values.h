// The engine's ground room (state/): the per-worker slots, the generators and the unit
// tables that every engine room stands on, and, here, the plain values that the engine and
// its callers share: worker and slot counts, a clue, an attempt's verdict, a solve profile.
// Outside code reaches these through search/engine.h.
#pragma once

#include <cstddef>
#include <cstdint>

// Workers of a search cycle: 0 to worker_count - 1.
inline constexpr std::uint8_t worker_count = 36;

// Slots that exist: a search cycle uses the first worker_count; a collection may run one
// stream on each of up to slot_capacity threads (`clue20-tool generate` may run one worker a
// hardware thread, which can be more). A worker index is one byte, hence 256.
inline constexpr std::size_t slot_capacity = 256;

// Clues of the puzzles that clue20 and its searches look for.
inline constexpr std::uint8_t search_clue_count = 20;

// Worker w > 0 of a search cycle with base seed `base` seeds its generator with
// base - worker_seed_step * (w + 1) (worker 0 with base itself).
inline constexpr std::uint32_t worker_seed_step = 19;

// How an attempt's solve check ended, as it stands in a slot's outcome byte after the check.
enum attempt_outcome : std::uint8_t {
    outcome_stuck = 0,          // a pass placed nothing, or the passes ran out
    outcome_solved = 1,         // every cell holds a digit
    outcome_contradiction = 2,  // an empty cell can take no digit
    // The check was not run: the clues cannot have one solution (two clue-free lines of a
    // band or stack, or two digits unused; see search/attempt_loop.cpp), so it could not solve.
    // Only the search's own loops skip it: run_search_attempt and run_stream_attempt.
    outcome_hopeless = 3,
};

// A clue: its cell and its digit.
struct clue {
    std::uint8_t row;
    std::uint8_t col;
    std::uint8_t digit;
};

// What a solve check did, for people who want to know how hard a puzzle is: the passes it
// started and, per technique in pass order, the digits placed and the ban marks set.
enum technique : std::uint8_t {
    technique_hidden_singles,
    technique_naked_pairs,
    technique_naked_triples,
    technique_x_wing,
    technique_naked_singles,
    technique_count
};
struct solve_profile {
    std::uint8_t passes = 0;
    std::uint16_t placed[technique_count] = {};
    std::uint16_t ruled_out[technique_count] = {};
};
