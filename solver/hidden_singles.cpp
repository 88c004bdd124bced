// Hidden singles: a digit possible in exactly one cell of a unit goes there.
// Digit-major sweep (for d, for u), reading the live state: a placement is seen by every
// later test of the same sweep, and a unit already passed is not revisited for that digit.
#include "search/shared_state.h"
#include "solver/solve_check.h"
#include "solver/units.h"

namespace {

void hidden_singles_of(unit_kind kind, std::uint8_t w) {
    worker_slot& s = slot[w];
    for (std::uint8_t d = 1; d <= 9; ++d) {
        for (std::uint8_t u = 0; u < 9; ++u) {
            std::uint8_t count = 0;
            cell_ref last{};
            for (std::uint8_t p = 0; p < 9; ++p) {
                const cell_ref c = unit_cell(kind, u, p);
                if (s.grid[c.row][c.col] == 0 && s.ban[c.row][c.col][d - 1] == 0) {
                    ++count;
                    last = c;
                }
            }
            if (count == 1 && place_digit(last.row, last.col, d, w)) return;
        }
    }
}

}  // namespace

void hidden_singles_rows(std::uint8_t w) { hidden_singles_of(unit_kind::row, w); }
void hidden_singles_columns(std::uint8_t w) { hidden_singles_of(unit_kind::column, w); }
void hidden_singles_boxes(std::uint8_t w) { hidden_singles_of(unit_kind::box, w); }

void hidden_singles(std::uint8_t w) {
    worker_slot& s = slot[w];
    hidden_singles_rows(w);
    if (s.remaining == 0) {
        s.outcome = 1;
        return;
    }
    hidden_singles_columns(w);
    if (s.remaining == 0) {
        s.outcome = 1;
        return;
    }
    // A grid completed by the box sweep is declared solved by the driver.
    hidden_singles_boxes(w);
}
