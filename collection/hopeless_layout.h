// Clue layouts on which no puzzle can have one solution, whatever digits the clues hold.
//
// Exchanging two rows of one band (or two columns of one stack) turns any solution grid into
// another solution grid. When both rows hold no clue, the exchange keeps every clue, and the
// new grid differs from the old one (two rows of a solution never agree), so every puzzle on
// those cells with a solution has at least two. The both-mirrors layouts never use row 5 or
// column 5 (row or column 4 counted from 0), so any of them without a clue in row 4 (and so in
// row 6, its mirror) is such a layout; likewise for columns.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "search/engine.h"

// Two lines of one band or stack that hold no clue, counted from 0.
struct empty_line_pair {
    bool rows = true;  // rows, or columns
    std::uint8_t first = 0;
    std::uint8_t second = 0;
};

// True, with the first such pair in `out` (rows before columns, lowest lines first), when
// two lines of one band or stack hold none of the clue cells.
bool find_empty_line_pair(std::span<const clue> clues, empty_line_pair& out);

// Empty when some puzzle on these clue cells may still have one solution; otherwise why none
// can, e.g. "rows 4 and 5 hold no clue: exchanging them in any solution keeps every clue, so
// no puzzle on these cells has one solution".
std::string hopeless_layout_reason(std::span<const clue> clues);
