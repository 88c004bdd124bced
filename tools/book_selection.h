// Which puzzles a book holds and in what order: shared by `book` and by `show --svg-folder`,
// so that a folder of artwork is numbered as the book is.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "judges/ladder_words.h"
#include "puzzle/puzzle_input.h"
#include "render/book_pdf.h"
#include "tools/cli.h"
#include "tools/shared_options.h"

// The options by which `book` chooses, orders and numbers its puzzles, and `show
// --svg-folder` numbers its files as the book does.
inline constexpr option_def book_order_option{
    .name = "--order", .value_name = "ORDER",
    .help = "input (as the inputs give them) or easiest (by difficulty, then scale; needs guessing last)",
    .default_text = "input"};
inline constexpr option_def book_start_option{.name = "--start", .value_name = "N",
                                              .help = "number the puzzles from N (for a second volume)",
                                              .range = integer_range{1, 999'999}, .default_value = 1};
inline constexpr option_def book_lang_option{
    .name = "--lang", .value_name = "LANG",
    .help = "the language of the book's own texts and captions: en or ja (Japanese)", .default_text = "en"};

// Which repeated puzzles are left out: none, exact repeats, or every puzzle equivalent to
// one before it (--distinct none, exact, equivalent).
enum class leave_out { none, same, equivalent };

// How the book's puzzles are chosen from its inputs.
struct book_choice {
    puzzle_format format = puzzle_format::detect;
    ladder_range wanted;        // the levels kept
    bool easiest_first = false;  // --order easiest: by level, then scale, ties in input order
    leave_out repeats = leave_out::same;
    unsigned threads = 1;  // puzzles judged at once; the choice is the same on any number
};

// The puzzles chosen, in the book's order, and what was left out.
struct book_selection {
    std::vector<book_entry> puzzles;
    std::size_t skipped = 0;   // invalid: no single solution, or a stored solution that is wrong
    std::size_t left_out = 0;  // repeats
};

// Reads every input in turn, solves and rates each puzzle, and keeps the valid ones of the
// wanted levels that are not repeats left out, in input order or easiest first. Warnings
// and the reason nothing is kept go to `err` under "clue20-tool COMMAND: ". exit_ok with at
// least one puzzle in `out`, or the status to end with: exit_trouble for an input with a bad
// line, exit_puzzle_failed when no puzzle is kept.
int select_book_puzzles(const std::vector<std::string>& inputs, const book_choice& choice, const char* command,
                        std::FILE* err, book_selection& out);

// The value of --lang (book_lang_option), the default when absent; a usage_error for a
// language the book has no texts in.
book_language book_language_option(const parsed_args& args);

// --order, --distinct, the level options, --input-format and --threads (absent: one a
// hardware thread), as `book` reads them; a
// usage_error for a value they do not take.
book_choice book_choice_options(const parsed_args& args);
