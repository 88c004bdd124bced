// Naked triples: three cells of a unit, each with two or three candidates, whose lists
// hold exactly three digits between them; those digits are ruled out for every other cell
// of the unit. Triples (j, k, m) in lexicographic order on the live counts; stale counts of
// filled cells take part, as with pairs. A union of two digits is no finding.
#include "bits/bits.h"
#include "solver/boards.h"
#include "solver/solve_check.h"

namespace {

template <int kind>
void naked_triples_of(std::uint8_t w) {
    worker_slot& s = slot[w];
    const std::uint16_t due = boards::take_due<kind>(s.triples_due);
    if (due == 0) return;
    // Exact skip: no triple without three cells of count 2 or 3, and a finding in one unit
    // changes no count in another unit of the same kind, so these are counted once.
    const std::uint16_t units = due & boards::units_holding<kind, 3>(s.count_two_three);
    for (std::uint16_t rest = units; rest != 0; rest = bits::without_lowest(rest)) {
        const auto u = static_cast<std::uint8_t>(std::countr_zero(rest));
        const std::uint8_t* cells = unit_tables.cells[kind][u];
        const std::uint16_t small = boards::unit_positions<kind>(s.count_two_three, u);
        // Exactly three such cells make one triple, of their union.
        if (std::popcount(small) == 3) {
            std::uint16_t all = 0;
            for (std::uint16_t p = small; p != 0; p = bits::without_lowest(p)) all |= s.list_mask[cells[std::countr_zero(p)]];
            if (std::popcount(all) != 3) continue;
        }
        // Positions (a, b, c) of cells of count 2 or 3 in lexicographic order, lists read
        // live. A finding changes only cells outside its triple, so a, b and c keep their
        // lists; the positions after each of them are read again from the live board.
        for (std::uint16_t as = small; as != 0; as = bits::without_lowest(as)) {
            const auto pa = static_cast<std::uint8_t>(std::countr_zero(as));
            const std::uint16_t ma = s.list_mask[cells[pa]];
            for (std::uint16_t bs = bits::without_lowest(as); bs != 0; bs = bits::without_lowest(bs)) {
                const auto pb = static_cast<std::uint8_t>(std::countr_zero(bs));
                const auto pair = static_cast<std::uint16_t>(ma | s.list_mask[cells[pb]]);
                if (std::popcount(pair) > 3) continue;  // exact: a union only grows
                for (std::uint16_t cs = bits::without_lowest(bs); cs != 0; cs = bits::without_lowest(cs)) {
                    const auto pc = static_cast<std::uint8_t>(std::countr_zero(cs));
                    const auto digits = static_cast<std::uint16_t>(pair | s.list_mask[cells[pc]]);
                    // Three cells holding only two digits between them are no finding.
                    if (std::popcount(digits) != 3) continue;
                    const auto keep = static_cast<std::uint16_t>(1u << pa | 1u << pb | 1u << pc);
                    for (std::uint16_t ds = digits; ds != 0; ds = bits::without_lowest(ds)) {
                        boards::ban_in_unit<kind>(s, u, keep, static_cast<std::uint8_t>(std::countr_zero(ds) + 1));
                    }
                    const std::uint16_t live = boards::unit_positions<kind>(s.count_two_three, u);
                    as = bits::from_bit(live, pa);
                    bs = bits::from_bit(live, pb);
                    cs = bits::from_bit(live, pc);
                }
            }
        }
    }
}

}  // namespace

void boards::naked_triples_in_step(std::uint8_t w) {
    naked_triples_of<kind_rows>(w);
    naked_triples_of<kind_columns>(w);
    naked_triples_of<kind_boxes>(w);
}

// Test hooks, declared in search/engine_testing.h (the solve check itself runs the
// in-step forms in solver/boards.h).
void naked_triples(std::uint8_t w) {
    boards::sync_boards(w);
    boards::naked_triples_in_step(w);
}

void naked_triples_rows(std::uint8_t w) {
    boards::sync_boards(w);
    naked_triples_of<kind_rows>(w);
}

void naked_triples_columns(std::uint8_t w) {
    boards::sync_boards(w);
    naked_triples_of<kind_columns>(w);
}

void naked_triples_boxes(std::uint8_t w) {
    boards::sync_boards(w);
    naked_triples_of<kind_boxes>(w);
}
