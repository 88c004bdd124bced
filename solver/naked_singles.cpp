// Naked singles: an empty cell with one candidate takes it; an empty cell with none is a
// contradiction (outcome 2). Cells row by row; a placement can make a later cell of the same
// scan single or dead.
#include "search/shared_state.h"
#include "solver/solve_check.h"

void naked_singles(std::uint8_t w) {
    worker_slot& s = slot[w];
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) {
            if (s.grid[r][c] != 0) continue;
            if (s.cand_count[r][c] == 0) {
                s.outcome = 2;
                return;
            }
            if (s.cand_count[r][c] == 1 && place_digit(r, c, s.cand_list[r][c][0], w)) return;
        }
    }
}
