// The trace line of an attempt: the text that `clue20-tool trace` prints per attempt and
// that the golden traces of the tests hold, so that every order of the search can be
// compared attempt by attempt.
#pragma once

#include <cstdint>
#include <string>

// One line of a trace for attempt n of worker w, after its solve check:
// "N KIND OUTCOME REMAINING r,c,d ... GRID81" (the clues in layout order, each with the
// digit its cell holds, and the grid row by row with 0 for an empty cell). No line end.
std::string format_trace_line(std::uint64_t n, std::uint8_t w);
