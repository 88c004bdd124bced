/*
 * Checks a finished grid by testing its 27 units one by one and stopping at the first that lacks a
 * digit. Both entry points end in valid_grid, one with a slot's grid and the other after folding
 * 81 cells into rows.
 */
#include "search/validate_solution.h"

#include "search/engine.h"
#include "state/shared_state.h"

namespace {

// Nine cells that show all nine digits hold each exactly once; an empty cell sets no flag.
template <typename CellOf>
bool unit_complete(CellOf cell_of) {
    std::uint8_t p[9] = {};
    for (std::uint8_t j = 0; j < 9; ++j) {
        const std::uint8_t d = cell_of(j);
        // The range test also keeps a value above 9 from indexing past the flags.
        if (d >= 1 && d <= 9) p[d - 1] = 1;
    }
    for (std::uint8_t d = 0; d < 9; ++d) {
        if (p[d] == 0) return false;
    }
    return true;
}

}  // namespace

bool validate_solution(std::uint8_t w) { return valid_grid(slot[w].grid); }

bool valid_solution(const std::uint8_t (&grid)[81]) {
    std::uint8_t g[9][9];
    for (std::uint8_t i = 0; i < 81; ++i) g[i / 9][i % 9] = grid[i];
    return valid_grid(g);
}

bool valid_grid(const std::uint8_t (&g)[9][9]) {
    for (std::uint8_t r = 0; r < 9; ++r) {
        if (!unit_complete([&](std::uint8_t j) { return g[r][j]; })) return false;
    }
    for (std::uint8_t c = 0; c < 9; ++c) {
        if (!unit_complete([&](std::uint8_t j) { return g[j][c]; })) return false;
    }
    for (std::uint8_t k = 0; k < 9; ++k) {
        // Box k, cell j: for k = 5 and j = 7 this reads row 3 + 2 = 5, column 6 + 1 = 7.
        if (!unit_complete([&](std::uint8_t j) { return g[k / 3 * 3 + j / 3][k % 3 * 3 + j % 3]; }))
            return false;
    }
    return true;
}
