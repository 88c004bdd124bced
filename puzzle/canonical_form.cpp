#include "puzzle/canonical_form.h"

#include <array>
#include <vector>

namespace {

using column_order = std::array<std::uint8_t, 9>;

// The 1,296 orders of the columns that keep each stack's columns together: the stacks in
// any order, the columns of each stack in any order.
std::array<column_order, 1296> make_column_orders() {
    constexpr std::uint8_t perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    std::array<column_order, 1296> orders{};
    int n = 0;
    for (const auto& stacks : perms) {
        for (const auto& a : perms) {
            for (const auto& b : perms) {
                for (const auto& c : perms) {
                    const std::uint8_t(*within[3])[3] = {&a, &b, &c};
                    column_order& o = orders[static_cast<std::size_t>(n++)];
                    for (int s = 0; s < 3; ++s) {
                        for (int k = 0; k < 3; ++k) {
                            o[static_cast<std::size_t>(s * 3 + k)] =
                                static_cast<std::uint8_t>(stacks[s] * 3 + (*within[s])[k]);
                        }
                    }
                }
            }
        }
    }
    return orders;
}
const std::array<column_order, 1296> column_orders = make_column_orders();

// An image built as far as some row: which grid (as given or transposed), which column
// order, the source rows taken, the source band of the image band being built, and the
// names given so far.
struct partial_image {
    std::uint8_t transposed;
    std::uint16_t columns;
    std::uint16_t rows_taken;
    std::uint8_t band;
    std::uint8_t next_name;
    std::uint8_t name[10];  // name[d]: the image's name for digit d, 0 while not met
};

}  // namespace

void canonical_form(const cell_grid& cells, cell_grid& form) {
    std::uint8_t grid[2][9][9];
    int givens = 0;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            grid[0][r][c] = cells[r * 9 + c];
            grid[1][c][r] = cells[r * 9 + c];
            if (cells[r * 9 + c] != 0) ++givens;
        }
    }
    for (std::uint8_t& v : form) v = 0;

    std::vector<partial_image> now, next;
    now.reserve(2 * 1296);
    for (std::uint8_t t = 0; t < 2; ++t) {
        for (std::uint16_t o = 0; o < 1296; ++o) now.push_back({t, o, 0, 0, 1, {}});
    }
    int placed = 0;
    for (int k = 0; k < 9 && placed < givens; ++k) {
        std::uint8_t best[9];
        bool have_best = false;
        next.clear();
        for (const partial_image& p : now) {
            for (std::uint8_t r = 0; r < 9; ++r) {
                // Row k of the image starts a band at k = 0, 3, 6 (any band not taken yet),
                // else continues the band it is in.
                const std::uint8_t band = static_cast<std::uint8_t>(r / 3);
                if (p.rows_taken >> r & 1) continue;
                if (k % 3 == 0 ? (p.rows_taken >> (band * 3) & 7) != 0 : band != p.band) continue;
                partial_image q = p;
                std::uint8_t row[9];
                const column_order& order = column_orders[p.columns];
                for (int j = 0; j < 9; ++j) {
                    const std::uint8_t v = grid[p.transposed][r][order[static_cast<std::size_t>(j)]];
                    if (v != 0 && q.name[v] == 0) q.name[v] = q.next_name++;
                    row[j] = v == 0 ? 0 : q.name[v];
                }
                int order_vs_best = 0;
                for (int j = 0; have_best && j < 9 && order_vs_best == 0; ++j) {
                    order_vs_best = row[j] < best[j] ? -1 : (row[j] > best[j] ? 1 : 0);
                }
                if (have_best && order_vs_best > 0) continue;
                if (!have_best || order_vs_best < 0) {
                    for (int j = 0; j < 9; ++j) best[j] = row[j];
                    have_best = true;
                    next.clear();
                }
                q.rows_taken = static_cast<std::uint16_t>(q.rows_taken | 1u << r);
                q.band = band;
                next.push_back(q);
            }
        }
        for (int j = 0; j < 9; ++j) {
            form[k * 9 + j] = best[j];
            if (best[j] != 0) ++placed;
        }
        now.swap(next);
    }
}

std::string canonical_text(const cell_grid& cells) {
    cell_grid form;
    canonical_form(cells, form);
    return puzzle_text(form);
}
