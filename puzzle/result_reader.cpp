/*
 * Turns the bytes of a result file into a checked puzzle in two passes. parse_result splits the
 * bytes into lines and stores one number a line; check_result_ranges then gives those numbers
 * their meaning by position and narrows them into result_puzzle. Both report through fail, so each
 * stops at its first fault and may leave its output partly written. load_bytes gets the bytes from
 * a path under a size limit, and puzzle_of turns a checked result into the general puzzle value.
 */
#include "puzzle/result_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "text/text.h"

namespace {

constexpr std::size_t max_digits = 10;

std::string quoted(std::string_view content) { return "'" + escape_bytes(content) + "'"; }

bool fail(read_error& error, std::size_t line, std::string message) {
    error.line = line;
    error.message = line == 0 ? std::move(message) : "line " + std::to_string(line) + ": " + message;
    return false;
}

// One line without its line end. Returns the reason it is malformed, or nullptr.
const char* parse_line(std::string_view content, std::int64_t& value) {
    if (content.empty()) return "empty line, expected a number followed by a comma";
    std::size_t digits = 0;
    while (digits < content.size() && content[digits] >= '0' && content[digits] <= '9') ++digits;
    if (digits == 0) return "not a non-negative decimal number followed by a comma";
    if (digits == content.size()) return "no comma after the number";
    // The comma must be the last character: for "12," digits is 2 and the size 3, so 2 + 1
    // matches, while "12,5" and "12, " are refused.
    if (content[digits] != ',' || digits + 1 != content.size()) {
        return "not a non-negative decimal number followed by a comma";
    }
    // Checked before the sum below: ten digits reach at most 9999999999, which std::int64_t holds,
    // so the multiplication can't overflow.
    if (digits > max_digits) return "number of more than ten digits";
    if (digits > 1 && content[0] == '0') return "number written with a leading zero";
    value = 0;
    for (std::size_t i = 0; i < digits; ++i) value = value * 10 + (content[i] - '0');
    return nullptr;
}

// Where each value sits in the file, for messages: "row of clue 3" and the like.
std::string describe_line(std::size_t index) {
    // Index 7 lies in the triplets: 7 % 3 is 1 and 7 / 3 + 1 is 3, so it is the column of given 3.
    if (index < 3 * result_clue_count) {
        static const char* const parts[3] = {"row", "column", "digit"};
        return std::string(parts[index % 3]) + " of given " + std::to_string(index / 3 + 1);
    }
    if (index == 3 * result_clue_count) return "given count";
    if (index == 3 * result_clue_count + 1) return "layout kind";
    // Two lines, count and kind, stand between the triplets and the grid. Index 72 gives cell 72 -
    // 60 - 2 = 10, named (1,1), with rows and columns counted from 0.
    const std::size_t cell = index - 3 * result_clue_count - 2;
    return "solution digit of cell (" + std::to_string(cell / 9) + "," + std::to_string(cell % 9) +
           ")";
}

}  // namespace

bool parse_result(std::string_view bytes, result_values& out, read_error& error) {
    if (bytes.empty()) return fail(error, 0, "the file is empty");
    if (bytes.size() > result_file_max_bytes) {
        return fail(error, 0,
                    "more than " + std::to_string(result_file_max_bytes / 1024) +
                        " KiB, far too large for a result file");
    }
    std::size_t line = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        ++line;
        const std::size_t end = bytes.find('\n', pos);
        std::string_view content = bytes.substr(pos, end == std::string_view::npos ? bytes.npos : end - pos);
        // Has to come before parse_line, which writes to out.value[line - 1]: a line past the last
        // would land outside the array.
        if (line > result_line_count) {
            return fail(error, line,
                        quoted(content) + ": a result file has only " +
                            std::to_string(result_line_count) + " lines");
        }
        if (end == std::string_view::npos) {
            return fail(error, line, quoted(content) + ": no line end (is the file cut short?)");
        }
        // Only one '\r' is dropped, so a second one stays in the content and parse_line refuses
        // the line.
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
        if (const char* reason = parse_line(content, out.value[line - 1])) {
            return fail(error, line, quoted(content) + ": " + reason);
        }
        // Steps over the line end. A file that ends in '\n' leaves pos equal to the size, so no
        // empty extra line is counted.
        pos = end + 1;
    }
    if (line < result_line_count) {
        return fail(error, 0,
                    "only " + std::to_string(line) + " line" + (line == 1 ? "" : "s") +
                        ", a result file has " + std::to_string(result_line_count));
    }
    return true;
}

