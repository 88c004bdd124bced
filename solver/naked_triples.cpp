// Naked triples: three cells of a unit, each with two or three candidates, whose lists
// hold exactly three digits between them; those digits are ruled out for every other cell
// of the unit. Triples (j, k, m) in lexicographic order on the live counts; stale counts of
// filled cells take part, as with pairs. A union of two digits is no finding.
#include "bits/bits.h"
#include "solver/boards.h"
#include "solver/solve_check.h"

namespace {

// Every three ranks i < j < m below k, in lexicographic order, for each k from 3 to 9, the
// tables one after another: those of k are the count[k] entries from first[k] on, and
// (i, j, m) is entry at[k][i][j] + m - j - 1.
struct three_tables {
    std::uint8_t of[210][3] = {};
    std::uint8_t first[10] = {};
    std::uint8_t count[10] = {};
    std::uint8_t at[10][9][9] = {};
};
constexpr three_tables make_three_tables() {
    three_tables t;
    unsigned n = 0;
    for (std::uint8_t k = 3; k <= 9; ++k) {
        t.first[k] = static_cast<std::uint8_t>(n);
        for (std::uint8_t i = 0; i < k; ++i) {
            for (std::uint8_t j = static_cast<std::uint8_t>(i + 1); j < k; ++j) {
                t.at[k][i][j] = static_cast<std::uint8_t>(n);
                for (std::uint8_t m = static_cast<std::uint8_t>(j + 1); m < k; ++m) {
                    t.of[n][0] = i;
                    t.of[n][1] = j;
                    t.of[n][2] = m;
                    ++n;
                }
            }
        }
        t.count[k] = static_cast<std::uint8_t>(n - t.first[k]);
    }
    return t;
}
constexpr three_tables threes = make_three_tables();

// The cells of a unit at the positions of `live` (bit p for position p) by rank: their
// positions (`at`) and their lists, read live. Nine lists are read whatever the number of
// cells, so that no loop's end depends on it (a rank past the last reads position 0, and
// nothing reads it). Returns the number of cells.
unsigned rank_cells(const worker_slot& s, const std::uint8_t* cells, std::uint16_t live, const std::uint8_t*& at,
                    std::uint16_t* lists) {
    at = bits::positions[live].data();
#pragma GCC unroll 9
    for (std::uint8_t r = 0; r < 9; ++r) lists[r] = s.list_mask[cells[at[r]]];
    return static_cast<unsigned>(std::popcount(live));
}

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
        // Triples of positions (a, b, c) of cells of count 2 or 3 in lexicographic order,
        // lists read live, walked as one list of every three of the unit's small cells
        // rather than in three nested loops: a loop's end, and a test of whether a pair
        // already holds more than three digits, follow no pattern a processor could learn.
        // A finding changes only cells outside its triple, so a, b and c keep their lists
        // and counts; the small cells are then ranked again from the live board, and the
        // walk goes on from the triple after (a, b, c) among them.
        const std::uint8_t* at = nullptr;
        std::uint16_t lists[9];
        unsigned k = rank_cells(s, cells, boards::unit_positions<kind>(s.count_two_three, u), at, lists);
        for (unsigned t = threes.first[k], end = t + threes.count[k]; t < end; ++t) {
            const std::uint8_t* three = threes.of[t];
            const auto digits = static_cast<std::uint16_t>(lists[three[0]] | lists[three[1]] | lists[three[2]]);
            // Three cells holding only two digits between them are no finding.
            if (std::popcount(digits) != 3) continue;
            const std::uint8_t pa = at[three[0]], pb = at[three[1]], pc = at[three[2]];
            const auto keep = static_cast<std::uint16_t>(1u << pa | 1u << pb | 1u << pc);
            for (std::uint16_t ds = digits; ds != 0; ds = bits::without_lowest(ds)) {
                boards::ban_in_unit<kind>(s, u, keep, static_cast<std::uint8_t>(std::countr_zero(ds) + 1));
            }
            const std::uint16_t live = boards::unit_positions<kind>(s.count_two_three, u);
            k = rank_cells(s, cells, live, at, lists);
            // The same three cells among the live ones: t is their entry in k's table.
            const auto rank = [&](std::uint8_t p) { return static_cast<std::uint8_t>(std::popcount(live & ((1u << p) - 1))); };
            const std::uint8_t ra = rank(pa), rb = rank(pb), rc = rank(pc);
            t = threes.at[k][ra][rb] + unsigned{rc} - rb - 1u;
            end = threes.first[k] + threes.count[k];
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
