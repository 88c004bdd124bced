#include "tests/reference/legacy_counter.h"

#include <bit>

#include "judges/units.h"
#include "bits/bits.h"

// The counter keeps, for every cell, the digits still possible there as a bit mask. Each
// placement rules its digit out of the cell's 20 peers and notes the peers it leaves with
// one digit; after every guess the singles that follow (those noted cells, then every digit
// with one cell left in a unit) are placed until none is left or a contradiction shows, and
// only then is the next cell guessed: the empty cell with the fewest digits. The board is small (under 300 bytes), so a guess works on a
// copy and backtracking is just returning.

namespace {

using mask = digit_mask;

mask bit(int d) { return digit_bit(d); }

struct board {
    mask cand[81];            // digits still possible in an empty cell; 0 once filled
    cell_grid digit;          // 0 = empty
    int empty;
    std::uint8_t single[81];  // empty cells left with one digit, not yet filled
    int singles;

    // Fills cell c with d and rules d out of its peers, noting the peers left with one
    // digit; false when a peer is left with none.
    bool place(int c, int d) {
        const mask m = bit(d);
        digit[c] = static_cast<std::uint8_t>(d);
        cand[c] = 0;
        --empty;
        for (const std::uint8_t p : units.peer[c]) {
            if ((cand[p] & m) == 0) continue;
            cand[p] = static_cast<mask>(cand[p] & ~m);
            if (cand[p] == 0) return false;
            if ((cand[p] & (cand[p] - 1)) == 0) single[singles++] = p;
        }
        return true;
    }

    // Fills the noted cells with one digit left.
    bool place_naked_singles() {
        while (singles > 0) {
            const int c = single[--singles];
            if (digit[c] != 0) continue;
            if (!place(c, std::countr_zero(cand[c]) + 1)) return false;
        }
        return true;
    }

    // Fills every digit that has one cell left in a unit; false on a contradiction (a
    // digit with no cell, or a cell that two digits need). Says in `placed` whether it
    // filled any.
    bool place_hidden_singles(bool& placed) {
        for (const auto& u : units.cell) {
            mask once = 0, twice = 0, filled = 0;
            for (const std::uint8_t c : u) {
                twice = static_cast<mask>(twice | (once & cand[c]));
                once = static_cast<mask>(once | cand[c]);
                if (digit[c] != 0) filled = static_cast<mask>(filled | bit(digit[c]));
            }
            if ((once | filled) != all_digits) return false;
            for (mask left = static_cast<mask>(once & ~twice & ~filled); left != 0;
                 left = bits::without_lowest(left)) {
                const mask m = static_cast<mask>(left & -left);
                int at = -1;
                for (const std::uint8_t c : u) {
                    if (cand[c] & m) at = c;
                }
                // The digit's one cell was taken by another of this unit's singles.
                if (at < 0) return false;
                if (!place(at, std::countr_zero(m) + 1)) return false;
                placed = true;
            }
        }
        return true;
    }

    // Places singles until there are none; false on a contradiction.
    bool propagate() {
        for (bool placed = true; placed;) {
            if (!place_naked_singles()) return false;
            placed = false;
            if (!place_hidden_singles(placed)) return false;
        }
        return true;
    }
};

struct counter {
    int limit;
    int found = 0;
    cell_grid* keep[2];
    std::uint64_t nodes = 0;

    void search(board& b) {
        ++nodes;
        if (!b.propagate()) return;
        if (b.empty == 0) {
            if (found < 2 && keep[found] != nullptr) *keep[found] = b.digit;
            ++found;
            return;
        }
        int best = -1, best_n = 10;
        for (int c = 0; c < 81 && best_n > 2; ++c) {
            if (b.digit[c] != 0) continue;
            const int n = std::popcount(b.cand[c]);
            if (n < best_n) best = c, best_n = n;
        }
        for (mask m = b.cand[best]; m != 0 && found < limit; m = bits::without_lowest(m)) {
            board next = b;
            if (next.place(best, std::countr_zero(m) + 1)) search(next);
        }
    }
};

}  // namespace

int legacy_count_solutions(const cell_grid& givens, int limit, cell_grid* first, cell_grid* second, std::uint64_t* nodes) {
    if (nodes != nullptr) *nodes = 0;
    if (limit <= 0) return 0;
    board b;
    b.empty = 81;
    b.singles = 0;
    b.digit = {};
    for (mask& m : b.cand) m = all_digits;
    for (int cell = 0; cell < 81; ++cell) {
        const int d = givens[cell];
        if (d == 0) continue;
        if (d > 9 || (b.cand[cell] & bit(d)) == 0) return 0;
        // A peer left without digits: no solution, or a given that clashes.
        if (!b.place(cell, d)) return 0;
    }
    counter k{limit, 0, {first, second}};
    k.search(b);
    if (nodes != nullptr) *nodes = k.nodes;
    return k.found;
}
