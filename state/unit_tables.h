// Units, positions and peers as compile-time tables.
//
// Unit kinds: 0 rows, 1 columns, 2 boxes. Boxes are numbered row by row from the top left
// and their cells are taken row by row. A cell index is r*9+c.
#pragma once

#include <cstdint>

namespace unit_tables_detail {

constexpr std::uint8_t cell_at(int kind, int u, int p) {
    switch (kind) {
        case 0: return static_cast<std::uint8_t>(u * 9 + p);
        case 1: return static_cast<std::uint8_t>(p * 9 + u);
        default: return static_cast<std::uint8_t>((u / 3 * 3 + p / 3) * 9 + u % 3 * 3 + p % 3);
    }
}

struct tables {
    std::uint8_t cells[3][9][9] = {};  // cell index at position p of unit u of kind k
    // The 20 peers of each cell as indices: the rest of its row, the rest of its column,
    // then the four box cells outside both, each group in row-major order.
    std::uint8_t peer_list[81][20] = {};
    // The units of each cell as one numbering: row r, 9 + column c, 18 + box b.
    std::uint8_t units_of[81][3] = {};
    // The same three units as bits of one word (bit r, 9 + c, 18 + b).
    std::uint32_t unit_bits[81] = {};
};

constexpr tables make_tables() {
    tables t;
    for (int k = 0; k < 3; ++k) {
        for (int u = 0; u < 9; ++u) {
            for (int p = 0; p < 9; ++p) {
                t.cells[k][u][p] = cell_at(k, u, p);
            }
        }
    }
    for (int cell = 0; cell < 81; ++cell) {
        const int r = cell / 9, c = cell % 9, b = r / 3 * 3 + c / 3;
        t.units_of[cell][0] = static_cast<std::uint8_t>(r);
        t.units_of[cell][1] = static_cast<std::uint8_t>(9 + c);
        t.units_of[cell][2] = static_cast<std::uint8_t>(18 + b);
        t.unit_bits[cell] = 1u << r | 1u << (9 + c) | 1u << (18 + b);
        int n = 0;
        for (int p = 0; p < 9; ++p) {
            if (p != c) t.peer_list[cell][n++] = cell_at(0, r, p);
        }
        for (int p = 0; p < 9; ++p) {
            if (p != r) t.peer_list[cell][n++] = cell_at(1, c, p);
        }
        for (int p = 0; p < 9; ++p) {
            const int other = cell_at(2, b, p);
            if (other / 9 != r && other % 9 != c) t.peer_list[cell][n++] = static_cast<std::uint8_t>(other);
        }
    }
    return t;
}

}  // namespace unit_tables_detail

inline constexpr unit_tables_detail::tables unit_tables = unit_tables_detail::make_tables();

inline constexpr std::uint8_t kind_rows = 0, kind_columns = 1, kind_boxes = 2;
