// The candidate record of a worker's grid: ban marks, and the lists derived from them.
#pragma once

#include <cstdint>

// Clears slot w for a new attempt: every cell empty, count 9, no ban mark. The lists,
// the clue cells, `remaining`, `outcome` and `layout_kind` are left as they are.
void reset_slot(std::uint8_t w);

// Recomputes cand_list/cand_count of one cell from its nine ban marks. Looks at nothing
// else (not even whether the cell is filled); list entries past the new count keep their
// old values.
void rebuild_candidates(std::uint8_t row, std::uint8_t col, std::uint8_t w);

// Rebuilds the empty cells in row order and returns true at the first one left with no
// candidate (the cells after it are not touched). False means every empty cell's list is
// now current.
bool has_dead_cell(std::uint8_t w);
