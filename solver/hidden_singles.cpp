// Hidden singles: a digit possible in exactly one cell of a unit goes there.
// Digit-major sweep (for d, for u), reading the live state: a placement is seen by every
// later test of the same sweep, and a unit already passed is not revisited for that digit.
#include "solver/boards.h"
#include "solver/solve_check.h"

namespace {

template <int kind>
void hidden_singles_of(std::uint8_t w) {
    worker_slot& s = slot[w];
    // single[u]: digits open in exactly one cell of unit u (nibble flags); any: a superset
    // of their union. A placement of d in unit u changes the counts of the other digits only
    // in unit u (its cell's own open digits), and the counts of d in the units of the
    // peers; so u is recounted, and the rest of d's sweep reads the live counts.
    std::uint64_t single[9];
    std::uint64_t any = 0;
#pragma GCC unroll 9
    for (std::uint8_t u = 0; u < 9; ++u) {
        single[u] = boards::digits_counted(s.open_counts[boards::unit_number(kind, u)], 1);
        any |= single[u];
    }
    // The digits in order, each passed over unless `any` flags it by the time it comes up.
    // A digit's units are gathered into a mask and visited in order, rather than tested one
    // by one: whether a unit holds a single follows no pattern a processor could learn.
    for (std::uint64_t ahead = any; ahead != 0; ) {
        const unsigned shift = static_cast<unsigned>(std::countr_zero(ahead)) & ~3u;
        const auto d = static_cast<std::uint8_t>(shift / 4 + 1);
        const std::uint64_t flag = std::uint64_t{8} << shift;
        unsigned units = 0;
#pragma GCC unroll 9
        for (std::uint8_t u = 0; u < 9; ++u) units |= unsigned{(single[u] & flag) != 0} << u;
        while (units != 0) {
            const auto u = static_cast<std::uint8_t>(std::countr_zero(units));
            const std::uint8_t unit = boards::unit_number(kind, u);
            const int p = std::countr_zero(boards::open_positions<kind>(s, u, d));
            if (boards::place(unit_tables.cells[kind][u][p], d, w)) return;
            single[u] = boards::digits_counted(s.open_counts[unit], 1);
            any |= single[u];
            // The units after u, from the live counts of d.
            units = 0;
#pragma GCC unroll 9
            for (std::uint8_t v = 0; v < 9; ++v) {
                units |= unsigned{(s.open_counts[boards::unit_number(kind, v)] >> shift & 0xF) == 1} << v;
            }
            units &= ~((2u << u) - 1);
        }
        ahead = any & ~((flag << 1) - 1);
    }
}

}  // namespace

void boards::hidden_singles_in_step(std::uint8_t w) {
    worker_slot& s = slot[w];
    hidden_singles_of<kind_rows>(w);
    if (s.remaining == 0) {
        s.outcome = outcome_solved;
        return;
    }
    hidden_singles_of<kind_columns>(w);
    if (s.remaining == 0) {
        s.outcome = outcome_solved;
        return;
    }
    // A grid completed by the box sweep is declared solved by the driver.
    hidden_singles_of<kind_boxes>(w);
}

// Test hooks, declared in search/engine_testing.h (the solve check itself runs the
// in-step forms in solver/boards.h).
void hidden_singles(std::uint8_t w) {
    boards::sync_boards(w);
    boards::hidden_singles_in_step(w);
}

void hidden_singles_rows(std::uint8_t w) {
    boards::sync_boards(w);
    hidden_singles_of<kind_rows>(w);
}

void hidden_singles_columns(std::uint8_t w) {
    boards::sync_boards(w);
    hidden_singles_of<kind_columns>(w);
}
