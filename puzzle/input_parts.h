// The parts of the puzzle readers, one file a format: the lines of an input
// and the messages about them (input_lines.cpp), the fields a collection record shares across
// its formats (input_record.cpp), and the readers of a result file (input_result.cpp), of
// puzzles written for people (input_text.cpp), of a collection's csv (input_csv.cpp) and jsonl
// (input_jsonl.cpp), and the recogniser of a format (input_detect.cpp). For those files alone:
// a command reads puzzles through puzzle/puzzle_input.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/formats.h"
#include "puzzle/grid_lines.h"
#include "puzzle/puzzle.h"
#include "puzzle/puzzle_input.h"

namespace input_parts {

// ===== Lines and messages (input_lines.cpp) =====

// One line of the input without its line end ("\n" or "\r\n").
struct text_line {
    std::size_t number;
    std::string_view content;
};

// The puzzle of a puzzle line: without a trailing "# comment" and the blanks around it.
std::string_view puzzle_line_text(std::string_view content);

// Blank lines, lines of blanks and '#' comments carry no record in the text formats.
bool meaningful(std::string_view content);

// The meaningful lines of some bytes, one at a time. Nothing is kept of a line once it is
// handed on, and nothing at all of a blank or comment line: an input of millions of them
// costs no more memory than its bytes.
class record_lines {
public:
    // The lines of `bytes`, numbered from `first` (a later piece of a streamed input).
    // `lead`, when it has content, comes before them: the csv header row of an earlier piece.
    explicit record_lines(std::string_view bytes, std::size_t first = 1, text_line lead = {0, {}})
        : bytes_(bytes), number_(first), lead_(lead) {
        // Some editors start a UTF-8 file with a byte order mark; it is no part of the first line.
        if (first == 1 && bytes_.substr(0, 3) == "\xef\xbb\xbf") bytes_.remove_prefix(3);
    }

    // The next meaningful line, or with `every` the next line whatever it holds; false when
    // there is none.
    bool next(text_line& line, bool every = false) {
        if (!lead_.content.empty()) {
            line = lead_;
            lead_ = {0, {}};
            return true;
        }
        while (pos_ < bytes_.size()) {
            std::size_t end = bytes_.find('\n', pos_);
            if (end == std::string_view::npos) end = bytes_.size();
            std::string_view content = bytes_.substr(pos_, end - pos_);
            if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
            pos_ = end + 1;
            const std::size_t number = number_++;
            if (every || meaningful(content)) {
                line = {number, content};
                return true;
            }
        }
        return false;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::size_t number_;
    text_line lead_;
};

// `content` escaped and in single quotes, as a message shows the bytes it is about.
std::string quoted(std::string_view content);

// The source as a message names it: "standard input" for "-".
std::string source_name(const std::string& source);

// A fault of the whole input (of line `line` when it is not 0): noted in `error`; false.
bool fail(input_error& error, const std::string& source, std::size_t line, const std::string& reason);

// A bad record on lines `line` to `last` (0: on `line` alone): noted, and the reading goes on
// with the next line.
void bad_line(input_error& error, const std::string& source, std::size_t line, const std::string& reason,
              std::size_t last = 0);

// Characters, not bytes: a UTF-8 sequence counts once.
std::size_t character_count(std::string_view text);

// The whole character that starts at byte `at`.
std::string_view character_at(std::string_view text, std::size_t at);

// ===== Fields shared by the collection formats (input_record.cpp) =====

// The collection fields beside the puzzle, each as its text.
struct record_fields {
    std::string_view puzzle, solution, kind, stream, seed, attempts, rating, difficulty, scale, hardest, score, minimal,
        method;
    bool has_puzzle = false, has_solution = false, has_kind = false, has_stream = false,
         has_seed = false, has_attempts = false, has_rating = false, has_difficulty = false, has_scale = false,
         has_hardest = false, has_score = false, has_minimal = false, has_method = false;
    // The solve check's profile, in the order of puzzle_entry::stated_profile.
    std::string_view profile[puzzle_entry::stated_profile_size];
    bool has_profile[puzzle_entry::stated_profile_size] = {};
};
inline constexpr std::size_t record_field_count = 13;

// The puzzle of a record on line `line`, kept when its fields are good, else a bad line.
void add_record(const record_fields& f, const std::string& source, std::size_t line, std::vector<puzzle_entry>& out,
                input_error& error);

// Which record field a column or key name stands for, or nullptr for one that is not read;
// the solve check's count columns are the fields of f.profile.
std::string_view* field_named(record_fields& f, std::string_view name, bool*& present);

// ===== The readers, one a format =====

// A result file as clue20 writes it: its one puzzle, or a fault of the whole input
// (input_result.cpp).
bool read_result_file(std::string_view bytes, const std::string& source, std::vector<puzzle_entry>& out,
                      input_error& error);

// The puzzles of text written for people (input_text.cpp), taken a line at a time: a puzzle on one line; a grid
// of nine rows on lines next to each other, with rules between them and `show`'s solution
// beside them allowed; and lines that hold words before a puzzle (headers, captions, the steps
// of `solve --steps`), which are passed over, while words that no puzzle follows are bad
// lines. What a puzzle still needs is kept from one line to the next, so that the lines may
// come in pieces: a grid as it grows, a puzzle line until the next line shows whether it is
// the puzzle's solution (as `show --line` writes it), and the words waiting for a puzzle (no
// more of them than can be named). Nothing else is kept, whatever the input's size.
class puzzle_text_reader {
public:
    puzzle_text_reader(const std::string& source, input_error& error) : source_(source), error_(error) {}

