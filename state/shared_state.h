// The search state: one slot per worker, plus four values that all workers share (the
// ground room state/ holds it, with the generators, the unit tables and engine_values.h).
//
// A slot is everything one worker needs for an attempt. Worker w reads and writes only
// slot[w] while a search cycle runs; the driver looks at a slot only after it has joined
// every worker thread of the cycle. Slots are cache-line aligned so that two workers never
// write into the same line.
//
//   grid[r][c]          0 = empty, 1..9 = digit (clue, or placed by the solve check)
//   ban[r][c][d-1]      1 = digit d is ruled out for the cell (the candidate record itself)
//   cand_list[r][c][k]  k < cand_count: the digits whose ban mark is 0, ascending
//   cand_count[r][c]    length of that list
//   clue_row/clue_col   the clue cells of the attempt, in layout order (entries 0..clue_total-1)
//   remaining           empty cells left during the solve check
//   outcome             clue digits: 0 = assigning, 1 = complete;
//                       solve check: 0 = stuck, 1 = solved, 2 = contradiction
//   layout_kind         0..3, drawn per attempt
//
// Each worker's random generator lives beside its slot, in worker_rng[w] (state/random.h).
//
// Below those, the solve check keeps bit boards derived from the arrays above (see
// solver/boards.h); they are rebuilt when a check starts (from the arrays, or on the
// attempt path from the clue digit masks at the end of the slot) and are meaningless
// outside one. On the attempt path (run_attempt_stages) the ban marks and list bytes are
// not written at all; see write_bytes.
//
// The lists and counts are derived from the ban marks by rebuild_candidates() and are
// correct for an empty cell only after a rebuild since its marks last changed. A filled
// cell keeps the list and count of its last rebuild until the next reset ("stale"); some
// techniques read those stale counts on purpose, so they are part of the behaviour.
//
// Shared while workers run: only `searching` (atomic; release store on success, acquire
// loads). `clue_total`, `seed` and `done` are written by the driver while no worker runs;
// a worker writes its own done[w] just before it clears `searching`.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include <pcg_random.hpp>

#include "state/engine_values.h"

// A worker's generator: pcg64 itself, seeded, advanced and compared by pcg64's own
// functions, with one step of it written out on the two 64-bit halves of its 128-bit state
// (next_output, the same value as pcg64's operator()). For the 128-bit form GCC moves the
// values through the stack: it stores the new state there as two 8-byte words and reads it
// back as one 16-byte word, a read no store can be forwarded to, so every draw waits until
// those stores reach the cache, and the draws of an attempt follow one another. Here every
// half is read and written as a 64-bit word.
struct worker_generator : pcg64 {
    worker_generator() = default;
    worker_generator(const pcg64& g) : pcg64(g) {}

    std::uint64_t next_output() {
        using wide = pcg_extras::pcg128_t;
        constexpr wide factor = pcg64::multiplier();
        constexpr auto factor_low = static_cast<std::uint64_t>(factor);
        constexpr auto factor_high = static_cast<std::uint64_t>(factor >> 64);
        const auto low = static_cast<std::uint64_t>(state_);
        const auto high = static_cast<std::uint64_t>(state_ >> 64);
        const auto step_low = static_cast<std::uint64_t>(inc_);
        const auto step_high = static_cast<std::uint64_t>(inc_ >> 64);
        // state * multiplier + increment, mod 2^128.
        const wide low_product = static_cast<wide>(low) * factor_low;
        const std::uint64_t sum_low = static_cast<std::uint64_t>(low_product) + step_low;
        const std::uint64_t carry = sum_low < step_low;
        const std::uint64_t sum_high = static_cast<std::uint64_t>(low_product >> 64) + low * factor_high +
                                       high * factor_low + step_high + carry;
        state_ = static_cast<wide>(sum_high) << 64 | sum_low;
        // The output of the new state: its halves XORed, rotated right by its top six bits.
        return pcg_extras::rotr(sum_high ^ sum_low, static_cast<pcg_extras::bitcount_t>(sum_high >> 58));
    }
};

// State of one worker's pseudo-random generator (state/random.h). A test may hand it a
// script: a list of values that the next draws return instead of the generator's own.
// Kept out of worker_slot so that a slot stays plain bytes a test can copy and compare;
// aligned so that two workers never write into the same line.
struct alignas(64) random_state {
    worker_generator g;
    const std::uint32_t* script;
    std::uint32_t script_left;
};

struct alignas(64) worker_slot {
    std::uint8_t grid[9][9];
    std::uint8_t cand_count[9][9];
    std::uint8_t ban[9][9][9];
    std::uint8_t cand_list[9][9][9];
    std::uint8_t clue_row[81];
    std::uint8_t clue_col[81];
    std::uint8_t remaining;
    std::uint8_t outcome;
    std::uint8_t layout_kind;

