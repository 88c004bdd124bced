#include "solver/boards.h"

#include <cstring>

namespace boards {

namespace {

constexpr std::uint32_t all_units = (std::uint32_t{1} << 27) - 1;

// The derived state of a grid, gathered in locals cell by cell (in row order) and stored
// once at the end.
struct sweep {
    std::uint32_t empty[3] = {}, two[3] = {}, two_three[3] = {}, low[3] = {};
    std::uint32_t digit_cells[9][3] = {};
    std::uint64_t counts[27] = {};

    // Enters one cell: its count, emptiness and open digits.
    void add(std::uint8_t cell, std::uint8_t n, bool is_empty, std::uint16_t open) {
        const std::uint8_t b = band_of(cell);
        const std::uint32_t bit = bit_of(cell);
        two[b] |= n == 2 ? bit : 0;
        two_three[b] |= (n == 2 || n == 3) ? bit : 0;
        low[b] |= n <= 1 ? bit : 0;
        if (!is_empty) return;
        empty[b] |= bit;
        for (std::uint16_t rest = open; rest != 0; rest = bits::without_lowest(rest)) {
            digit_cells[std::countr_zero(rest)][b] |= bit;
        }
        const std::uint64_t spread = spread_digits[open];
        for (const std::uint8_t unit : unit_tables.units_of[cell]) counts[unit] += spread;
    }

    void store(worker_slot& s) const {
        for (std::uint8_t b = 0; b < 3; ++b) {
            s.empty_cells[b] = empty[b];
            s.count_two[b] = two[b];
            s.count_two_three[b] = two_three[b];
            s.count_low[b] = low[b];
            for (std::uint8_t d = 0; d < 9; ++d) s.digit_cells[d][b] = digit_cells[d][b];
        }
        for (std::uint8_t unit = 0; unit < 27; ++unit) s.open_counts[unit] = counts[unit];
        s.pairs_due = all_units;
        s.triples_due = all_units;
        s.x_wing_due = 0x1FF;
    }
};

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

// Bit k set where byte k of `bytes` is zero; every byte is below 0x80, so no sum carries
// into the next byte. The multiply gathers the eight flags into the top byte.
std::uint32_t zero_bytes(std::uint64_t bytes) {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full, high = 0x8080808080808080ull;
    const std::uint64_t zero = ~(bytes + low7) & high;
    return static_cast<std::uint32_t>(((zero >> 7) * 0x0102040810204080ull) >> 56);
}

constexpr std::uint32_t band_bits = (std::uint32_t{1} << 27) - 1;

// The empty cells of a grid padded to 88 bytes, eight cells at a time.
void empty_board(const std::uint8_t* grid, std::uint32_t* empty) {
    for (std::uint8_t b = 0; b < 3; ++b) {
        std::uint32_t cells = 0;
        for (std::uint8_t k = 0; k < 32; k += 8) {
            std::uint64_t g;
            std::memcpy(&g, grid + 27 * b + k, 8);
            cells |= zero_bytes(g) << k;
        }
        empty[b] = cells & band_bits;
    }
}

// The count boards of counts padded to 88 bytes, eight cells at a time.
void boards_of_counts(const std::uint8_t* counts, worker_slot& s) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    for (std::uint8_t b = 0; b < 3; ++b) {
        std::uint32_t two = 0, two_three = 0, low = 0;
        for (std::uint8_t k = 0; k < 32; k += 8) {
            std::uint64_t n;
            std::memcpy(&n, counts + 27 * b + k, 8);
            const std::uint64_t halved = n & (0xFE * ones);  // 0 for counts 0 and 1, 2 for 2 and 3
            two |= zero_bytes(n ^ (2 * ones)) << k;
            two_three |= zero_bytes(halved ^ (2 * ones)) << k;
            low |= zero_bytes(halved) << k;
        }
        s.count_two[b] = two & band_bits;
        s.count_two_three[b] = two_three & band_bits;
        s.count_low[b] = low & band_bits;
    }
}

// The box, within its band, of each column.
constexpr std::uint8_t box_of_column[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};

// The two bands other than each band, and for the walk of a placed cell's peers (see place)
// the cell that each bit of the packed word stands for: bits 0-26 the cells of the cell's
// own band, bits 27-32 the first cells of the rows of the other two bands (the column is
// added).
constexpr std::uint8_t other_bands[3][2] = {{1, 2}, {0, 2}, {0, 1}};
struct peer_walk_table {
    std::uint8_t cells[3][33] = {};
};
constexpr peer_walk_table make_peer_walk_cells() {
    peer_walk_table t;
    for (unsigned band = 0; band < 3; ++band) {
        for (unsigned bit = 0; bit < 27; ++bit) t.cells[band][bit] = static_cast<std::uint8_t>(27 * band + bit);
        for (unsigned k = 0; k < 6; ++k) {
            t.cells[band][27 + k] = static_cast<std::uint8_t>(27 * other_bands[band][k / 3] + 9 * (k % 3));
        }
    }
    return t;
}
constexpr peer_walk_table peer_walk = make_peer_walk_cells();
constexpr const std::uint8_t (&peer_walk_cells)[3][33] = peer_walk.cells;
constexpr std::uint8_t column_of_cell[81] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8};

}  // namespace

