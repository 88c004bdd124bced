#include "judges/solution_counter.h"

#include <bit>

// The counter keeps, for every digit, the cells where it is still possible as three 27-bit
// words, one a band of three rows (bit (row % 3) * 9 + column of word row / 3, so cell c is
// bit c % 27 of word c / 27), held as three lanes of one vector so that one operation does
// the three bands. A placed cell keeps its one digit; placing it clears that digit from its
// peers with one AND. Singles are found for all cells and units at once by words: a cell
// with one digit (naked single) from a count of the nine digit boards, a digit with one cell
// in a row, box or column (hidden single) from each digit's board.
//
// The search is the same one as the mask-per-cell counter it replaced, so that every count,
// every pair of solutions and every node count stays as it was: after each guess the singles
// are placed until none is left or a contradiction shows, and only then is the next cell
// guessed: the first empty cell, in index order, with the fewest digits (one with two ends
// the scan), its digits tried from 1 up. Placing singles reaches the same state whatever
// order they are placed in (each only rules digits out, and every rule stays true as more
// digits go), so the cell guessed at each node, and so the order solutions are found in, is
// the same. A guess is made at a state with no single left, so it never fails on its own
// and each node is one call of `search`, as before. The board is under 200 bytes: a guess
// copies it.

namespace {

// Four 32-bit lanes: lanes 0-2 are the bands, lane 3 is always 0. The compiler's vector
// types, so that one operation works on the whole grid.
using lanes = std::uint32_t __attribute__((vector_size(16)));
using halves = std::uint64_t __attribute__((vector_size(16)));

constexpr std::uint32_t band_cells = (1u << 27) - 1;
constexpr std::uint32_t row_cells = 0x1ff;        // row 0 of a band
constexpr std::uint32_t box_cells = 0x1c0e07;     // box 0 of a band: columns 0-2 of its rows
constexpr std::uint32_t column_cells = 0x40201;   // column 0 of a band: bits 0, 9 and 18
constexpr lanes grid_cells = {band_cells, band_cells, band_cells, 0};
constexpr lanes band_lanes = {~0u, ~0u, ~0u, 0};

bool any(lanes v) {
    const halves h = reinterpret_cast<halves>(v);
    return (h[0] | h[1]) != 0;
}

// The lanes (bands) where v is 0, as all ones.
lanes zero(lanes v) { return reinterpret_cast<lanes>(v == 0) & band_lanes; }

// For every cell, the cells of each band that are not its peers (the cell itself included):
// AND-ing a digit's board with them places the digit there.
struct keep_table {
    std::uint32_t keep[81][4];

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

lanes keep_of(int c) {
    lanes v;
    __builtin_memcpy(&v, peers.keep[c], sizeof v);
    return v;
}

// The cell's bit in its band's lane.
lanes cell_lane(int c) {
    lanes v = {0, 0, 0, 0};
    v[c / 27] = 1u << (c % 27);
    return v;
}

struct board {
    lanes cand[9];       // digit d + 1 still possible at a cell (kept by a placed cell)
    lanes filled;        // cells placed, their digit ruled out of their peers
    std::uint32_t dirty; // digits (bit d) whose board may hold a hidden single not yet seen
};

// Rules digit d (0-based) out of every peer of cell c.
void place(board& b, int c, int d) {
    b.dirty |= 1u << d;
    b.cand[d] &= keep_of(c);
}

// Places every naked single there is, over and over until none is left; false when a cell
// has no digit left. The singles of one round are placed together (cell by cell in index
// order): two of them that are peers with one digit leave each other empty, which the next
// round sees.
bool place_naked_singles(board& b) {
    for (;;) {
        lanes once = {0, 0, 0, 0}, twice = {0, 0, 0, 0};
        for (const lanes& d : b.cand) {
            twice |= once & d;
            once |= d;
        }
        if (any(once ^ grid_cells)) return false;
        const lanes single = once & ~twice & ~b.filled;
        if (!any(single)) return true;
        for (int k = 0; k < 3; ++k) {
            for (std::uint32_t s = single[k]; s != 0; s &= s - 1) {
                const std::uint32_t bit = s & -s;
                int d = 0;
                while (d < 9 && (b.cand[d][k] & bit) == 0) ++d;
                // None left: an earlier single of this round, a peer, took its one digit.
                if (d < 9) place(b, k * 27 + std::countr_zero(s), d);
            }
        }
        b.filled |= single;
    }
}

// Finds every hidden single (a digit with one empty cell left in a row, column or box) and
// rules the cell's other digits out, which makes it a naked single. False on a
// contradiction: a unit with no cell for a digit, or a cell that two digits need. Says in
// `found` whether there was any. Only the dirty digits are looked at: a digit's hidden singles
// and contradictions are its board's alone (less the placed cells, which only grow), so a
// board unchanged since it showed none still has none.
bool restrict_hidden_singles(board& b, bool& found) {
    lanes hidden[9];
    lanes all = {0, 0, 0, 0}, twice = {0, 0, 0, 0};
    for (int d = 0; d < 9; ++d) {
        hidden[d] = lanes{0, 0, 0, 0};
        if ((b.dirty >> d & 1) == 0) continue;
        const lanes w = b.cand[d];
        const lanes r0 = w & row_cells, r1 = w >> 9 & row_cells, r2 = w >> 18;
        const lanes x0 = w & box_cells, x1 = w & box_cells << 3, x2 = w & box_cells << 6;
        if (any(zero(r0) | zero(r1) | zero(r2) | zero(x0) | zero(x1) | zero(x2))) return false;
        // A unit with one cell: x & (x - 1) is 0 (every unit here has some cell).
        lanes h = (r0 & zero(r0 & (r0 - 1))) | (r1 & zero(r1 & (r1 - 1))) << 9 | (r2 & zero(r2 & (r2 - 1))) << 18 |
                  (x0 & zero(x0 & (x0 - 1))) | (x1 & zero(x1 & (x1 - 1))) | (x2 & zero(x2 & (x2 - 1)));
        // The columns: how many of a band's three rows hold the digit, then of the three bands.
        const lanes band_once = r0 | r1 | r2, band_twice = (r0 & r1) | ((r0 | r1) & r2);
        const std::uint32_t col_once = band_once[0] | band_once[1] | band_once[2];
        const std::uint32_t col_twice = band_twice[0] | band_twice[1] | band_twice[2] |
                                        (band_once[0] & band_once[1]) |
                                        ((band_once[0] | band_once[1]) & band_once[2]);
        if (col_once != row_cells) return false;
        h |= w & ((col_once & ~col_twice) * column_cells);
        hidden[d] = h & ~b.filled;
        if (any(hidden[d])) {
            twice |= all & hidden[d];
            all |= hidden[d];
        } else {
            b.dirty &= ~(1u << d);
        }
    }
    found = any(all);
    if (!found) return true;
    if (any(twice)) return false;
    for (int d = 0; d < 9; ++d) {
        const lanes out = b.cand[d] & all & ~hidden[d];
        if (any(out)) {
            b.dirty |= 1u << d;
            b.cand[d] &= ~out;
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
    lanes once = {0, 0, 0, 0}, twice = {0, 0, 0, 0}, thrice = {0, 0, 0, 0};
    for (const lanes& d : b.cand) {
        thrice |= twice & d;
        twice |= once & d;
        once |= d;
    }
    const lanes two = twice & ~thrice & ~b.filled;
    for (int k = 0; k < 3; ++k) {
        if (two[k] != 0) return k * 27 + std::countr_zero(two[k]);
    }
    int best = -1, best_n = 10;
    for (int c = 0; c < 81; ++c) {
        const std::uint32_t bit = 1u << (c % 27);
        if (b.filled[c / 27] & bit) continue;
        int n = 0;
        for (const lanes& d : b.cand) n += (d[c / 27] & bit) != 0;
        if (n < best_n) best = c, best_n = n;
    }
    return best;
}

// Whether every cell still has a digit.
bool no_empty_cell(const board& b) {
    lanes once = {0, 0, 0, 0};
    for (const lanes& d : b.cand) once |= d;
    return !any(once ^ grid_cells);
}

struct counter {
    int limit;
    int found = 0;
    cell_grid* keep[2];
    std::uint64_t nodes = 0;
    // When set, each guessed cell tries this grid's digit first, then the others from 1 up:
    // for a search that wants any one solution and expects it near this grid.
    const cell_grid* near = nullptr;

    void search(board& b) {
        ++nodes;
        if (!propagate(b)) return;
        if (!any(b.filled ^ grid_cells)) {
            if (found < 2 && keep[found] != nullptr) {
                cell_grid& g = *keep[found];
                for (int d = 0; d < 9; ++d) {
                    for (int k = 0; k < 3; ++k) {
                        for (std::uint32_t s = b.cand[d][k]; s != 0; s &= s - 1) {
                            g[k * 27 + std::countr_zero(s)] = static_cast<std::uint8_t>(d + 1);
                        }
                    }
                }
            }
            ++found;
            return;
        }
        const int c = guess_cell(b);
        const lanes bit = cell_lane(c);
        // Digits in increasing order: the order solutions are found in depends on it. Near a
        // grid, its digit first (step -1), then the rest in increasing order.
        const int first = near != nullptr ? (*near)[c] - 1 : -1;
        for (int step = first >= 0 ? -1 : 0; step < 9 && found < limit; ++step) {
            const int d = step < 0 ? first : step;
            if (step >= 0 && d == first) continue;
            if (!any(b.cand[d] & bit)) continue;
            board next = b;
            for (int e = 0; e < 9; ++e) {
                if (e != d && any(next.cand[e] & bit)) {
                    next.cand[e] &= ~bit;
                    next.dirty |= 1u << e;
                }
            }
            search(next);
        }
    }
};

// Sets up the board of `givens` (placed in index order, so that a given whose digit an
// earlier peer given holds clashes); false when they clash or leave a cell no digit.
bool start(board& b, const cell_grid& givens) {
    for (lanes& d : b.cand) d = grid_cells;
    b.filled = lanes{0, 0, 0, 0};
    b.dirty = 0x1ff;
    for (int c = 0; c < 81; ++c) {
        const int d = givens[c];
        if (d == 0) continue;
        const lanes bit = cell_lane(c);
        if (d > 9 || !any(b.cand[d - 1] & bit)) return false;
        place(b, c, d - 1);
        for (int e = 0; e < 9; ++e) {
            if (e != d - 1) b.cand[e] &= ~bit;
        }
        b.filled |= bit;
    }
    return no_empty_cell(b);
}

}  // namespace

int count_solutions(const cell_grid& givens, int limit, cell_grid* first, cell_grid* second, std::uint64_t* nodes) {
    if (nodes != nullptr) *nodes = 0;
    if (limit <= 0) return 0;
    board b;
    if (!start(b, givens)) return 0;
    counter k{limit, 0, {first, second}};
    k.search(b);
    if (nodes != nullptr) *nodes = k.nodes;
    return k.found;
}

bool has_solution_other_than(const cell_grid& givens, int cell, const cell_grid& solution) {
    board b;
    if (!start(b, givens)) return false;
    b.cand[solution[cell] - 1] &= ~cell_lane(cell);
    if (!no_empty_cell(b)) return false;
    // Another solution mostly agrees with the one known: guessing its digits first finds one
    // sooner. Whether there is one does not depend on the order.
    counter k{1, 0, {nullptr, nullptr}};
    k.near = &solution;
    k.search(b);
    return k.found > 0;
}

bool only_solution(const cell_grid& givens, cell_grid& solution) { return count_solutions(givens, 2, &solution) == 1; }
