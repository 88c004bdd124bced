// X-wing: for a digit, when exactly two lines of a direction hold it in exactly two
// possible cells, and those cells share the same two cross lines, the digit is ruled out
// for every other cell of the four lines. Rows for digits 1..9 first, then columns for
// digits 1..9. Three or more qualifying lines mean no action for that digit and direction.
#include "bits/bits.h"
#include "solver/boards.h"
#include "solver/solve_check.h"

namespace {

// kind: the direction's lines (rows or columns); the cross lines are the other kind. A
// position in a line is the index of the cross line through it, and the other way round.
// Only the digits of `due` are looked at (see x_wing_in_step).
template <int kind>
void x_wing_direction(std::uint16_t due_digits, std::uint8_t w) {
    constexpr int cross = kind == kind_rows ? kind_columns : kind_rows;
    worker_slot& s = slot[w];
    // A digit's exclusions change only that digit, so which lines qualify for the later
    // digits can be counted once for the whole direction.
    // two[line]: digits open in exactly two cells of the line (nibble flags).
    // qualifying: per digit nibble, how many lines qualify (at most 9, so no nibble carries).
    if (due_digits == 0) return;
    std::uint64_t two[9];
    std::uint64_t qualifying = 0;
#pragma GCC unroll 9
    for (std::uint8_t line = 0; line < 9; ++line) {
        two[line] = boards::digits_counted(s.open_counts[boards::unit_number(kind, line)], 2);
        qualifying += two[line] >> 3;
    }
    // Digits with exactly two qualifying lines; any other number means no action.
    const std::uint64_t looked_at = boards::spread_digits[due_digits] << 3;
    for (std::uint64_t due = boards::digits_counted(qualifying, 2) & looked_at; due != 0; due = bits::without_lowest(due)) {
        const int nibble = std::countr_zero(due) / 4;
        const auto d = static_cast<std::uint8_t>(nibble + 1);
        // Exactly two lines qualify. They are gathered into a mask without a branch per
        // line: where a digit's lines lie follows no pattern a processor could learn.
        unsigned qualified = 0;
#pragma GCC unroll 9
        for (std::uint8_t line = 0; line < 9; ++line) {
            qualified |= static_cast<unsigned>(two[line] >> (4 * nibble + 3) & 1) << line;
        }
        const std::uint8_t lines[2] = {static_cast<std::uint8_t>(std::countr_zero(qualified)),
                                       static_cast<std::uint8_t>(bits::highest_index(qualified))};
        const std::uint16_t crossing = boards::open_positions<kind>(s, lines[0], d);
        if (boards::open_positions<kind>(s, lines[1], d) != crossing) continue;
        // The two lines, then the two cross lines, the corners kept. Within the lines the digit
        // is open only in the corners already, so there only lagging lists can change.
        boards::ban_in_unit<kind>(s, lines[0], crossing, d);
        boards::ban_in_unit<kind>(s, lines[1], crossing, d);
        const auto keep = static_cast<std::uint16_t>(1u << lines[0] | 1u << lines[1]);
        boards::ban_in_unit<cross>(s, static_cast<std::uint8_t>(std::countr_zero(crossing)), keep, d);
        boards::ban_in_unit<cross>(s, static_cast<std::uint8_t>(bits::highest_index(crossing)), keep, d);
    }
}

}  // namespace

// A digit's verdict in either direction (which lines hold it twice, where, and what it
// rules out) reads that digit's board alone, and a finding changes that board alone. So a
// digit whose board has lost no cell since the last X-wing began (x_wing_due clear) gets
// the verdict it got then: no finding, or a finding whose cells had lost the digit already,
// which changes nothing again (with current lists the bans touch only cells on the board).
// Both directions saw that board, the columns after the rows; what the rows direction rules
// out now is due for the columns at once, and everything ruled out from here on is due
// for the next X-wing. The test hooks resync first, which makes every digit due.
void boards::x_wing_in_step(std::uint8_t w) {
    worker_slot& s = slot[w];
    const std::uint16_t due = s.lists_current ? s.x_wing_due : std::uint16_t{0x1FF};
    s.x_wing_due = 0;
    x_wing_direction<kind_rows>(due, w);
    x_wing_direction<kind_columns>(static_cast<std::uint16_t>(due | s.x_wing_due), w);
}

// Test hooks, declared in search/engine_testing.h (the solve check itself runs the
// in-step forms in solver/boards.h).
void x_wing(std::uint8_t w) {
    boards::sync_boards(w);
    boards::x_wing_in_step(w);
}
