// Gives the clue cells of an attempt random digits that no peer clue shares.
#pragma once

#include <cstdint>

// Depth-first search over the clue cells in layout order, starting at clue `depth`.
// Each level draws one random start position in its cell's candidate list and tries the
// digits cyclically from there, ruling the digit out for the cell's empty peers. The first
// complete assignment stays in place with outcome[w] = 1; a cleared `searching` flag makes
// every level return at once, leaving the slot part-way.
void assign_clue_digits(std::uint8_t depth, std::uint8_t w);
