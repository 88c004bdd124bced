/*
 * Ban marks are the primary record; a cell's list and count are derived from them on demand, so
 * they can be stale until that cell is rebuilt.
 */
#include "candidates/candidate_model.h"

#include <cstring>

#include "candidates/candidate_list.h"
#include "state/shared_state.h"

void reset_slot(std::uint8_t w) {
    worker_slot& s = slot[w];
    std::memset(s.grid, 0, sizeof s.grid);
    std::memset(s.cand_count, 9, sizeof s.cand_count);
    std::memset(s.ban, 0, sizeof s.ban);
}

void rebuild_candidates(std::uint8_t row, std::uint8_t col, std::uint8_t w) {
    rebuild_cell(slot[w], static_cast<std::uint8_t>(row * 9 + col));
}

bool has_dead_cell(std::uint8_t w) {
    worker_slot& s = slot[w];
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) {
            if (s.grid[r][c] != 0) continue;
            // assign_clue_digits takes marks back without rebuilding the peers, so the old count
            // cannot be tested.
            rebuild_candidates(r, c, w);
            if (s.cand_count[r][c] == 0) return true;
        }
    }
    return false;
}
