// The grid as a value, the one shape in which a grid crosses the engine's face: attempt_view,
// solve_check_result and valid_solution (search/engine.h) speak in it, and the companion
// (puzzle/puzzle.h on) keeps its givens and solutions in it, so that a grid the engine hands
// out is used as it is, never copied into another shape. It lives in the engine's ground room
// so that the engine stands on nothing of the companion's. The slots keep their own 9x9 board
// (state/shared_state.h); only the face's values are cell_grids.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

// Cells of a grid: cell i is row i / 9, column i % 9, both from 0.
inline constexpr int cell_count = 81;

// 81 cells row by row, 0 = empty and 1 to 9 a digit: a value, copied, compared and returned
// whole. Any integer indexes it, as it would the plain array it holds.
struct cell_grid {
    std::uint8_t cells[cell_count] = {};

    template <std::integral I>
    constexpr std::uint8_t& operator[](I i) { return cells[i]; }
    template <std::integral I>
    constexpr const std::uint8_t& operator[](I i) const { return cells[i]; }

    constexpr std::uint8_t* begin() { return cells; }
    constexpr std::uint8_t* end() { return cells + cell_count; }
    constexpr const std::uint8_t* begin() const { return cells; }
    constexpr const std::uint8_t* end() const { return cells + cell_count; }
    constexpr const std::uint8_t* data() const { return cells; }
    static constexpr std::size_t size() { return cell_count; }

    bool operator==(const cell_grid&) const = default;
};
