// Search cycles: 36 workers race on their slots until one solves its attempt.
#pragma once

#include <cstdint>

// Decides whether the thread of worker w (1..35) may start; a test seam that lets a test
// make chosen thread starts fail. Null: every start is attempted.
using thread_start_gate = bool (*)(std::uint8_t w);

// One search cycle with base seed `base`: clears `done`, sets `seed`, raises `searching`,
// starts workers 1..35 on threads (a thread that cannot be started takes no part), runs
// worker 0 on the calling thread, joins the threads that started and returns the lowest
// index whose done flag is set.
std::uint8_t run_search_cycle(std::int32_t base, thread_start_gate gate = nullptr);

// Runs cycles, each seeded with the calendar time, until a winner passes validation;
// returns its index.
std::uint8_t search_until_valid();
