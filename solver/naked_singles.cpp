// Naked singles: an empty cell with one candidate takes it; an empty cell with none is a
// contradiction (outcome 2). Cells row by row; a placement can make a later cell of the same
// scan single or dead, and the scan then meets it.
#include "solver/boards.h"
#include "solver/solve_check.h"

void boards::naked_singles_in_step(std::uint8_t w) {
    worker_slot& s = slot[w];
    for (std::uint8_t b = 0; b < 3; ++b) {
        // Empty cells with a count of 0 or 1 from bit `from` on, on the live boards.
        for (std::uint32_t from = 0;;) {
            const std::uint32_t due = s.empty_cells[b] & s.count_low[b] & (~0u << from);
            if (due == 0) break;
            const int bit = std::countr_zero(due);
            const auto cell = static_cast<std::uint8_t>(27 * b + bit);
            if (count_at(s, cell) == 0) {
                s.outcome = outcome_contradiction;
                return;
            }
            // The list's only entry; without list bytes, the only digit of its mask.
            const auto digit = s.write_bytes ? list_at(s, cell)[0]
                                             : static_cast<std::uint8_t>(std::countr_zero(s.list_mask[cell]) + 1);
            if (place(cell, digit, w)) return;
            from = static_cast<std::uint32_t>(bit + 1);
        }
    }
}

// Test hooks, declared in search/engine_testing.h (the solve check itself runs the
// in-step forms in solver/boards.h).
void naked_singles(std::uint8_t w) {
    boards::sync_boards(w);
    boards::naked_singles_in_step(w);
}
