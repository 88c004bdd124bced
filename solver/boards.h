// Derived state of the solve check, and the in-step forms of its two operations.
//
// While a check runs, the slot's derived state (state/shared_state.h: list masks, open
// digits while lists lag, count boards, per-digit boards and the units due for the pair and
// triple scans) is kept exactly in step with grid, cand_count and the candidate record, so
// that the techniques can test a unit with a few word operations instead of visiting digits
// one at a time. The record is the ban and cand_list bytes when the slot came in through
// the public functions (write_bytes, kept in step as well); on the attempt path it is the
// list masks themselves, and those bytes are not written.
//
// During a check every empty cell's list holds exactly the digits whose ban mark is 0 (the
// check's invariant, `lists_current`). Under it, rebuilding a cell whose marks did not
// change rewrites the same list, so the in-step operations skip such cells; without it they
// rebuild every empty cell they touch. Either way the arrays end exactly as the plain
// place_digit/exclude_digit would leave them.
//
// A board holds one bit per cell in three 27-bit band words, three rows a word:
//
//   word 0   bit  26 ........ 18 | 17 ......... 9 | 8 .......... 0
//            row 2, col 8 .. 0   | row 1          | row 0, col 8 .. 0
//   word 1   rows 5 | 4 | 3,  word 2   rows 8 | 7 | 6
//
//   row r     word r / 3, bits 9 (r % 3) .. 9 (r % 3) + 8
//   column c  bits c, 9 + c and 18 + c of every word (0x40201 << c)
//   box b     word b / 3, 0x1C0E07 << 3 (b % 3): three bits in each of its three rows
//
// A unit's positions (bit p for position p, the order of unit_tables.cells) are gathered
// from a board by unit_positions. The open counts keep one nibble a digit for each unit:
//
//   open_counts[unit]   bits 63 .. 36 unused | 35 .. 32 digit 9 | ... | 3 .. 0 digit 1
//   unit                rows 0-8, columns 9-17, boxes 18-26
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "candidates/candidate_list.h"
#include "state/shared_state.h"
#include "state/unit_tables.h"
#include "bits/bits.h"

