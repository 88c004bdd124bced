#include "candidates/clue_digits.h"

#include <array>
#include <bit>
#include <cstring>

#include "bits/bits.h"
#include "candidates/candidate_list.h"
#include "candidates/candidate_model.h"
#include "state/random.h"
#include "state/shared_state.h"
#include "state/unit_tables.h"

namespace {

bool stopped() { return searching.load(std::memory_order_acquire) == 0; }

// The box of each cell, 0..8.
constexpr std::array<std::uint8_t, 81> make_box_of_cell() {
    std::array<std::uint8_t, 81> table{};
    for (unsigned cell = 0; cell < 81; ++cell) table[cell] = static_cast<std::uint8_t>(cell / 27 * 3 + cell % 9 / 3);
    return table;
}
constexpr std::array<std::uint8_t, 81> box_of_cell = make_box_of_cell();

// x % n for a list length n of 1 to 9, without the division instruction, which takes tens
// of cycles and lies on the path of every clue: with m = 2^64 / n rounded up (0 for n = 1),
// the high word of (m * x mod 2^64) * n is x % n for every 32-bit x (Lemire, Kaser and Kurz,
// "Faster remainder by direct computation", 2019). The tests compare it with % on every n.
constexpr std::array<std::uint64_t, 10> make_remainder_factors() {
    std::array<std::uint64_t, 10> table{};
    for (std::uint64_t n = 1; n <= 9; ++n) table[n] = ~std::uint64_t{0} / n + 1;
    return table;
}
constexpr std::array<std::uint64_t, 10> remainder_factors = make_remainder_factors();

}  // namespace

std::uint32_t remainder_of_draw(std::uint32_t x, std::uint8_t n) {
    const std::uint64_t low = remainder_factors[n] * x;
    return static_cast<std::uint32_t>((static_cast<unsigned __int128>(low) * n) >> 64);
}

namespace {

// Writes `digit` into the clue cell and rules it out for every empty peer that does not
// carry the mark yet, rebuilding each such peer's list. Returns how many marks it set; their
// cells go to `marked`, so that exactly these marks can be taken back.
std::uint8_t fill_clue_cell(std::uint8_t cell, std::uint8_t digit, std::uint8_t* marked,
                            worker_slot& s) {
    grid_at(s, cell) = digit;
    std::uint8_t n = 0;
    for (const std::uint8_t peer : unit_tables.peer_list[cell]) {
        std::uint8_t& mark = marks_at(s, peer)[digit - 1];
        if (grid_at(s, peer) != 0 || mark != 0) continue;
        mark = 1;
        rebuild_cell(s, peer);
        marked[n++] = peer;
    }
    return n;
}

}  // namespace

void place_clues(const clue* clues, std::uint8_t count, std::uint8_t w) {
    reset_slot(w);
    for (std::uint8_t n = 0; n < count; ++n) {
        slot[w].clue_row[n] = clues[n].row;
        slot[w].clue_col[n] = clues[n].col;
    }
    for (std::uint8_t n = 0; n < count; ++n) {
        std::uint8_t marked[20];
        rebuild_candidates(clues[n].row, clues[n].col, w);
        fill_clue_cell(static_cast<std::uint8_t>(clues[n].row * 9 + clues[n].col), clues[n].digit, marked,
                       slot[w]);
    }
    slot[w].outcome = 1;
}

void assign_clue_digits(std::uint8_t depth, std::uint8_t w) {
    worker_slot& s = slot[w];
    const std::uint8_t row = s.clue_row[depth];
    const std::uint8_t col = s.clue_col[depth];

    rebuild_candidates(row, col, w);
    const std::uint8_t n = s.cand_count[row][col];
    if (n == 0) return;
    const std::uint8_t start = static_cast<std::uint8_t>(draw_random(w) % n);
    if (s.outcome == 1 || stopped()) return;

    // The cell stays filled from here to the end of the loop, so no deeper level rebuilds
    // it and its list cannot change under us.
    const std::uint8_t* list = s.cand_list[row][col];
    for (std::uint8_t i = 0; i < n; ++i) {
        const std::uint8_t digit = list[(i + start) % n];
        // The marks set by this level, and only these, are taken back below.
        std::uint8_t marked[20];
        const std::uint8_t marks = fill_clue_cell(static_cast<std::uint8_t>(row * 9 + col), digit, marked, s);
        if (stopped()) return;

        if (depth + 1 < clue_total) {
            assign_clue_digits(static_cast<std::uint8_t>(depth + 1), w);
            if (s.outcome == 1 || stopped()) return;
        } else {
            s.outcome = static_cast<std::uint8_t>(s.outcome + 1);
            return;
        }

        // Take the digit back; the peers' lists are not rebuilt (readers rebuild first).
        for (std::uint8_t j = 0; j < marks; ++j) marks_at(s, marked[j])[digit - 1] = 0;
    }
    s.grid[row][col] = 0;
}

