#include "puzzle/puzzle_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include "puzzle/grid_lines.h"
#include "puzzle/result_reader.h"
#include "text/text.h"

namespace {

// ===== Lines and messages =====

// One line of the input without its line end ("\n" or "\r\n").
struct text_line {
    std::size_t number;
    std::string_view content;
};

// The puzzle of a puzzle line: without a trailing "# comment" and the blanks around it.
std::string_view puzzle_line_text(std::string_view content) {
    const std::size_t hash = content.find('#');
    if (hash != std::string_view::npos) content = content.substr(0, hash);
    while (!content.empty() && (content.front() == ' ' || content.front() == '\t')) content.remove_prefix(1);
    while (!content.empty() && (content.back() == ' ' || content.back() == '\t')) content.remove_suffix(1);
    return content;
}

// Blank lines, lines of blanks and '#' comments carry no record in the text formats.
bool meaningful(std::string_view content) { return !puzzle_line_text(content).empty() && content[0] != '#'; }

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

std::string quoted(std::string_view content) { return "'" + escape_bytes(content) + "'"; }

std::string source_name(const std::string& source) {
    return source == "-" ? "standard input" : escape_bytes(source, 4096);
}

bool fail(input_error& error, const std::string& source, std::size_t line, const std::string& reason) {
    error.message = source_name(source) + (line == 0 ? "" : ":" + std::to_string(line)) + ": " + reason;
    return false;
}

// A bad record on lines `line` to `last` (0: on `line` alone): noted, and the reading goes on
// with the next line.
void bad_line(input_error& error, const std::string& source, std::size_t line, const std::string& reason,
              std::size_t last = 0) {
    const std::string lines = std::to_string(line) + (last > line ? "-" + std::to_string(last) : "");
    const std::string message = source_name(source) + ":" + lines + ": " + reason;
    if (error.message.empty()) error.message = message;
    if (error.bad_lines.size() < bad_lines_kept) error.bad_lines.push_back(message);
    ++error.bad_line_count;
}

// Characters, not bytes: a UTF-8 sequence counts once.
bool utf8_continuation(char ch) { return (static_cast<unsigned char>(ch) & 0xc0) == 0x80; }

std::size_t character_count(std::string_view text) {
    std::size_t n = 0;
    for (const char ch : text) n += utf8_continuation(ch) ? 0u : 1u;
    return n;
}

// The whole character that starts at byte `at`.
std::string_view character_at(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && utf8_continuation(text[end])) ++end;
    return text.substr(at, end - at);
}

// ===== Fields shared by the formats =====

// 81 characters row by row, '1'-'9' a digit, '.', '0', '*', '_' or '-' an empty cell.
bool parse_givens(std::string_view text, cell_grid& out, std::string& reason) {
    if (character_count(text) != 81) {
        reason = quoted(text) + ": " + std::to_string(character_count(text)) +
                 " characters, a puzzle has 81 (1-9, or '.', '0', '*', '_', '-' for an empty cell)";
        return false;
    }
    // Every cell is one ASCII byte, so the first byte that is not a cell ends the check: the
    // lead byte of a wider character, or a stray continuation byte, which the count above
    // passed over and which must not be read as a cell.
    for (std::size_t i = 0, n = 0; i < text.size(); ++i) {
        ++n;
        if (cell_value(text[i]) >= 0) continue;
        reason = quoted(text) + ": character " + std::to_string(n) + " is " + quoted(character_at(text, i)) +
                 ", not 1-9 or an empty cell ('.', '0', '*', '_', '-')";
        return false;
    }
    for (std::size_t i = 0; i < 81; ++i) out[i] = static_cast<std::uint8_t>(cell_value(text[i]));
    return true;
}

// 81 digits 1-9 row by row.
bool parse_solution(std::string_view text, cell_grid& out, std::string& reason) {
    if (text.size() != 81) {
        reason = "solution " + quoted(text) + ": " + std::to_string(text.size()) +
                 " characters, a solution has 81 digits";
        return false;
    }
    for (std::size_t i = 0; i < 81; ++i) {
        const int value = cell_value(text[i], false);
        if (value < 0) {
            reason = "solution " + quoted(text) + ": character " + std::to_string(i + 1) +
                     " is not a digit 1-9";
            return false;
        }
        out[i] = static_cast<std::uint8_t>(value);
    }
    return true;
}


// The collection fields beside the puzzle, each as its text.
struct record_fields {
    std::string_view puzzle, solution, kind, stream, seed, attempts, rating, difficulty, score, minimal;
    bool has_puzzle = false, has_solution = false, has_kind = false, has_stream = false,
         has_seed = false, has_attempts = false, has_rating = false, has_difficulty = false, has_score = false,
         has_minimal = false;
    // The solve check's profile, in the order of puzzle_entry::stated_profile.
    std::string_view profile[puzzle_entry::stated_profile_size];
    bool has_profile[puzzle_entry::stated_profile_size] = {};
};

