#include "judges/solution_counter.h"

#include <bit>

// The counter keeps, for every digit, the cells where it is still possible as three 27-bit
// words, one a band of three rows (bit (row % 3) * 9 + column of word row / 3, so cell c is
// bit c % 27 of word c / 27). A placed cell keeps its one digit; placing it clears that digit
// from its peers with three AND-NOTs. Singles are found for all cells and units at once by
// words: a cell with one digit (naked single) from a count of the nine digit boards, a digit
// with one cell in a row, box or column (hidden single) from each digit's board.
//
// The search is the same one as the mask-per-cell counter it replaced, so that every count,
// every pair of solutions and every node count stays as it was: after each guess the singles
// are placed until none is left or a contradiction shows, and only then is the next cell
// guessed: the first empty cell, in index order, with the fewest digits (one with two ends
// the scan), its digits tried from 1 up. Placing singles reaches the same state whatever
// order they are placed in (each only rules digits out, and every rule stays true as more
// digits go), so the cell guessed at each node, and so the order solutions are found in, is
// the same. A guess is made at a state with no single left, so it never fails on its own
// and each node is one call of `search`, as before. The board is 120 bytes: a guess copies it.

namespace {

constexpr std::uint32_t band_cells = (1u << 27) - 1;
constexpr std::uint32_t row_cells = 0x1ff;        // row 0 of a band
constexpr std::uint32_t box_cells = 0x1c0e07;     // box 0 of a band: columns 0-2 of its rows
constexpr std::uint32_t column_cells = 0x40201;   // column 0 of a band: bits 0, 9 and 18

// For every cell, the cells of each band that are not its peers (the cell itself included):
// AND-ing a digit's board with them places the digit there.
struct keep_table {
    std::uint32_t keep[81][3];

    constexpr keep_table() : keep{} {
        for (int c = 0; c < 81; ++c) {
            for (int o = 0; o < 81; ++o) {
                const int r1 = c / 9, c1 = c % 9, r2 = o / 9, c2 = o % 9;
                const bool peer = o != c && (r1 == r2 || c1 == c2 || (r1 / 3 == r2 / 3 && c1 / 3 == c2 / 3));
                if (!peer) keep[c][o / 27] |= 1u << (o % 27);
            }
        }
    }
};

constexpr keep_table peers;

bool one_bit(std::uint32_t x) { return (x & (x - 1)) == 0; }

struct board {
    std::uint32_t cand[9][3];  // digit d + 1 still possible at a cell (kept by a placed cell)
    std::uint32_t filled[3];   // cells placed, their digit ruled out of their peers
    std::uint32_t dirty;       // digits (bit d) whose board may hold a hidden single not yet seen
};

// Rules digit d (0-based) out of every peer of cell c.
void place(board& b, int c, int d) {
    b.dirty |= 1u << d;
    b.cand[d][0] &= peers.keep[c][0];
    b.cand[d][1] &= peers.keep[c][1];
    b.cand[d][2] &= peers.keep[c][2];
}

// Places every naked single there is, over and over until none is left; false when a cell
// has no digit left. The singles of one round are placed together (digit by digit, cell by
// cell): two of them that are peers with one digit leave each other empty, which the next
// round sees.
bool place_naked_singles(board& b) {
    for (;;) {
        std::uint32_t single[3];
        std::uint32_t any = 0;
        for (int w = 0; w < 3; ++w) {
            std::uint32_t once = 0, twice = 0;
            for (int d = 0; d < 9; ++d) {
                twice |= once & b.cand[d][w];
                once |= b.cand[d][w];
            }
            if (once != band_cells) return false;
            single[w] = once & ~twice & ~b.filled[w];
            any |= single[w];
        }
        if (any == 0) return true;
        for (int d = 0; d < 9; ++d) {
            for (int w = 0; w < 3; ++w) {
                for (std::uint32_t s = single[w] & b.cand[d][w]; s != 0; s &= s - 1) {
                    place(b, w * 27 + std::countr_zero(s), d);
                }
            }
        }
        for (int w = 0; w < 3; ++w) b.filled[w] |= single[w];
    }
}

// Finds every hidden single (a digit with one empty cell left in a row, column or box) and
// rules the cell's other digits out, which makes it a naked single. False on a
// contradiction: a unit with no cell for a digit, or a cell that two digits need. Says in
// `found` whether there was any. Only the dirty digits are looked at: a digit's hidden singles
// and contradictions are its board's alone (less the placed cells, which only grow), so a
// board unchanged since it showed none still has none.
bool restrict_hidden_singles(board& b, bool& found) {
    std::uint32_t hidden[9][3];
    std::uint32_t any = 0;
    for (int d = 0; d < 9; ++d) {
        if ((b.dirty >> d & 1) == 0) {
            hidden[d][0] = hidden[d][1] = hidden[d][2] = 0;
            continue;
        }
        const std::uint32_t* w = b.cand[d];
        std::uint32_t h[3] = {0, 0, 0};
        std::uint32_t col_once = 0, col_twice = 0;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t r0 = w[k] & row_cells, r1 = w[k] >> 9 & row_cells, r2 = w[k] >> 18;
            if (r0 == 0 || r1 == 0 || r2 == 0) return false;
            if (one_bit(r0)) h[k] |= r0;
            if (one_bit(r1)) h[k] |= r1 << 9;
            if (one_bit(r2)) h[k] |= r2 << 18;
            for (int x = 0; x < 3; ++x) {
                const std::uint32_t in_box = w[k] & box_cells << (3 * x);
                if (in_box == 0) return false;
                if (one_bit(in_box)) h[k] |= in_box;
            }
            const std::uint32_t band_once = r0 | r1 | r2, band_twice = (r0 & r1) | ((r0 | r1) & r2);
            col_twice |= band_twice | (col_once & band_once);
            col_once |= band_once;
        }
        if (col_once != row_cells) return false;
        const std::uint32_t alone = (col_once & ~col_twice) * column_cells;
        std::uint32_t mine = 0;
        for (int k = 0; k < 3; ++k) {
            hidden[d][k] = (h[k] | (w[k] & alone)) & ~b.filled[k];
            mine |= hidden[d][k];
        }
        if (mine == 0) b.dirty &= ~(1u << d);
        any |= mine;
    }
    found = any != 0;
    if (!found) return true;
    for (int k = 0; k < 3; ++k) {
        std::uint32_t all = 0, twice = 0;
        for (int d = 0; d < 9; ++d) {
            twice |= all & hidden[d][k];
            all |= hidden[d][k];
        }
        if (twice != 0) return false;
        for (int d = 0; d < 9; ++d) {
            const std::uint32_t out = b.cand[d][k] & all & ~hidden[d][k];
            if (out != 0) b.dirty |= 1u << d;
            b.cand[d][k] &= ~out;
        }
    }
    return true;
}

