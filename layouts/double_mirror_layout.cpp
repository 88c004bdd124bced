// Double-mirror layout, kind 3: groups of four, one cell in each corner quadrant.
// A walk over the codes q = 0..15 of the top-left 4x4 quadrant (row q / 4, column q % 4)
// picks n = N / 4 cells. Layout order, four blocks of n: top-left in walk order, then the
// top-right, bottom-left and bottom-right images, each block in reverse walk order.
#include "layouts/layouts.h"

#include "state/random.h"
#include "state/shared_state.h"

namespace {
constexpr std::uint8_t double_mirror_strides[5] = {3, 5, 7, 11, 13};
}

void layout_double_mirror(std::uint8_t w) {
    worker_slot& sl = slot[w];
    const std::uint8_t n = clue_total / 4;
    // Exactly two draws: stride, then walk start.
    const std::uint8_t rnk = double_mirror_strides[draw_random(w) % 5];
    const std::uint8_t s = static_cast<std::uint8_t>(draw_random(w) % 16);
    std::uint8_t kh[16];
    for (std::uint8_t k = 0; k < n; ++k) kh[k] = static_cast<std::uint8_t>((s + k * rnk) % 16);
    for (std::uint8_t j = 0; j < n; ++j) {
        const std::uint8_t r = kh[j] / 4, c = kh[j] % 4;
        const std::uint8_t mirror_r = static_cast<std::uint8_t>(8 - r);
        const std::uint8_t mirror_c = static_cast<std::uint8_t>(8 - c);
        sl.clue_row[j] = r;
        sl.clue_col[j] = c;
        sl.clue_row[2 * n - 1 - j] = r;
        sl.clue_col[2 * n - 1 - j] = mirror_c;
        sl.clue_row[3 * n - 1 - j] = mirror_r;
        sl.clue_col[3 * n - 1 - j] = c;
        sl.clue_row[4 * n - 1 - j] = mirror_r;
        sl.clue_col[4 * n - 1 - j] = mirror_c;
    }
}
