// The ways `clue20-tool show` presents a puzzle: a text grid, two exchange lines, an SVG page.
#pragma once

#include <cstdint>
#include <string>

#include "puzzle/result_reader.h"

// One header line (clue count, layout kind in words and the rating), a blank line, then the puzzle and
// its solution side by side as 9x9 grids drawn with box-drawing characters, thick lines
// around the boxes and "·" for an empty cell. UTF-8, 77 columns wide.
std::string render_text(const result_puzzle& p);

// Two lines of 81 characters, row by row: the puzzle ('.' for an empty cell), then the
// solution.
std::string render_line(const result_puzzle& p);

// A standalone SVG sized as an A4 page: the grid with thin cell lines and thick box lines,
// the digits centred in a plain sans-serif face. Without `with_solution` only the clues are
// drawn; with it every digit is, the clues in bold.
std::string render_svg(const result_puzzle& p, bool with_solution);

// The same for a puzzle known only by its givens: `header` is the
// first line, and without a solution (nullptr) only the puzzle is drawn, or its line
// printed with "-" on the solution's line.
std::string render_text(const std::string& header, const cell_grid& givens, const cell_grid* solution);
std::string render_line(const cell_grid& givens, const cell_grid* solution);
std::string render_svg(const std::string& header, const cell_grid& givens, const cell_grid* solution,
                       bool with_solution);
