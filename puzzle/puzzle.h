// A puzzle as a value, and how people read it.
//
// Every reader, check, rating, renderer and command works on the same shape: 81 cells row by
// row (cell i is row i / 9, column i % 9, both from 0), 0 for an empty cell and 1 to 9 for a
// digit. Its text form is the 81-character line, '.' for an empty cell. People read cells as
// r1c1 (row and column from 1); files keep their own numbering.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int cell_count = 81;

// 81 cells row by row, 0 = empty.
using cell_grid = std::uint8_t[cell_count];

// "r1c1" for cell 0, "r9c9" for cell 80.
std::string cell_name(int cell);
inline std::string cell_name(int row, int col) { return cell_name(row * 9 + col); }

// Units numbered as puzzle/units.h numbers them, rows 0-8, columns 9-17, boxes 18-26 (boxes
// row by row): "row 5", "column 2", "box 3", from 1; "?" past 26.
std::string unit_name(int unit);

// The value of one character of a puzzle's line: 1 to 9 for a digit, 0 for an empty cell
// written as any of '.', '0', '*', '_' or '-' (when `empty_allowed`), -1 for anything else.
// Every reader of every format reads cells through this, so none disagrees on what a cell is.
int cell_value(char ch, bool empty_allowed = true);

// The layout kind in words: "left-right mirror", "top-bottom mirror", "half turn", "both
// mirrors"; "?" past 3.
const char* layout_kind_name(std::uint8_t kind);

// The 81-character line: '.' for an empty cell, the digit otherwise.
std::string puzzle_text(const std::uint8_t (&cells)[cell_count]);

// The puzzle value: what every reader gives, and what the checks, the rating, the renderers
// and the commands take. The givens are the clue set; the layout kind and the solution are
// there when the input carries them, and a collection's stream fields when it is one.
// Fields an input does not carry keep their "unknown" values.
struct puzzle_entry {
    std::size_t line = 0;               // 1-based line where the puzzle starts in its input
    std::uint8_t givens[81] = {};       // row by row, 0 = empty
    bool has_solution = false;
    std::uint8_t solution[81] = {};     // row by row, when has_solution
    int layout_kind = -1;               // 0..3, or -1 when the input does not say
    std::int64_t stream = -1;           // collection stream index, or -1
    std::int64_t seed = 0;              // collection stream seed (when stream >= 0)
    std::int64_t attempts = 0;          // collection attempt number (when stream >= 0)
};
