// How hard a puzzle is for a person: the hardest technique a simplest-first solver needs.
//
// The solver uses the solve check's techniques, but always the simplest that makes progress:
// singles (hidden and naked) until stuck, then naked pairs, then naked triples, then X-wing,
// going back to the singles after every round. Each technique is taken in its general form on
// the candidates of the empty cells (an X-wing of any two lines with a digit in the same two
// places, say, however many other lines qualify), not through the solve check's narrower
// scans. The rating is the hardest technique it had to use, or `beyond` when these techniques
// do not complete the grid.
//
// It counts in rounds: a round takes every deduction of one technique that the candidates at
// its start allow, all together. What a round holds then depends on the puzzle alone, not on
// the order of the scan, so every image of a puzzle (digits renamed; rows, columns, bands and
// stacks exchanged; the grid turned over its diagonal) gets the same level and the same
// counts. The explanations (judges/solve_steps.h) take one deduction at a time instead, which
// reads better and reaches the same level and the same grid, but with counts of its own.
#pragma once

#include <cstdint>
#include <string>

#include "judges/levels.h"
#include "puzzle/puzzle.h"

// Steps of each technique the rounds took (judges/levels.h lists them in order of
// difficulty). A step is one cell placed for the singles (a hidden single: the only cell of a
// row, column or box that can take a digit; a naked single: a cell with one candidate left),
// and one round for the others: every finding that rules out at least one candidate on the
// round's candidates (a naked pair or triple in one unit, an X-wing of one digit in two rows
// or two columns), taken together; findings that rule nothing out do not make a round. A
// round of hidden singles comes first whenever there is one; then naked singles, pairs,
// triples, X-wing.
struct puzzle_rating {
    rating_level level = rating_level::beyond;
    std::uint16_t steps[rating_step_count] = {};
    std::uint8_t left = 81;  // cells still empty where the rounds stopped: 0 when solved

    // Cells the techniques placed: every step of the singles is one.
    int placed() const { return steps[step_hidden_single] + steps[step_naked_single]; }
};

// Rates the puzzle given row by row (0 = empty). Givens that clash, a contradiction on the
// way (a puzzle without solution) and a puzzle these techniques cannot finish (among them
// every puzzle with several solutions) all rate `beyond`; the steps taken until then stay
// counted (none for givens that clash).
puzzle_rating rate_puzzle(const cell_grid& givens);
// The same, leaving in `filled` the grid as far as the solver got (0 = still empty): the
// solution when the rating is not `beyond`.
puzzle_rating rate_puzzle(const cell_grid& givens, cell_grid& filled);

// The steps that were taken, hardest technique last, e.g. "58 hidden singles, 3 naked singles,
// 2 naked pairs"; "" when no step was taken.
std::string describe_steps(const puzzle_rating& rating);