// A stated word, kept as written (cut where no name reaches) for the checks to judge.
void keep_word(std::string_view text, char (&out)[puzzle_entry::stated_word_size]) {
    const std::size_t n = std::min(text.size(), sizeof out - 1);
    std::copy_n(text.data(), n, out);
    out[n] = '\0';
}

// Fills `entry` from a record's fields; `reason` says what is wrong with the first bad one.
bool fill_entry(const record_fields& f, puzzle_entry& entry, std::string& reason) {
    if (!f.has_puzzle) {
        reason = "no puzzle in this record";
        return false;
    }
    if (!parse_givens(f.puzzle, entry.givens, reason)) {
        reason = "puzzle " + reason;
        return false;
    }
    if (f.has_solution && !f.solution.empty()) {
        if (!parse_solution(f.solution, entry.solution, reason)) return false;
        entry.has_solution = true;
    }
    const auto number = [&](bool present, std::string_view text, const char* name, std::int64_t lo,
                            std::int64_t hi, std::int64_t& out) {
        if (!present || text.empty()) return true;
        if (parse_decimal(text, lo, hi, out)) return true;
        reason = std::string(name) + " " + quoted(text) + " is not an integer from " +
                 std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    };
    constexpr std::int64_t big = 999999999999999999;
    std::int64_t kind = -1;
    if (!number(f.has_kind, f.kind, "kind", 0, 3, kind)) return false;
    entry.layout_kind = static_cast<int>(kind);
    if (!number(f.has_stream, f.stream, "stream", 0, big, entry.stream)) return false;
    // Seeds are 32-bit and signed, as generate draws them and replay takes them.
    if (!number(f.has_seed, f.seed, "seed", INT32_MIN, INT32_MAX, entry.seed)) return false;
    if (!number(f.has_attempts, f.attempts, "attempts", 0, big, entry.attempts)) return false;
    // What the record states about the puzzle's worth: a collection's columns (minimal is
    // yes or no in csv, true or false in jsonl, "yes" or "no" in older jsonl).
    if (f.has_rating) keep_word(f.rating, entry.stated_rating);
    if (f.has_difficulty) keep_word(f.difficulty, entry.stated_difficulty);
    std::int64_t score = -1;
    if (!number(f.has_score, f.score, "score", 0, INT32_MAX, score)) return false;
    entry.stated_score = static_cast<std::int32_t>(score);
    for (std::size_t k = 0; k < puzzle_entry::stated_profile_size; ++k) {
        std::int64_t count = -1;
        if (!number(f.has_profile[k], f.profile[k], puzzle_entry::profile_columns[k], 0, INT32_MAX, count)) return false;
        entry.stated_profile[k] = static_cast<std::int32_t>(count);
    }
    if (f.has_minimal && !f.minimal.empty()) {
        const bool yes = f.minimal == "yes" || f.minimal == "true";
        if (!yes && f.minimal != "no" && f.minimal != "false") {
            reason = "minimal " + quoted(f.minimal) + " is not yes or no";
            return false;
        }
        entry.stated_minimal = yes ? 1 : 0;
    }
    return true;
}

// The puzzle of a record on line `line`, kept when its fields are good, else a bad line.
void add_record(const record_fields& f, const std::string& source, std::size_t line, std::vector<puzzle_entry>& out,
                input_error& error) {
    puzzle_entry entry;
    entry.line = line;
    std::string reason;
    if (fill_entry(f, entry, reason)) {
        out.push_back(entry);
    } else {
        bad_line(error, source, line, reason);
    }
}

// Which record field a column or key name stands for, or nullptr for one that is not read.
std::string_view* field_named(record_fields& f, std::string_view name, bool*& present) {
    struct named {
        const char* name;
        std::string_view record_fields::*text;
        bool record_fields::*has;
    };
    static const named table[] = {
        {"puzzle", &record_fields::puzzle, &record_fields::has_puzzle},
        {"solution", &record_fields::solution, &record_fields::has_solution},
        {"kind", &record_fields::kind, &record_fields::has_kind},
        {"stream", &record_fields::stream, &record_fields::has_stream},
        {"seed", &record_fields::seed, &record_fields::has_seed},
        {"attempts", &record_fields::attempts, &record_fields::has_attempts},
        {"rating", &record_fields::rating, &record_fields::has_rating},
        {"difficulty", &record_fields::difficulty, &record_fields::has_difficulty},
        {"score", &record_fields::score, &record_fields::has_score},
        {"minimal", &record_fields::minimal, &record_fields::has_minimal},
    };
    for (const named& n : table) {
        if (name == n.name) {
            present = &(f.*n.has);
            return &(f.*n.text);
        }
    }
    for (std::size_t k = 0; k < puzzle_entry::stated_profile_size; ++k) {
        if (name == puzzle_entry::profile_columns[k]) {
            present = &f.has_profile[k];
            return &f.profile[k];
        }
    }
    return nullptr;
}

