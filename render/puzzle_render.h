// The ways `clue20-tool show` presents a puzzle: a text grid, two exchange lines, an SVG of
// the grid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "judges/rating.h"
#include "puzzle/result_reader.h"

// One header line (clue count, layout kind in words and the rating), a blank line, then the puzzle and
// its solution side by side as 9x9 grids drawn with box-drawing characters, thick lines
// around the boxes and "·" for an empty cell. UTF-8, 77 columns wide. Without
// `with_solution` (a stored solution that is not the puzzle's), the puzzle alone.
std::string render_text(const result_puzzle& p, bool with_solution = true);

// Two lines of 81 characters, row by row: the puzzle ('.' for an empty cell), then the
// solution ("-" without `with_solution`).
std::string render_line(const result_puzzle& p, bool with_solution = true);

// The same for a puzzle known only by its givens: `header` is the
// first line, and without a solution (nullptr) only the puzzle is drawn, or its line
// printed with "-" on the solution's line.
std::string render_text(const std::string& header, const cell_grid& givens, const cell_grid* solution);
std::string render_line(const cell_grid& givens, const cell_grid* solution);

// What an SVG of one grid shows besides the grid.
struct svg_art {
    bool solution = false;  // every digit, the givens in bold and the others in grey
    std::string caption;    // a line under the grid, or "" for none
    std::string title;      // the file's <title>, the name programs list it by; UTF-8
    // Set: the digits and the caption drawn as outlines rather than text, so that no font is
    // needed where the file is placed. Takes the text, its size and whether it is bold, and
    // gives SVG path data of the text set on one line, centred on x = 0, its baseline at y = 0.
    std::function<std::string(const std::string& text, double size, bool bold)> outline;
};

// An SVG of the grid alone, as artwork for a layout program: 90 mm square, thin cell lines,
// thick box lines and frame, the digits centred in a plain sans-serif face. The viewBox ends
// at the frame's outer edge (below the caption when there is one), and nothing is drawn
// around the grid: no page, no background. Only black and one grey level are used, so
// that a print shop can set it in one ink. Without a solution (nullptr) only the givens are
// drawn, whatever `art.solution` says.
std::string render_svg(const cell_grid& givens, const cell_grid* solution, const svg_art& art);

// A caption in plain words: "hard · half-turn symmetry" from the difficulty word and the
// layout kind; the difficulty alone for a layout kind of -1 (a pattern without symmetry).
std::string svg_caption(const std::string& difficulty, int layout_kind);

// The name of puzzle `number`'s SVG in a folder of them, the number padded with zeros to
// `digits`: "puzzle-007.svg", and beside it "puzzle-007-solution.svg".
std::string svg_file_name(std::size_t number, int digits, bool solution);
