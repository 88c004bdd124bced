/*
 * Counts the ways to complete a grid by depth-first search. count_solutions places the givens,
 * refusing a clash, then calls search, which fills one empty cell per level, calls itself and
 * takes the digit back. Grid and masks live in one counter that all levels share, so every set
 * made in search needs its matching unset.
 */
#include "puzzle/solution_counter.h"

#include <bit>
#include <cstring>

namespace {

using mask = std::uint16_t;  // bit d-1 set: digit d is used in the unit
constexpr mask all_digits = 0x1ff;

// grid, limit and keep have no initial value; count_solutions must fill them before search runs.
struct counter {
    std::uint8_t grid[9][9];
    mask rows[9] = {}, cols[9] = {}, boxes[9] = {};
    int limit;
    int found = 0;
    digit_grid* keep[2];

    static int box_of(int r, int c) { return r / 3 * 3 + c / 3; }

    mask free_digits(int r, int c) const {
        return static_cast<mask>(all_digits & ~(rows[r] | cols[c] | boxes[box_of(r, c)]));
    }

    void set(int r, int c, int d) {
        const mask bit = static_cast<mask>(1u << (d - 1));
        grid[r][c] = static_cast<std::uint8_t>(d);
        rows[r] |= bit;
        cols[c] |= bit;
        boxes[box_of(r, c)] |= bit;
    }

    void unset(int r, int c, int d) {
        const mask bit = static_cast<mask>(~(1u << (d - 1)));
        grid[r][c] = 0;
        rows[r] &= bit;
        cols[c] &= bit;
        boxes[box_of(r, c)] &= bit;
    }

    // Fills the empty cell with the fewest possible digits first; a cell with none ends
    // the branch at once.
    void search() {
        int best_r = -1, best_c = -1, best_n = 10;
        mask best = 0;
        for (int r = 0; r < 9 && best_n > 1; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (grid[r][c] != 0) continue;
                const mask m = free_digits(r, c);
                const int n = std::popcount(m);
                if (n < best_n) {
                    best_r = r, best_c = c, best_n = n, best = m;
                    if (n <= 1) break;
                }
            }
        }
        if (best_r < 0) {
            if (found < 2 && keep[found] != nullptr) std::memcpy(*keep[found], grid, sizeof grid);
            ++found;
            return;
        }
        // Takes the digits from low to high, as m & (m - 1) drops the lowest bit: 0b10100 gives 3,
        // then 5. With best at 0 the loop doesn't run and the branch ends.
        for (mask m = best; m != 0 && found < limit; m &= static_cast<mask>(m - 1)) {
            const int d = std::countr_zero(m) + 1;
            set(best_r, best_c, d);
            search();
            unset(best_r, best_c, d);
        }
    }
};

}  // namespace

int count_solutions(const digit_grid& givens, int limit, digit_grid* first, digit_grid* second) {
    // search counts a full grid without looking at limit, so a limit of 0 has to be answered here.
    if (limit <= 0) return 0;
    counter k;
    k.limit = limit;
    k.keep[0] = first;
    k.keep[1] = second;
    std::memset(k.grid, 0, sizeof k.grid);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const int d = givens[r][c];
            if (d == 0) continue;
            // d > 9 is tested first, which keeps the shift within the nine digit bits.
            if (d > 9 || (k.free_digits(r, c) & (1u << (d - 1))) == 0) return 0;
            k.set(r, c, d);
        }
    }
    k.search();
    return k.found;
}
