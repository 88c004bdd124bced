// X-wing: for a digit, when exactly two lines of a direction hold it in exactly two
// possible cells, and those cells share the same two cross lines, the digit is ruled out
// for every other cell of the four lines. Rows for digits 1..9 first, then columns for
// digits 1..9. Three or more qualifying lines mean no action for that digit and direction.
#include "search/shared_state.h"
#include "solver/solve_check.h"

namespace {

bool possible(const worker_slot& s, std::uint8_t r, std::uint8_t c, std::uint8_t d) {
    return s.grid[r][c] == 0 && s.ban[r][c][d - 1] == 0;
}

// by_rows: lines are rows and cross lines columns; otherwise the other way round.
void x_wing_direction(bool by_rows, std::uint8_t w) {
    const worker_slot& s = slot[w];
    for (std::uint8_t d = 1; d <= 9; ++d) {
        // Cross positions of the possible cells, nine per slot; slot q holds the line that
        // qualified (q+1)-th, a non-qualifying line is overwritten by the next.
        std::uint8_t line_of[81], cross_of[81];
        std::uint8_t qualifying = 0;
        for (std::uint8_t line = 0; line < 9; ++line) {
            std::uint8_t found = 0;
            for (std::uint8_t x = 0; x < 9; ++x) {
                const bool here = by_rows ? possible(s, line, x, d) : possible(s, x, line, d);
                if (!here) continue;
                line_of[9 * qualifying + found] = line;
                cross_of[9 * qualifying + found] = x;
                ++found;
            }
            if (found == 2) ++qualifying;
        }
        if (qualifying != 2) continue;
        const std::uint8_t l1 = line_of[0], l2 = line_of[9];
        const std::uint8_t x1 = cross_of[0], x2 = cross_of[1];
        if (cross_of[9] != x1 || cross_of[10] != x2) continue;
        // The two lines, then the two cross lines; the four corners stay.
        for (std::uint8_t x = 0; x < 9; ++x) {
            if (x == x1 || x == x2) continue;
            if (by_rows) {
                exclude_digit(l1, x, d, w);
                exclude_digit(l2, x, d, w);
            } else {
                exclude_digit(x, l1, d, w);
                exclude_digit(x, l2, d, w);
            }
        }
        for (std::uint8_t l = 0; l < 9; ++l) {
            if (l == l1 || l == l2) continue;
            if (by_rows) {
                exclude_digit(l, x1, d, w);
                exclude_digit(l, x2, d, w);
            } else {
                exclude_digit(x1, l, d, w);
                exclude_digit(x2, l, d, w);
            }
        }
    }
}

}  // namespace

void x_wing(std::uint8_t w) {
    x_wing_direction(true, w);
    x_wing_direction(false, w);
}
