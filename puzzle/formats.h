// The formats puzzles are read and written in, with the one table of their names: every
// command parses its format options against it, and names the values it accepts from it in
// its messages and --help.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "text/text.h"

// A result file as clue20 writes it; csv (a header row, then one row a puzzle), jsonl (one
// object a line) or lines (one puzzle a line), as collections and `solve` write them; and, for
// a reader only, detect: the format recognised from the content. text is `solve`'s lines for
// people, a puzzle's solution and difficulty, which no reader takes back.
enum class puzzle_format : std::uint8_t { detect, result, csv, jsonl, lines, text };

inline constexpr enum_names<puzzle_format, 6> puzzle_format_names{
    {"detect", "result", "csv", "jsonl", "lines", "text"}};

// The formats each reader and writer takes, in the order its messages name them.
// A collection, as `generate` and `merge` write it (collection/collection_format.h).
inline constexpr puzzle_format collection_formats[] = {puzzle_format::csv, puzzle_format::jsonl,
                                                        puzzle_format::lines};
// `solve`'s records: text for people first, then the formats for programs.
inline constexpr puzzle_format solve_output_formats[] = {puzzle_format::text, puzzle_format::csv,
                                                          puzzle_format::jsonl};
// An input forced on the puzzle reader (puzzle/puzzle_input.h), as `show`, `check` and `book`
// take it; `solve` takes detect too.
inline constexpr puzzle_format input_formats[] = {puzzle_format::result, puzzle_format::csv, puzzle_format::jsonl,
                                                   puzzle_format::lines};
inline constexpr puzzle_format input_formats_or_detect[] = {puzzle_format::detect, puzzle_format::result,
                                                             puzzle_format::csv, puzzle_format::jsonl,
                                                             puzzle_format::lines};

// The format's name: "detect", "result", "csv", "jsonl", "lines" or "text".
const char* format_name(puzzle_format format);

// The format named by `text` (case-blind) when it is one of `accepted`; false for any other
// text, the name of a format outside `accepted` included.
bool parse_format(std::string_view text, std::span<const puzzle_format> accepted, puzzle_format& out);

// The names of `formats` as a sentence offers them: "csv, jsonl or lines".
std::string format_list(std::span<const puzzle_format> formats);