    // Solve-check boards. A board is 81 bits in three 27-bit band words: cell r*9+c is
    // bit (r*9+c) % 27 of word r / 3.
    std::uint16_t list_mask[81];     // digits of cand_list[0..cand_count-1], as a mask
    // Digits whose ban mark is 0, for an empty cell; 0 if filled. Kept only while lists may
    // lag behind the marks (lists_current false): with current lists an empty cell's list
    // mask is its open digits, and this array is not written.
    std::uint16_t open_digits[81];
    // Per unit (rows 0-8, columns 9-17, boxes 18-26), four bits per digit: in how many
    // cells of the unit each digit is open (nibble d-1 for digit d).
    std::uint64_t open_counts[27];
    std::uint32_t empty_cells[3];    // cells holding 0
    std::uint32_t count_two[3];      // cells whose cand_count is 2 (stale counts included)
    std::uint32_t count_two_three[3];  // cells whose cand_count is 2 or 3
    std::uint32_t count_low[3];      // cells whose cand_count is 0 or 1
    // digit_cells[d-1]: the cells in which digit d is open (empty, ban mark 0), so that a
    // unit's positions of a digit are a few word operations. Kept by the board syncs,
    // boards::rule_out and boards::place.
    std::uint32_t digit_cells[9][3];
    // True when every empty cell's list is known to match its ban marks (from the check's
    // dead-cell test on); false after a plain resync, when any list may lag behind.
    bool lists_current;
    // True when the check also writes the ban marks and list bytes of the cells it changes
    // (a slot handed in through the public functions, whose callers read those bytes). False
    // on the attempt path, where the masks above are the only record the check reads and
    // the bytes are left as they were: no later stage of an attempt reads them, and the
    // next attempt starts from its own assignment.
    bool write_bytes;
    // Units (bit r, 9 + c, 18 + b) in which some cell's list has changed to one of two
    // digits (pairs_due), or of two or three (triples_due), since the naked-pair scan, or
    // the naked-triple scan, of that unit last began. Lists only shrink, so without such a
    // change every pair or triple the unit holds now was there, with the same lists, all
    // through its last scan, which found it and ruled its digits out; a new scan would set
    // no mark, and the unit is passed over. Set for every unit by the board syncs and by
    // the list changes that qualify (boards::set_list); each scan clears the bits of a
    // kind's units as it begins that kind (boards::take_due). Only checks whose lists are
    // current (lists_current) run one scan after another on the same slot.
    std::uint32_t pairs_due;
    std::uint32_t triples_due;
    // Digits (bit d-1) whose board (digit_cells) has lost a cell since X-wing last began; set
    // by the board syncs, boards::rule_out and boards::place. X-wing's verdict for a digit
    // reads that digit's board alone, so an unchanged board gives the verdict of last time,
    // and a finding that changed no board then changes none again (see solver/x_wing.cpp).
    std::uint16_t x_wing_due;

    // Clue digits per unit during the attempt path's assignment (assign_clue_digits_masked):
    // bit d-1 of row_digits[r] is set while a clue of row r holds d, likewise per column and
    // box (boxes numbered row by row). No unit ever holds a digit twice there, so taking a
    // clue back clears its bits. Kept by that assignment alone; read by the dead-cell test
    // that starts the check after it (boards::find_dead_cell_from_units).
    std::uint16_t row_digits[9];
    std::uint16_t col_digits[9];
    std::uint16_t box_digits[9];
};

// A slot's per-cell arrays by cell index r*9+c, for loops that walk cells by index. The
// arrays are plain bytes, so a byte pointer may walk the whole array.
inline std::uint8_t& grid_at(worker_slot& s, std::uint8_t cell) {
    return reinterpret_cast<std::uint8_t*>(s.grid)[cell];
}
inline std::uint8_t& count_at(worker_slot& s, std::uint8_t cell) {
    return reinterpret_cast<std::uint8_t*>(s.cand_count)[cell];
}
inline std::uint8_t* marks_at(worker_slot& s, std::uint8_t cell) {
    return reinterpret_cast<std::uint8_t*>(s.ban) + 9 * cell;
}
inline std::uint8_t* list_at(worker_slot& s, std::uint8_t cell) {
    return reinterpret_cast<std::uint8_t*>(s.cand_list) + 9 * cell;
}
inline std::uint8_t grid_at(const worker_slot& s, std::uint8_t cell) {
    return reinterpret_cast<const std::uint8_t*>(s.grid)[cell];
}
inline std::uint8_t count_at(const worker_slot& s, std::uint8_t cell) {
    return reinterpret_cast<const std::uint8_t*>(s.cand_count)[cell];
}
inline const std::uint8_t* marks_at(const worker_slot& s, std::uint8_t cell) {
    return reinterpret_cast<const std::uint8_t*>(s.ban) + 9 * cell;
}
inline const std::uint8_t* list_at(const worker_slot& s, std::uint8_t cell) {
    return reinterpret_cast<const std::uint8_t*>(s.cand_list) + 9 * cell;
}

extern worker_slot slot[slot_capacity];
extern random_state worker_rng[slot_capacity];
extern std::atomic<std::uint8_t> searching;
extern std::uint8_t clue_total;
extern std::int32_t seed;
extern std::uint8_t done[worker_count];
