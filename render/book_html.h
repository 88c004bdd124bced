// A book of puzzles as one web page to play and print: the same puzzles, numbers and
// captions as the PDF book (book_pdf.h), with each puzzle's solution and the steps of the
// human technique ladder (judges/ladder.h) held in the page as data, once.
//
// The page is self-contained: its style (book_page.css) and script (book_page.js) are
// copied into it from the files beside this one, which the build embeds into the program
// (book_page_assets.h), and it loads nothing else, so it works opened from disk or from any
// web server. The markup around them is book_page.html, with places filled in: @TITLE@ (the
// title as HTML text), @LANG@ (the language's code), @STYLE@, @DATA@ (the book as JSON),
// @SCRIPT@, and @name@ for each of the page's own texts (book_page_texts in book_texts.h),
// in the book's language.
//
// The data, one object:
//   title     the title, "" for none; lang: the language of the book's texts ("en")
//   paper     [width, height, margin] in millimetres, as the PDF book takes them
//   perPage   puzzles a printed page (1, 2, 4 or 6); rules: whether the rules page is printed
//   texts     the printed book's fixed texts in its language (book_texts.h): titleLine,
//             howToPlay, rules (three paragraphs), levels ([word, what it asks] for each
//             level, the last only when a puzzle of it is in the book), solutionsFrom,
//             solutions and index (headings), indexColumns (the index's four); page: the
//             web page's own texts (book_page_texts), each under its field's name
//   puzzles   in book order, each
//     number    as the PDF book prints it (from --start); caption: "7 · hard", as printed
//     level     the difficulty word; score: the scale as the index prints it (the cells
//               left, for a puzzle that needs guessing); symmetry: the layout's symmetry in the
//               book's words
//     record    where it came from, as the PDF book says it (book_record_id)
//     givens, solution   81 characters each, '.' for an empty cell
//     steps     the ladder's steps in its order, each [text, cell, unit, focus, removed]:
//               text exactly as `solve --steps` words it ("pointing: the 7s of box 4 lie in
//               row 5: removes 7 from r5c7"); cell the cell a single fills (-1 for a step
//               that only rules digits out); unit the row, column or box a full house, a
//               hidden single or a direct technique's single works in (units numbered rows
//               0-8, columns 9-17, boxes 18-26; -1 for any other step); focus the cells a
//               step works from (left empty: the ladder's steps do not name them); removed
//               the cells it rules digits out of. Trailing fields that say nothing
//               are left out. A puzzle that needs guessing has steps up to where the ladder
//               stopped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "render/book_pdf.h"

// The whole page for the puzzles; the title, paper, per-page count, rules page, first number
// and language taken from `layout`.
std::string render_book_html(const std::vector<book_entry>& puzzles, const book_layout& layout);

// The same page handed to `put` a piece at a time (one puzzle's data a piece), so that a book
// of many puzzles is never held whole; false as soon as `put` returns false.
bool render_book_html(const std::vector<book_entry>& puzzles, const book_layout& layout,
                      const std::function<bool(std::string_view)>& put);

// The layout's symmetry in the English table's words ("half turn"): the input's own layout
// kind when it has one, otherwise the kind the pattern of givens has
// (puzzle/layout_symmetry.h), or "not symmetric".
std::string symmetry_words(const puzzle_entry& puzzle);

// The same symmetry as an index into book_texts::symmetry: the layout kind, or 4 for none.
int symmetry_kind(const puzzle_entry& puzzle);

