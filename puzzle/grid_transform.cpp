#include "puzzle/grid_transform.h"

#include <string>
#include <utility>

namespace {

std::uint32_t draw(pcg64& g, std::uint32_t choices) { return static_cast<std::uint32_t>(g() >> 32) % choices; }

// The 6 orders of three things, as lists.
constexpr std::uint8_t orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

// Any order of the nine lines of one direction: bands first, then the lines of each band.
void draw_lines(pcg64& g, std::uint8_t (&line)[9]) {
    const std::uint8_t* band = orders[draw(g, 6)];
    for (int b = 0; b < 3; ++b) {
        const std::uint8_t* within = orders[draw(g, 6)];
        for (int i = 0; i < 3; ++i) line[b * 3 + i] = static_cast<std::uint8_t>(band[b] * 3 + within[i]);
    }
}

// An order of the nine lines that commutes with their mirror (line l and 8 - l): what line l
// becomes, line 8 - l's mirror image becomes.
void draw_mirrored_lines(pcg64& g, std::uint8_t (&line)[9]) {
    const bool outer_bands_swapped = draw(g, 2) == 1;
    const bool middle_swapped = draw(g, 2) == 1;
    const std::uint8_t* first = orders[draw(g, 6)];
    const int to_band = outer_bands_swapped ? 2 : 0;
    for (int i = 0; i < 3; ++i) {
        line[i] = static_cast<std::uint8_t>(to_band * 3 + first[i]);
        line[8 - i] = static_cast<std::uint8_t>(8 - line[i]);
    }
    line[3] = middle_swapped ? 5 : 3;
    line[4] = 4;
    line[5] = middle_swapped ? 3 : 5;
}

std::string list_text(const std::uint8_t (&line)[9]) {
    std::string text;
    for (int i = 0; i < 9; ++i) text += static_cast<char>('1' + line[i]);
    return text;
}

}  // namespace

cell_grid apply_transform(const grid_transform& t, const cell_grid& grid) {
    cell_grid out;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const int from = t.transpose ? c * 9 + r : r * 9 + c;
            out[t.row[r] * 9 + t.col[c]] = t.digit[grid[from]];
        }
    }
    return out;
}

grid_transform draw_transform(pcg64& g, int keep_kind) {
    grid_transform t;
    for (int i = 9; i > 1; --i) std::swap(t.digit[i], t.digit[1 + draw(g, static_cast<std::uint32_t>(i))]);
    // Transposing exchanges the two mirrors, so it keeps only the kinds that have both or
    // neither.
    if (keep_kind < 0 || keep_kind >= 2) t.transpose = draw(g, 2) == 1;
    // Left-right symmetry ties the columns to their mirror, top-bottom the rows, a half turn
    // and both mirrors both.
    const bool rows_mirrored = keep_kind >= 1;
    const bool cols_mirrored = keep_kind == 0 || keep_kind >= 2;
    if (rows_mirrored) draw_mirrored_lines(g, t.row); else draw_lines(g, t.row);
    if (cols_mirrored) draw_mirrored_lines(g, t.col); else draw_lines(g, t.col);
    return t;
}

std::string transform_text(const grid_transform& t) {
    std::string digits;
    for (int d = 1; d <= 9; ++d) digits += static_cast<char>('0' + t.digit[d]);
    return "digits " + digits + (t.transpose ? " / transposed" : "") + " / rows " + list_text(t.row) + " / columns " +
           list_text(t.col);
}
