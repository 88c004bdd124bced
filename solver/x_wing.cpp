// X-wing: for a digit, when exactly two lines of a direction hold it in exactly two
// possible cells, and those cells share the same two cross lines, the digit is ruled out
// for every other cell of the four lines. Rows for digits 1..9 first, then columns for
// digits 1..9. Three or more qualifying lines mean no action for that digit and direction.
#include "solver/boards.h"
#include "solver/solve_check.h"

namespace {

// The cross lines (columns of a row, rows of a column) of the cells in a word gathered
// from `line`, as a 9-bit mask.
template <int kind>
std::uint16_t cross_lines(std::uint32_t here, std::uint8_t line) {
    std::uint16_t mask = 0;
    for (; here != 0; here &= here - 1) {
        const std::uint8_t cell = boards::gathered_cell<kind>(std::countr_zero(here), line);
        mask = static_cast<std::uint16_t>(mask | 1u << (kind == kind_rows ? cell % 9 : cell / 9));
    }
    return mask;
}

// kind: the direction's lines (rows or columns); the cross lines are the other kind.
template <int kind>
void x_wing_direction(std::uint8_t w) {
    constexpr int cross = kind == kind_rows ? kind_columns : kind_rows;
    const worker_slot& s = slot[w];
    for (std::uint8_t d = 1; d <= 9; ++d) {
        std::uint8_t qualifying = 0;
        std::uint8_t lines[2] = {};
        std::uint16_t crossing[2] = {};
        for (std::uint8_t line = 0; line < 9; ++line) {
            const std::uint32_t here = boards::gather<kind>(s.possible[d - 1], line);
            if (!boards::exactly_two(here)) continue;
            if (qualifying < 2) {
                lines[qualifying] = line;
                crossing[qualifying] = cross_lines<kind>(here, line);
            }
            ++qualifying;
        }
        if (qualifying != 2 || crossing[0] != crossing[1]) continue;
        // Within the two lines the digit is possible only in the corners already, so only
        // the two cross lines can change.
        const int x1 = std::countr_zero(crossing[0]);
        const int x2 = std::countr_zero(static_cast<std::uint16_t>(crossing[0] & (crossing[0] - 1)));
        const board& a = unit_tables.units[cross][x1];
        const board& b = unit_tables.units[cross][x2];
        const board& l1 = unit_tables.units[kind][lines[0]];
        const board& l2 = unit_tables.units[kind][lines[1]];
        board target;
        for (std::uint8_t i = 0; i < 3; ++i) {
            target.band[i] = (a.band[i] | b.band[i]) & ~(l1.band[i] | l2.band[i]);
        }
        boards::ban_digit_in(target, d, w);
    }
}

}  // namespace

void boards::x_wing_in_step(std::uint8_t w) {
    x_wing_direction<kind_rows>(w);
    x_wing_direction<kind_columns>(w);
}

void x_wing(std::uint8_t w) {
    boards::sync_boards(w);
    boards::x_wing_in_step(w);
}