// ===== Result file =====

bool read_result_file(std::string_view bytes, const std::string& source,
                      std::vector<puzzle_entry>& out, input_error& error) {
    result_puzzle p;
    read_error e;
    if (!read_result(bytes, p, e)) {
        std::string reason = e.message;
        const std::string prefix = "line " + std::to_string(e.line) + ": ";
        if (e.line != 0 && reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
        return fail(error, source, e.line, reason);
    }
    out.push_back(puzzle_of(p));
    return true;
}

// ===== Puzzle lines =====

// The puzzles of text written for people, taken a line at a time: a puzzle on one line; a grid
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
    void take(const text_line& l, std::vector<puzzle_entry>& out) {
        const std::string_view text = puzzle_line_text(l.content);
        if (text.empty()) {
            // A comment is passed over wherever it stands; a blank line ends what is open.
            if (l.content.find('#') != std::string_view::npos) return;
            release(out);
            end_grid(0, "a blank line");
            return;
        }
        const grid_line g = read_grid_line(text);
        if (g.kind == grid_line_kind::rule) return;
        if (g.kind == grid_line_kind::words) {
            release(out);
            end_grid(l.number, "which holds words");
            if (waiting_.size() < bad_lines_kept) {
                waiting_.push_back(source_name(source_) + ":" + std::to_string(l.number) + ": " + quoted(text) +
                                   ": words, and no puzzle after them");
            } else {
                ++more_waiting_;
            }
            return;
        }
        // Whatever the line is, it is a puzzle, or one meant: the words above were its header.
        waiting_.clear();
        more_waiting_ = 0;
        const bool whole = g.kind == grid_line_kind::cells && g.cells == cell_count;
        if (rows_ > 0 && !whole) {
            add_row(l, text, g, out);
            return;
        }
        end_grid(l.number, "a puzzle of its own");
        if (whole) {
            if (held_ && solves_held(g)) {
                std::copy(g.values, g.values + cell_count, held_entry_.solution.begin());
                held_entry_.has_solution = true;
                release(out);
                return;
            }
            release(out);
            held_entry_ = {};
            held_entry_.line = l.number;
            std::copy(g.values, g.values + cell_count, held_entry_.givens.begin());
            held_ = true;
            return;
        }
        release(out);
        if (g.kind == grid_line_kind::cells && (g.cells == 9 || g.cells == 18)) {
            add_row(l, text, g, out);
            return;
        }
        bad_line(error_, source_, l.number, line_fault(text, g));
    }

    // A line too long to be read stands here: it ends what is open, and no puzzle follows
    // the words above it.
    void cut(std::size_t number, std::vector<puzzle_entry>& out) {
        release(out);
        end_grid(number, "too long to be read");
        unfollowed_words();
    }

    // The end of the input.
    void finish(std::vector<puzzle_entry>& out) {
        release(out);
        end_grid(0, "the end of the input");
        unfollowed_words();
    }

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
    void unfollowed_words() {
        for (const std::string& message : waiting_) {
            if (error_.message.empty()) error_.message = message;
            if (error_.bad_lines.size() < bad_lines_kept) error_.bad_lines.push_back(message);
        }
        error_.bad_line_count += waiting_.size() + more_waiting_;
        waiting_.clear();
        more_waiting_ = 0;
    }

    void release(std::vector<puzzle_entry>& out) {
        if (!held_) return;
        out.push_back(held_entry_);
        held_ = false;
    }

    // Whether the cells of `g` fill the held puzzle: every cell a digit, every given kept.
    bool solves_held(const grid_line& g) const {
        bool open_cell = false;
        for (std::size_t i = 0; i < cell_count; ++i) {
            if (g.values[i] == 0) return false;
            const std::uint8_t given = held_entry_.givens[i];
            if (given != 0 && given != g.values[i]) return false;
            open_cell = open_cell || given == 0;
        }
        return open_cell;
    }

    void add_row(const text_line& l, std::string_view text, const grid_line& g, std::vector<puzzle_entry>& out) {
        if (rows_ == 0) {
            first_ = l.number;
            width_ = g.cells;
            fault_.clear();
        }
        last_ = l.number;
        const std::size_t row = rows_++;
        if (fault_.empty()) {
            const std::string which = "row " + std::to_string(row + 1) + " (line " + std::to_string(l.number) + ")";
            if (g.kind != grid_line_kind::cells) {
                fault_ = which + ": " + odd_character_fault(text, g);
            } else if (g.cells != width_) {
                fault_ = which + ": " + quoted(text) + ": " + std::to_string(g.cells) + " cells, where the rows above have " +
                         std::to_string(width_);
            } else {
                for (std::size_t c = 0; c < 9; ++c) {
                    givens_[row * 9 + c] = g.values[c];
                    solution_[row * 9 + c] = width_ == 18 ? g.values[9 + c] : 0;
                    if (width_ == 18 && g.values[9 + c] == 0) {
                        fault_ = which + ": the solution beside the puzzle has no digit at " + cell_name(static_cast<int>(row * 9 + c));
                        break;
                    }
                }
            }
        }
        if (rows_ < 9) return;
        rows_ = 0;
        if (!fault_.empty()) {
            bad_line(error_, source_, first_, "a grid with a bad row: " + fault_, last_);
            return;
        }
        puzzle_entry& e = out.emplace_back();
        e.line = first_;
        e.givens = givens_;
        if (width_ == 18) {
            e.solution = solution_;
            e.has_solution = true;
        }
    }

    // An open grid ends before its ninth row, by line `number` (0: by a blank line or the
    // input's end), which is `what`: a bad record of the lines it spans.
    void end_grid(std::size_t number, const char* what) {
        if (rows_ == 0) return;
        const std::string by = number == 0 ? what : "line " + std::to_string(number) + ", " + what;
        const std::string rows = std::to_string(rows_) + (rows_ == 1 ? " row" : " rows");
        bad_line(error_, source_, first_,
                 "a grid of " + rows + ", ended by " + by + "; a grid has 9 rows, on lines next to each other" +
                     (fault_.empty() ? "" : " (and " + fault_ + ")"),
                 last_);
        rows_ = 0;
    }

    // Why a line that is no puzzle, no row and no rule is none.
    static std::string line_fault(std::string_view text, const grid_line& g) {
        const char* const empties = "'.', '0', '*', '_', '-'";
        const std::size_t characters = character_count(text);
        if (!g.separated && (g.kind == grid_line_kind::cells || characters != cell_count)) {
            return quoted(text) + ": " + std::to_string(characters) + " characters, a puzzle has 81 (1-9, or " +
                   empties + " for an empty cell)";
        }
        if (g.kind == grid_line_kind::cells) {
            return quoted(text) + ": " + std::to_string(g.cells) +
                   " cells, a puzzle has 81 on one line, or 9 on each of nine lines";
        }
        return odd_character_fault(text, g);
    }

    static std::string odd_character_fault(std::string_view text, const grid_line& g) {
        return quoted(text) + ": character " + std::to_string(g.odd_at) + " is " + quoted(g.odd_character) +
               ", not 1-9 or an empty cell ('.', '0', '*', '_', '-')";
    }
};