namespace boards {

// A cell's band word and its bit there, from tables: the division by 27 costs more than
// the load.
struct cell_place_table {
    std::uint8_t band[81] = {};
    std::uint32_t bit[81] = {};
};
constexpr cell_place_table make_cell_places() {
    cell_place_table t;
    for (unsigned cell = 0; cell < 81; ++cell) {
        t.band[cell] = static_cast<std::uint8_t>(cell / 27);
        t.bit[cell] = std::uint32_t{1} << (cell % 27);
    }
    return t;
}
inline constexpr cell_place_table cell_places = make_cell_places();

inline std::uint8_t band_of(std::uint8_t cell) { return cell_places.band[cell]; }
inline std::uint32_t bit_of(std::uint8_t cell) { return cell_places.bit[cell]; }

inline void set_bit(std::uint32_t* words, std::uint8_t cell, bool on) {
    const std::uint8_t b = band_of(cell);
    words[b] = on ? (words[b] | bit_of(cell)) : (words[b] & ~bit_of(cell));
}

// Where row or box u lies on a board: in band word u / 3, from bit 9 (u % 3) for a row and
// 3 (u % 3) for a box; tables, since the division costs more than the load.
inline constexpr std::uint8_t band_of_unit[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
inline constexpr std::uint8_t row_shift[9] = {0, 9, 18, 0, 9, 18, 0, 9, 18};
inline constexpr std::uint8_t box_shift[9] = {0, 3, 6, 0, 3, 6, 0, 3, 6};

// The bits of `words` that lie in unit u, gathered into one word for counting: rows and
// boxes keep their band bits; a column's bits of the three bands are moved apart so that
// none collide.
template <int kind>
inline std::uint32_t gather(const std::uint32_t* words, std::uint8_t u) {
    if constexpr (kind == kind_rows) {
        return words[band_of_unit[u]] & (0x1FFu << row_shift[u]);
    } else if constexpr (kind == kind_boxes) {
        return words[band_of_unit[u]] & (0x1C0E07u << box_shift[u]);
    } else {
        constexpr std::uint32_t column = 0x40201;  // bits 0, 9, 18: one column of a band
        return ((words[0] >> u) & column) | (((words[1] >> u) & column) << 1) |
               (((words[2] >> u) & column) << 2);
    }
}

// The positions (bit p for position p) of unit u whose bit is set in `words`.
template <int kind>
inline std::uint16_t unit_positions(const std::uint32_t* words, std::uint8_t u) {
    if constexpr (kind == kind_rows) {
        return static_cast<std::uint16_t>((words[band_of_unit[u]] >> row_shift[u]) & 0x1FFu);
    } else if constexpr (kind == kind_boxes) {
        const std::uint32_t x = words[band_of_unit[u]] >> box_shift[u];
        return static_cast<std::uint16_t>((x & 7u) | (x >> 6 & 0x38u) | (x >> 12 & 0x1C0u));
    } else {
        // Row 3b+g of the column lies at bit 9g of band b shifted by u; band b moved up by 3b
        // puts it at bit 9g+3b, and a shift down by 8g brings it to bit 3b+g, its position.
        constexpr std::uint32_t column = 0x40201;  // bits 0, 9, 18: one column of a band
        const std::uint32_t x = ((words[0] >> u) & column) | (((words[1] >> u) & column) << 3) |
                                (((words[2] >> u) & column) << 6);
        return static_cast<std::uint16_t>((x | x >> 8 | x >> 16) & 0x1FFu);
    }
}

// The peers of each cell as a board.
struct peer_board_table {
    std::uint32_t words[81][3] = {};
};
constexpr peer_board_table make_peer_boards() {
    peer_board_table t;
    for (int cell = 0; cell < 81; ++cell) {
        for (const std::uint8_t peer : unit_tables.peer_list[cell]) t.words[cell][peer / 27] |= std::uint32_t{1} << (peer % 27);
    }
    return t;
}
inline constexpr peer_board_table peer_boards = make_peer_boards();

inline std::uint16_t digit_bit(std::uint8_t d) { return static_cast<std::uint16_t>(1u << (d - 1)); }

// Open counts: one nibble per digit. spread_digits[m] has a 1 in the nibble of each digit of m.
constexpr std::array<std::uint64_t, 512> make_spread_digits() {
    std::array<std::uint64_t, 512> table{};
    for (unsigned m = 0; m < 512; ++m) {
        for (unsigned d = 0; d < 9; ++d) table[m] |= static_cast<std::uint64_t>(m >> d & 1) << (4 * d);
    }
    return table;
}
inline constexpr std::array<std::uint64_t, 512> spread_digits = make_spread_digits();
inline constexpr std::uint64_t nibble_high = 0x888888888ull;  // the top bit of each of nine nibbles

// Digits whose count in `counts` equals k (0..9), as the top bit of their nibble. Exact per
// nibble: no carry crosses a nibble boundary.
inline std::uint64_t digits_counted(std::uint64_t counts, unsigned k) {
    const std::uint64_t t = counts ^ (k * 0x111111111ull);
    const std::uint64_t nonzero = (((t & 0x777777777ull) + 0x777777777ull) | t) & nibble_high;
    return ~nonzero & nibble_high;
}

// Unit number of unit u of a kind in open_counts.
inline std::uint8_t unit_number(int kind, std::uint8_t u) { return static_cast<std::uint8_t>(9 * kind + u); }

// Takes `spread` (a 1 in the nibble of each digit that stops being open) away from the
// open counts of the cell's three units. No nibble borrows: those digits were counted.
inline void uncount(worker_slot& s, std::uint8_t cell, std::uint64_t spread) {
    const std::uint8_t* units = unit_tables.units_of[cell];
    s.open_counts[units[0]] -= spread;
    s.open_counts[units[1]] -= spread;
    s.open_counts[units[2]] -= spread;
}

// Rebuilds the derived state of slot w from its arrays.
void sync_boards(std::uint8_t w);

// has_dead_cell and sync_boards in one sweep, as the check starts: rebuilds the empty
// cells in row order and returns true at the first one without candidates (the derived
// state is then incomplete); otherwise every list is current and all is in step.
bool find_dead_cell_and_sync(std::uint8_t w);

// The dead-cell test on a slot left by assign_clue_digits_masked: an empty cell's marks are
// the OR of its three unit masks, so its list is computed from them without any byte being
// read. Same verdict, and the same derived state as find_dead_cell_and_sync; ban marks and
// list bytes are not written (write_bytes is false from here on). Cells after a dead one
// keep whatever counts they had: the check ends there and nothing reads them.
bool find_dead_cell_from_units(std::uint8_t w);

// The count boards a count puts its cell on: bit 0 count_two, bit 1 count_two_three, bit 2
// count_low.
constexpr std::array<std::uint8_t, 256> make_count_flags() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned n = 0; n < 256; ++n) table[n] = static_cast<std::uint8_t>((n == 2) | (n == 2 || n == 3) << 1 | (n <= 1) << 2);
    return table;
}
inline constexpr std::array<std::uint8_t, 256> count_flags = make_count_flags();

