// One line of a puzzle as people type or print it, told apart by what it holds: cells (a
// whole puzzle on one line, or one row of a grid written on nine lines), a rule drawn between
// a grid's rows, words (a header, a caption, a step of an explanation), or something that is
// none of these.
//
// A cell is '1'-'9', or an empty cell: '.', '0', '*', '_', '-', or '·' (U+00B7, as `show` draws
// one). Blanks, tabs, '|' and the vertical box-drawing lines '│' '┃' '║' stand between cells,
// so "5 3 . | . 7 . | . . ." and `show`'s "┃ 5 │ 3 │ · ┃" are rows of cells. A rule holds only
// '-', '=', '+', bars, blanks and box-drawing characters, as in "------+-------+------".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class grid_line_kind : std::uint8_t {
    cells,  // only cells and what stands between them
    rule,   // a line drawn between rows, or around a grid
    words,  // holds a word, two letters in a row, and is no puzzle of 81 characters mistyped
    odd,    // none of these: a character that is no cell, no separator and no rule
};

// The most cells a line keeps: a whole puzzle.
inline constexpr std::size_t grid_line_cells_kept = 81;

struct grid_line {
    grid_line_kind kind = grid_line_kind::odd;
    std::size_t cells = 0;        // how many cells the line holds (cells)
    bool separated = false;       // anything stands between its cells (cells, odd)
    std::uint8_t values[grid_line_cells_kept] = {};  // the first cells: 0 empty, else the digit
    std::size_t odd_at = 0;       // odd: the 1-based character that is out of place
    std::string_view odd_character;  // odd: its bytes
};

// What `text` holds: a line without its line end, "# comment" and the blanks around it, and
// not empty. A line of nothing but '-' is a rule unless it has 9, 18 or 81 of them, which are
// empty cells.
grid_line read_grid_line(std::string_view text);
