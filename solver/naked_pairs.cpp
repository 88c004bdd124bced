// Naked pairs: two cells of a unit whose lists are the same two digits; both digits are
// ruled out for every other cell of the unit. Pairs of positions (j, k), j < k, in
// lexicographic order, reading the live counts: the test reads stored counts only, so a
// filled cell with a stale count of 2 takes part (it is never written to).
#include "solver/boards.h"
#include "solver/solve_check.h"

namespace {

template <int kind>
void naked_pairs_of(std::uint8_t w) {
    worker_slot& s = slot[w];
    for (std::uint8_t u = 0; u < 9; ++u) {
        // Exact skip: no pair without two cells of count 2, and only a finding in this unit
        // could change its counts.
        if (!boards::at_least_two(boards::gather<kind>(s.count_two, u))) continue;
        const std::uint8_t* cells = unit_tables.cells[kind][u];
        for (std::uint8_t j = 0; j < 9; ++j) {
            // Every finding below involves cell j and changes only other cells, so its count
            // holds for the whole inner loop.
            if (count_at(s, cells[j]) != 2) continue;
            for (std::uint8_t k = static_cast<std::uint8_t>(j + 1); k < 9; ++k) {
                if (count_at(s, cells[k]) != 2) continue;
                // Two lists of two digits have a union of two exactly when they are equal.
                const std::uint16_t pair = s.list_mask[cells[j]];
                if (s.list_mask[cells[k]] != pair) continue;
                // Lower digit first, as each cell would have it ruled out.
                const auto keep = static_cast<std::uint16_t>(1u << j | 1u << k);
                boards::ban_in_unit(s, kind, u, keep, static_cast<std::uint8_t>(std::countr_zero(pair) + 1));
                boards::ban_in_unit(s, kind, u, keep, static_cast<std::uint8_t>(16 - std::countl_zero(pair)));
            }
        }
    }
}

}  // namespace

void boards::naked_pairs_in_step(std::uint8_t w) {
    naked_pairs_of<kind_rows>(w);
    naked_pairs_of<kind_columns>(w);
    naked_pairs_of<kind_boxes>(w);
}

void naked_pairs(std::uint8_t w) {
    boards::sync_boards(w);
    boards::naked_pairs_in_step(w);
}

void naked_pairs_rows(std::uint8_t w) {
    boards::sync_boards(w);
    naked_pairs_of<kind_rows>(w);
}

void naked_pairs_columns(std::uint8_t w) {
    boards::sync_boards(w);
    naked_pairs_of<kind_columns>(w);
}

void naked_pairs_boxes(std::uint8_t w) {
    boards::sync_boards(w);
    naked_pairs_of<kind_boxes>(w);
}
