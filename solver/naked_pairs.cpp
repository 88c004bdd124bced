// Naked pairs: two cells of a unit whose lists are the same two digits; both digits are
// ruled out for every other cell of the unit. Pairs of positions (j, k), j < k, in
// lexicographic order, reading the live counts: the test reads stored counts only, so a
// filled cell with a stale count of 2 takes part (it is never written to).
#include "solver/boards.h"
#include "solver/solve_check.h"

namespace {

// The cells of a unit at the positions in `from` (those whose stored count is 2), in
// position order: their positions and list masks. Returns how many.
std::uint8_t collect_pairs(const worker_slot& s, const std::uint8_t* cells, std::uint16_t from,
                           std::uint8_t* positions, std::uint16_t* masks) {
    std::uint8_t k = 0;
    for (; from != 0; from = static_cast<std::uint16_t>(from & (from - 1))) {
        const auto p = static_cast<std::uint8_t>(std::countr_zero(from));
        positions[k] = p;
        masks[k] = s.list_mask[cells[p]];
        ++k;
    }
    return k;
}

std::uint8_t index_of(const std::uint8_t* positions, std::uint8_t p) {
    std::uint8_t i = 0;
    while (positions[i] != p) ++i;
    return i;
}

template <int kind>
void naked_pairs_of(std::uint8_t w) {
    worker_slot& s = slot[w];
    for (std::uint16_t due = boards::take_due<kind>(s.pairs_due); due != 0; due = static_cast<std::uint16_t>(due & (due - 1))) {
        const auto u = static_cast<std::uint8_t>(std::countr_zero(due));
        // Exact skip: no pair without two cells of count 2, and only a finding in this unit
        // could change its counts.
        if (!boards::at_least_two(boards::gather<kind>(s.count_two, u))) continue;
        const std::uint16_t small = boards::unit_positions<kind>(s.count_two, u);
        const std::uint8_t* cells = unit_tables.cells[kind][u];
        // Pairs of the collected cells (a, b) in lexicographic order of positions. A finding
        // changes only cells other than its two, so they stay collected; the cells are
        // collected again after every finding and the loops go on from the same positions.
        std::uint8_t positions[9];
        std::uint16_t masks[9];
        std::uint8_t k = collect_pairs(s, cells, small, positions, masks);
        for (std::uint8_t a = 0; a < k; ++a) {
            for (std::uint8_t b = static_cast<std::uint8_t>(a + 1); b < k; ++b) {
                // Two lists of two digits have a union of two exactly when they are equal.
                const std::uint16_t pair = masks[a];
                if (masks[b] != pair) continue;
                const std::uint8_t pa = positions[a], pb = positions[b];
                // Lower digit first, as each cell would have it ruled out.
                const auto keep = static_cast<std::uint16_t>(1u << pa | 1u << pb);
                boards::ban_in_unit<kind>(s, u, keep, static_cast<std::uint8_t>(std::countr_zero(pair) + 1));
                boards::ban_in_unit<kind>(s, u, keep, static_cast<std::uint8_t>(16 - std::countl_zero(pair)));
                k = collect_pairs(s, cells, boards::unit_positions<kind>(s.count_two, u), positions, masks);
                a = index_of(positions, pa);
                b = index_of(positions, pb);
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
