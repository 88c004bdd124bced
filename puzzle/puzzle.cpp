/*
 * Turns cells, units and grids into the text people read, and characters and clues back into cell
 * values, where 0 means empty.
 */
#include "puzzle/puzzle.h"

#include "text/text.h"

const char* layout_kind_name(std::uint8_t kind) {
    static constexpr enum_names<std::uint8_t, 5> names{{"left-right mirror", "top-bottom mirror", "half turn",
                                                         "both mirrors", "no symmetry"}};
    return names.name(kind);
}

std::string unit_name(int unit) {
    static const char* const kinds[3] = {"row ", "column ", "box "};
    if (unit < 0 || unit >= 27) return "?";
    // Unit 13 gives 13 / 9 = 1 and 13 % 9 + 1 = 5, so "column 5".
    return kinds[unit / 9] + std::to_string(unit % 9 + 1);
}

std::string cell_name(int cell) {
    return "r" + std::to_string(cell / 9 + 1) + "c" + std::to_string(cell % 9 + 1);
}

int cell_value(char ch, bool empty_allowed) {
    if (ch >= '1' && ch <= '9') return ch - '0';
    const bool empty = ch == '.' || ch == '0' || ch == '*' || ch == '_' || ch == '-';
    // Without `empty_allowed`, an empty mark is refused like any stray character, so '0' gives -1.
    return empty && empty_allowed ? 0 : -1;
}

std::string puzzle_text(const cell_grid& cells) {
    std::string s(cell_count, '.');
    for (int i = 0; i < cell_count; ++i) {
        if (cells[i] != 0) s[static_cast<std::size_t>(i)] = static_cast<char>('0' + cells[i]);
    }
    return s;
}

cell_grid givens_of(std::span<const clue> clues) {
    cell_grid givens = {};
    // Rows and columns count from 0; when two clues name one cell, the later digit stands.
    for (const clue& k : clues) givens[k.row * 9 + k.col] = k.digit;
    return givens;
}