void sync_boards(std::uint8_t w) {
    worker_slot& s = slot[w];
    sweep all;
    for (std::uint8_t cell = 0; cell < 81; ++cell) {
        const bool empty = grid_at(s, cell) == 0;
        s.list_mask[cell] = listed_digits(s, cell);
        s.open_digits[cell] = empty ? allowed_digits(marks_at(s, cell)) : 0;
        all.add(cell, count_at(s, cell), empty, s.open_digits[cell]);
    }
    all.store(s);
    s.lists_current = false;
    s.write_bytes = true;
}

bool find_dead_cell_and_sync(std::uint8_t w) {
    worker_slot& s = slot[w];
    sweep all;
    for (std::uint8_t cell = 0; cell < 81; ++cell) {
        if (grid_at(s, cell) != 0) {
            s.list_mask[cell] = listed_digits(s, cell);
            all.add(cell, count_at(s, cell), false, 0);
            continue;
        }
        const std::uint16_t allowed = rebuild_cell(s, cell);
        if (allowed == 0) return true;  // the cells after it stay as they were
        s.list_mask[cell] = allowed;
        all.add(cell, count_at(s, cell), true, allowed);
    }
    all.store(s);
    s.lists_current = true;
    s.write_bytes = true;
    return false;
}

bool find_dead_cell_from_units(std::uint8_t w) {
    worker_slot& s = slot[w];
    s.write_bytes = false;
    // The grid and the counts are worked on in local copies padded to whole words: byte
    // stores into the slot would make the compiler reload the unit masks after each one,
    // and the boards below read the counts eight at a time.
    std::uint8_t grid[88], counts[88];
    std::memcpy(grid, s.grid, 81);
    std::memcpy(counts, s.cand_count, 81);
    std::memset(grid + 81, 0, 7);
    std::memset(counts + 81, 0, 7);
    // Columns and boxes are summed in place, rows in a register.
    std::uint64_t* column_counts = s.open_counts + 9;
    std::uint64_t* box_counts = s.open_counts + 18;
    std::memset(column_counts, 0, 18 * sizeof(std::uint64_t));
    // The empty cells first, so that each row's walk visits them alone: a test per cell
    // would meet the clues, which lie at random places, and its branch would be mispredicted
    // about once per clue; a walk over the set bits of a row is mispredicted about once a row.
    empty_board(grid, s.empty_cells);
    for (std::uint8_t band = 0; band < 3; ++band) {
        // The clue digits each column of the band sees from its column and its box.
        std::uint16_t seen[9];
#pragma GCC unroll 9
        for (std::uint8_t c = 0; c < 9; ++c) {
            seen[c] = static_cast<std::uint16_t>(s.col_digits[c] | s.box_digits[3 * band + c / 3]);
        }
        std::uint64_t* boxes = box_counts + 3 * band;
        for (std::uint8_t r = static_cast<std::uint8_t>(3 * band); r < 3 * band + 3; ++r) {
            const std::uint16_t row_taken = s.row_digits[r];
            const std::uint8_t first = static_cast<std::uint8_t>(9 * r);
            std::uint64_t row_count = 0;
            // The row's empty cells in column order (a clue keeps the count and list mask of
            // its own level).
            const std::uint32_t empty = s.empty_cells[band] >> row_shift[r] & 0x1FF;
            for (std::uint32_t rest = empty; rest != 0; rest = bits::without_lowest(rest)) {
                const auto c = static_cast<std::uint8_t>(std::countr_zero(rest));
                const auto cell = static_cast<std::uint8_t>(first + c);
                const auto allowed = static_cast<std::uint16_t>(~(row_taken | seen[c]) & 0x1FF);
                if (allowed == 0) {
                    // Rows before this one, and this row up to the cell, are rebuilt as the
                    // plain test leaves them; the cells after it are never read.
                    std::memcpy(s.cand_count, counts, 81);
                    return true;
                }
                counts[cell] = static_cast<std::uint8_t>(std::popcount(allowed));
                s.list_mask[cell] = allowed;
                const std::uint64_t spread = spread_digits[allowed];
                row_count += spread;
                column_counts[c] += spread;
                boxes[box_of_column[c]] += spread;
            }
            s.open_counts[r] = row_count;
        }
    }
    std::memcpy(s.cand_count, counts, 81);
    boards_of_counts(counts, s);
    // A digit is open in the empty cells that see no clue holding it.
    for (std::uint8_t d = 0; d < 9; ++d) {
        for (std::uint8_t b = 0; b < 3; ++b) s.digit_cells[d][b] = s.empty_cells[b];
    }
    for (std::uint8_t n = 0; n < clue_total; ++n) {
        const auto clue = static_cast<std::uint8_t>(s.clue_row[n] * 9 + s.clue_col[n]);
        if (grid[clue] == 0) continue;
        std::uint32_t* board = s.digit_cells[grid[clue] - 1];
        const std::uint32_t* peers = peer_boards.words[clue];
        board[0] &= ~peers[0];
        board[1] &= ~peers[1];
        board[2] &= ~peers[2];
    }
    s.pairs_due = all_units;
    s.triples_due = all_units;
    s.x_wing_due = 0x1FF;
    s.lists_current = true;
    return false;
}