// The puzzle lines of `lines`, all of an input, to their end.
bool read_lines(record_lines lines, const std::string& source, std::vector<puzzle_entry>& out,
                input_error& error) {
    puzzle_text_reader reader(source, error);
    for (text_line l; lines.next(l, true);) reader.take(l, out);
    reader.finish(out);
    return error.message.empty();
}

// ===== Collection csv =====

// The header is the first meaningful line, or the line `header_at` when the format was told
// from it: the lines before that one are bad lines.
bool read_csv(record_lines lines, const std::string& source, std::vector<puzzle_entry>& out, input_error& error,
              std::size_t header_at = 0) {
    std::vector<std::string_view> header;
    std::size_t header_line = 0;
    for (text_line l; lines.next(l);) {
        if (l.number < header_at) {
            bad_line(error, source, l.number,
                     quoted(l.content) + ": not a record, and the csv header row is on line " +
                         std::to_string(header_at));
            continue;
        }
        if (l.content.find('"') != std::string_view::npos) {
            const std::string reason = quoted(l.content) + ": quoted csv fields are not supported";
            if (header_line == 0) return fail(error, source, l.number, reason);
            bad_line(error, source, l.number, reason);
            continue;
        }
        const std::vector<std::string_view> fields = split_csv_fields(l.content);
        if (header_line == 0) {
            header = fields;
            header_line = l.number;
            bool has_puzzle = false;
            for (std::size_t i = 0; i < header.size(); ++i) {
                for (std::size_t j = 0; j < i; ++j) {
                    if (header[i] == header[j]) {
                        return fail(error, source, l.number, "column " + quoted(header[i]) + " named twice in the header");
                    }
                }
                has_puzzle = has_puzzle || header[i] == "puzzle";
            }
            if (!has_puzzle) {
                return fail(error, source, l.number,
                            quoted(l.content) + ": the csv header names no 'puzzle' column");
            }
            continue;
        }
        if (fields.size() != header.size()) {
            bad_line(error, source, l.number,
                     quoted(l.content) + ": " + std::to_string(fields.size()) + " fields, the header on line " +
                         std::to_string(header_line) + " has " + std::to_string(header.size()));
            continue;
        }
        record_fields f;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            bool* present = nullptr;
            if (std::string_view* text = field_named(f, header[i], present)) {
                *text = fields[i];
                *present = true;
            }
        }
        add_record(f, source, l.number, out, error);
    }
    if (header_line == 0) return fail(error, source, 0, "no csv header row");
    return error.message.empty();
}

// ===== Collection jsonl =====

