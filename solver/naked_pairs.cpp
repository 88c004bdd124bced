// Naked pairs: two cells of a unit whose lists are the same two digits; both digits are
// ruled out for every other cell of the unit. Pairs of positions (j, k), j < k, in
// lexicographic order, reading the live counts: the test reads stored counts only, so a
// filled cell with a stale count of 2 takes part (it is never written to).
#include "search/shared_state.h"
#include "solver/solve_check.h"
#include "solver/units.h"

namespace {

void naked_pairs_of(unit_kind kind, std::uint8_t w) {
    worker_slot& s = slot[w];
    for (std::uint8_t u = 0; u < 9; ++u) {
        for (std::uint8_t j = 0; j < 9; ++j) {
            for (std::uint8_t k = static_cast<std::uint8_t>(j + 1); k < 9; ++k) {
                const cell_ref a = unit_cell(kind, u, j), b = unit_cell(kind, u, k);
                if (s.cand_count[a.row][a.col] != 2 || s.cand_count[b.row][b.col] != 2) continue;
                std::uint8_t onoff[9] = {};
                for (std::uint8_t t = 0; t < 2; ++t) {
                    onoff[s.cand_list[a.row][a.col][t] - 1] = 1;
                    onoff[s.cand_list[b.row][b.col][t] - 1] = 1;
                }
                std::uint8_t ckotae[9];
                std::uint8_t n = 0;
                for (std::uint8_t d = 0; d < 9; ++d) {
                    if (onoff[d]) ckotae[n++] = d;
                }
                if (n != 2) continue;
                for (std::uint8_t p = 0; p < 9; ++p) {
                    if (p == j || p == k) continue;
                    const cell_ref c = unit_cell(kind, u, p);
                    exclude_digit(c.row, c.col, static_cast<std::uint8_t>(ckotae[0] + 1), w);
                    exclude_digit(c.row, c.col, static_cast<std::uint8_t>(ckotae[1] + 1), w);
                }
            }
        }
    }
}

}  // namespace

void naked_pairs_rows(std::uint8_t w) { naked_pairs_of(unit_kind::row, w); }
void naked_pairs_columns(std::uint8_t w) { naked_pairs_of(unit_kind::column, w); }
void naked_pairs_boxes(std::uint8_t w) { naked_pairs_of(unit_kind::box, w); }

void naked_pairs(std::uint8_t w) {
    naked_pairs_rows(w);
    naked_pairs_columns(w);
    naked_pairs_boxes(w);
}