void begin_masked_attempt(std::uint8_t w) {
    worker_slot& s = slot[w];
    std::memset(s.grid, 0, sizeof s.grid);
    std::memset(s.row_digits, 0, sizeof s.row_digits);
    std::memset(s.col_digits, 0, sizeof s.col_digits);
    std::memset(s.box_digits, 0, sizeof s.box_digits);
}

void assign_clue_digits_masked(std::uint8_t depth, std::uint8_t w) {
    worker_slot& s = slot[w];
    // The recursion of assign_clue_digits as a loop over an explicit stack of levels: the
    // way down (enter a level, draw, place the first digit) runs straight through; the way
    // back up (take a digit back, try the next one) only after a dead cell.
    struct level {
        std::uint8_t cell;
        std::uint16_t later;    // digits still to try after the one in the cell, from the drawn start on
        std::uint16_t wrapped;  // then the digits below the start
        std::uint16_t bit;      // the digit in the cell now
    };
    level levels[81];
    const std::uint8_t top = depth;
    // Only the last level sets the outcome, and it returns at once; so the outcome is 1 at
    // a check below exactly when it was 1 on entry.
    const bool complete = s.outcome == 1;
    for (;;) {
        // Enter level `depth`: the rebuild of its clue cell, whose marks are the digits of
        // the clues among its peers.
        const std::uint8_t row = s.clue_row[depth], col = s.clue_col[depth];
        const auto cell = static_cast<std::uint8_t>(row * 9 + col);
        const std::uint8_t box = box_of_cell[cell];
        const auto allowed =
            static_cast<std::uint16_t>(~(s.row_digits[row] | s.col_digits[col] | s.box_digits[box]) & 0x1FF);
        const auto n = static_cast<std::uint8_t>(std::popcount(allowed));
        count_at(s, cell) = n;
        s.list_mask[cell] = allowed;
        if (n != 0) {
            const auto start = static_cast<std::uint8_t>(remainder_of_draw(draw_random(w), n));
            if (complete || stopped()) return;
            // List positions start..n-1, then 0..start-1; the first of them goes in now.
            const std::uint8_t first = bits::positions[allowed][start];
            const auto from_start = static_cast<std::uint16_t>(allowed & (0x1FFu << first));
            const auto bit = static_cast<std::uint16_t>(1u << first);
            level& l = levels[depth];
            l.cell = cell;
            l.later = static_cast<std::uint16_t>(from_start ^ bit);
            l.wrapped = static_cast<std::uint16_t>(allowed ^ from_start);
            l.bit = bit;
            grid_at(s, cell) = static_cast<std::uint8_t>(first + 1);
            s.row_digits[row] |= bit;
            s.col_digits[col] |= bit;
            s.box_digits[box] |= bit;
            if (stopped()) return;
        } else {
            // No digit: back up to the nearest level that has another one to try.
            for (;;) {
                if (depth == top) return;
                --depth;
                if (complete || stopped()) return;
                level& l = levels[depth];
                const std::uint8_t* up = unit_tables.units_of[l.cell];
                const auto keep = static_cast<std::uint16_t>(~l.bit);
                s.row_digits[up[0]] &= keep;
                s.col_digits[up[1] - 9] &= keep;
                s.box_digits[up[2] - 18] &= keep;
                std::uint16_t& rest = l.later != 0 ? l.later : l.wrapped;
                if (rest == 0) {
                    grid_at(s, l.cell) = 0;
                    continue;
                }
                l.bit = static_cast<std::uint16_t>(rest & -rest);
                rest = static_cast<std::uint16_t>(rest & (rest - 1));
                grid_at(s, l.cell) = static_cast<std::uint8_t>(std::countr_zero(l.bit) + 1);
                s.row_digits[up[0]] |= l.bit;
                s.col_digits[up[1] - 9] |= l.bit;
                s.box_digits[up[2] - 18] |= l.bit;
                if (stopped()) return;
                break;
            }
        }
        if (depth + 1 >= clue_total) {
            s.outcome = static_cast<std::uint8_t>(s.outcome + 1);
            return;
        }
        ++depth;
    }
}