// A reader for one JSON object whose values are strings, integers, true, false, null, or
// lists of those (lists within lists too, as solve's clashes are); a list or a literal is
// handed on as it is written.
class json_object_reader {
public:
    explicit json_object_reader(std::string_view text) : text_(text) {}

    // Reads the object, handing each key and value to `field` (a string value unescaped,
    // an integer as written). Returns the reason it stopped, or an empty string.
    template <typename Field>
    std::string read(Field&& field) {
        skip_blanks();
        if (!take('{')) return "expected '{' at the start of the object";
        skip_blanks();
        if (!take('}')) {
            while (true) {
                skip_blanks();
                std::string key, value;
                if (peek() != '"') return "expected a key in double quotes at character " + position();
                if (std::string why = string_value(key); !why.empty()) return why;
                skip_blanks();
                if (!take(':')) return "expected ':' after key '" + escape_bytes(key) + "'";
                skip_blanks();
                bool is_string = peek() == '"';
                if (is_string) {
                    if (std::string why = string_value(value); !why.empty()) return why;
                } else if (std::string_view("tfn[").find(peek()) != std::string_view::npos && peek() != '\0'
                               ? !literal_or_list(value)
                               : !integer_value(value)) {
                    return "the value of '" + escape_bytes(key) +
                           "' is not a string, an integer, true, false, null or a list of them (character " +
                           position() + ")";
                }
                if (std::string why = field(key, value, is_string); !why.empty()) return why;
                skip_blanks();
                if (take('}')) break;
                if (!take(',')) return "expected ',' or '}' at character " + position();
            }
        }
        skip_blanks();
        if (at_ < text_.size()) return "text after the end of the object at character " + position();
        return {};
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;

    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    bool take(char ch) {
        if (peek() != ch || at_ >= text_.size()) return false;
        ++at_;
        return true;
    }
    void skip_blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }
    std::string position() const { return std::to_string(at_ + 1); }

    // true, false, null, or a list of values (nested at most a few deep), as written.
    bool literal_or_list(std::string& out) {
        const std::size_t start = at_;
        if (!skip_literal_or_list(0)) {
            at_ = start;
            return false;
        }
        out.assign(text_.substr(start, at_ - start));
        return true;
    }
    bool skip_literal_or_list(int depth) {
        for (const std::string_view word : {"true", "false", "null"}) {
            if (text_.substr(at_, word.size()) == word) {
                at_ += word.size();
                return true;
            }
        }
        if (depth == 4 || !take('[')) return false;
        skip_blanks();
        if (take(']')) return true;
        while (true) {
            skip_blanks();
            std::string ignored;
            if (peek() == '"') {
                if (!string_value(ignored).empty()) return false;
            } else if (peek() == '-' || (peek() >= '0' && peek() <= '9')) {
                if (!integer_value(ignored)) return false;
            } else if (!skip_literal_or_list(depth + 1)) {
                return false;
            }
            skip_blanks();
            if (take(']')) return true;
            if (!take(',')) return false;
        }
    }

    bool integer_value(std::string& out) {
        const std::size_t start = at_;
        if (peek() == '-') ++at_;
        while (peek() >= '0' && peek() <= '9' && at_ < text_.size()) ++at_;
        out.assign(text_.substr(start, at_ - start));
        const char next = peek();
        if (next == '.' || next == 'e' || next == 'E') return false;
        std::int64_t ignored = 0;
        return parse_decimal(out, INT64_MIN, INT64_MAX, ignored);
    }

    // A string with the escapes of JSON; \u escapes of the basic plane become UTF-8.
    std::string string_value(std::string& out) {
        ++at_;  // the opening quote
        while (true) {
            if (at_ >= text_.size()) return "string not closed";
            const char ch = text_[at_++];
            if (ch == '"') return {};
            if (static_cast<unsigned char>(ch) < 0x20) return "control byte in a string at character " + std::to_string(at_);
            if (ch != '\\') {
                out += ch;
                continue;
            }
            if (at_ >= text_.size()) return "string not closed";
            const char e = text_[at_++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned code = 0;
                    for (int i = 0; i < 4; ++i) {
                        const char h = peek();
                        const int v = h >= '0' && h <= '9' ? h - '0'
                                      : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                      : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
                        if (v < 0 || at_ >= text_.size()) return "bad \\u escape at character " + position();
                        code = code * 16 + static_cast<unsigned>(v);
                        ++at_;
                    }
                    if (code >= 0xd800 && code < 0xe000) return "\\u escape of a surrogate is not supported";
                    if (code < 0x80) {
                        out += static_cast<char>(code);
                    } else if (code < 0x800) {
                        out += static_cast<char>(0xc0 | (code >> 6));
                        out += static_cast<char>(0x80 | (code & 0x3f));
                    } else {
                        out += static_cast<char>(0xe0 | (code >> 12));
                        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
                        out += static_cast<char>(0x80 | (code & 0x3f));
                    }
                    break;
                }
                default: return "unknown escape '\\" + escape_bytes(std::string_view(&e, 1)) + "' in a string";
            }
        }
    }
};

