// The symmetry that a pattern of givens keeps, for a puzzle whose input does not say its
// layout kind (plain puzzle lines).
#pragma once

#include "puzzle/puzzle.h"

// The layout kind (0 left-right mirror, 1 top-bottom mirror, 2 half turn, 3 both mirrors)
// whose symmetry the filled cells of `givens` keep, or -1 when they keep none. A pattern of
// both mirrors also keeps each mirror and the half turn: the fullest symmetry is named, so
// both mirrors first, then either mirror, then the half turn.
int givens_symmetry(const cell_grid& givens);

// The layout kind of `entry`: the one its input states, else givens_symmetry.
int layout_kind_of(const puzzle_entry& entry);
