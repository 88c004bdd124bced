// Naked pairs: two cells of a unit whose lists are the same two digits; both digits are
// ruled out for every other cell of the unit. Pairs of positions (j, k), j < k, in
// lexicographic order, reading the live counts: the test reads stored counts only, so a
// filled cell with a stale count of 2 takes part (it is never written to).
#include "bits/bits.h"
#include "solver/boards.h"
#include "solver/solve_check.h"

namespace {

template <int kind>
void naked_pairs_of(std::uint8_t w) {
    worker_slot& s = slot[w];
    const std::uint16_t due = boards::take_due<kind>(s.pairs_due);
    if (due == 0) return;
    // Exact skip: no pair without two cells of count 2, and a finding in one unit changes no
    // count in another unit of the same kind, so these are counted once for the whole scan.
    const std::uint16_t units = due & boards::units_holding<kind, 2>(s.count_two);
    for (std::uint16_t rest = units; rest != 0; rest = bits::without_lowest(rest)) {
        const auto u = static_cast<std::uint8_t>(std::countr_zero(rest));
        const std::uint8_t* cells = unit_tables.cells[kind][u];
        // Pairs of positions (a, b) of count-2 cells in lexicographic order, lists read live.
        // A finding changes only cells other than its two, so they keep count 2; the
        // positions after them are read again from the live board after every finding.
        for (std::uint16_t as = boards::unit_positions<kind>(s.count_two, u); as != 0; as = bits::without_lowest(as)) {
            const auto pa = static_cast<std::uint8_t>(std::countr_zero(as));
            for (auto bs = bits::without_lowest(as); bs != 0; bs = bits::without_lowest(bs)) {
                const auto pb = static_cast<std::uint8_t>(std::countr_zero(bs));
                // Two lists of two digits have a union of two exactly when they are equal.
                const std::uint16_t pair = s.list_mask[cells[pa]];
                if (s.list_mask[cells[pb]] != pair) continue;
                // Lower digit first, as each cell would have it ruled out.
                const auto keep = static_cast<std::uint16_t>(1u << pa | 1u << pb);
                boards::ban_in_unit<kind>(s, u, keep, static_cast<std::uint8_t>(std::countr_zero(pair) + 1));
                boards::ban_in_unit<kind>(s, u, keep, static_cast<std::uint8_t>(bits::highest_index(pair) + 1));
                const std::uint16_t live = boards::unit_positions<kind>(s.count_two, u);
                as = bits::from_bit(live, pa);
                bs = bits::from_bit(live, pb);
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

// Test hooks, declared in search/engine_testing.h (the solve check itself runs the
// in-step forms in solver/boards.h).
void naked_pairs(std::uint8_t w) {
    boards::sync_boards(w);
    boards::naked_pairs_in_step(w);
}

void naked_pairs_rows(std::uint8_t w) {
    boards::sync_boards(w);
    naked_pairs_of<kind_rows>(w);
}