bool read_jsonl(record_lines lines, const std::string& source, std::vector<puzzle_entry>& out,
                input_error& error) {
    for (text_line l; lines.next(l);) {
        // The values live in `texts` so that the fields can point into them; a key is taken
        // once, so a place a field suffices.
        std::string texts[10 + puzzle_entry::stated_profile_size];
        std::size_t used = 0;
        record_fields f;
        const std::string why = json_object_reader(l.content).read(
            [&](const std::string& key, const std::string& value, bool is_string) -> std::string {
                bool* present = nullptr;
                std::string_view* text = field_named(f, key, present);
                if (text == nullptr) return {};
                if (*present) return "key '" + key + "' given twice";
                // null stands for a value not given (solve's rating of an invalid puzzle);
                // minimal is true or false, or in older collections the string "yes" or "no".
                const bool may_be_null = key == "rating" || key == "difficulty" || key == "score";
                if (may_be_null && !is_string && value == "null") return {};
                const bool is_boolean = !is_string && (value == "true" || value == "false");
                if (key == "minimal") {
                    if (!is_string && !is_boolean) return "'minimal' must be true or false";
                } else {
                    const bool wants_string =
                        key == "puzzle" || key == "solution" || key == "rating" || key == "difficulty";
                    if (wants_string != is_string || is_boolean || (!is_string && value.front() == '[') ||
                        value == "null") {
                        return "'" + key + "' must be " + (wants_string ? "a string" : "an integer");
                    }
                }
                texts[used] = value;
                *text = texts[used++];
                *present = true;
                return {};
            });
        if (!why.empty()) {
            bad_line(error, source, l.number, quoted(l.content) + ": " + why);
            continue;
        }
        add_record(f, source, l.number, out, error);
    }
    return error.message.empty();
}

// ===== Recognising the format =====

bool looks_like_result_line(std::string_view content) {
    std::size_t digits = 0;
    while (digits < content.size() && content[digits] >= '0' && content[digits] <= '9') ++digits;
    return digits > 0 && digits + 1 == content.size() && content[digits] == ',';
}

// Whether a line names a puzzle column, as a csv header does.
bool names_puzzle_column(std::string_view content) {
    if (content.find("puzzle") == std::string_view::npos) return false;  // most lines, without splitting
    for (const std::string_view field : split_csv_fields(content)) {
        if (field == "puzzle") return true;
    }
    return false;
}

// Whether a line is a puzzle on one line or a row of a grid: cells only, 81 of them or a row's.
bool puzzle_or_row(std::string_view text) {
    if (text.empty()) return false;
    const grid_line g = read_grid_line(text);
    return g.kind == grid_line_kind::cells && (g.cells == 9 || g.cells == 18 || g.cells == 81);
}

// The format a line shows beyond doubt, if it shows one: a jsonl record starts with '{', a
// csv header names a puzzle column, a puzzle line has 81 characters, a grid's row 9 cells.
bool shows_format(std::string_view content, puzzle_format& format) {
    const std::string_view text = puzzle_line_text(content);
    if (text.substr(0, 1) == "{") {
        format = puzzle_format::jsonl;
    } else if (names_puzzle_column(content)) {
        format = puzzle_format::csv;
    } else if (text.size() == 81 || puzzle_or_row(text)) {
        format = puzzle_format::lines;
    } else {
        return false;
    }
    return true;
}

// The format of the input, told from its first meaningful line: a result file starts with
// "N,", a collection with '{' or a csv header (one that names a puzzle column, or any line
// with a comma that is not 81 characters long), plain puzzles with 81 characters. A first
// line that shows no format for sure may be a bad line of any of them, which should cost
// that line alone: then the first later line that shows one tells the format, and the
// reader names the lines before it as bad. `start` is the line the format was told from (a
// csv header). Only when no line shows a format does the first decide alone.
bool detect_format(record_lines lines, const std::string& source, puzzle_format& format, std::size_t& start,
                   input_error& error) {
    std::optional<text_line> first;
    for (text_line l; lines.next(l);) {
        if (!first) {
            first = l;
            if (looks_like_result_line(l.content)) {
                format = puzzle_format::result;
                start = l.number;
                return true;
            }
        }
        if (shows_format(l.content, format)) {
            start = l.number;
            return true;
        }
    }
    if (!first) return fail(error, source, 0, "no puzzle in it (empty, or only blank and '#' lines)");
    const std::string_view text = puzzle_line_text(first->content);
    format = text.find(',') == std::string_view::npos ? puzzle_format::lines : puzzle_format::csv;
    start = first->number;
    return true;
}

// ===== Reading a piece at a time =====

