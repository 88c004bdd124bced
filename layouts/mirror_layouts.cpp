// Mirror layouts, kinds 0 and 1: one algorithm with rows and columns exchanged.
//
// M is the coordinate that the mirror changes, K the one it keeps (kind 0: M = column,
// kind 1: M = row). The 36 cells with M = 0..3 carry the codes h = 0..35, M = h / 9 and
// K = h % 9; a walk over the codes picks the off-axis cells, whose partners lie at
// M' = 8 - M, and up to four cells come from the axis M = 4.
//
// Layout order: walk cells 0..P-1 in walk order, axis cells P..P+ty-1, then the partners
// in reverse walk order (the partner of clue i stands at N-1-i).
#include "layouts/layouts.h"

#include "state/random.h"
#include "state/shared_state.h"

namespace {

constexpr std::uint8_t mirror_strides[11] = {47, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41};

void layout_mirror(bool m_is_column, std::uint8_t w) {
    worker_slot& sl = slot[w];
    const std::uint8_t n_clues = clue_total;
    // M goes to m_out, K to k_out.
    std::uint8_t* m_out = m_is_column ? sl.clue_col : sl.clue_row;
    std::uint8_t* k_out = m_is_column ? sl.clue_row : sl.clue_col;
    // Draw order: axis count, stride, axis start, walk start, then the axis stride.
    const std::uint8_t a = static_cast<std::uint8_t>(draw_random(w) % 5);
    const std::uint8_t ty = a == 0 ? 0 : (a == 4 ? 4 : 2);
    const std::uint8_t rnk = mirror_strides[draw_random(w) % 11];
    const std::uint8_t a0 = static_cast<std::uint8_t>(draw_random(w) % 9);
    const std::uint8_t s = static_cast<std::uint8_t>(draw_random(w) % 36);

    const std::uint8_t pairs = static_cast<std::uint8_t>((n_clues - ty) / 2);
    for (std::uint8_t i = 0; i < pairs; ++i) {
        const std::uint8_t h = static_cast<std::uint8_t>((s + i * rnk) % 36);
        const std::uint8_t m = h / 9, k = h % 9;
        const auto partner = static_cast<std::uint8_t>(n_clues - 1 - i);
        m_out[i] = m;
        k_out[i] = k;
        m_out[partner] = static_cast<std::uint8_t>(8 - m);
        k_out[partner] = k;
    }

    // Axis stride 4 or 5 (coprime to 9); drawn even when no axis cell is used.
    std::uint8_t d;
    do {
        d = static_cast<std::uint8_t>(draw_random(w) % 6);
    } while (d <= 2 || d % 3 == 0);
    for (std::uint8_t j = 0; j < ty; ++j) {
        m_out[pairs + j] = 4;
        k_out[pairs + j] = static_cast<std::uint8_t>((a0 + j * d) % 9);
    }
}

}  // namespace

void layout_mirror_lr(std::uint8_t w) { layout_mirror(true, w); }

void layout_mirror_tb(std::uint8_t w) { layout_mirror(false, w); }
