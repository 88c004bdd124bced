// A puzzle explained as a person would solve it: the deductions of the simplest-first solver
// (judges/rating.h), one at a time, one record a step in the order it takes them (one path
// of many, so the rating's counts, taken in rounds, can differ from the steps listed), each readable as one line;
// how the solve ends; and, for givens that break the rules, which givens clash.
//
// Steps read in the usual notation, cells as r1c1, boxes numbered 1 to 9 row by row:
//
//   r3c7 = 4: hidden single in box 3
//   r5c2 = 7: naked single
//   naked pair 2,7 in r5c1 and r5c6 (row 5): removes 2 from r5c3 and r5c8; 7 from r5c8
//   naked triple 1,4,8 in r1c1, r2c2 and r3c3 (box 1): removes 4 from r1c2; 8 from r3c1
//   x-wing 6 in rows 2 and 7, columns 3 and 8: removes 6 from r4c3 and r9c8
//
// A removal lists each digit that some cell lost, from 1 up, with the cells that lost it in
// row order; digits lost by the same cells go together: "removes 3,6 from r6c3".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/puzzle.h"
#include "judges/rating.h"

// One digit (or several) ruled out of one cell.
struct step_removal {
    std::uint8_t cell = 0;
    std::uint16_t digits = 0;  // bit d-1: digit d ruled out
};

// One step of the simplest-first solver. Which fields hold what depends on the technique:
//   hidden single   cell, digit, unit (the unit where the cell is the digit's only place)
//   naked single    cell, digit
//   naked pair      unit, cells[0..1], digits, removed
//   naked triple    unit, cells[0..2], digits, removed
//   x-wing          digit, lines (two rows, or two columns), cover (the two crossing
//                   columns, or rows), removed
struct solve_step {
    rating_step technique = step_hidden_single;
    std::uint8_t cell = 0;
    std::uint8_t digit = 0;
    std::uint8_t unit = 0;
    std::uint8_t cell_count = 0;
    std::uint8_t cells[3] = {};
    std::uint16_t digits = 0;  // bit d-1: digit d
    std::uint8_t lines[2] = {};
    std::uint8_t cover[2] = {};
    // A naked pair rules out of at most 7 cells, a triple of 6, an X-wing of 14.
    std::uint8_t removed_count = 0;
    step_removal removed[14] = {};
};

// The step as one line, as in the examples above.
std::string step_text(const solve_step& step);

// Where the simplest-first solver stopped.
enum class explain_end : std::uint8_t {
    solved,         // the grid is complete
    stuck,          // these techniques go no further
    contradiction,  // a cell without digits, or a digit without a place in a unit
    clash,          // the givens break the rules; nothing was deduced
};

struct explained_puzzle {
    puzzle_rating rating;  // exactly what rate_puzzle gives, counted in rounds, not these steps
    // The steps of each technique listed, one at a time (the score of collections written
    // before the rating counted in rounds).
    std::uint16_t path_steps[rating_step_count] = {};
    explain_end end = explain_end::clash;
    cell_grid filled = {};  // the grid as far as the solver got, 0 = empty
    // For a contradiction: the first empty cell without candidates (and unit -1), or the
    // first unit with a digit no cell can take (and cell -1), units in the order above.
    int dead_cell = -1;
    int dead_unit = -1;
    int missing_digit = 0;
};

// Solves the puzzle given row by row as rate_puzzle does, step for step, appending each step
// to `steps` when it is given.
explained_puzzle explain_puzzle(const cell_grid& givens, std::vector<solve_step>* steps);

// The line that closes an explanation (the grid follows it when it is not solved):
//   "solved"
//   "stuck: 23 cells still empty; these techniques go no further"
//   "contradiction: r4c5 has no digit left, so there is no solution"
//   "contradiction: no cell of row 3 can hold 7, so there is no solution"
//   "the givens clash"
std::string end_text(const explained_puzzle& explained);

// The grid as nine lines of nine characters, '.' for an empty cell, each line after `indent`
// and ending in '\n'.
std::string grid_block(const cell_grid& cells, const std::string& indent);

// Two givens with the same digit in one row, column or box.
struct given_clash {
    std::uint8_t first = 0;   // the cells, first < second
    std::uint8_t second = 0;
    std::uint8_t digit = 0;
};

// Every clashing pair of givens, ordered by first cell, then second: the first `capacity`
// go into `out`; returns how many there are in all (0 when the givens keep the rules).
int given_clashes(const cell_grid& givens, given_clash* out, int capacity);

// "r1c1 and r1c2 both hold 5; r1c1 and r4c1 both hold 5", the first `shown` pairs of `total`
// (those in `clashes`), then "; and 3 more" for the rest.
std::string clash_text(const given_clash* clashes, int shown, int total);
