// A printable book of puzzles as a PDF: an optional title page, a page that says how to play
// and what the difficulty words mean (unless left out), the puzzles a few to a page, each with
// its number and difficulty under it and, in small type, the record it came from, then their
// solutions, smaller, 12 to a page, then an index from the printed numbers to the records.
// Every page but the title page has its number at the foot. Text is set with Pango, told the
// book's language, so that lines break as that language breaks them, a long title wraps and
// characters that the main font lacks come from another installed font. The fixed texts are
// the language's table (book_texts.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "judges/techniques.h"
#include "puzzle/puzzle.h"
#include "render/book_texts.h"

enum class paper_size : std::uint8_t { a4, letter, a5, custom };

// One puzzle of the book, numbered by its place in the list (from 1): the puzzle as read,
// with its solution, and beside it the human technique ladder's verdict (judges/ladder.h).
struct book_entry {
    puzzle_entry puzzle;  // has_solution, and the solution its only one
    ladder_level level = ladder_level::easy;
    std::string source;   // the input it came from, as named ("-" for standard input)
    int scale = 0;        // the ladder's scale in tenths, when it does not need guessing
    int cells_left = 0;   // needs guessing: the cells the ladder left empty
};

struct book_layout {
    paper_size paper = paper_size::a4;
    int per_page = 6;   // puzzles a page: 1, 2, 4 or 6
    std::string title;  // "" for a book without a title page; UTF-8
    bool rules = true;      // the page on how to play
    std::size_t start = 1;  // the number printed on the first puzzle
    book_language language = book_language::en;
    double width_mm = 0, height_mm = 0;  // the paper's size when it is custom
};

// Custom paper, each side in millimetres: large enough for a grid and its caption between
// the margins, small enough for any printer.
inline constexpr double paper_min_mm = 100, paper_max_mm = 600;

// Reads a paper size into `layout`: a4, a5 or letter (in any case), or WIDTHxHEIGHTmm with
// whole or decimal millimetres ("170x240mm") within paper_min_mm and paper_max_mm. False,
// with a one-line reason in `error`, for anything else.
bool parse_paper(std::string_view text, book_layout& layout, std::string& error);

inline constexpr int solutions_per_page = 12;

// Pages of a book of `count` puzzles: the title page, the rules page, the puzzle pages, the
// solution pages, the index pages.
std::size_t book_page_count(std::size_t count, const book_layout& layout);

// Rows of the index a page holds on the layout's paper.
std::size_t index_rows_per_page(const book_layout& layout);

// The number of the first solutions page.
std::size_t book_solutions_page(std::size_t count, const book_layout& layout);

// The caption under puzzle `number`: "7 · hard".
std::string book_caption(std::size_t number, const book_entry& entry);

// The index's scale column: "4.2", or for a puzzle that needs guessing the cells the ladder
// left ("35 cells left"), so that its figure does not read as a low scale.
std::string book_index_scale(const book_texts& texts, const book_entry& entry);

// The record a puzzle came from, in the texts' language: "seed 1234 · stream 7" for a
// collection's record, "puzzles.txt:12" for any other input.
std::string book_record_id(const book_texts& texts, const book_entry& entry);

// What drawing the book found worth telling its user.
struct book_notes {
    int title_boxes = 0;  // characters of the title that no installed font has: drawn as boxes
};

// Renders the whole book into `pdf`. False, with a one-line reason in `error`, when the
// drawing library fails (out of memory, no usable font).
bool render_book_pdf(const std::vector<book_entry>& puzzles, const book_layout& layout, std::string& pdf,
                     book_notes& notes, std::string& error);
