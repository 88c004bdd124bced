// Units and their positions: row u, column u and box u each list nine cells, p = 0..8.
// Boxes are numbered row by row from the top left and their cells are taken row by row.
#pragma once

#include <cstdint>

enum class unit_kind : std::uint8_t { row, column, box };

struct cell_ref {
    std::uint8_t row;
    std::uint8_t col;
};

// Cell at position p of unit u of the given kind.
constexpr cell_ref unit_cell(unit_kind kind, std::uint8_t u, std::uint8_t p) {
    switch (kind) {
        case unit_kind::row: return {u, p};
        case unit_kind::column: return {p, u};
        default:
            return {static_cast<std::uint8_t>(u / 3 * 3 + p / 3),
                    static_cast<std::uint8_t>(u % 3 * 3 + p % 3)};
    }
}
