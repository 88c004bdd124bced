// One reader for every command that takes puzzles: a result file as clue20 writes it, a
// collection as `clue20-tool generate` writes it (csv with a header row, jsonl, or lines), or
// puzzles written as text for people (the lines format): 81 cells of 1-9 and '.', '0', '*',
// '_', '-' or '·' for an empty cell on one line, or a grid of nine rows on lines next to each
// other, plain, spaced or boxed, with rules between them (puzzle/grid_lines.h tells the lines
// apart), in any mix; a puzzle line followed by its filled grid, as `show --line` writes
// them, carries that solution, and so does a grid drawn with its solution beside it, as
// `show` draws them. Blank lines, lines that hold words (headers, captions, steps), lines
// starting with '#' and a trailing "# comment" are passed over. A UTF-8 byte order mark at
// the start is skipped. The format is recognised from the content unless the caller forces
// one.
//
// A bad record costs its line, or a malformed grid the lines it spans, not the input: the
// reader goes on, keeps every good puzzle and reports every bad line. Only a fault of the
// whole input (unreadable, too large, no csv header, a broken result file, words and no
// puzzle) stops it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/formats.h"
#include "puzzle/puzzle.h"

// Nothing is read past this many bytes of one input.
inline constexpr std::size_t puzzle_input_max_bytes = 64u * 1024u * 1024u;

// What was wrong with an input, each fault as one line for people: "FILE:LINE: reason" with
// the offending bytes escaped, "FILE:FIRST-LAST: reason" for a grid; LINE is left out when the
// fault is not about one line.
struct input_error {
    std::string message;                 // the first fault (empty when there was none)
    std::vector<std::string> bad_lines;  // the first bad_lines_kept bad lines, in order
    std::size_t bad_line_count = 0;      // all the bad lines
    // True when the fault is of the whole input, so that no puzzle of it was read.
    bool whole_input() const { return !message.empty() && bad_line_count == 0; }
};

// About a screenful: further bad lines are counted, not kept.
inline constexpr std::size_t bad_lines_kept = 20;

// The message lines for `error`, each ended by '\n' and prefixed by `prefix`: the fault of
// the whole input, or the bad lines kept and then how many more there were.
std::string input_error_text(const input_error& error, const std::string& prefix);

// Reads every puzzle of `bytes`, which came from `source` (a file name, or "-" for standard
// input, used in messages). With puzzle_format::detect the format is recognised from the
// content. False when anything was wrong; `out` then still holds every good puzzle, and
// `error` says what was wrong.
bool read_puzzles(std::string_view bytes, const std::string& source, puzzle_format format,
                  std::vector<puzzle_entry>& out, input_error& error);

// No line of a record comes near this; a longer one is a bad line.
inline constexpr std::size_t puzzle_line_max_bytes = puzzle_input_max_bytes;

// Reads a file ("-" is standard input) as above a piece of about `piece_bytes` at a time, each
// cut at a line end, and hands the good puzzles of every piece to `each` as they come: an input
// of any size, for a command that needs one puzzle at a time. A csv header row holds for every
// piece; line numbers run on across them; a grid cut by a piece's end is read on in the next. A line longer than `longest_line` bytes is one bad
// line, named with its length and skipped whole, without being held. False when anything was
// wrong, as read_puzzles.
bool stream_puzzles(const std::string& path, puzzle_format format, std::size_t piece_bytes,
                    const std::function<void(const std::vector<puzzle_entry>&)>& each, input_error& error,
                    std::size_t longest_line = puzzle_line_max_bytes);

// Loads a file ("-" is standard input), at most puzzle_input_max_bytes, and reads it as above.
bool load_puzzles(const std::string& path, puzzle_format format, std::vector<puzzle_entry>& out,
                  input_error& error);
