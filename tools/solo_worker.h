// Running one worker alone, exactly as it would run in a search cycle.
#pragma once

#include <cstdint>
#include <string>

// Sets up worker w as in a search cycle with base seed `base`: clue count 20, `seed` =
// base, `searching` raised, done flags clear, and the worker's generator seeded as the
// cycle would seed it. The other slots are not touched.
void start_solo_worker(std::int32_t base, std::uint8_t w);

// One line of a trace for attempt n of worker w, after its solve check:
// "N KIND OUTCOME REMAINING r,c,d ... GRID81" (the clues in layout order, each with the
// digit its cell holds, and the grid row by row with 0 for an empty cell). No line end.
std::string format_trace_line(std::uint64_t n, std::uint8_t w);
