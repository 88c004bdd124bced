// A printable book of puzzles as a PDF: an optional title page, a page that says how to play
// and what the difficulty words of the levels it holds mean (unless left out), the puzzles a
// few to a page (in a book ordered by level, a section a level under its heading), each with
// what its caption is asked to show, then their solutions, then an index of each puzzle's page
// and its solution's. Every page but the title page has its number at the foot. Text is set
// with Pango, told the book's language, so that lines break as that language breaks them
// (Japanese by the rules of Japanese typesetting, book_texts.h), a long title wraps and
// characters that the main font lacks come from another installed font. The fixed texts are
// the language's table (book_texts.h). On request every colour is written as DeviceGray.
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

// What a caption shows, any of them: the puzzle's number, its level, the record it came from.
enum caption_part : std::uint8_t { caption_number = 1, caption_level = 2, caption_record = 4 };

// How a caption writes the number: "7", "No. 7", or as Japanese magazines print it, "問題7".
enum class number_style : std::uint8_t { bare, plain, japanese };

// How the book's colours are written: as cairo draws them (DeviceRGB), or every one as
// DeviceGray, so that black prints on the black plate alone.
enum class print_colour : std::uint8_t { rgb, gray };

struct book_layout {
    paper_size paper = paper_size::a4;
    int per_page = 0;   // puzzles a page: 1, 2, 4 or 6; 0 for the most whose grids are book_min_grid_mm
    int solutions_per_page = 0;  // 1, 2, 4, 6 or 12; 0 for the most whose digits are book_min_digit_mm
    std::string title = "";  // "" for a book without a title page; UTF-8
    bool rules = true;      // the page on how to play
    std::size_t start = 1;  // the number printed on the first puzzle
    book_language language = book_language::en;
    double width_mm = 0, height_mm = 0;  // the paper's size when it is custom
    std::uint8_t captions = caption_number | caption_level;  // caption_part bits
    number_style numbers = number_style::bare;
    bool sections = false;  // the book is ordered by level: each level starts a page under its heading
    print_colour colour = print_colour::rgb;
};

// The smallest grid a puzzle page gets by default (a grid a reader can pencil in), and the
// smallest height of a solution's digits by default (legible at print size), in millimetres.
inline constexpr double book_min_grid_mm = 60, book_min_digit_mm = 3;

// Custom paper, each side in millimetres: large enough for a grid and its caption between
// the margins, small enough for any printer.
inline constexpr double paper_min_mm = 100, paper_max_mm = 600;

// Reads a paper size into `layout`: a4, a5 or letter (in any case), or WIDTHxHEIGHTmm with
// whole or decimal millimetres ("170x240mm") within paper_min_mm and paper_max_mm. False,
// with a one-line reason in `error`, for anything else.
bool parse_paper(std::string_view text, book_layout& layout, std::string& error);

// Where everything of a book goes: the title page, the rules page, the puzzle pages, the
// solution pages, the index pages, in that order; pages are numbered from 1, the title page
// being page 1 when there is one.
struct book_plan {
    int per_page = 0, solutions_per_page = 0;  // as the layout asks, or as chosen for its paper
    // Each puzzle page: its first puzzle, how many, and whether it opens a level's section.
    struct page_run {
        std::size_t first, count;
        bool opens_section;
    };
    std::vector<page_run> puzzle_pages;
    std::vector<std::size_t> puzzle_page, solution_page;  // a puzzle's page and its solution's
    std::size_t first_puzzle_page = 0, solutions_page = 0, index_page = 0, index_rows = 0, pages = 0;
};

// The plan of the book of `puzzles` on `layout`.
book_plan plan_book(const std::vector<book_entry>& puzzles, const book_layout& layout);

// The side of a puzzle's grid (or a solution's, with `solutions`) and the height of its
// digits' ink, in millimetres, at `per_page` on the layout's paper.
double book_grid_mm(const book_layout& layout, int per_page, bool solutions);
double book_digit_mm(const book_layout& layout, int per_page, bool solutions);

// Rows of the index a page holds on the layout's paper.
std::size_t index_rows_per_page(const book_layout& layout);

// The number of the first solutions page.
std::size_t book_solutions_page(const std::vector<book_entry>& puzzles, const book_layout& layout);

// A puzzle's number as the layout writes it: "7", "No. 7" or "問題7".
std::string book_number(const book_layout& layout, std::size_t number);

// The caption under puzzle `number` as the layout's captions and language ask, without the
// record, which goes on a line of its own: "7 · hard", "問題7・上級".
std::string book_caption(const book_layout& layout, std::size_t number, const book_entry& entry);

// The publisher's list of the book's records (--records): a line of column names, then a
// line a puzzle, fields split by tabs: number, level, puzzle page, solution page, scale,
// record, the words in English.
std::string book_records_text(const std::vector<book_entry>& puzzles, const book_layout& layout);

// The index's scale column: "4.2", or for a puzzle that needs guessing the cells the ladder
// left ("35 cells left"), so that its figure does not read as a low scale.
std::string book_index_scale(const book_texts& texts, const book_entry& entry);

// The record a puzzle came from, in the texts' language: "seed 1234 · stream 7" for a
// collection's record, "puzzles.txt:12" for any other input.
std::string book_record_id(const book_texts& texts, const book_entry& entry);

// `text` set on one line in the book's face at `size` (any unit) in `language`, as SVG path
// data: its outline, centred on x = 0 with its baseline at y = 0, each coordinate to 0.001.
// "" for text no installed font can set, or when the drawing library fails.
std::string text_outline(const std::string& text, double size, bool bold, book_language language);

// What drawing the book found worth telling its user.
struct book_notes {
    int title_boxes = 0;  // characters of the title that no installed font has: drawn as boxes
};

// Renders the whole book into `pdf`. False, with a one-line reason in `error`, when the
// drawing library fails (out of memory, no usable font).
bool render_book_pdf(const std::vector<book_entry>& puzzles, const book_layout& layout, std::string& pdf,
                     book_notes& notes, std::string& error);