bool place(std::uint8_t cell, std::uint8_t d, std::uint8_t w) {
    worker_slot& s = slot[w];
    grid_at(s, cell) = d;
    if (--s.remaining == 0) return true;  // the peers are left as they are
    // With current lists an empty cell's list is its open digits.
    const std::uint16_t open = s.lists_current ? s.list_mask[cell] : s.open_digits[cell];
    uncount(s, cell, spread_digits[open]);
    s.x_wing_due |= open;
    // The cell leaves the board of each of its open digits; all nine boards are visited
    // without a branch, since how many digits a placed cell had open varies from cell to cell.
    const std::uint8_t band = band_of(cell);
    const std::uint32_t bit = bit_of(cell);
#pragma GCC unroll 9
    for (std::uint8_t k = 0; k < 9; ++k) s.digit_cells[k][band] &= ~(bit & (0u - (open >> k & 1u)));
    s.empty_cells[band] &= ~bit;
    if (!s.lists_current) {
        s.open_digits[cell] = 0;
        for (const std::uint8_t peer : unit_tables.peer_list[cell]) exclude(s, peer, d);
        return false;
    }
    // With current lists only the peers where d is open change; any order gives the same
    // state, since each ban touches its own cell and sums. They are gathered into one word
    // and walked once, rather than band by band: each walk's end is mispredicted about as
    // often as not, since how many peers still hold d varies. The cell's own band keeps its
    // 27 bits; in the other two bands its peers are its column's three cells, packed above.
    const std::uint32_t* board = s.digit_cells[d - 1];
    const std::uint8_t column = column_of_cell[cell];
    const auto column_cells = [&](std::uint8_t b) {
        const std::uint32_t x = board[b] >> column & 0x40201;  // rows 0, 1, 2 of the band at bits 0, 9, 18
        return static_cast<std::uint64_t>((x | x >> 8 | x >> 16) & 7);
    };
    const std::uint8_t* others = other_bands[band];
    std::uint64_t targets = (board[band] & peer_boards.words[cell][band]) | column_cells(others[0]) << 27 |
                            column_cells(others[1]) << 30;
    const std::uint8_t* cells = peer_walk_cells[band];
    for (; targets != 0; targets = bits::without_lowest(targets)) {
        const auto at = static_cast<std::uint8_t>(std::countr_zero(targets));
        // A packed bit names a row of another band; the column is the placed cell's.
        ban_digit(s, static_cast<std::uint8_t>(cells[at] + (at >= 27 ? column : 0)), d);
    }
    return false;
}

}  // namespace boards
