#include <optional>

#include "puzzle/input_parts.h"
#include "text/text.h"

namespace {

using input_parts::puzzle_line_text;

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

}  // namespace

namespace input_parts {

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

}  // namespace input_parts