// Appends up to `want` bytes of `fd` to `buffer`: how many, 0 at the end, or -1 with errno set.
::ssize_t read_more(int fd, std::string& buffer, std::size_t want) {
    const std::size_t had = buffer.size();
    buffer.resize(had + want);
    ::ssize_t n = 0;
    do {
        n = ::read(fd, buffer.data() + had, want);
    } while (n < 0 && errno == EINTR);
    const int err = errno;
    buffer.resize(had + (n > 0 ? static_cast<std::size_t>(n) : 0u));
    errno = err;
    return n;
}

// The length of the first line of `bytes` without its line end, or of all of them when no
// line end has come yet.
std::size_t line_length(std::string_view bytes) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) return bytes.size();
    return end > 0 && bytes[end - 1] == '\r' ? end - 1 : end;
}

// "64 MiB", or a byte count when it is no whole number of MiB.
std::string size_text(std::size_t bytes) {
    constexpr std::size_t mib = std::size_t{1} << 20;
    return bytes % mib == 0 ? std::to_string(bytes / mib) + " MiB" : std::to_string(bytes) + " bytes";
}

// Where the first line of `piece` longer than `longest` bytes (without its line end) starts,
// or npos when no line is.
std::size_t first_long_line(std::string_view piece, std::size_t longest) {
    for (std::size_t pos = 0; pos < piece.size();) {
        std::size_t end = piece.find('\n', pos);
        if (end == std::string_view::npos) end = piece.size();
        const std::size_t length = end - pos - (end > pos && piece[end - 1] == '\r' ? 1 : 0);
        if (length > longest) return pos;
        pos = end + 1;
    }
    return std::string_view::npos;
}

// The line that `buffer` starts with, longer than `longest`, is the bad line `number`: its
// bytes are read up to its line end and dropped, and its length told. `buffer` is left with
// what follows the line. False when the input cannot be read (errno says why).
bool skip_long_line(int fd, std::string& buffer, bool& at_end, const std::string& source, std::size_t number,
                    std::size_t longest, input_error& error) {
    const std::string start = buffer.substr(0, 64);
    std::size_t length = 0;
    bool after_return = false;  // the bytes counted so far end with '\r', which is no part of the line
    while (true) {
        const std::size_t end = buffer.find('\n');
        const std::size_t taken = end == std::string::npos ? buffer.size() : end;
        if (taken > 0) after_return = buffer[taken - 1] == '\r';
        length += taken;
        if (end != std::string::npos) {
            buffer.erase(0, end + 1);
            break;
        }
        buffer.clear();
        if (at_end) break;
        const ::ssize_t n = read_more(fd, buffer, std::size_t{1} << 20);
        if (n < 0) return false;
        at_end = n == 0;
    }
    if (after_return) --length;
    bad_line(error, source, number,
             quoted(start) + ": a line of " + std::to_string(length) + " bytes, longer than the " + size_text(longest) +
                 " a line may have; skipped whole");
    return true;
}

}  // namespace

std::string input_error_text(const input_error& error, const std::string& prefix) {
    if (error.message.empty()) return "";
    if (error.bad_line_count == 0) return prefix + error.message + "\n";
    std::string text;
    for (const std::string& line : error.bad_lines) text += prefix + line + "\n";
    if (error.bad_line_count > error.bad_lines.size()) {
        text += prefix + "... and " +
                counted(static_cast<long long>(error.bad_line_count - error.bad_lines.size()), "more bad line",
                        "more bad lines") +
                " (" + std::to_string(error.bad_line_count) + " in all)\n";
    }
    return text;
}

bool read_puzzles(std::string_view bytes, const std::string& source, puzzle_format format,
                  std::vector<puzzle_entry>& out, input_error& error) {
    if (bytes.size() > puzzle_input_max_bytes) {
        return fail(error, source, 0,
                    "larger than " + std::to_string(puzzle_input_max_bytes >> 20) + " MiB, too large to read");
    }
    if (format == puzzle_format::result) return read_result_file(bytes, source, out, error);
    const record_lines lines(bytes);
    std::size_t header_at = 0;
    if (format == puzzle_format::detect) {
        if (!detect_format(lines, source, format, header_at, error)) return false;
        if (format == puzzle_format::result) return read_result_file(bytes, source, out, error);
    }
    switch (format) {
        case puzzle_format::csv: return read_csv(lines, source, out, error, header_at);
        case puzzle_format::jsonl: return read_jsonl(lines, source, out, error);
        default: return read_lines(lines, source, out, error);
    }
}

