// An easier puzzle made from a valid one by giving more of its solution, for pages that need
// more givens than the search's 20. Givens go in whole orbits of the layout's symmetry
// (puzzle/layout_symmetry.h), so the layout keeps its kind; each orbit added is the one that
// leaves the puzzle easiest on the human technique ladder (judges/ladder.h: lowest level,
// then lowest scale, then fewest steps of its hardest technique), so that the givens do the
// most for a beginner. The solution stays the puzzle's only one, since every given comes from it.
#pragma once

#include <string>

#include "judges/ladder.h"
#include "puzzle/puzzle.h"

struct easier_puzzle {
    cell_grid givens = {};
    ladder_result judged;  // the ladder's verdict on the easier puzzle
};

// The puzzle `givens` (valid, of layout kind `kind`, 0 to 3, or 4 (no_symmetry_kind) for one
// cell at a time, with solution `solution`) with
// givens added from the solution, whole orbits at a time, until it has exactly `target`
// givens. Each round takes, of the orbits that still fit and leave `target` reachable with
// the orbits left, the one whose puzzle is easiest on the ladder: the lowest level, then the
// lowest scale (for a puzzle that needs guessing, the fewest cells left in its place), then the
// fewest steps of the hardest technique taken; ties go to the orbit whose cells see the fewest
// givens in their rows, columns and boxes, then to the orbit of the earliest cell in row order.
// False, with `error` saying why, when `target` is fewer givens than the puzzle has, more than
// 81, or not reachable in whole orbits.
bool add_givens(const cell_grid& givens, const cell_grid& solution, int kind, int target, easier_puzzle& out,
                std::string& error);
