// Counting the solutions of a puzzle by backtracking (singles placed between guesses, the
// cell with fewest digits guessed first), independently of the engine's logical solve
// check, so that it can be used to check that check's results.
#pragma once

#include <cstdint>

#include "puzzle/puzzle.h"

using digit_grid = std::uint8_t[9][9];  // 0 = empty, 1..9 = digit

// Counts the complete grids that agree with `givens` and hold 1..9 in every row, column and
// box, stopping as soon as `limit` have been found (so the result is at most `limit`).
// Givens that already clash give 0. The first two solutions found are copied to `first`
// and `second` when they are given. `nodes`, when given, receives the number of search
// nodes visited, a measure of how hard the puzzle was for the counter.
int count_solutions(const digit_grid& givens, int limit, digit_grid* first = nullptr,
                    digit_grid* second = nullptr, std::uint64_t* nodes = nullptr);

// The same for a puzzle's 81 cells row by row, the form every reader and command keeps:
// the first solution, when asked for, comes back in that form too.
int count_solutions(const cell_grid& givens, int limit, cell_grid* first = nullptr);
