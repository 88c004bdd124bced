// A printable book of puzzles as a PDF: an optional title page, a page that says how to play
// and what the difficulty words mean, the puzzles a few to a page, each with its number and
// difficulty under it, then their solutions, smaller, 12 to a page. Every page but the title
// page has its number at the foot. Text is set with Pango, so that a long title wraps and
// characters that the main font lacks come from another installed font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "judges/levels.h"
#include "puzzle/puzzle.h"

enum class paper_size : std::uint8_t { a4, letter };

// One puzzle of the book, numbered by its place in the list (from 1): the puzzle as read,
// with its solution, and beside it its level.
struct book_entry {
    puzzle_entry puzzle;  // has_solution, and the solution its only one
    rating_level level = rating_level::singles;
    std::string source;   // the input it came from, as named ("-" for standard input)
};

struct book_layout {
    paper_size paper = paper_size::a4;
    int per_page = 6;   // puzzles a page: 1, 2, 4 or 6
    std::string title;  // "" for a book without a title page; UTF-8
};

inline constexpr int solutions_per_page = 12;

// Pages of a book of `count` puzzles: the title page, the rules page, the puzzle pages, the
// solution pages.
std::size_t book_page_count(std::size_t count, const book_layout& layout);

// The number of the first solutions page.
std::size_t book_solutions_page(std::size_t count, const book_layout& layout);

// The caption under puzzle `number`: "7 · hard".
std::string book_caption(std::size_t number, const book_entry& entry);

// What the difficulty word of `level` asks of a reader, as the rules page explains it.
const char* level_explanation(rating_level level);

// What drawing the book found worth telling its user.
struct book_notes {
    int title_boxes = 0;  // characters of the title that no installed font has: drawn as boxes
};

// Renders the whole book into `pdf`. False, with a one-line reason in `error`, when the
// drawing library fails (out of memory, no usable font).
bool render_book_pdf(const std::vector<book_entry>& puzzles, const book_layout& layout, std::string& pdf,
                     book_notes& notes, std::string& error);
