// One input of `show` or `check`: a result file, kept as its bytes so that it is shown and
// checked exactly as it always was, or the puzzles read from any other input.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "puzzle/puzzle_input.h"
#include "tools/cli.h"

struct input_file {
    bool result = false;                // a result file: see `bytes`
    std::string bytes;                  // the result file's bytes
    std::vector<puzzle_entry> puzzles;  // the good puzzles of any other input
    input_error bad_lines;              // the lines of it that were skipped, if any
    bool too_large = false;             // refused for its size alone (a file can then be streamed)
};

// A result file starts with a number and a comma on its first line; so does a broken one,
// which is then reported as a broken result file rather than as some other format.
bool looks_like_result_file(std::string_view bytes);

// The piece a command that needs one puzzle at a time reads of a large input at once: small
// enough that the piece and its puzzles stay a few megabytes, large enough that reading
// costs nothing beside the work on each puzzle.
inline constexpr std::size_t stream_piece_bytes = std::size_t{1} << 20;

// Whether the named file `path` (not "-") begins as a result file does, from its first bytes
// alone; false when it cannot be read (the reading then says why).
bool file_looks_like_result_file(const std::string& path);

// Reads `path` ("-" is standard input). The format is forced by `format` or recognised from
// the content. False with a one-line reason when the input cannot be read or parsed as a
// whole; bad lines of an input that can are left in `out.bad_lines` for the caller to
// report. A result file's own faults are left to the caller.
bool load_input_file(const std::string& path, puzzle_format format, input_file& out, std::string& error);

// The value of --input-format, as `show`, `check` and `book` take it: one of input_formats,
// puzzle_format::detect when absent; a usage_error for any other value.
puzzle_format input_format_option(const parsed_args& args);
// Its help line: "read the inputs as result, csv, jsonl or lines".
std::string input_format_help();
