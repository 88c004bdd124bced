// A book of puzzles as one web page to play and print: the same puzzles, numbers and
// captions as the PDF book (book_pdf.h), with each puzzle's solution and the steps of the
// simplest-first solver (judges/solve_steps.h) held in the page as data, once.
//
// The page is self-contained: its style (book_page.css) and script (book_page.js) are
// copied into it from the files beside this one, which the build embeds into the program
// (book_page_assets.h), and it loads nothing else, so it works opened from disk or from any
// web server. The markup around them is book_page.html, with four places filled in:
// @TITLE@ (the title as HTML text), @STYLE@, @DATA@ (the book as JSON) and @SCRIPT@.
//
// The data, one object:
//   title     the title, "" for none
//   paper     "a4" or "letter"; perPage: puzzles a printed page (1, 2, 4 or 6)
//   levels    [[word, what the word asks], ...] for the rules, the last level only when a
//             puzzle of it is in the book
//   puzzles   in book order, puzzle N at index N - 1, each
//     caption   "7 · hard" as the PDF book prints it; level: the difficulty word
//     symmetry  the layout's symmetry in words ("half turn", or "not symmetric")
//     record    where the puzzle came from: "seed 1670, stream 3" for a collection's record,
//               "puzzles.txt, line 4" otherwise (the file's name without its folder)
//     givens, solution   81 characters each, '.' for an empty cell
//     steps     the solver's steps in its order, each [text, cell, unit, focus, removed]:
//               text exactly as `solve --steps` words it; cell the cell a single fills
//               (-1 for a step that only rules digits out); unit the row, column or box the
//               step works in (units numbered rows 0-8, columns 9-17, boxes 18-26; -1 for a
//               naked single or an X-wing); focus the cells of a pair, triple or X-wing;
//               removed the cells it rules digits out of. Trailing fields that say nothing
//               are left out. A puzzle beyond the techniques has steps up to where the
//               solver stopped.
#pragma once

#include <string>
#include <vector>

#include "render/book_pdf.h"

// The whole page for the puzzles, the title, paper and per-page count taken from `layout`.
std::string render_book_html(const std::vector<book_entry>& puzzles, const book_layout& layout);

// The layout's symmetry in words ("half turn"): the input's own layout kind when it has
// one, otherwise the kind the pattern of givens has (puzzle/layout_symmetry.h), or "not
// symmetric".
std::string symmetry_words(const puzzle_entry& puzzle);

// Where the puzzle came from, as the page shows it (see above).
std::string record_words(const book_entry& entry);
