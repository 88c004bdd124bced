#include "solver/boards.h"

namespace boards {

namespace {

// The boards of one band, gathered in locals and stored once.
struct band_boards {
    std::uint32_t empty = 0, two = 0, two_three = 0, low = 0;
};

// Enters one cell's count and emptiness.
inline void add_cell(band_boards& acc, std::uint32_t bit, std::uint8_t n, bool empty) {
    acc.two |= n == 2 ? bit : 0;
    acc.two_three |= (n == 2 || n == 3) ? bit : 0;
    acc.low |= n <= 1 ? bit : 0;
    acc.empty |= empty ? bit : 0;
}

void store_band(worker_slot& s, std::uint8_t b, const band_boards& acc) {
    s.empty_cells[b] = acc.empty;
    s.count_two[b] = acc.two;
    s.count_two_three[b] = acc.two_three;
    s.count_low[b] = acc.low;
}

// The digits of a cell's stored list, whatever its state (entries that are no digit, as in
// a list never built, are passed over).
std::uint16_t listed_digits(const worker_slot& s, std::uint8_t cell) {
    const std::uint8_t* list = list_at(s, cell);
    const std::uint8_t n = count_at(s, cell) < 9 ? count_at(s, cell) : 9;
    std::uint16_t listed = 0;
    for (std::uint8_t t = 0; t < n; ++t) {
        if (list[t] >= 1 && list[t] <= 9) listed = static_cast<std::uint16_t>(listed | 1u << (list[t] - 1));
    }
    return listed;
}

// Open counts from the open digits of every cell.
void count_open_digits(worker_slot& s) {
    for (std::uint64_t& counts : s.open_counts) counts = 0;
    for (std::uint8_t cell = 0; cell < 81; ++cell) {
        const std::uint64_t spread = spread_digits[s.open_digits[cell]];
        for (const std::uint8_t unit : unit_tables.units_of[cell]) s.open_counts[unit] += spread;
    }
}

}  // namespace

void sync_boards(std::uint8_t w) {
    worker_slot& s = slot[w];
    for (std::uint8_t b = 0; b < 3; ++b) {
        band_boards acc;
        for (std::uint8_t i = 0; i < 27; ++i) {
            const auto cell = static_cast<std::uint8_t>(27 * b + i);
            const bool empty = grid_at(s, cell) == 0;
            s.list_mask[cell] = listed_digits(s, cell);
            s.open_digits[cell] = empty ? allowed_digits(marks_at(s, cell)) : 0;
            add_cell(acc, std::uint32_t{1} << i, count_at(s, cell), empty);
        }
        store_band(s, b, acc);
    }
    count_open_digits(s);
}

bool find_dead_cell_and_sync(std::uint8_t w) {
    worker_slot& s = slot[w];
    for (std::uint8_t b = 0; b < 3; ++b) {
        band_boards acc;
        for (std::uint8_t i = 0; i < 27; ++i) {
            const auto cell = static_cast<std::uint8_t>(27 * b + i);
            if (grid_at(s, cell) != 0) {
                s.list_mask[cell] = listed_digits(s, cell);
                s.open_digits[cell] = 0;
                add_cell(acc, std::uint32_t{1} << i, count_at(s, cell), false);
                continue;
            }
            const std::uint16_t allowed = rebuild_cell(s, cell);
            if (allowed == 0) return true;  // the cells after it stay as they were
            s.list_mask[cell] = allowed;
            s.open_digits[cell] = allowed;
            add_cell(acc, std::uint32_t{1} << i, count_at(s, cell), true);
        }
        store_band(s, b, acc);
    }
    count_open_digits(s);
    return false;
}

bool place(std::uint8_t cell, std::uint8_t d, std::uint8_t w) {
    worker_slot& s = slot[w];
    grid_at(s, cell) = d;
    if (--s.remaining == 0) return true;  // the peers are left as they are
    uncount(s, cell, spread_digits[s.open_digits[cell]]);
    s.open_digits[cell] = 0;
    set_bit(s.empty_cells, cell, false);
    for (const std::uint8_t peer : unit_tables.peer_list[cell]) {
        if (s.open_digits[peer] & digit_bit(d)) ban_digit(s, peer, d);
    }
    return false;
}

}  // namespace boards
