// The solution counter as it was before the bit-board one: a mask per cell, a board copied
// at every guess. Kept only for the tests, which check that the bit-board counter finds the
// same count, the same first two solutions and visits the same number of nodes.
#pragma once

#include <cstdint>

#include "puzzle/puzzle.h"

// Same contract as count_solutions (judges/solution_counter.h).
int legacy_count_solutions(const cell_grid& givens, int limit, cell_grid* first = nullptr,
                           cell_grid* second = nullptr, std::uint64_t* nodes = nullptr);
