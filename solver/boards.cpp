#include "solver/boards.h"

namespace boards {

namespace {

void clear_boards(worker_slot& s) {
    for (std::uint8_t b = 0; b < 3; ++b) {
        s.empty_cells[b] = s.count_two[b] = s.count_two_three[b] = s.count_low[b] = 0;
        for (auto& digit_board : s.possible) digit_board[b] = 0;
    }
}

// The digits of a cell's stored list, whatever its state (entries that are no digit, as in
// a list never built, are passed over).
std::uint16_t listed_digits(worker_slot& s, std::uint8_t cell) {
    const std::uint8_t* list = list_at(s, cell);
    std::uint16_t listed = 0;
    for (std::uint8_t t = 0; t < count_at(s, cell) && t < 9; ++t) {
        if (list[t] >= 1 && list[t] <= 9) listed = static_cast<std::uint16_t>(listed | 1u << (list[t] - 1));
    }
    return listed;
}

// Enters one cell into the boards: its list and count, and for an empty cell the digits
// still allowed by its ban marks.
inline void record_cell(worker_slot& s, std::uint8_t cell, std::uint16_t listed, bool empty,
                 std::uint16_t allowed) {
    s.list_mask[cell] = listed;
    note_count(s, cell, count_at(s, cell));
    if (!empty) return;
    set_bit(s.empty_cells, cell, true);
    for (; allowed != 0; allowed &= allowed - 1) {
        s.possible[std::countr_zero(allowed)][band_of(cell)] |= bit_of(cell);
    }
}

}  // namespace

void sync_boards(std::uint8_t w) {
    worker_slot& s = slot[w];
    clear_boards(s);
    for (std::uint8_t cell = 0; cell < 81; ++cell) {
        record_cell(s, cell, listed_digits(s, cell), grid_at(s, cell) == 0, allowed_digits(marks_at(s, cell)));
    }
}

bool find_dead_cell_and_sync(std::uint8_t w) {
    worker_slot& s = slot[w];
    clear_boards(s);
    for (std::uint8_t cell = 0; cell < 81; ++cell) {
        if (grid_at(s, cell) != 0) {
            record_cell(s, cell, listed_digits(s, cell), false, 0);
            continue;
        }
        const std::uint16_t allowed = rebuild_cell(s, cell);
        if (allowed == 0) return true;  // the cells after it stay as they were
        record_cell(s, cell, allowed, true, allowed);
    }
    return false;
}

bool place(std::uint8_t cell, std::uint8_t d, std::uint8_t w) {
    worker_slot& s = slot[w];
    grid_at(s, cell) = d;
    if (--s.remaining == 0) return true;  // the peers are left as they are
    ban_digit_in(unit_tables.peers[cell], d, w);
    const std::uint8_t b = band_of(cell);
    for (auto& digit_board : s.possible) digit_board[b] &= ~bit_of(cell);
    s.empty_cells[b] &= ~bit_of(cell);
    return false;
}

}  // namespace boards
