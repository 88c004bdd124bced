// The solve check from stored clues on the attempt path, for callers that check many.
#include <bit>
#include <cstring>

#include "candidates/clue_digits.h"
#include "search/engine.h"
#include "solver/solve_check.h"
#include "state/shared_state.h"
#include "state/unit_tables.h"

// Replays given clues into worker w's slot in the state an attempt leaves after assigning them,
// then runs the same check. Rows and columns count from 0, digits from 1.
solve_check_result check_clash_free_clues(std::span<const clue> clues, std::uint8_t layout_kind, std::uint8_t w) {
    worker_slot& s = slot[w];
    const auto count = static_cast<std::uint8_t>(clues.size());
    // Written only when it differs, so repeated calls with one clue count leave it alone; it is
    // not kept per worker.
    if (clue_total != count) clue_total = count;
    begin_masked_attempt(w);
    s.layout_kind = layout_kind;
    for (std::uint8_t n = 0; n < count; ++n) {
        const clue& k = clues[n];
        s.clue_row[n] = k.row;
        s.clue_col[n] = k.col;
        const auto cell = static_cast<std::uint8_t>(k.row * 9 + k.col);
        // Box units are numbered from 18, so unit 26 is box 8.
        const std::uint8_t box = static_cast<std::uint8_t>(unit_tables.units_of[cell][2] - 18);
        // What the assignment's level for this clue sees: the digits of the clues before it.
        const auto allowed =
            static_cast<std::uint16_t>(~(s.row_digits[k.row] | s.col_digits[k.col] | s.box_digits[box]) & 0x1FF);
        // Recorded before this clue's own bit is set: the first clue sees nine digits, a second in
        // its row eight. Clue order therefore matters here.
        count_at(s, cell) = static_cast<std::uint8_t>(std::popcount(allowed));
        s.list_mask[cell] = allowed;
        const auto bit = static_cast<std::uint16_t>(1u << (k.digit - 1));
        grid_at(s, cell) = k.digit;
        s.row_digits[k.row] |= bit;
        s.col_digits[k.col] |= bit;
        s.box_digits[box] |= bit;
    }
    s.outcome = outcome_stuck;
    // Twenty clues leave 61 cells.
    s.remaining = static_cast<std::uint8_t>(81 - count);
    solve_check_assigned(w);
    solve_check_result result;
    result.outcome = static_cast<attempt_outcome>(s.outcome);
    result.remaining = s.remaining;
    std::memcpy(result.grid.cells, s.grid, sizeof result.grid.cells);
    return result;
}
