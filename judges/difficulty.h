// How hard a puzzle is, in the words people use, and whether it is minimal.
//
// The scale follows the rating (judges/rating.h), one word a level:
//
//   easy     hidden and naked singles are enough
//   medium   a naked pair is needed
//   hard     a naked triple is needed
//   expert   an X-wing is needed
//   beyond these techniques   the puzzle has one solution, but these techniques stop short
//
// Only a valid puzzle, one with exactly one solution, has a difficulty: a puzzle with no
// solution or several is invalid, and said to be so instead.
//
// The score orders the puzzles of one level from easiest to hardest: every step the
// simplest-first solver took (a cell placed by a single, a round of pairs, triples or
// X-wings; judges/rating.h), weighted by how hard its technique is to spot:
//
//   hidden single 1, naked single 2, naked pair 5, naked triple 10, X-wing 20
//
// It is the same for every image of the puzzle (rows, columns or digits exchanged), as the
// rounds are. A 20-clue puzzle that singles finish scores at least 61 (one a cell to fill). Sorting a
// collection by difficulty, then score, puts it in order from easiest to hardest.
//
// A puzzle beyond these techniques has no score: what its steps add up to tells how little the
// techniques did, and would read as easy. Its line says how far they got instead, and it
// sorts after every rated puzzle, the ones where they got further first.
#pragma once

#include <cstdint>
#include <string>

#include "puzzle/puzzle.h"
#include "judges/rating.h"

// A range of levels, both ends included, as a command keeps or expects them.
struct difficulty_range {
    rating_level lo = rating_level::singles;
    rating_level hi = rating_level::beyond;

    bool all() const { return lo == rating_level::singles && hi == rating_level::beyond; }
    bool holds(rating_level level) const { return level >= lo && level <= hi; }
};

// The weighted steps of a rating (see above).
int difficulty_score(const puzzle_rating& rating);

// "easy, score 61", or for a puzzle beyond the techniques "beyond these techniques, 21 cells
// placed, 35 left".
std::string rating_text(const puzzle_rating& rating);

// What a puzzle is to a person: invalid (no solution, or several), or valid with a level, a
// score and the steps taken.
struct puzzle_difficulty {
    int solutions = 0;  // 0, 1, or 2 for "two or more"
    puzzle_rating rating;
    int score = 0;

    bool valid() const { return solutions == 1; }
};

// Counts the solutions (up to two) and, for a valid puzzle, rates it.
puzzle_difficulty judge_puzzle(const cell_grid& givens);

// The rating_text of a valid puzzle, "invalid: no solution" or "invalid: several solutions".
std::string difficulty_text(const puzzle_difficulty& judged);

// The clues that can each be taken away, on their own, with the puzzle keeping exactly one
// solution: their cells, row by row, into `cells`; returns how many. A puzzle with one
// solution is minimal when there are none. (Two removable clues need not be removable
// together.)
int removable_clues(const cell_grid& givens, int (&cells)[cell_count]);

// "yes", or "no, r9c9 can be removed" / "no, r1c1 and r9c9 can each be removed" / "no, r1c1,
// r2c2 and r9c9 can each be removed".
std::string minimal_text(const int* cells, int count);
