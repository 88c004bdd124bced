// The symmetries a layout of givens can have, the four layout kinds of the search:
//
//   0 left-right mirror   cell (r, c) and (r, 8 - c)
//   1 top-bottom mirror   cell (r, c) and (8 - r, c)
//   2 half turn           cell (r, c) and (8 - r, 8 - c)
//   3 both mirrors        all four of them
//
// and the orbits of each: the cells that a kind's symmetry carries onto one another, which a
// symmetric layout fills or leaves empty together.
#pragma once

#include <cstdint>

#include "puzzle/puzzle.h"

// The kind whose symmetry the layout of the givens has (which cells are given, whatever
// their digits): 3 when it has both mirrors (and so all three symmetries), else the one of
// 0, 1 or 2 it has, or -1 for none. A layout with two of the three has all three.
int layout_kind_of(const cell_grid& givens);

// The symmetry to caption and keep a puzzle by: the layout kind its input states, 0 to 3,
// unless it states none or is a pattern of its own (kind 4, or a record of a maker's pattern,
// whose stated kind is no claim); then the kind its givens show, or -1 for none.
int symmetry_kind_of(const puzzle_entry& puzzle);

// The cells of `cell`'s orbit under kind `kind`'s symmetry, the cell itself first, into
// `cells`; returns how many (1, 2 or 4). Under no_symmetry_kind (puzzle/puzzle.h) every cell is
// an orbit of its own.
int orbit_of(int cell, int kind, int (&cells)[4]);
