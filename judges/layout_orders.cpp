#include "judges/layout_orders.h"

#include <span>

namespace {

// The builders' strides and walk lengths, as layouts/ draws them; kept in step with those
// files by the test that checks every generated record's counts.
constexpr std::uint8_t mirror_strides[11] = {47, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41};
constexpr std::uint8_t half_turn_strides[11] = {47, 7, 11, 13, 17, 19, 23, 29, 31, 59, 61};
constexpr std::uint8_t double_mirror_strides[5] = {3, 5, 7, 11, 13};
constexpr std::uint8_t clues = search_clue_count;

// The clues at `order` (cells as row * 9 + column), with their digits from `givens`, when
// every one is a given (so, being 20 distinct cells, exactly the givens); then the check.
bool order_gives(const std::uint8_t (&order)[clues], const cell_grid& givens, std::uint8_t kind,
                 const solve_profile& stated, std::uint8_t w) {
    clue laid[clues];
    for (std::uint8_t i = 0; i < clues; ++i) {
        const std::uint8_t cell = order[i];
        if (givens[cell] == 0) return false;
        laid[i] = {static_cast<std::uint8_t>(cell / 9), static_cast<std::uint8_t>(cell % 9), givens[cell]};
    }
    return same_profile(check_from_clues(std::span<const clue>(laid, clues), kind, w).profile, stated);
}

// Kinds 0 and 1: the walk cells, the axis cells, then the partners in reverse walk order.
bool mirror_orders(bool m_is_column, const cell_grid& givens, std::uint8_t kind, const solve_profile& stated,
                   std::uint8_t w) {
    const auto cell_at = [&](std::uint8_t m, std::uint8_t k) {
        return static_cast<std::uint8_t>(m_is_column ? k * 9 + m : m * 9 + k);
    };
    std::uint8_t ty = 0;
    for (std::uint8_t k = 0; k < 9; ++k) ty += givens[cell_at(4, k)] != 0;
    if (ty != 0 && ty != 2 && ty != 4) return false;
    const std::uint8_t pairs = static_cast<std::uint8_t>((clues - ty) / 2);
    std::uint8_t order[clues];
    for (const std::uint8_t rnk : mirror_strides) {
        for (std::uint8_t s = 0; s < 36; ++s) {
            bool walk_given = true;
            for (std::uint8_t i = 0; i < pairs && walk_given; ++i) {
                const std::uint8_t h = static_cast<std::uint8_t>((s + i * rnk) % 36);
                order[i] = cell_at(h / 9, h % 9);
                order[clues - 1 - i] = cell_at(static_cast<std::uint8_t>(8 - h / 9), h % 9);
                walk_given = givens[order[i]] != 0;
            }
            if (!walk_given) continue;
            if (ty == 0) {
                if (order_gives(order, givens, kind, stated, w)) return true;
                continue;
            }
            // The axis cells: start a0, stride 4 or 5.
            for (std::uint8_t a0 = 0; a0 < 9; ++a0) {
                for (const int d : {4, 5}) {
                    for (std::uint8_t j = 0; j < ty; ++j) {
                        order[pairs + j] = cell_at(4, static_cast<std::uint8_t>((a0 + j * d) % 9));
                    }
                    if (order_gives(order, givens, kind, stated, w)) return true;
                }
            }
        }
    }
    return false;
}

// Kind 2: the walk cells, then their partners in reverse walk order.
bool half_turn_orders(const cell_grid& givens, const solve_profile& stated, std::uint8_t w) {
    std::uint8_t order[clues];
    for (const std::uint8_t rnk : half_turn_strides) {
        for (std::uint8_t s = 0; s < 40; ++s) {
            for (std::uint8_t i = 0; i < clues / 2; ++i) {
                const std::uint8_t h = static_cast<std::uint8_t>((s + i * rnk) % 40);
                order[i] = h;
                order[clues - 1 - i] = static_cast<std::uint8_t>(80 - h);
            }
            if (order_gives(order, givens, 2, stated, w)) return true;
        }
    }
    return false;
}

// Kind 3: the top-left walk, then its three images, each block in reverse walk order.
bool double_mirror_orders(const cell_grid& givens, const solve_profile& stated, std::uint8_t w) {
    constexpr std::uint8_t n = clues / 4;
    std::uint8_t order[clues];
    for (const std::uint8_t rnk : double_mirror_strides) {
        for (std::uint8_t s = 0; s < 16; ++s) {
            for (std::uint8_t j = 0; j < n; ++j) {
                const std::uint8_t q = static_cast<std::uint8_t>((s + j * rnk) % 16);
                const std::uint8_t r = q / 4, c = q % 4;
                order[j] = static_cast<std::uint8_t>(r * 9 + c);
                order[2 * n - 1 - j] = static_cast<std::uint8_t>(r * 9 + 8 - c);
                order[3 * n - 1 - j] = static_cast<std::uint8_t>((8 - r) * 9 + c);
                order[4 * n - 1 - j] = static_cast<std::uint8_t>((8 - r) * 9 + 8 - c);
            }
            if (order_gives(order, givens, 3, stated, w)) return true;
        }
    }
    return false;
}

}  // namespace

bool same_profile(const solve_profile& a, const solve_profile& b) {
    if (a.passes != b.passes) return false;
    for (int t = 0; t < technique_count; ++t) {
        if (a.placed[t] != b.placed[t] || a.ruled_out[t] != b.ruled_out[t]) return false;
    }
    return true;
}

bool profile_of_some_layout_order(std::uint8_t kind, const cell_grid& givens, const solve_profile& stated,
                                  std::uint8_t w) {
    switch (kind) {
        case 0: return mirror_orders(true, givens, kind, stated, w);
        case 1: return mirror_orders(false, givens, kind, stated, w);
        case 2: return half_turn_orders(givens, stated, w);
        case 3: return double_mirror_orders(givens, stated, w);
        default: return false;
    }
}
