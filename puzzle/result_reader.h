// Reading a result file as clue20 writes it: 143 lines of "%d,", the clue triplets in
// layout order, the clue count, the layout kind and the 81 solution digits row by row.
//
// A result file always holds 20 clues in the layout order of the search's builders: puzzles
// of other counts and layouts live in collections (collection/collection_format.h), and
// `replay` of a climb writes one as its record when no result file can hold it.
//
// One strict reader for every command that takes a result file. It works on bytes in
// memory, so it can be handed anything (it is fuzzed), never reads past the buffer and
// never trusts a value before it has been range-checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "search/engine.h"
#include "puzzle/puzzle.h"

inline constexpr std::size_t result_clue_count = 20;
inline constexpr std::size_t result_line_count = 3 * result_clue_count + 2 + 81;  // 143

// Far above the largest file of 143 well-formed lines (under 2 KiB); anything bigger is not
// a result file, and reading stops there.
inline constexpr std::size_t result_file_max_bytes = 64 * 1024;

// What went wrong, as one line for people. `line` is the 1-based line concerned, or 0 when
// the fault is not about one line (empty file, unreadable file, too large).
struct read_error {
    std::size_t line = 0;
    std::string message;
};

// The 143 numbers as they stand in the file, before any range check. A number has at most
// ten digits, so every value fits.
struct result_values {
    std::int64_t value[result_line_count] = {};
};

// A result file that has passed the format and range checks: the solution as the puzzle
// value holds it, beside what only a result file keeps (the clues in layout order, from which
// givens_of gives the givens).
struct result_puzzle {
    clue clues[result_clue_count] = {};  // layout order
    std::uint8_t layout_kind = 0;        // 0..3
    cell_grid solution = {};             // 1..9
};

// Format: exactly 143 lines, each a non-negative decimal number written as "%d" writes it
// (no sign, no blanks, no leading zero, at most ten digits) followed by a comma, and each
// ended by "\n" or "\r\n". Reports the first malformed line with its number and content.
bool parse_result(std::string_view bytes, result_values& out, read_error& error);

// Ranges and counts: clue rows and columns 0..8, clue digits 1..9, clue count 20, layout
// kind 0..3, solution digits 1..9, and no cell named by two clues. Reports the first value
// out of range with its line.
bool check_result_ranges(const result_values& values, result_puzzle& out, read_error& error);

// Both of the above.
bool read_result(std::string_view bytes, result_puzzle& out, read_error& error);

// The result file's puzzle as the puzzle value: the clues as givens, the layout kind and the
// solution, line 1.
puzzle_entry puzzle_of(const result_puzzle& p);

// Reads at most result_file_max_bytes of a file ("-" is standard input) into `bytes`.
// Fails with a one-line reason for a file that cannot be read or is too large.
bool load_result_bytes(const std::string& path, std::string& bytes, read_error& error);

// The same for any input of at most `limit` bytes (a whole number of MiB).
bool load_input_bytes(const std::string& path, std::size_t limit, std::string& bytes, read_error& error);
