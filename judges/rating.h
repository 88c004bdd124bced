// How hard a puzzle is for a person: the hardest technique a simplest-first solver needs.
//
// The solver uses the solve check's techniques, but always the simplest that makes progress:
// singles (hidden and naked) until stuck, then naked pairs, then naked triples, then X-wing,
// going back to the singles after every step. Each technique is taken in its general form on
// the candidates of the empty cells (an X-wing of any two lines, say), not through the solve
// check's narrower scans. The rating is the hardest technique it had to use, or `beyond`
// when these techniques do not complete the grid.
#pragma once

#include <cstdint>
#include <string>

#include "judges/levels.h"
#include "puzzle/puzzle.h"

// Steps of each technique the simplest-first solver took (judges/levels.h lists them in
// order of difficulty). A step is one placement for the singles (a hidden single: the only
// cell of a row, column or box that can take a digit; a naked single: a cell with one
// candidate left), and one finding that rules out at least one candidate for the others (a
// naked pair or triple in one unit, an X-wing of one digit in two rows or two columns).
// Findings that rule nothing out are not steps. After each step the solver starts again with
// hidden singles, scanning rows, then columns, then boxes, digits from 1 up; naked singles
// cell by cell row by row.
struct puzzle_rating {
    rating_level level = rating_level::beyond;
    std::uint16_t steps[rating_step_count] = {};
};

// Rates the puzzle given row by row (0 = empty). Givens that clash, a contradiction on the
// way (a puzzle without solution) and a puzzle these techniques cannot finish (among them
// every puzzle with several solutions) all rate `beyond`; the steps taken until then stay
// counted.
puzzle_rating rate_puzzle(const cell_grid& givens);
// The same, leaving in `filled` the grid as far as the solver got (0 = still empty): the
// solution when the rating is not `beyond`.
puzzle_rating rate_puzzle(const cell_grid& givens, cell_grid& filled);

// The steps that were taken, hardest technique last, e.g. "58 hidden singles, 3 naked singles,
// 2 naked pairs"; "" when no step was taken.
std::string describe_steps(const puzzle_rating& rating);

