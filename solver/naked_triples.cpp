// Naked triples: three cells of a unit, each with two or three candidates, whose lists
// hold exactly three digits between them; those digits are ruled out for every other cell
// of the unit. Triples (j, k, m) in lexicographic order on the live counts; stale counts of
// filled cells take part, as with pairs. A union of two digits is no finding.
#include "search/shared_state.h"
#include "solver/solve_check.h"
#include "solver/units.h"

namespace {

bool two_or_three(std::uint8_t count) { return count == 2 || count == 3; }

void naked_triples_of(unit_kind kind, std::uint8_t w) {
    worker_slot& s = slot[w];
    for (std::uint8_t u = 0; u < 9; ++u) {
        for (std::uint8_t j = 0; j < 9; ++j) {
            for (std::uint8_t k = static_cast<std::uint8_t>(j + 1); k < 9; ++k) {
                for (std::uint8_t m = static_cast<std::uint8_t>(k + 1); m < 9; ++m) {
                    const cell_ref cells[3] = {unit_cell(kind, u, j), unit_cell(kind, u, k),
                                               unit_cell(kind, u, m)};
                    bool candidate_triple = true;
                    for (const cell_ref& c : cells) {
                        candidate_triple =
                            candidate_triple && two_or_three(s.cand_count[c.row][c.col]);
                    }
                    if (!candidate_triple) continue;
                    std::uint8_t onoff[9] = {};
                    for (const cell_ref& c : cells) {
                        for (std::uint8_t t = 0; t < s.cand_count[c.row][c.col]; ++t) {
                            onoff[s.cand_list[c.row][c.col][t] - 1] = 1;
                        }
                    }
                    std::uint8_t ckotae[9];
                    std::uint8_t n = 0;
                    for (std::uint8_t d = 0; d < 9; ++d) {
                        if (onoff[d]) ckotae[n++] = d;
                    }
                    if (n != 3) continue;
                    for (std::uint8_t p = 0; p < 9; ++p) {
                        if (p == j || p == k || p == m) continue;
                        const cell_ref c = unit_cell(kind, u, p);
                        for (std::uint8_t t = 0; t < 3; ++t) {
                            exclude_digit(c.row, c.col, static_cast<std::uint8_t>(ckotae[t] + 1), w);
                        }
                    }
                }
            }
        }
    }
}

}  // namespace

void naked_triples_rows(std::uint8_t w) { naked_triples_of(unit_kind::row, w); }
void naked_triples_columns(std::uint8_t w) { naked_triples_of(unit_kind::column, w); }
void naked_triples_boxes(std::uint8_t w) { naked_triples_of(unit_kind::box, w); }

void naked_triples(std::uint8_t w) {
    naked_triples_rows(w);
    naked_triples_columns(w);
    naked_triples_boxes(w);
}
