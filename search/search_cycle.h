// Search cycles: 36 workers race on their slots until one solves its attempt.
#pragma once

#include <cstdint>

#include "state/shared_state.h"

// Decides whether the thread of worker w (1..35) may start; a test seam that lets a test
// make chosen thread starts fail. Null: every start is attempted.
using thread_start_gate = bool (*)(std::uint8_t w);

// One search cycle with base seed `base`: clears `done`, sets `seed`, raises `searching`,
// starts workers 1..35 on threads (a thread that cannot be started takes no part), runs
// worker 0 on the calling thread, joins the threads that started and returns the winner.
std::uint8_t run_search_cycle(std::int32_t base, thread_start_gate gate = nullptr);

// The winner of a finished cycle: the lowest index whose done flag is set (worker_count
// when none is).
std::uint8_t lowest_done_worker();

// What the search takes from outside, so that a test can drive the cycles. Null members
// mean the program's own: the calendar time as each cycle's base seed, every thread start
// attempted, validate_solution as the check of a winner.
struct search_inputs {
    std::int32_t (*cycle_seed)() = nullptr;
    thread_start_gate gate = nullptr;
    bool (*accept)(std::uint8_t w) = nullptr;
};

// What a search found and what it took.
struct search_summary {
    std::uint8_t winner = 0;
    std::int32_t base = 0;               // base seed of the cycle that the winner won
    std::uint64_t winner_attempts = 0;   // the winner's attempts in that cycle, its solved one last
    std::uint64_t total_attempts = 0;    // of all workers in all cycles
    std::uint32_t cycles = 0;
};

// Runs cycles until a winner passes the check.
search_summary run_search(const search_inputs& inputs = {});