// Places singles until there are none; false on a contradiction.
bool propagate(board& b) {
    for (bool found = true; found;) {
        if (!place_naked_singles(b)) return false;
        if (!restrict_hidden_singles(b, found)) return false;
    }
    return true;
}

// The cell to guess at a state with no single left: the first empty cell in index order with
// the fewest digits, a cell with two ending the scan at once.
int guess_cell(const board& b) {
    std::uint32_t two[3];
    for (int w = 0; w < 3; ++w) {
        std::uint32_t once = 0, twice = 0, thrice = 0;
        for (int d = 0; d < 9; ++d) {
            thrice |= twice & b.cand[d][w];
            twice |= once & b.cand[d][w];
            once |= b.cand[d][w];
        }
        two[w] = twice & ~thrice & ~b.filled[w];
    }
    for (int w = 0; w < 3; ++w) {
        if (two[w] != 0) return w * 27 + std::countr_zero(two[w]);
    }
    int best = -1, best_n = 10;
    for (int c = 0; c < 81; ++c) {
        const std::uint32_t bit = 1u << (c % 27);
        if (b.filled[c / 27] & bit) continue;
        int n = 0;
        for (int d = 0; d < 9; ++d) n += (b.cand[d][c / 27] & bit) != 0;
        if (n < best_n) best = c, best_n = n;
    }
    return best;
}

struct counter {
    int limit;
    int found = 0;
    cell_grid* keep[2];
    std::uint64_t nodes = 0;

    void search(board& b) {
        ++nodes;
        if (!propagate(b)) return;
        if ((b.filled[0] & b.filled[1] & b.filled[2]) == band_cells) {
            if (found < 2 && keep[found] != nullptr) {
                cell_grid& g = *keep[found];
                for (int d = 0; d < 9; ++d) {
                    for (int w = 0; w < 3; ++w) {
                        for (std::uint32_t s = b.cand[d][w]; s != 0; s &= s - 1) {
                            g[w * 27 + std::countr_zero(s)] = static_cast<std::uint8_t>(d + 1);
                        }
                    }
                }
            }
            ++found;
            return;
        }
        const int c = guess_cell(b);
        const int w = c / 27;
        const std::uint32_t bit = 1u << (c % 27);
        // Digits in increasing order: the order solutions are found in depends on it.
        for (int d = 0; d < 9 && found < limit; ++d) {
            if ((b.cand[d][w] & bit) == 0) continue;
            board next = b;
            for (int e = 0; e < 9; ++e) {
                if (e != d && (next.cand[e][w] & bit) != 0) {
                    next.cand[e][w] &= ~bit;
                    next.dirty |= 1u << e;
                }
            }
            search(next);
        }
    }
};

}  // namespace

int count_solutions(const cell_grid& givens, int limit, cell_grid* first, cell_grid* second, std::uint64_t* nodes) {
    if (nodes != nullptr) *nodes = 0;
    if (limit <= 0) return 0;
    board b;
    for (auto& digit : b.cand) digit[0] = digit[1] = digit[2] = band_cells;
    b.filled[0] = b.filled[1] = b.filled[2] = 0;
    b.dirty = 0x1ff;
    // The givens in index order: one whose digit an earlier peer given already holds clashes.
    for (int c = 0; c < 81; ++c) {
        const int d = givens[c];
        if (d == 0) continue;
        const int w = c / 27;
        const std::uint32_t bit = 1u << (c % 27);
        if (d > 9 || (b.cand[d - 1][w] & bit) == 0) return 0;
        place(b, c, d - 1);
        for (int e = 0; e < 9; ++e) {
            if (e != d - 1) b.cand[e][w] &= ~bit;
        }
        b.filled[w] |= bit;
    }
    // A cell the givens leave no digit: no solution.
    for (int w = 0; w < 3; ++w) {
        std::uint32_t once = 0;
        for (int d = 0; d < 9; ++d) once |= b.cand[d][w];
        if (once != band_cells) return 0;
    }
    counter k{limit, 0, {first, second}};
    k.search(b);
    if (nodes != nullptr) *nodes = k.nodes;
    return k.found;
}
