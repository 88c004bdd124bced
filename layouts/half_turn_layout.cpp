// Half-turn layout, kind 2. Codes h = 0..39 cover rows 0..3 and row 4, columns 0..3 (one
// cell of each of the 40 partner pairs, never the centre); the walk picks ten of them.
// Layout order: walk cells 0..9 in walk order, partners at 19-i (reverse walk order).
#include "layouts/layouts.h"

#include "state/random.h"
#include "state/shared_state.h"

namespace {
constexpr std::uint8_t half_turn_strides[11] = {47, 7, 11, 13, 17, 19, 23, 29, 31, 59, 61};
}

void layout_half_turn(std::uint8_t w) {
    worker_slot& sl = slot[w];
    const std::uint8_t n_clues = clue_total;
    // Exactly two draws: stride, then walk start.
    const std::uint8_t rnk = half_turn_strides[draw_random(w) % 11];
    const std::uint8_t s = static_cast<std::uint8_t>(draw_random(w) % 40);
    for (std::uint8_t i = 0; i < n_clues / 2; ++i) {
        const std::uint8_t h = static_cast<std::uint8_t>((s + i * rnk) % 40);
        const std::uint8_t partner = static_cast<std::uint8_t>(n_clues - 1 - i);
        sl.clue_row[i] = h / 9;
        sl.clue_col[i] = h % 9;
        sl.clue_row[partner] = static_cast<std::uint8_t>(8 - h / 9);
        sl.clue_col[partner] = static_cast<std::uint8_t>(8 - h % 9);
    }
}
