/*
 * Runs one input through the result-file reader and through the full set of checks, and returns
 * the first contradiction it finds. parse_result comes first and check_result_ranges sees only
 * what it accepted; the two outcomes, parsed and in_range, are what the report of run_checks is
 * then held to. run_checks starts again from the raw bytes, so its exit status and ranges line
 * answer the same questions a second time.
 */
#include "tests/fuzz/result_file_properties.h"

#include <cstdio>

#include "judges/puzzle_checks.h"
#include "puzzle/result_reader.h"
#include "text/text.h"

namespace {

// An empty text passes, so callers that need a message test for that themselves. A line break is
// below 0x20 and fails.
bool one_printable_line(const std::string& text) {
    for (const char ch : text) {
        if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F) {
            return false;
        }
    }
    return true;
}

// The file as the reader understood it, written back in the program's own format.
std::string written_back(const result_values& values) {
    std::string text;
    // The longest value, -9223372036854775808, takes 20 characters; with the comma, the line end
    // and the closing null that is 23.
    char line[32];
    for (const std::int64_t v : values.value) {
        std::snprintf(line, sizeof line, "%lld,\n", static_cast<long long>(v));
        text += line;
    }
    return text;
}

// The bytes with each "\r\n" made "\n", the one other line end a result file may have.
std::string with_plain_line_ends(std::string_view bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Only a '\r' right before a '\n' goes: "5,\r\r\n" keeps one '\r' and so cannot equal what
        // written_back gives.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    return text;
}

}  // namespace

std::string result_file_property_violation(std::string_view bytes) {
    result_values values;
    read_error error;
    const bool parsed = parse_result(bytes, values, error);
    // The values do not keep their spelling: had the reader taken "05,", it would be written back
    // as "5," and differ here.
    if (parsed) {
        // Strict: exactly the files that the program writes, up to "\r\n" line ends.
        if (written_back(values) != with_plain_line_ends(bytes)) {
            return "accepted bytes that the program never writes";
        }
    } else if (error.message.empty() || !one_printable_line(error.message) ||
               error.line > result_line_count + 1) {
        return "format error is not one printable line naming a line of the file: " +
               escape_bytes(error.message, 200);
    }

    result_puzzle puzzle;
    const bool in_range = parsed && check_result_ranges(values, puzzle, error);
    if (parsed && !in_range && (error.message.empty() || !one_printable_line(error.message))) {
        return "range error is not one printable line";
    }
    if (in_range) {
        bool named[9][9] = {};
        for (const clue& k : puzzle.clues) {
            // The bounds are tested first, so named is not read for a row or column above 8.
            if (k.row > 8 || k.col > 8 || k.digit < 1 || k.digit > 9 || named[k.row][k.col]) {
                return "a given out of range or named twice passed the range check";
            }
            named[k.row][k.col] = true;
        }
        if (puzzle.layout_kind > 3) return "a layout kind out of range passed the range check";
        for (const std::uint8_t d : puzzle.solution) {
            if (d < 1 || d > 9) return "a solution digit out of range passed the range check";
        }
    }

    const check_report report = run_checks(bytes);
    static const char* const names[] = {"format", "ranges",     "symmetry",   "agreement", "solution",
                                        "logic",  "uniqueness", "difficulty", "minimal"};
    if (report.lines.size() != std::size(names)) return "check report without its nine lines";
    bool all_ok = true;
    for (std::size_t i = 0; i < report.lines.size(); ++i) {
        const check_line& line = report.lines[i];
        if (std::string_view(line.name) != names[i]) return "check report lines out of order";
        if (!one_printable_line(line.detail)) return "a check line is not one printable line";
        all_ok = all_ok && (line.status == check_status::ok || line.status == check_status::note);
    }
    // Bytes that do not parse need 2 whatever the lines say. A parsed file needs 0 if each line is
    // ok or a note, and 1 if, say, symmetry alone fails.
    const int expected_status = !parsed ? 2 : all_ok ? 0 : 1;
    if (report.exit_status != expected_status) {
        return "check exits with " + std::to_string(report.exit_status) + " instead of " +
               std::to_string(expected_status);
    }
    // Index 1 is ranges, as the loop above has confirmed. It must be ok exactly when in_range is
    // true, so never for bytes that did not parse.
    if (report.lines[1].status == check_status::ok) {
        if (!in_range) return "check passed ranges that the reader rejects";
    } else if (in_range) {
        return "check failed ranges that the reader accepts";
    }
    return "";
}
