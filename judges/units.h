// The units, peers and digit masks of the grid for the judges' own solvers (the solution
// counter and the rating). They keep this table apart from the engine's (state/unit_tables.h) on
// purpose: they are the independent judges of what the engine finds, so a fault in the
// engine's tables must not be able to hide in their verdicts too.
#pragma once

#include <cstdint>

// The digits still possible in a cell: bit d-1 set when digit d is. The walks over the set
// bits come from bits/bits.h, which the engine shares and which holds nothing of its state.
using digit_mask = std::uint16_t;
inline constexpr digit_mask all_digits = 0x1ff;
constexpr digit_mask digit_bit(int d) { return static_cast<digit_mask>(1u << (d - 1)); }

struct puzzle_units {
    // The 27 units as cell indices (row * 9 + column): rows 0-8, columns 0-8, boxes 0-8,
    // each box's cells row by row.
    std::uint8_t cell[27][9];
    // The 20 cells that share a row, column or box with each cell, in index order.
    std::uint8_t peer[81][20];

    constexpr puzzle_units() : cell{}, peer{} {
        for (int u = 0; u < 9; ++u) {
            for (int p = 0; p < 9; ++p) {
                cell[u][p] = static_cast<std::uint8_t>(u * 9 + p);
                cell[9 + u][p] = static_cast<std::uint8_t>(p * 9 + u);
                cell[18 + u][p] = static_cast<std::uint8_t>((u / 3 * 3 + p / 3) * 9 + u % 3 * 3 + p % 3);
            }
        }
        for (int c = 0; c < 81; ++c) {
            int n = 0;
            for (int o = 0; o < 81; ++o) {
                const int r1 = c / 9, c1 = c % 9, r2 = o / 9, c2 = o % 9;
                const bool shared = r1 == r2 || c1 == c2 || (r1 / 3 == r2 / 3 && c1 / 3 == c2 / 3);
                if (o != c && shared) peer[c][n++] = static_cast<std::uint8_t>(o);
            }
        }
    }
};

inline constexpr puzzle_units units;
