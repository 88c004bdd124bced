// A printable book of puzzles as a PDF: the puzzles a few to a page, each with a caption
// under it, then their solutions, smaller, 12 to a page. Every page but the title page has
// its number at the foot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class paper_size : std::uint8_t { a4, letter };

// One puzzle of the book, numbered by its place in the list (from 1).
struct book_puzzle {
    std::uint8_t givens[81] = {};    // row by row, 0 = empty
    std::uint8_t solution[81] = {};  // row by row, 1..9
    std::string kind;                // layout kind in words, or "" when not known
    std::string rating;              // e.g. "pairs"
};

struct book_layout {
    paper_size paper = paper_size::a4;
    int per_page = 6;   // puzzles a page: 1, 2, 4 or 6
    std::string title;  // "" for a book without a title page
};

inline constexpr int solutions_per_page = 12;

// Pages of a book of `count` puzzles: the title page, the puzzle pages, the solution pages.
std::size_t book_page_count(std::size_t count, const book_layout& layout);

// The caption under puzzle `number`: "7 · half turn · pairs", the kind left out when unknown.
std::string book_caption(std::size_t number, const book_puzzle& puzzle);

// Renders the whole book into `pdf`. False, with a one-line reason in `error`, when the
// drawing library fails (out of memory, no usable font).
bool render_book_pdf(const std::vector<book_puzzle>& puzzles, const book_layout& layout, std::string& pdf,
                     std::string& error);
