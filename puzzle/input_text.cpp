#include <algorithm>
#include <cstdint>

#include "puzzle/input_parts.h"

namespace input_parts {

// Takes the next line, blank and comment lines included; the puzzles it completes go to `out`.
void puzzle_text_reader::take(const text_line& l, std::vector<puzzle_entry>& out) {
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
void puzzle_text_reader::cut(std::size_t number, std::vector<puzzle_entry>& out) {
    release(out);
    end_grid(number, "too long to be read");
    unfollowed_words();
}

// The end of the input.
void puzzle_text_reader::finish(std::vector<puzzle_entry>& out) {
    release(out);
    end_grid(0, "the end of the input");
    unfollowed_words();
}

// The words that wait are followed by no puzzle: each is a bad line.
void puzzle_text_reader::unfollowed_words() {
    for (const std::string& message : waiting_) {
        if (error_.message.empty()) error_.message = message;
        if (error_.bad_lines.size() < bad_lines_kept) error_.bad_lines.push_back(message);
    }
    error_.bad_line_count += waiting_.size() + more_waiting_;
    waiting_.clear();
    more_waiting_ = 0;
}

void puzzle_text_reader::release(std::vector<puzzle_entry>& out) {
    if (!held_) return;
    out.push_back(held_entry_);
    held_ = false;
}

// Whether the cells of `g` fill the held puzzle: every cell a digit, every given kept.
bool puzzle_text_reader::solves_held(const grid_line& g) const {
    bool open_cell = false;
    for (std::size_t i = 0; i < cell_count; ++i) {
        if (g.values[i] == 0) return false;
        const std::uint8_t given = held_entry_.givens[i];
        if (given != 0 && given != g.values[i]) return false;
        open_cell = open_cell || given == 0;
    }
    return open_cell;
}

void puzzle_text_reader::add_row(const text_line& l, std::string_view text, const grid_line& g, std::vector<puzzle_entry>& out) {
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
void puzzle_text_reader::end_grid(std::size_t number, const char* what) {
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
std::string puzzle_text_reader::line_fault(std::string_view text, const grid_line& g) {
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

std::string puzzle_text_reader::odd_character_fault(std::string_view text, const grid_line& g) {
    return quoted(text) + ": character " + std::to_string(g.odd_at) + " is " + quoted(g.odd_character) +
           ", not 1-9 or an empty cell ('.', '0', '*', '_', '-')";
}

bool read_lines(record_lines lines, const std::string& source, std::vector<puzzle_entry>& out,
                input_error& error) {
    puzzle_text_reader reader(source, error);
    for (text_line l; lines.next(l, true);) reader.take(l, out);
    reader.finish(out);
    return error.message.empty();
}

}  // namespace input_parts