// Moves `cell` on the count boards from its count `old_n` (the boards hold it there) to `n`.
// Without a branch: whether a change moves the cell (most, from one count above 3 to
// another, move it nowhere) follows no pattern a processor could learn, and a
// mispredicted branch costs more than the three stores.
inline void note_count(worker_slot& s, std::uint8_t cell, std::uint8_t old_n, std::uint8_t n) {
    const unsigned changed = count_flags[old_n] ^ count_flags[n];
    const std::uint8_t b = band_of(cell);
    const std::uint32_t bit = bit_of(cell);
    s.count_two[b] ^= bit & (0u - (changed & 1));
    s.count_two_three[b] ^= bit & (0u - (changed >> 1 & 1));
    s.count_low[b] ^= bit & (0u - (changed >> 2 & 1));
}

// Sets the list mask and count of a cell to `open`, and its list bytes when they are kept.
inline void set_list(worker_slot& s, std::uint8_t cell, std::uint16_t open) {
    s.list_mask[cell] = open;
    const auto n = static_cast<std::uint8_t>(std::popcount(open));
    if (s.write_bytes) write_list(list_at(s, cell), open);
    note_count(s, cell, count_at(s, cell), n);
    count_at(s, cell) = n;
    // A list of two or three digits may make a new pair or triple in the cell's units
    // (without a branch, as in note_count).
    const unsigned flags = count_flags[n];
    const std::uint32_t units = unit_tables.unit_bits[cell];
    s.triples_due |= units & (0u - (flags >> 1 & 1));
    s.pairs_due |= units & (0u - (flags & 1));
}

// Takes the units of `kind` off a scan's due units (pairs_due or triples_due) and returns
// those that were due, as bits 0..8. A finding in one unit of a kind changes cells of no
// other unit of that kind, so the due units of a kind can all be taken as its scan begins:
// any bit set again during the scan belongs to a unit already begun or to another kind.
template <int kind>
inline std::uint16_t take_due(std::uint32_t& due) {
    const auto units = static_cast<std::uint16_t>(due >> (9 * kind) & 0x1FF);
    due &= ~(std::uint32_t{0x1FF} << (9 * kind));
    return units;
}

// Takes digit d (1..9), open in an empty cell, off the cell's ban mark (when kept), d's
// board and the counts of the cell's units; the caller sets the cell's new list.
inline void rule_out(worker_slot& s, std::uint8_t cell, std::uint8_t d) {
    if (s.write_bytes) marks_at(s, cell)[d - 1] = 1;
    set_bit(s.digit_cells[d - 1], cell, false);
    s.x_wing_due = static_cast<std::uint16_t>(s.x_wing_due | digit_bit(d));
    uncount(s, cell, std::uint64_t{1} << (4 * (d - 1)));
}

