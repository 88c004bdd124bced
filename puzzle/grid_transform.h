// The transformations that turn a puzzle into an equivalent one: the digits given other
// names, the grid transposed, its bands and stacks reordered, and the rows of each band and
// the columns of each stack reordered (2 x 6^8 arrangements of the cells, turns and mirrors
// among them, times 9! namings of the digits). Each carries solutions to solutions, and a
// person's deductions to the same deductions on the moved cells, so the copy is as hard as
// the puzzle.
#pragma once

#include <cstdint>

#include <pcg_random.hpp>

#include "puzzle/puzzle.h"

struct grid_transform {
    std::uint8_t digit[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};  // digit d becomes digit[d]; 0 stays 0
    bool transpose = false;                                   // rows and columns exchanged first
    std::uint8_t row[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};        // then row r goes to row[r]
    std::uint8_t col[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};        // and column c to col[c]
};

// The grid moved and renamed by `t`.
cell_grid apply_transform(const grid_transform& t, const cell_grid& grid);

// A transformation drawn from `g`, each draw `uint32_t(g() >> 32)` taken modulo the choices:
// the digits shuffled (Fisher-Yates from the last place down), whether to transpose, then
// the rows and then the columns: the order of the bands (stacks) and, band by band, of the
// rows (columns) in it. With `keep_kind` set to a layout kind (0 to 3), only arrangements
// that carry every layout of that kind onto a layout of the same kind are drawn: a mirrored
// direction's lines are reordered only as their mirror image is (the outer bands swapped or
// not, the middle band's outer rows swapped or not, the first band's rows in any order and
// the last band's as their mirror), and the grid is transposed only for the kinds that
// transposing keeps (half turn, both mirrors). -1 keeps nothing.
grid_transform draw_transform(pcg64& g, int keep_kind = -1);

// How `t` reads in a record, without commas so that a csv field needs no quotes:
// "digits 812369475 / transposed / rows 798213564 / columns 123798645", digit d becoming the
// d-th digit listed, and the lines listed by where lines 1 to 9 go (from 1).
std::string transform_text(const grid_transform& t);
