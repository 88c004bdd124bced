// Naked triples: three cells of a unit, each with two or three candidates, whose lists
// hold exactly three digits between them; those digits are ruled out for every other cell
// of the unit. Triples (j, k, m) in lexicographic order on the live counts; stale counts of
// filled cells take part, as with pairs. A union of two digits is no finding.
#include "solver/boards.h"
#include "solver/solve_check.h"

namespace {

// The cells of a unit at the positions in `from` (those whose stored count is 2 or 3), in
// position order: their positions and list masks. Returns how many.
std::uint8_t collect_small(const worker_slot& s, const std::uint8_t* cells, std::uint16_t from,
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
void naked_triples_of(std::uint8_t w) {
    worker_slot& s = slot[w];
    // Exact skip: no triple without three cells of count 2 or 3, and a finding in one unit
    // changes no count in another unit of the same kind, so these are counted once.
    const std::uint16_t units =
        boards::take_due<kind>(s.triples_due) & boards::units_holding<kind, 3>(s.count_two_three);
    for (std::uint16_t due = units; due != 0; due = static_cast<std::uint16_t>(due & (due - 1))) {
        const auto u = static_cast<std::uint8_t>(std::countr_zero(due));
        const std::uint16_t small = boards::unit_positions<kind>(s.count_two_three, u);
        const std::uint8_t* cells = unit_tables.cells[kind][u];
        // Triples of the collected cells (a, b, c) in lexicographic order of positions. A
        // finding changes only cells outside its triple, so the triple's cells stay
        // collected with the same lists; the cells are collected again after every finding
        // and the loops go on from the same three positions.
        std::uint8_t positions[9];
        std::uint16_t masks[9];
        std::uint8_t k = collect_small(s, cells, small, positions, masks);
        for (std::uint8_t a = 0; a < k; ++a) {
            for (std::uint8_t b = static_cast<std::uint8_t>(a + 1); b < k; ++b) {
                const auto pair = static_cast<std::uint16_t>(masks[a] | masks[b]);
                if (std::popcount(pair) > 3) continue;  // exact: a union only grows
                for (std::uint8_t c = static_cast<std::uint8_t>(b + 1); c < k; ++c) {
                    const auto digits = static_cast<std::uint16_t>(pair | masks[c]);
                    if (std::popcount(digits) != 3) continue;
                    const std::uint8_t pa = positions[a], pb = positions[b], pc = positions[c];
                    const auto keep = static_cast<std::uint16_t>(1u << pa | 1u << pb | 1u << pc);
                    for (std::uint16_t rest = digits; rest != 0; rest = static_cast<std::uint16_t>(rest & (rest - 1))) {
                        boards::ban_in_unit<kind>(s, u, keep, static_cast<std::uint8_t>(std::countr_zero(rest) + 1));
                    }
                    k = collect_small(s, cells, boards::unit_positions<kind>(s.count_two_three, u), positions, masks);
                    a = index_of(positions, pa);
                    b = index_of(positions, pb);
                    c = index_of(positions, pc);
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
