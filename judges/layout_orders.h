// The clue orders the layout builders (layouts/) give a set of given cells. A record keeps
// its givens as a grid, not in the order its layout put them, and the solve check's counts
// (passes, what each technique did) depend on that order; a record's counts are its own
// when one of these orders gives them.
#pragma once

#include <cstdint>

#include "puzzle/puzzle.h"
#include "search/engine.h"

// Whether the solve check on slot w, started from the 20 givens of `givens` in some order
// that kind `kind`'s builder can lay them out in, makes exactly the profile `stated`. The
// orders are tried from the builder's draws in the order it draws them (stride, then walk
// start; for the mirrors then the axis start and stride), each stopping at the first match.
// False when the cells are not a layout of that kind at all.
bool profile_of_some_layout_order(std::uint8_t kind, const cell_grid& givens, const solve_profile& stated,
                                  std::uint8_t w);

// Whether two profiles are the same, count for count.
bool same_profile(const solve_profile& a, const solve_profile& b);