// exclude_digit for an empty cell in which d is still open, with current lists: the
// cell's list is its open digits (the invariant), so the new list is the old one without d.
inline void ban_digit(worker_slot& s, std::uint8_t cell, std::uint8_t d) {
    rule_out(s, cell, d);
    set_list(s, cell, static_cast<std::uint16_t>(s.list_mask[cell] & ~digit_bit(d)));
}

// exclude_digit with lists that may lag behind the marks: rules d out for an empty cell
// and rebuilds its list from its open digits, also when d was ruled out already.
inline void exclude(worker_slot& s, std::uint8_t cell, std::uint8_t d) {
    if (grid_at(s, cell) != 0) return;
    auto open = s.open_digits[cell];
    if (open & digit_bit(d)) {
        rule_out(s, cell, d);
        open = static_cast<std::uint16_t>(open & ~digit_bit(d));
        s.open_digits[cell] = open;
    }
    set_list(s, cell, open);
}

// Rules digit d out for the cells of unit u of `kind` whose positions are not in `keep`.
// With current lists only the cells where d is open change, and those are taken from d's
// board; otherwise every empty cell of the unit is rebuilt, as exclude_digit would.
template <int kind>
inline void ban_in_unit(worker_slot& s, std::uint8_t u, std::uint16_t keep, std::uint8_t d) {
    const std::uint8_t* cells = unit_tables.cells[kind][u];
    if (s.lists_current) {
        const auto targets = static_cast<std::uint16_t>(unit_positions<kind>(s.digit_cells[d - 1], u) & ~keep);
        for (std::uint16_t rest = targets; rest != 0; rest = bits::without_lowest(rest)) {
            ban_digit(s, cells[std::countr_zero(rest)], d);
        }
        return;
    }
    for (std::uint8_t p = 0; p < 9; ++p) {
        if ((keep >> p & 1) == 0) exclude(s, cells[p], d);
    }
}

// The in-step place_digit: same result, same return value.
bool place(std::uint8_t cell, std::uint8_t d, std::uint8_t w);

// Positions in unit u of `kind` at which digit d is open, as a 9-bit mask.
template <int kind>
inline std::uint16_t open_positions(const worker_slot& s, std::uint8_t u, std::uint8_t d) {
    return unit_positions<kind>(s.digit_cells[d - 1], u);
}

// The units of `kind` (bit u) in which at least k cells are set on `words`. Rows and boxes
// are masked out of their band word and counted; the columns are counted all at once, row
// by row, in bit counters that stop at k (seen once, twice, three times).
template <int kind, int k>
inline std::uint16_t units_holding(const std::uint32_t* words) {
    static_assert(k == 2 || k == 3);
    if constexpr (kind == kind_columns) {
        std::uint32_t once = 0, twice = 0, thrice = 0;
        for (std::uint8_t b = 0; b < 3; ++b) {
            for (std::uint8_t shift = 0; shift < 27; shift += 9) {
                const std::uint32_t row = words[b] >> shift & 0x1FF;
                if constexpr (k == 3) thrice |= twice & row;
                twice |= once & row;
                once |= row;
            }
        }
        return static_cast<std::uint16_t>(k == 2 ? twice : thrice);
    } else {
        unsigned units = 0;
#pragma GCC unroll 9
        for (std::uint8_t u = 0; u < 9; ++u) units |= unsigned{std::popcount(gather<kind>(words, u)) >= k} << u;
        return static_cast<std::uint16_t>(units);
    }
}

// The in-step techniques that the solve check runs; the public ones resync and call these.
void hidden_singles_in_step(std::uint8_t w);
void naked_pairs_in_step(std::uint8_t w);
void naked_triples_in_step(std::uint8_t w);
void x_wing_in_step(std::uint8_t w);
void naked_singles_in_step(std::uint8_t w);

}  // namespace boards
