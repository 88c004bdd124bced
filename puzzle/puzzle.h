// A puzzle as a value, and how people read it.
//
// Every reader, check, rating, renderer and command works on the same shape: 81 cells row by
// row (cell i is row i / 9, column i % 9, both from 0), 0 for an empty cell and 1 to 9 for a
// digit. Its text form is the 81-character line, '.' for an empty cell. People read cells as
// r1c1 (row and column from 1); files keep their own numbering.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int cell_count = 81;

// 81 cells row by row, 0 = empty.
using cell_grid = std::uint8_t[cell_count];

// "r1c1" for cell 0, "r9c9" for cell 80.
std::string cell_name(int cell);
inline std::string cell_name(int row, int col) { return cell_name(row * 9 + col); }

// The 81-character line: '.' for an empty cell, the digit otherwise.
std::string puzzle_text(const std::uint8_t (&cells)[cell_count]);
