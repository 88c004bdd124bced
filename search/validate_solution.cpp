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

// Takes: the digit at (row, column), as a callable. True when every row, then every column,
// then every box (row by row) holds each digit 1..9 exactly once; the first unit that does not
// ends the scan. Reads the grid where it lies, so neither shape is copied into the other.
template <typename DigitAt>
bool grid_complete(DigitAt at) {
    for (std::uint8_t r = 0; r < 9; ++r) {
        if (!unit_complete([&](std::uint8_t j) { return at(r, j); })) return false;
    }
    for (std::uint8_t c = 0; c < 9; ++c) {
        if (!unit_complete([&](std::uint8_t j) { return at(j, c); })) return false;
    }
    for (std::uint8_t k = 0; k < 9; ++k) {
        if (!unit_complete([&](std::uint8_t j) {
                return at(static_cast<std::uint8_t>(k / 3 * 3 + j / 3), static_cast<std::uint8_t>(k % 3 * 3 + j % 3));
            }))
            return false;
    }
    return true;
}

}  // namespace

bool validate_solution(std::uint8_t w) { return valid_grid(slot[w].grid); }

bool valid_solution(const cell_grid& grid) {
    return grid_complete([&](std::uint8_t r, std::uint8_t c) { return grid[r * 9 + c]; });
}

bool valid_grid(const std::uint8_t (&g)[9][9]) {
    return grid_complete([&](std::uint8_t r, std::uint8_t c) { return g[r][c]; });
}
