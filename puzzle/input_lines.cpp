/*
 * Trims lines and words the messages for the format readers. The two ways of noting a fault
 * differ: fail replaces the message and returns false for its caller to pass on, while bad_line
 * keeps the first message and lets reading continue.
 */
#include "puzzle/input_parts.h"

#include "text/text.h"

namespace {

// Whether a byte continues a UTF-8 sequence rather than starting a character.
bool utf8_continuation(char ch) { return (static_cast<unsigned char>(ch) & 0xc0) == 0x80; }

}  // namespace

namespace input_parts {

std::string_view puzzle_line_text(std::string_view content) {
    const std::size_t hash = content.find('#');
    if (hash != std::string_view::npos) content = content.substr(0, hash);
    while (!content.empty() && (content.front() == ' ' || content.front() == '\t')) content.remove_prefix(1);
    while (!content.empty() && (content.back() == ' ' || content.back() == '\t')) content.remove_suffix(1);
    return content;
}

// An indented "  # note" trims to nothing too. The emptiness test must come first, as it guards
// content[0].
bool meaningful(std::string_view content) { return !puzzle_line_text(content).empty() && content[0] != '#'; }

std::string quoted(std::string_view content) { return "'" + escape_bytes(content) + "'"; }

std::string source_name(const std::string& source) {
    return source == "-" ? "standard input" : escape_bytes(source, 4096);
}

bool fail(input_error& error, const std::string& source, std::size_t line, const std::string& reason) {
    error.message = source_name(source) + (line == 0 ? "" : ":" + std::to_string(line)) + ": " + reason;
    return false;
}

void bad_line(input_error& error, const std::string& source, std::size_t line, const std::string& reason,
              std::size_t last) {
    const std::string lines = std::to_string(line) + (last > line ? "-" + std::to_string(last) : "");
    const std::string message = source_name(source) + ":" + lines + ": " + reason;
    if (error.message.empty()) error.message = message;
    // The list is capped so that its memory stays bounded, but the count goes on past the cap.
    if (error.bad_lines.size() < bad_lines_kept) error.bad_lines.push_back(message);
    ++error.bad_line_count;
}

std::size_t character_count(std::string_view text) {
    std::size_t n = 0;
    // '·' is the bytes C2 B7: B7 continues, so only C2 counts.
    for (const char ch : text) n += utf8_continuation(ch) ? 0u : 1u;
    return n;
}

std::string_view character_at(std::string_view text, std::size_t at) {
    // `at` must lie within `text`; for the three bytes of '┃', `end` moves from at + 1 to at + 3.
    std::size_t end = at + 1;
    while (end < text.size() && utf8_continuation(text[end])) ++end;
    return text.substr(at, end - at);
}

}  // namespace input_parts
