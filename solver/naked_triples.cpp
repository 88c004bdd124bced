// Naked triples: three cells of a unit, each with two or three candidates, whose lists
// hold exactly three digits between them; those digits are ruled out for every other cell
// of the unit. Triples (j, k, m) in lexicographic order on the live counts; stale counts of
// filled cells take part, as with pairs. A union of two digits is no finding.
#include "solver/boards.h"
#include "solver/solve_check.h"

namespace {

// Positions of unit `cells` whose stored count is 2 or 3, as a 9-bit mask.
std::uint16_t small_positions(const worker_slot& s, const std::uint8_t* cells) {
    std::uint16_t positions = 0;
    for (std::uint8_t p = 0; p < 9; ++p) {
        const std::uint8_t n = count_at(s, cells[p]);
        positions = static_cast<std::uint16_t>(positions | (n == 2 || n == 3) << p);
    }
    return positions;
}

// The lowest position of `positions` from `from` on, or 9.
int next_position(std::uint16_t positions, int from) {
    return std::countr_zero(static_cast<std::uint16_t>((positions >> from << from) | 0x200));
}

template <int kind>
void naked_triples_of(std::uint8_t w) {
    worker_slot& s = slot[w];
    for (std::uint8_t u = 0; u < 9; ++u) {
        // Exact skip: no triple without three cells of count 2 or 3, and only a finding in
        // this unit could change its counts.
        if (!boards::at_least_three(boards::gather<kind>(s.count_two_three, u))) continue;
        const std::uint8_t* cells = unit_tables.cells[kind][u];
        // Triples (j, k, m) of positions that pass the count test, in lexicographic order.
        // A finding changes only cells outside its triple, so j and k keep passing while the
        // loops inside run; the positions are read again after every finding.
        std::uint16_t small = small_positions(s, cells);
        for (int j = next_position(small, 0); j < 9; j = next_position(small, j + 1)) {
            for (int k = next_position(small, j + 1); k < 9; k = next_position(small, k + 1)) {
                const auto pair = static_cast<std::uint16_t>(s.list_mask[cells[j]] | s.list_mask[cells[k]]);
                if (std::popcount(pair) > 3) continue;  // exact: a union only grows
                for (int m = next_position(small, k + 1); m < 9; m = next_position(small, m + 1)) {
                    const auto digits = static_cast<std::uint16_t>(pair | s.list_mask[cells[m]]);
                    if (std::popcount(digits) != 3) continue;
                    const auto keep = static_cast<std::uint16_t>(1u << j | 1u << k | 1u << m);
                    for (std::uint16_t rest = digits; rest != 0; rest &= rest - 1) {
                        boards::ban_in_unit(s, kind, u, keep, static_cast<std::uint8_t>(std::countr_zero(rest) + 1));
                    }
                    small = small_positions(s, cells);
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
