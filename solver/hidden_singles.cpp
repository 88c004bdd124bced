// Hidden singles: a digit possible in exactly one cell of a unit goes there.
// Digit-major sweep (for d, for u), reading the live state: a placement is seen by every
// later test of the same sweep, and a unit already passed is not revisited for that digit.
#include "solver/boards.h"
#include "solver/solve_check.h"

namespace {

template <int kind>
void hidden_singles_of(std::uint8_t w) {
    const worker_slot& s = slot[w];
    for (std::uint8_t d = 1; d <= 9; ++d) {
        for (std::uint8_t u = 0; u < 9; ++u) {
            const std::uint32_t here = boards::gather<kind>(s.possible[d - 1], u);
            if (!boards::exactly_one(here)) continue;
            const std::uint8_t cell = boards::gathered_cell<kind>(std::countr_zero(here), u);
            if (boards::place(cell, d, w)) return;
        }
    }
}

}  // namespace

void boards::hidden_singles_in_step(std::uint8_t w) {
    worker_slot& s = slot[w];
    hidden_singles_of<kind_rows>(w);
    if (s.remaining == 0) {
        s.outcome = 1;
        return;
    }
    hidden_singles_of<kind_columns>(w);
    if (s.remaining == 0) {
        s.outcome = 1;
        return;
    }
    // A grid completed by the box sweep is declared solved by the driver.
    hidden_singles_of<kind_boxes>(w);
}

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

void hidden_singles_boxes(std::uint8_t w) {
    boards::sync_boards(w);
    hidden_singles_of<kind_boxes>(w);
}