    // Takes the next line, blank and comment lines included; the puzzles it completes go to `out`.
    void take(const text_line& l, std::vector<puzzle_entry>& out);

    // A line too long to be read stands here: it ends what is open, and no puzzle follows
    // the words above it.
    void cut(std::size_t number, std::vector<puzzle_entry>& out);

    // The end of the input.
    void finish(std::vector<puzzle_entry>& out);

private:
    const std::string& source_;
    input_error& error_;
    // The grid being read: its rows so far, their width (9, or 18 with the solution beside),
    // the lines it spans, and the first fault of a row.
    std::size_t rows_ = 0, width_ = 0, first_ = 0, last_ = 0;
    cell_grid givens_ = {}, solution_ = {};
    std::string fault_;
    // A puzzle line whose solution may come on the next line.
    bool held_ = false;
    puzzle_entry held_entry_;
    // Lines of words that wait for a puzzle: the first ones named, the rest counted.
    std::vector<std::string> waiting_;
    std::size_t more_waiting_ = 0;

    // The words that wait are followed by no puzzle: each is a bad line.
    void unfollowed_words();

    // The held puzzle line, if any, goes to `out` without a solution of its own.
    void release(std::vector<puzzle_entry>& out);

    // Whether the cells of `g` fill the held puzzle: every cell a digit, every given kept.
    bool solves_held(const grid_line& g) const;

    // Row `rows_` of the grid being read; the ninth row ends it, as a puzzle or a bad record.
    void add_row(const text_line& l, std::string_view text, const grid_line& g, std::vector<puzzle_entry>& out);

    // An open grid ends before its ninth row, by line `number` (0: by a blank line or the
    // input's end), which is `what`: a bad record of the lines it spans.
    void end_grid(std::size_t number, const char* what);

    // Why a line that is no puzzle, no row and no rule is none.
    static std::string line_fault(std::string_view text, const grid_line& g);

    // Why a line with a character that is no cell is no row.
    static std::string odd_character_fault(std::string_view text, const grid_line& g);
};

// The puzzle lines of `lines`, all of an input, to their end (input_text.cpp).
bool read_lines(record_lines lines, const std::string& source, std::vector<puzzle_entry>& out,
                input_error& error);

// A collection's csv (input_csv.cpp). The header is the first meaningful line, or the line
// `header_at` when the format was told from it: the lines before that one are bad lines.
bool read_csv(record_lines lines, const std::string& source, std::vector<puzzle_entry>& out, input_error& error,
              std::size_t header_at = 0);

// A collection's jsonl, one object a line (input_jsonl.cpp).
bool read_jsonl(record_lines lines, const std::string& source, std::vector<puzzle_entry>& out,
                input_error& error);

// The format of the input, told from its first meaningful line (input_detect.cpp): a result
// file starts with "N,", a collection with '{' or a csv header (one that names a puzzle
// column, or any line with a comma that is not 81 characters long), plain puzzles with 81
// characters. A first line that shows no format for sure may be a bad line of any of them,
// which should cost that line alone: then the first later line that shows one tells the
// format, and the reader names the lines before it as bad. `start` is the line the format was
// told from (a csv header). Only when no line shows a format does the first decide alone.
bool detect_format(record_lines lines, const std::string& source, puzzle_format& format, std::size_t& start,
                   input_error& error);

}  // namespace input_parts
