#include "puzzle/grid_lines.h"

#include <algorithm>

namespace {

// The characters of the box-drawing block, U+2500 to U+257F, are E2 94 80 to E2 95 BF.
bool box_drawing(std::string_view ch) {
    return ch.size() == 3 && ch[0] == '\xe2' && (ch[1] == '\x94' || ch[1] == '\x95');
}

// '│' U+2502, '┃' U+2503 and '║' U+2551: the box-drawing lines between cells.
bool box_bar(std::string_view ch) { return ch == "\xe2\x94\x82" || ch == "\xe2\x94\x83" || ch == "\xe2\x95\x91"; }

bool letter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// The length of the UTF-8 character that starts with `lead`; a stray byte counts as one.
std::size_t character_length(char lead) {
    const auto b = static_cast<unsigned char>(lead);
    return b >= 0xf0 && b < 0xf8 ? 4u : b >= 0xe0 ? 3u : b >= 0xc0 ? 2u : 1u;
}

}  // namespace

grid_line read_grid_line(std::string_view text) {
    grid_line line;
    bool rule_marks = false;  // '=', '+' or box drawing other than a bar
    bool only_dashes = true;  // every cell is '-'
    bool word = false;
    std::size_t characters = 0, separators = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = std::min(character_length(text[at]), text.size() - at);
        std::string_view ch = text.substr(at, length);
        ++characters;
        const char c = ch[0];
        int value = -1;
        if (length == 1) {
            if (c >= '1' && c <= '9') value = c - '0';
            if (c == '.' || c == '0' || c == '*' || c == '_' || c == '-') value = 0;
        } else if (ch == "\xc2\xb7") {
            value = 0;
        }
        if (value >= 0) {
            if (line.cells < grid_line_cells_kept) line.values[line.cells] = static_cast<std::uint8_t>(value);
            ++line.cells;
            only_dashes = only_dashes && c == '-';
        } else if (ch == " " || ch == "\t" || ch == "|" || box_bar(ch)) {
            line.separated = true;
            ++separators;
        } else if (ch == "=" || ch == "+" || box_drawing(ch)) {
            rule_marks = true;
        } else {
            if (line.odd_at == 0) {
                line.odd_at = characters;
                line.odd_character = ch;
            }
            word = word || (letter(c) && at + 1 < text.size() && letter(text[at + 1]));
        }
        at += length;
    }
    const bool row_or_puzzle = line.cells == 9 || line.cells == 18 || line.cells == 81;
    if (line.odd_at != 0) {
        // 81 characters between the separators are a puzzle mistyped, whatever letters it holds.
        line.kind = word && characters - separators != 81 ? grid_line_kind::words : grid_line_kind::odd;
    } else if (only_dashes && (rule_marks || !row_or_puzzle)) {
        line.kind = grid_line_kind::rule;
    } else if (rule_marks) {
        // Cells among rule marks: no row and no rule. The first mark is what is out of place.
        line.kind = grid_line_kind::odd;
        characters = 0;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t length = std::min(character_length(text[at]), text.size() - at);
            const std::string_view ch = text.substr(at, length);
            ++characters;
            if ((ch == "=" || ch == "+" || box_drawing(ch)) && !box_bar(ch)) {
                line.odd_at = characters;
                line.odd_character = ch;
                break;
            }
            at += length;
        }
    } else {
        line.kind = grid_line_kind::cells;
    }
    return line;
}