bool check_result_ranges(const result_values& values, result_puzzle& out, read_error& error) {
    const auto in_range = [&](std::size_t index, std::int64_t lo, std::int64_t hi) {
        const std::int64_t v = values.value[index];
        if (v >= lo && v <= hi) return true;
        return fail(error, index + 1,
                    describe_line(index) + " is " + std::to_string(v) + ", not " +
                        std::to_string(lo) + " to " + std::to_string(hi));
    };
    bool named[9][9] = {};
    for (std::size_t n = 0; n < result_clue_count; ++n) {
        // The range checks come before the casts and the lookup in named: a row of 256 would turn
        // into 0 as std::uint8_t, and one of 9 would index past the array.
        if (!in_range(3 * n, 0, 8) || !in_range(3 * n + 1, 0, 8) || !in_range(3 * n + 2, 1, 9)) {
            return false;
        }
        const auto r = static_cast<std::uint8_t>(values.value[3 * n]);
        const auto c = static_cast<std::uint8_t>(values.value[3 * n + 1]);
        if (named[r][c]) {
            return fail(error, 3 * n + 1,
                        "given " + std::to_string(n + 1) + " names cell (" + std::to_string(r) +
                            "," + std::to_string(c) + ") a second time");
        }
        named[r][c] = true;
        out.clues[n] = {r, c, static_cast<std::uint8_t>(values.value[3 * n + 2])};
    }
    const std::size_t count_index = 3 * result_clue_count;
    if (values.value[count_index] != static_cast<std::int64_t>(result_clue_count)) {
        return fail(error, count_index + 1,
                    "given count is " + std::to_string(values.value[count_index]) + ", not " +
                        std::to_string(result_clue_count));
    }
    if (!in_range(count_index + 1, 0, 3)) return false;
    out.layout_kind = static_cast<std::uint8_t>(values.value[count_index + 1]);
    for (std::size_t cell = 0; cell < 81; ++cell) {
        if (!in_range(count_index + 2 + cell, 1, 9)) return false;
        out.solution[cell] = static_cast<std::uint8_t>(values.value[count_index + 2 + cell]);
    }
    return true;
}

bool read_result(std::string_view bytes, result_puzzle& out, read_error& error) {
    result_values values;
    // The && keeps the range check from running after a failed parse, when the values not yet read
    // would still be the zeros they started with.
    return parse_result(bytes, values, error) && check_result_ranges(values, out, error);
}

namespace {

// Reads at most `limit` bytes into `bytes`; `too_large` says why more is refused.
bool load_bytes(const std::string& path, std::size_t limit, const std::string& too_large, std::string& bytes,
                read_error& error) {
    const std::string name = path == "-" ? "standard input" : "'" + path + "'";
    const int err = read_bounded(path, limit, bytes);
    if (err != 0) return fail(error, 0, "cannot read " + name + ": " + std::strerror(err));
    if (bytes.size() > limit) return fail(error, 0, name + " is larger than " + too_large);
    return true;
}

}  // namespace

bool load_result_bytes(const std::string& path, std::string& bytes, read_error& error) {
    return load_bytes(path, result_file_max_bytes,
                      std::to_string(result_file_max_bytes / 1024) + " KiB, far too large for a result file",
                      bytes, error);
}

bool load_input_bytes(const std::string& path, std::size_t limit, std::string& bytes, read_error& error) {
    return load_bytes(path, limit, std::to_string(limit / 1024 / 1024) + " MiB, more than is read", bytes,
                      error);
}

// Checks nothing: has_solution is raised whatever the grid holds, so p should come from a
// successful check_result_ranges.
puzzle_entry puzzle_of(const result_puzzle& p) {
    puzzle_entry entry;
    entry.line = 1;
    entry.givens = givens_of(p.clues);
    entry.solution = p.solution;
    entry.has_solution = true;
    entry.layout_kind = p.layout_kind;
    return entry;
}
