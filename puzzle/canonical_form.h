// One form for all the puzzles that are the same puzzle in another guise.
//
// Two puzzles are equivalent when one turns into the other by the grid's symmetries (bands
// reordered, stacks reordered, rows reordered within their band, columns within their stack,
// and the grid transposed: 2 x 6^8 = 3,359,232 of them) and by giving the digits other
// names. The canonical form is the least of all those images, taking each image with its
// digits renamed in the order they first appear (row by row: the first given met is 1, the
// next new digit 2, ...), which is the least renaming of that image. Cells compare as their
// values with 0 for an empty cell, so the least image starts with as many empty cells as any
// image can. Two puzzles are equivalent exactly when their canonical forms are equal.
#pragma once

#include <cstdint>
#include <string>

#include "puzzle/puzzle.h"

// The canonical form of `cells` (row by row, 0 = empty), into `form`. The images are built
// row by row and only those whose rows so far are the least go on, so a puzzle costs well
// under a millisecond. A puzzle whose images tie for many rows (nearly empty, or with two
// empty rows in one band, which no puzzle with one solution has) costs more.
void canonical_form(const cell_grid& cells, cell_grid& form);

// The canonical form as the 81-character line ('.' for an empty cell).
std::string canonical_text(const cell_grid& cells);
