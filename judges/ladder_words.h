// The human technique ladder's verdict (judges/ladder.h) as the commands say it: a range of
// levels that a command keeps or expects, the verdict and the counts of the steps in one line,
// the scale and technique columns read back, and what a run of steps leaves on the board.
// Every name comes from the one table, judges/techniques.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "judges/ladder.h"

// A range of ladder levels, both ends included.
struct ladder_range {
    ladder_level lo = ladder_level::easy;
    ladder_level hi = ladder_level::guessing;

    bool all() const { return lo == ladder_level::easy && hi == ladder_level::guessing; }
    bool holds(ladder_level level) const { return level >= lo && level <= hi; }
};

// "hard", "medium to unfair", "at least hard", "at most medium", or "any level", in the
// levels' words.
std::string ladder_range_text(const ladder_range& range);

// The level words in order, for help and messages: "easy, medium, hard, unfair, extreme or
// needs guessing".
std::string ladder_level_choices();

// The verdict in one line: "hard, scale 4.2, hardest x-wing" ("easy, no step taken" for a
// complete grid); for a puzzle the ladder cannot
// finish "needs guessing: the ladder stops with 35 cells empty, hardest step so far pointing
// (2.6)" (or "... no step taken" when it took none).
std::string ladder_verdict_text(const ladder_result& result);

// The steps of each technique taken, in table order, as "hidden single in a box 40, pointing 3";
// "" when none was taken.
std::string ladder_counts_text(const ladder_result& result);

// All steps taken.
int ladder_step_total(const ladder_result& result);

// The hardest technique's column name ("x_wing"), "" when no step was taken.
std::string hardest_column(const ladder_result& result);

// Reads a scale value as scale_text writes it ("4.2", "10.0"): whole number, '.', one digit,
// into tenths; false for anything else.
bool parse_scale_text(std::string_view text, int& tenths);

// The technique whose column name is `text` ("two_string_kite"), exactly; false for any other.
bool parse_technique_column(std::string_view text, ladder_technique& out);

// The order from easiest to hardest as one number, smaller first: the level, then the scale
// (for a puzzle that needs guessing, the cells the ladder left instead).
std::uint32_t ladder_easiest_key(const ladder_result& result);

// The board after a run of the ladder's steps, replayed on the givens: the grid as far as the
// steps got (0 = empty) and, where the candidates show that there is no solution, the first
// empty cell without a candidate (dead_cell) or, failing that, the first unit (judges/units.h
// numbering) with a digit neither placed nor possible (dead_unit, missing_digit). For each
// step, `step_units` gets the unit it works in: the unit of a full house, of a hidden single
// or of the single a direct technique leaves (the box, then the row, then the column); -1 for
// a naked single and for a step that only rules digits out.
struct ladder_board_end {
    cell_grid filled = {};
    int dead_cell = -1;
    int dead_unit = -1;
    int missing_digit = 0;
};
ladder_board_end replay_ladder_steps(const cell_grid& givens, const std::vector<ladder_step>& steps,
                                     std::vector<int>* step_units = nullptr);

// A puzzle's difficulty in one line: "invalid: no solution", "invalid: several solutions", or
// for a puzzle with one solution the ladder's verdict (ladder_verdict_text).
std::string ladder_difficulty_text(const cell_grid& givens);

// The line that closes a run of steps, as `solve --steps` ends with it:
//   "solved"
//   "stuck: 23 cells still empty; the ladder goes no further (needs guessing)"
//   "contradiction: r4c5 has no digit left, so there is no solution"
//   "contradiction: no cell of row 3 can hold 7, so there is no solution"
// A clash of the givens is the caller's to tell (judges/solve_steps.h, given_clashes).
std::string ladder_end_text(const ladder_result& result, const ladder_board_end& end);