bool stream_puzzles(const std::string& path, puzzle_format format, std::size_t piece_bytes,
                    const std::function<void(const std::vector<puzzle_entry>&)>& each, input_error& error,
                    std::size_t longest_line) {
    const bool from_stdin = path == "-";
    const int fd = from_stdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(error, path, 0, std::string("cannot read: ") + std::strerror(errno));
    const auto done = [&](bool result) {
        if (!from_stdin) ::close(fd);
        return result;
    };
    const auto read_failed = [&] {
        return done(fail(error, path, 0, std::string("cannot read: ") + std::strerror(errno)));
    };
    std::string buffer;        // bytes read and not yet taken as lines
    // Room for a whole piece and the last read past it, set aside at once: grown a read at a
    // time, the buffer would double its room, and a piece just under the size would be
    // copied into twice its size, holding both while it moves. Pages not yet read into cost
    // nothing.
    buffer.reserve(piece_bytes + (std::size_t{1} << 20));
    std::string header;        // csv: the header row, put before every later piece
    std::size_t header_number = 0;
    std::size_t next_line = 1;
    bool at_end = false;
    bool first = true;  // no meaningful line seen yet: the format is told from the first one
    // Puzzle lines: a grid, or a puzzle line and its solution, may straddle two pieces.
    puzzle_text_reader text_reader(path, error);
    const auto hand_on = [&](const std::vector<puzzle_entry>& out) {
        if (!out.empty()) each(out);
    };
    while (!at_end || !buffer.empty()) {
        // A piece holds at least one whole line, unless that line is too long to be read:
        // then enough of it to tell.
        bool whole_line = buffer.find('\n') != std::string::npos;
        while (!at_end && (buffer.size() < piece_bytes || (!whole_line && buffer.size() <= longest_line))) {
            const std::size_t had = buffer.size();
            // At most 1 MiB more at a time: growing by the whole piece would first fill 64 MiB
            // with zeros, which costs a small input a quarter of a second.
            const std::size_t want = piece_bytes > had ? piece_bytes - had : 0;
            const ::ssize_t n = read_more(fd, buffer, std::clamp<std::size_t>(want, 4096, std::size_t{1} << 20));
            if (n < 0) return read_failed();
            at_end = n == 0;
            whole_line = whole_line || std::memchr(buffer.data() + had, '\n', static_cast<std::size_t>(n)) != nullptr;
        }
        // A line too long to be a record is one bad line, however long: read to its end and
        // dropped, so that what follows it is read from the next line on.
        if (line_length(buffer) > longest_line) {
            if (!first && format == puzzle_format::lines) {
                std::vector<puzzle_entry> out;
                text_reader.cut(next_line, out);
                hand_on(out);
            }
            if (!skip_long_line(fd, buffer, at_end, path, next_line, longest_line, error)) return read_failed();
            ++next_line;
            continue;
        }
        // A piece ends at a line end, and before a line too long to be read with the others
        // (which the next piece starts with).
        const std::size_t last = buffer.rfind('\n');
        std::size_t cut = at_end || last == std::string::npos ? buffer.size() : last + 1;
        cut = std::min(cut, first_long_line(std::string_view(buffer.data(), cut), longest_line));
        const std::string_view piece(buffer.data(), cut);
        const bool last_piece = at_end && cut == buffer.size();
        const record_lines lines(piece, next_line, text_line{header_number, header});
        // A piece of blank and comment lines alone says nothing of the format: the next one
        // may (an input that starts with 64 MiB of them is no less an input).
        text_line ignored;
        if (first && !last_piece && !record_lines(piece, next_line).next(ignored)) {
            next_line += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
            buffer.erase(0, cut);
            continue;
        }
        std::size_t header_at = 0;
        if (first) {
            first = false;
            if (format == puzzle_format::detect && !detect_format(lines, path, format, header_at, error)) {
                return done(false);
            }
            if (format == puzzle_format::result) {
                if (!last_piece) return done(fail(error, path, 0, "far too large for a result file"));
                std::vector<puzzle_entry> out;
                if (!read_result_file(piece, path, out, error)) return done(false);
                each(out);
                return done(true);
            }
            record_lines after(piece, next_line);
            for (text_line l; format == puzzle_format::csv && after.next(l);) {
                if (l.number < header_at) continue;
                header.assign(l.content);
                header_number = l.number;
                break;
            }
        }
        std::vector<puzzle_entry> out;
        switch (format) {
            case puzzle_format::csv: read_csv(lines, path, out, error, header_at); break;
            case puzzle_format::jsonl: read_jsonl(lines, path, out, error); break;
            default: {
                record_lines every = lines;
                for (text_line l; every.next(l, true);) text_reader.take(l, out);
                hand_on(out);
                next_line += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
                buffer.erase(0, cut);
                continue;
            }
        }
        if (error.whole_input()) return done(false);
        each(out);
        next_line += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
        buffer.erase(0, cut);
    }
    if (!first && format == puzzle_format::lines) {
        std::vector<puzzle_entry> out;
        text_reader.finish(out);
        hand_on(out);
    }
    return done(error.message.empty());
}

bool load_puzzles(const std::string& path, puzzle_format format, std::vector<puzzle_entry>& out,
                  input_error& error) {
    std::string bytes;
    const int err = read_bounded(path, puzzle_input_max_bytes, bytes);
    if (err != 0) return fail(error, path, 0, std::string("cannot read: ") + std::strerror(err));
    return read_puzzles(bytes, path, format, out, error);
}
