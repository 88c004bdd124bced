#include "solver/solve_check.h"

#include "candidates/candidate_model.h"
#include "search/shared_state.h"

bool place_digit(std::uint8_t row, std::uint8_t col, std::uint8_t digit, std::uint8_t w) {
    worker_slot& s = slot[w];
    s.grid[row][col] = digit;
    if (--s.remaining == 0) return true;
    const std::uint8_t box_row = row / 3 * 3, box_col = col / 3 * 3;
    // Peers by index l: row cell (row, l), column cell (l, col), box cell l. The cell itself
    // is filled by now and so passed over.
    for (std::uint8_t l = 0; l < 9; ++l) {
        const std::uint8_t br = box_row + l / 3, bc = box_col + l % 3;
        if (s.grid[row][l] == 0) s.ban[row][l][digit - 1] = 1;
        if (s.grid[l][col] == 0) s.ban[l][col][digit - 1] = 1;
        if (s.grid[br][bc] == 0) s.ban[br][bc][digit - 1] = 1;
    }
    for (std::uint8_t l = 0; l < 9; ++l) {
        const std::uint8_t br = box_row + l / 3, bc = box_col + l % 3;
        if (s.grid[row][l] == 0) rebuild_candidates(row, l, w);
        if (s.grid[l][col] == 0) rebuild_candidates(l, col, w);
        if (s.grid[br][bc] == 0) rebuild_candidates(br, bc, w);
    }
    return false;
}

void exclude_digit(std::uint8_t row, std::uint8_t col, std::uint8_t digit, std::uint8_t w) {
    worker_slot& s = slot[w];
    if (s.grid[row][col] != 0) return;
    s.ban[row][col][digit - 1] = 1;
    rebuild_candidates(row, col, w);
}

void solve_check(std::uint8_t w) {
    worker_slot& s = slot[w];
    if (has_dead_cell(w)) {
        s.outcome = 2;
        return;
    }
    for (std::uint8_t pass = 0; pass < 9; ++pass) {
        const std::uint8_t before = s.remaining;
        hidden_singles(w);
        if (s.outcome != 0) return;
        if (s.remaining == 0) {
            s.outcome = 1;
            return;
        }
        // These only rule digits out.
        naked_pairs(w);
        naked_triples(w);
        x_wing(w);
        naked_singles(w);
        if (s.outcome != 0) return;
        if (s.remaining == 0) {
            s.outcome = 1;
            return;
        }
        // Only placements count as progress.
        if (s.remaining == before) {
            s.outcome = 0;
            return;
        }
    }
    // Out of passes: the caller's 0 stays.
}
