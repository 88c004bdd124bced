/*
 * Marks the rows and columns that hold a clue in two bit masks, looks for two unmarked lines in
 * one band or stack, and words the pair found as a reason, with lines counted from 1.
 */
#include "collection/hopeless_layout.h"

bool find_empty_line_pair(std::span<const clue> clues, empty_line_pair& out) {
    std::uint16_t rows_used = 0, cols_used = 0;
    for (const clue& c : clues) {
        rows_used = static_cast<std::uint16_t>(rows_used | 1u << c.row);
        cols_used = static_cast<std::uint16_t>(cols_used | 1u << c.col);
    }
    for (const bool rows : {true, false}) {
        const std::uint16_t used = rows ? rows_used : cols_used;
        for (std::uint8_t a = 0; a < 9; ++a) {
            // The bound is the end of a's own group of three: for a = 4 it is 6, so only 5 is
            // tried, and for a = 5 none.
            for (std::uint8_t b = static_cast<std::uint8_t>(a + 1); b < a / 3 * 3 + 3; ++b) {
                if ((used >> a & 1) == 0 && (used >> b & 1) == 0) {
                    out = {rows, a, b};
                    return true;
                }
            }
        }
    }
    return false;
}

std::string hopeless_layout_reason(std::span<const clue> clues) {
    empty_line_pair pair;
    if (!find_empty_line_pair(clues, pair)) return "";
    const std::string lines = std::string(pair.rows ? "rows " : "columns ") + std::to_string(pair.first + 1) +
                              " and " + std::to_string(pair.second + 1);
    return lines + " hold no given: exchanging them in any solution keeps every given, so no puzzle on these cells "
                   "has one solution";
}
