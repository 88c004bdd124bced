// Naked triples: three cells of a unit, each with two or three candidates, whose lists
// hold exactly three digits between them; those digits are ruled out for every other cell
// of the unit. Triples (j, k, m) in lexicographic order on the live counts; stale counts of
// filled cells take part, as with pairs. A union of two digits is no finding.
#include "solver/boards.h"
#include "solver/solve_check.h"

namespace {

bool two_or_three(std::uint8_t count) { return count == 2 || count == 3; }

template <int kind>
void naked_triples_of(std::uint8_t w) {
    worker_slot& s = slot[w];
    for (std::uint8_t u = 0; u < 9; ++u) {
        // Exact skip: no triple without three cells of count 2 or 3, and only a finding in
        // this unit could change its counts.
        if (!boards::at_least_three(boards::gather<kind>(s.count_two_three, u))) continue;
        const std::uint8_t* cells = unit_tables.cells[kind][u];
        // Findings change only cells outside their triple, so the counts of j (and of k)
        // hold while the loops inside run: testing them once per loop is exact.
        for (std::uint8_t j = 0; j < 9; ++j) {
            if (!two_or_three(count_at(s, cells[j]))) continue;
            for (std::uint8_t k = static_cast<std::uint8_t>(j + 1); k < 9; ++k) {
                if (!two_or_three(count_at(s, cells[k]))) continue;
                for (std::uint8_t m = static_cast<std::uint8_t>(k + 1); m < 9; ++m) {
                    if (!two_or_three(count_at(s, cells[m]))) continue;
                    const auto digits = static_cast<std::uint16_t>(
                        s.list_mask[cells[j]] | s.list_mask[cells[k]] | s.list_mask[cells[m]]);
                    if (std::popcount(digits) != 3) continue;
                    const auto keep = static_cast<std::uint16_t>(1u << j | 1u << k | 1u << m);
                    for (std::uint16_t rest = digits; rest != 0; rest &= rest - 1) {
                        boards::ban_in_unit(s, kind, u, keep, static_cast<std::uint8_t>(std::countr_zero(rest) + 1));
                    }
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
