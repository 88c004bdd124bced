// Counting the solutions of a puzzle by backtracking (singles placed between guesses, the
// cell with fewest digits guessed first), independently of the engine's logical solve
// check, so that it can be used to check that check's results.
#pragma once

#include <cstdint>

#include "puzzle/puzzle.h"

// Counts the complete grids that agree with `givens` and hold 1..9 in every row, column and
// box, stopping as soon as `limit` have been found (so the result is at most `limit`).
// Givens that already clash give 0. The first two solutions found are copied to `first`
// and `second` when they are given. `nodes`, when given, receives the number of search
// nodes visited, a measure of how hard the puzzle was for the counter.
int count_solutions(const cell_grid& givens, int limit, cell_grid* first = nullptr, cell_grid* second = nullptr,
                    std::uint64_t* nodes = nullptr);

// Whether `givens` has exactly one solution, which then goes to `solution`: the solver the
// repeat finder borrows (puzzle/repeated_puzzles.h, only_solution_fn).
bool only_solution(const cell_grid& givens, cell_grid& solution);

// Whether `givens` has a solution with a digit other than solution[cell] at `cell`, which the
// givens leave empty: a search for one solution with that digit ruled out there, guessing
// the digits of `solution` first. For a puzzle with one solution S less its given at `cell`,
// this says whether the given can go (no) or not (yes), at the cost of one search for one
// solution rather than a count to two.
bool has_solution_other_than(const cell_grid& givens, int cell, const cell_grid& solution);
