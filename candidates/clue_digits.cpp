#include "candidates/clue_digits.h"

#include "candidates/candidate_model.h"
#include "search/random.h"
#include "search/shared_state.h"

namespace {

bool stopped() { return searching.load(std::memory_order_acquire) == 0; }

// Bans `digit` in (row, col) if the cell is empty and the mark is not set yet; returns
// whether this call set it, so that the level can take back exactly its own marks.
bool mark_peer(std::uint8_t row, std::uint8_t col, std::uint8_t digit, std::uint8_t w) {
    worker_slot& s = slot[w];
    if (s.grid[row][col] != 0 || s.ban[row][col][digit - 1] != 0) return false;
    s.ban[row][col][digit - 1] = 1;
    rebuild_candidates(row, col, w);
    return true;
}

// Writes `digit` into the clue cell and rules it out for the cell's empty peers: row, then
// column, then the box cells outside that row and column. r, gy and b record, by position,
// the marks set here.
void fill_clue_cell(std::uint8_t row, std::uint8_t col, std::uint8_t digit, std::uint8_t* r,
                    std::uint8_t* gy, std::uint8_t* b, std::uint8_t w) {
    const std::uint8_t box_row = row / 3 * 3, box_col = col / 3 * 3;
    slot[w].grid[row][col] = digit;
    for (std::uint8_t j = 0; j < 9; ++j) r[j] = mark_peer(row, j, digit, w);
    for (std::uint8_t j = 0; j < 9; ++j) gy[j] = mark_peer(j, col, digit, w);
    for (std::uint8_t j = 0; j < 9; ++j) {
        const std::uint8_t pr = box_row + j / 3, pc = box_col + j % 3;
        b[j] = (pr == row || pc == col) ? 0 : mark_peer(pr, pc, digit, w);
    }
}

}  // namespace

void place_clues(const clue* clues, std::uint8_t count, std::uint8_t w) {
    reset_slot(w);
    for (std::uint8_t n = 0; n < count; ++n) {
        slot[w].clue_row[n] = clues[n].row;
        slot[w].clue_col[n] = clues[n].col;
    }
    for (std::uint8_t n = 0; n < count; ++n) {
        std::uint8_t r[9], gy[9], b[9];
        rebuild_candidates(clues[n].row, clues[n].col, w);
        fill_clue_cell(clues[n].row, clues[n].col, clues[n].digit, r, gy, b, w);
    }
    slot[w].outcome = 1;
}

void assign_clue_digits(std::uint8_t depth, std::uint8_t w) {
    worker_slot& s = slot[w];
    const std::uint8_t row = s.clue_row[depth];
    const std::uint8_t col = s.clue_col[depth];
    const std::uint8_t box_row = row / 3 * 3;
    const std::uint8_t box_col = col / 3 * 3;

    rebuild_candidates(row, col, w);
    const std::uint8_t n = s.cand_count[row][col];
    if (n == 0) return;
    const std::uint8_t start = static_cast<std::uint8_t>(draw_random(w) % n);
    if (s.outcome == 1 || stopped()) return;

    // The cell stays filled from here to the end of the loop, so no deeper level rebuilds
    // it and its list cannot change under us.
    const std::uint8_t* list = s.cand_list[row][col];
    for (std::uint8_t i = 0; i < n; ++i) {
        const std::uint8_t digit = list[(i + start) % n];
        // Marks set by this level only: r by row position, gy by column position, b by
        // box position.
        std::uint8_t r[9], gy[9], b[9];
        fill_clue_cell(row, col, digit, r, gy, b, w);
        if (stopped()) return;

        if (depth + 1 < clue_total) {
            assign_clue_digits(static_cast<std::uint8_t>(depth + 1), w);
            if (s.outcome == 1 || stopped()) return;
        } else {
            s.outcome += 1;
            return;
        }

        // Take the digit back; the peers' lists are not rebuilt (readers rebuild first).
        for (std::uint8_t j = 0; j < 9; ++j) {
            if (r[j]) s.ban[row][j][digit - 1] = 0;
            if (gy[j]) s.ban[j][col][digit - 1] = 0;
            if (b[j]) s.ban[box_row + j / 3][box_col + j % 3][digit - 1] = 0;
        }
    }
    s.grid[row][col] = 0;
}
