// The candidates room (candidates/): the candidate record of a slot and the clue digits.
//
// Gives the clue cells of an attempt random digits that no peer clue shares.
#pragma once

#include <cstdint>

#include "state/engine_values.h"

// Depth-first search over the clue cells in layout order, starting at clue `depth`.
// Each level draws one random start position in its cell's candidate list and tries the
// digits cyclically from there, ruling the digit out for the cell's empty peers. The first
// complete assignment stays in place with the slot's outcome at 1; a cleared `searching` flag makes
// every level return at once, leaving the slot part-way.
void assign_clue_digits(std::uint8_t depth, std::uint8_t w);

// The same search on the attempt path, with the same draws, digits and outcome, kept in
// the per-unit clue digit masks (row_digits, col_digits, box_digits) instead of peer ban
// marks: a cell's ban marks during the search are exactly the digits of the clues among its
// peers, which is the OR of its three unit masks. Each clue cell gets, at its own level,
// the count and list mask a rebuild would give it (count byte and list_mask); the ban
// marks and list bytes of the slot are not written. Starts from begin_masked_attempt.
void assign_clue_digits_masked(std::uint8_t depth, std::uint8_t w);

// x % n for n from 1 to 9 (a draw and a list length), as the masked assignment takes it:
// the same value, from two multiplications instead of a division.
std::uint32_t remainder_of_draw(std::uint32_t x, std::uint8_t n);

// Clears what the masked assignment and the check after it read: the grid and the unit
// masks. Counts, marks and lists are left; the attempt path writes every count it reads.
void begin_masked_attempt(std::uint8_t w);

// Leaves slot w as a completed assignment of these clues would: the slot is reset, the
// clue cells are written to clue_row/clue_col in the given order, and each clue in turn has
// its cell rebuilt, its digit written and the digit ruled out for its empty peers.
// The slot's outcome ends at 1. Used to run the solve check on the clues of a stored puzzle.
void place_clues(const clue* clues, std::uint8_t count, std::uint8_t w);
