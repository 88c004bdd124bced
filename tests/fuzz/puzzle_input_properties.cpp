#include "tests/fuzz/puzzle_input_properties.h"

#include <vector>

#include "puzzle/puzzle_input.h"

namespace {

bool one_printable_line(const std::string& text) {
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b >= 0x7f) return false;
    }
    return !text.empty();
}

}  // namespace

std::string puzzle_input_property_violation(std::string_view bytes) {
    std::size_t line_count = 0;
    for (const char ch : bytes) line_count += ch == '\n';
    if (!bytes.empty() && bytes.back() != '\n') ++line_count;
    for (const puzzle_format format : input_formats_or_detect) {
        const std::string name = format_name(format);
        std::vector<puzzle_entry> puzzles;
        input_error error;
        if (!read_puzzles(bytes, "in\n", format, puzzles, error)) {
            if (!one_printable_line(error.message)) return name + ": an error that is not one printable line";
            if (error.message.rfind("in\\x0a", 0) != 0) return name + ": an error that does not name the input";
            for (const std::string& bad : error.bad_lines) {
                if (!one_printable_line(bad) || bad.rfind("in\\x0a:", 0) != 0) return name + ": a bad line unnamed";
            }
            if (error.bad_line_count < error.bad_lines.size()) return name + ": fewer bad lines than kept";
            if (error.whole_input() && !puzzles.empty()) return name + ": puzzles from an input that failed whole";
        } else if (!error.message.empty() || error.bad_line_count != 0) {
            return name + ": success with an error message";
        }
        std::size_t last_line = 0;
        for (const puzzle_entry& p : puzzles) {
            if (p.line <= last_line || p.line > line_count) return name + ": a puzzle on a line out of order";
            last_line = p.line;
            for (const std::uint8_t d : p.givens) {
                if (d > 9) return name + ": a given out of range";
            }
            for (const std::uint8_t d : p.solution) {
                if (p.has_solution ? d < 1 || d > 9 : d != 0) return name + ": a solution digit out of range";
            }
            if (p.layout_kind < -1 || p.layout_kind > 3) return name + ": a layout kind out of range";
            if (p.stream < -1 || p.seed < 0 || p.attempts < 0) return name + ": a negative stream, seed or attempts";
        }
    }
    return "";
}
