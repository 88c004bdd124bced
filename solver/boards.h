// Bit boards of the solve check, and the in-step forms of its two operations.
//
// While a check runs, the slot's boards (search/shared_state.h) are kept exactly in step
// with grid, ban, cand_list and cand_count, so that the techniques can test a whole unit
// with a few word operations instead of nine cell visits (boards: search/unit_tables.h).
//
// The in-step operations rely on the check's invariant: every empty cell's list holds
// exactly the digits whose ban mark is 0. Under it, rebuilding a cell whose marks did not
// change rewrites the same list, so they skip such cells; the arrays end exactly as the
// plain place_digit/exclude_digit would leave them.
#pragma once

#include <bit>
#include <cstdint>

#include "search/shared_state.h"
#include "search/unit_tables.h"

namespace boards {

inline std::uint8_t band_of(std::uint8_t cell) { return cell / 27; }
inline std::uint32_t bit_of(std::uint8_t cell) { return std::uint32_t{1} << (cell % 27); }

inline void set_bit(std::uint32_t* words, std::uint8_t cell, bool on) {
    const std::uint8_t b = band_of(cell);
    words[b] = on ? (words[b] | bit_of(cell)) : (words[b] & ~bit_of(cell));
}

// Rebuilds every board of slot w from its arrays.
void sync_boards(std::uint8_t w);

// has_dead_cell and sync_boards in one sweep, as the check starts: rebuilds the empty
// cells in row order and returns true at the first one without candidates (the boards are
// then incomplete); otherwise every list is current and the boards are in step.
bool find_dead_cell_and_sync(std::uint8_t w);

// Records a new count for `cell` in the count boards.
inline void note_count(worker_slot& s, std::uint8_t cell, std::uint8_t n) {
    set_bit(s.count_two, cell, n == 2);
    set_bit(s.count_two_three, cell, n == 2 || n == 3);
    set_bit(s.count_low, cell, n <= 1);
}

// Rules digit d (1..9) out for an empty cell in which it is still possible, and rebuilds
// the cell's list: the in-step exclude_digit for the cells where it changes something.
inline void ban_digit(std::uint8_t cell, std::uint8_t d, std::uint8_t w);

// Rules digit d out for every cell of `cells` where it is still possible.
inline void ban_digit_in(const board& cells, std::uint8_t d, std::uint8_t w);

// The in-step place_digit: same result, same return value.
bool place(std::uint8_t cell, std::uint8_t d, std::uint8_t w);

// The bits of `words` that lie in unit u, gathered into one word for counting: rows and
// boxes keep their band bits; a column's bits of the three bands are moved apart so that
// none collide. The same unit kind always gathers a row or position to the same bit.
template <int kind>
inline std::uint32_t gather(const std::uint32_t* words, std::uint8_t u) {
    if constexpr (kind == kind_rows) {
        return words[u / 3] & (0x1FFu << (9 * (u % 3)));
    } else if constexpr (kind == kind_boxes) {
        return words[u / 3] & (0x1C0E07u << (3 * (u % 3)));
    } else {
        constexpr std::uint32_t column = 0x40201;  // bits 0, 9, 18: one column of a band
        return ((words[0] >> u) & column) | (((words[1] >> u) & column) << 1) |
               (((words[2] >> u) & column) << 2);
    }
}

// Cell index of bit `bit` of a word gathered from unit u.
template <int kind>
inline std::uint8_t gathered_cell(int bit, std::uint8_t u) {
    if constexpr (kind == kind_columns) {
        const int row = 3 * (bit % 9) + bit / 9;
        return static_cast<std::uint8_t>(row * 9 + u);
    } else {
        return static_cast<std::uint8_t>(27 * (u / 3) + bit);
    }
}

inline bool at_least_two(std::uint32_t x) { return (x & (x - 1)) != 0; }
inline bool exactly_one(std::uint32_t x) { return x != 0 && !at_least_two(x); }
inline bool exactly_two(std::uint32_t x) { return x != 0 && exactly_one(x & (x - 1)); }
inline bool at_least_three(std::uint32_t x) { return at_least_two(x & (x - 1)); }

// The in-step techniques that the solve check runs; each equals its public counterpart on
// a slot that meets the invariant above.
void hidden_singles_in_step(std::uint8_t w);
void naked_pairs_in_step(std::uint8_t w);
void naked_triples_in_step(std::uint8_t w);
void x_wing_in_step(std::uint8_t w);
void naked_singles_in_step(std::uint8_t w);

}  // namespace boards

#include "candidates/candidate_list.h"

inline void boards::ban_digit(std::uint8_t cell, std::uint8_t d, std::uint8_t w) {
    worker_slot& s = slot[w];
    marks_at(s, cell)[d - 1] = 1;
    const auto mask = static_cast<std::uint16_t>(s.list_mask[cell] & ~(1u << (d - 1)));
    s.list_mask[cell] = mask;
    const std::uint8_t n = write_list(list_at(s, cell), mask);
    count_at(s, cell) = n;
    s.possible[d - 1][band_of(cell)] &= ~bit_of(cell);
    note_count(s, cell, n);
}

inline void boards::ban_digit_in(const board& cells, std::uint8_t d, std::uint8_t w) {
    const worker_slot& s = slot[w];
    for (std::uint8_t b = 0; b < 3; ++b) {
        std::uint32_t hit = cells.band[b] & s.possible[d - 1][b];
        while (hit != 0) {
            ban_digit(static_cast<std::uint8_t>(27 * b + std::countr_zero(hit)), d, w);
            hit &= hit - 1;
        }
    }
}
