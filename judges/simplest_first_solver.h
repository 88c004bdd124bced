// The simplest-first solver of the rating and of its explanations (judges/rating.h says how
// it chooses its steps): the candidates of every empty cell, and two methods a technique. A
// step takes one deduction, the first in scan order, for the explanations; a round takes
// every deduction the candidates allow at its start, together, for the rating, so that what
// it counts does not depend on the order in which units, cells or digits are scanned. Only
// judges/solve_steps.cpp and judges/rating.cpp drive it.
#pragma once

#include <algorithm>
#include <bit>
#include <iterator>

#include "judges/solve_steps.h"
#include "judges/units.h"
#include "puzzle/puzzle.h"
#include "bits/bits.h"

class simplest_first_solver {
    using mask = digit_mask;

public:
    // False when the givens clash or hold something other than 0-9.
    bool start(const cell_grid& givens) {
        for (mask& m : cand_) m = all_digits;
        for (int i = 0; i < 81; ++i) {
            const int d = givens[i];
            if (d == 0) continue;
            if (d > 9 || (cand_[i] & bit(d)) == 0) return false;
            place(i, d);
        }
        return true;
    }

    // Each step taken from now on is described in `*record` (nothing is recorded when it is
    // null); the caller clears the record before each step.
    void record_to(solve_step* record) { record_ = record; }

    bool solved() const { return empty_ == 0; }
    const cell_grid& grid() const { return grid_; }

    // An empty cell without candidates, or a unit with a digit missing that no cell can take,
    // or a round that met two placements at odds (only a puzzle without solution has them).
    bool contradiction() const {
        int cell, unit, digit;
        return broken_ || find_contradiction(cell, unit, digit);
    }

    // Where contradiction() finds one: the first empty cell without candidates, else the
    // first unit and the lowest digit it cannot place. False, with cell and unit -1, when
    // there is none.
    bool find_contradiction(int& cell, int& unit, int& digit) const {
        cell = unit = -1;
        digit = 0;
        for (int i = 0; i < 81; ++i) {
            if (grid_[i] == 0 && cand_[i] == 0) {
                cell = i;
                return true;
            }
        }
        for (int u = 0; u < 27; ++u) {
            mask covered = 0;
            for (const std::uint8_t c : units.cell[u]) covered |= grid_[c] != 0 ? bit(grid_[c]) : cand_[c];
            if (covered != all_digits) {
                unit = u;
                digit = std::countr_one(covered) + 1;
                return true;
            }
        }
        return false;
    }

    // Each technique takes one step if it can (judges/rating.h says which) and says whether
    // it did.

    // Units in the order rows, columns, boxes; digits from 1 up.
    bool hidden_single() {
        for (int u = 0; u < 27; ++u) {
            const auto& unit = units.cell[u];
            for (int d = 1; d <= 9; ++d) {
                int count = 0, at = -1;
                for (const std::uint8_t c : unit) {
                    if (grid_[c] == d) count = 9;
                    if (grid_[c] == 0 && (cand_[c] & bit(d)) != 0) ++count, at = c;
                }
                if (count == 1) {
                    place(at, d);
                    if (record_ != nullptr) record_placement(at, d, u);
                    return true;
                }
            }
        }
        return false;
    }

    // Cells row by row.
    bool naked_single() {
        for (int i = 0; i < 81; ++i) {
            if (grid_[i] == 0 && std::popcount(cand_[i]) == 1) {
                const int d = std::countr_zero(cand_[i]) + 1;
                place(i, d);
                if (record_ != nullptr) record_placement(i, d, 0);
                return true;
            }
        }
        return false;
    }

    // Two empty cells of a unit with the same two candidates; the first finding that rules
    // something out, in unit order, then by the cells' positions.
    bool naked_pair() {
        return each_naked_pair([&](int u, mask digits, mask members) { return take_subset(u, digits, members); });
    }

    // Three empty cells of a unit, each with two or three candidates, holding three digits
    // between them.
    bool naked_triple() {
        return each_naked_triple([&](int u, mask digits, mask members) { return take_subset(u, digits, members); });
    }

    // A digit possible in exactly two cells of each of two rows, in the same two columns,
    // is ruled out of the rest of those columns; then the same with rows and columns
    // exchanged. Digits from 1 up, rows before columns.
    bool x_wing() {
        return each_x_wing([&](int d, bool by_rows, int l1, int l2, mask places) {
            bool changed = false;
            each_x_wing_target(by_rows, l1, l2, places, [&](int c) { changed |= rule_out(c, bit(d)); });
            if (changed && record_ != nullptr) record_x_wing(d, by_rows, l1, l2, places);
            return changed;
        });
    }

    // Each round takes every deduction of its technique that the candidates at its start
    // allow, all at once, and returns how many there were: cells placed for the singles,
    // findings that rule something out for the others (the same pair in a row and its box
    // is two findings when it rules out in both). 0: the technique has nothing to do. The
    // rating counts the cells, and the other rounds as one step each.

    int hidden_single_round() {
        mask found[81] = {};
        for (const auto& unit : units.cell) {
            // The digits the unit's empty cells allow once, and those they allow more often
            // or the unit already holds.
            mask once = 0, not_once = 0;
            for (const std::uint8_t c : unit) {
                const mask m = grid_[c] != 0 ? bit(grid_[c]) : cand_[c];
                not_once = static_cast<mask>(not_once | (once & m) | (grid_[c] != 0 ? m : 0));
                once = static_cast<mask>(once | m);
            }
            const mask single = static_cast<mask>(once & ~not_once);
            if (single == 0) continue;
            for (const std::uint8_t c : unit) {
                if (grid_[c] == 0) found[c] = static_cast<mask>(found[c] | (cand_[c] & single));
            }
        }
        return place_all(found);
    }

    int naked_single_round() {
        mask found[81] = {};
        for (int i = 0; i < 81; ++i) {
            if (grid_[i] == 0 && std::popcount(cand_[i]) == 1) found[i] = cand_[i];
        }
        return place_all(found);
    }

    int naked_pair_round() {
        mask out[81] = {};
        int findings = 0;
        each_naked_pair([&](int u, mask digits, mask members) {
            findings += mark_in_unit(units.cell[u], digits, members, out);
            return false;
        });
        rule_out_all(out);
        return findings;
    }

    int naked_triple_round() {
        mask out[81] = {};
        int findings = 0;
        each_naked_triple([&](int u, mask digits, mask members) {
            findings += mark_in_unit(units.cell[u], digits, members, out);
            return false;
        });
        rule_out_all(out);
        return findings;
    }

    // Rows and columns alike: an X-wing in two rows and one in two columns are two findings,
    // even when they rule out the same candidates.
    int x_wing_round() {
        mask out[81] = {};
        int findings = 0;
        each_x_wing([&](int d, bool by_rows, int l1, int l2, mask places) {
            bool rules_out = false;
            each_x_wing_target(by_rows, l1, l2, places, [&](int c) {
                if ((open_mask(c) & bit(d)) == 0) return;
                out[c] = static_cast<mask>(out[c] | bit(d));
                rules_out = true;
            });
            findings += rules_out;
            return false;
        });
        rule_out_all(out);
        return findings;
    }

private:
    // Every naked pair on the candidates as they stand: two empty cells of a unit with the
    // same two candidates, in unit order, then by the cells' positions, handed to
    // `found(unit, digits, members)` (members: the cells' positions in the unit, as bits)
    // until it returns true. Returns whether it did.
    template <class Found>
    bool each_naked_pair(Found&& found) {
        for (int u = 0; u < 27; ++u) {
            const auto& unit = units.cell[u];
            for (int j = 0; j < 9; ++j) {
                const mask a = open_mask(unit[j]);
                if (std::popcount(a) != 2) continue;
                for (int k = j + 1; k < 9; ++k) {
                    if (open_mask(unit[k]) == a && found(u, a, static_cast<mask>(bit_of(j) | bit_of(k)))) return true;
                }
            }
        }
        return false;
    }

    // Every naked triple likewise: three empty cells of a unit, each with two or three
    // candidates, holding three digits between them.
    template <class Found>
    bool each_naked_triple(Found&& found) {
        for (int u = 0; u < 27; ++u) {
            const auto& unit = units.cell[u];
            for (int j = 0; j < 9; ++j) {
                if (!triple_member(unit[j])) continue;
                for (int k = j + 1; k < 9; ++k) {
                    if (!triple_member(unit[k])) continue;
                    for (int m = k + 1; m < 9; ++m) {
                        if (!triple_member(unit[m])) continue;
                        const mask digits = cand_[unit[j]] | cand_[unit[k]] | cand_[unit[m]];
                        if (std::popcount(digits) == 3 &&
                            found(u, digits, static_cast<mask>(bit_of(j) | bit_of(k) | bit_of(m)))) {
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    }

    // One step of a naked pair or triple: its digits ruled out of the rest of the unit, and
    // the step recorded; false when that rules nothing out.
    bool take_subset(int u, mask digits, mask members) {
        if (!rule_out_in_unit(units.cell[u], digits, members)) return false;
        if (record_ != nullptr) record_subset(u, digits, members);
        return true;
    }

    // Every X-wing pattern on the candidates as they stand: a digit with exactly the same two
    // places in two lines (rows, then columns; digits from 1 up; line pairs in order), handed
    // to `found(digit, by_rows, line1, line2, places)` until it returns true. Returns whether
    // it did.
    template <class Found>
    bool each_x_wing(Found&& found) {
        for (const bool by_rows : {true, false}) {
            for (int d = 1; d <= 9; ++d) {
                mask where[9];
                lines_of(d, by_rows, where);
                for (int l1 = 0; l1 < 9; ++l1) {
                    if (std::popcount(where[l1]) != 2) continue;
                    for (int l2 = l1 + 1; l2 < 9; ++l2) {
                        if (where[l2] == where[l1] && found(d, by_rows, l1, l2, where[l1])) return true;
                    }
                }
            }
        }
        return false;
    }

    // The cells an X-wing in lines l1 and l2 at `places` rules its digit out of: those places
    // in every other line, line by line.
    template <class Each>
    static void each_x_wing_target(bool by_rows, int l1, int l2, mask places, Each&& each) {
        for (int l = 0; l < 9; ++l) {
            if (l == l1 || l == l2) continue;
            for (mask ps = places; ps != 0; ps = bits::without_lowest(ps)) {
                const int p = std::countr_zero(ps);
                each(by_rows ? l * 9 + p : p * 9 + l);
            }
        }
    }

    cell_grid grid_ = {};
    mask cand_[81] = {};
    int empty_ = 81;
    solve_step* record_ = nullptr;
    bool broken_ = false;

    // Places every cell's one found digit; a cell found for two digits, or a digit found
    // twice among peers, breaks the solve (see contradiction()). Returns the cells found.
    int place_all(const mask (&found)[81]) {
        int cells = 0;
        for (int i = 0; i < 81; ++i) {
            if (found[i] == 0) continue;
            ++cells;
            if (std::popcount(found[i]) != 1 || (cand_[i] & found[i]) == 0) {
                broken_ = true;
                continue;
            }
            place(i, std::countr_zero(found[i]) + 1);
        }
        return cells;
    }

    // Marks `digits` in `out` for the unit's empty cells outside the positions in `keep` that
    // hold one of them; true when there was such a cell.
    bool mark_in_unit(const std::uint8_t (&unit)[9], mask digits, mask keep, mask (&out)[81]) const {
        bool any = false;
        for (int p = 0; p < 9; ++p) {
            const int c = unit[p];
            if ((keep & bit_of(p)) != 0 || (open_mask(c) & digits) == 0) continue;
            out[c] = static_cast<mask>(out[c] | digits);
            any = true;
        }
        return any;
    }

    void rule_out_all(const mask (&out)[81]) {
        for (int i = 0; i < 81; ++i) cand_[i] = static_cast<mask>(cand_[i] & ~out[i]);
    }

    // Bit p of where[l]: d is possible at position p of row l (or of column l).
    void lines_of(int d, bool by_rows, mask (&where)[9]) const {
        for (int l = 0; l < 9; ++l) {
            where[l] = 0;
            for (int p = 0; p < 9; ++p) {
                const int c = by_rows ? l * 9 + p : p * 9 + l;
                if (open_mask(c) & bit(d)) where[l] = static_cast<mask>(where[l] | bit_of(p));
            }
        }
    }

    static mask bit(int d) { return digit_bit(d); }
    static mask bit_of(int position) { return static_cast<mask>(1u << position); }

    mask open_mask(int c) const { return grid_[c] == 0 ? cand_[c] : 0; }
    bool triple_member(int c) const {
        const int n = std::popcount(open_mask(c));
        return n == 2 || n == 3;
    }

    void place(int c, int d) {
        grid_[c] = static_cast<std::uint8_t>(d);
        cand_[c] = 0;
        --empty_;
        for (const std::uint8_t p : units.peer[c]) cand_[p] = static_cast<mask>(cand_[p] & ~bit(d));
    }

    // Rules `digits` out of cell c; true when that changed something.
    bool rule_out(int c, mask digits) {
        if (grid_[c] != 0 || (cand_[c] & digits) == 0) return false;
        if (record_ != nullptr && record_->removed_count < std::size(record_->removed)) {
            // Only a finding that rules something out is a step, so whatever is recorded
            // here belongs to the step being taken.
            record_->removed[record_->removed_count++] = {static_cast<std::uint8_t>(c),
                                                          static_cast<std::uint16_t>(cand_[c] & digits)};
        }
        cand_[c] = static_cast<mask>(cand_[c] & ~digits);
        return true;
    }

    void record_placement(int c, int d, int unit) {
        record_->cell = static_cast<std::uint8_t>(c);
        record_->digit = static_cast<std::uint8_t>(d);
        record_->unit = static_cast<std::uint8_t>(unit);
    }

    void record_subset(int unit, mask digits, mask members) {
        record_->unit = static_cast<std::uint8_t>(unit);
        record_->digits = digits;
        for (mask m = members; m != 0; m = bits::without_lowest(m)) {
            record_->cells[record_->cell_count++] = units.cell[unit][std::countr_zero(m)];
        }
    }

    // Lines and cover as unit numbers: rows 0-8, columns 9-17.
    void record_x_wing(int d, bool by_rows, int l1, int l2, mask positions) {
        const int line_base = by_rows ? 0 : 9, cover_base = by_rows ? 9 : 0;
        record_->digit = static_cast<std::uint8_t>(d);
        record_->lines[0] = static_cast<std::uint8_t>(line_base + l1);
        record_->lines[1] = static_cast<std::uint8_t>(line_base + l2);
        record_->cover[0] = static_cast<std::uint8_t>(cover_base + std::countr_zero(positions));
        record_->cover[1] = static_cast<std::uint8_t>(cover_base + static_cast<int>(bits::highest_index(positions)));
    }

    // Rules `digits` out of the unit's empty cells outside the positions in `keep`.
    bool rule_out_in_unit(const std::uint8_t (&unit)[9], mask digits, mask keep) {
        bool changed = false;
        for (int p = 0; p < 9; ++p) {
            if ((keep & bit_of(p)) == 0) changed |= rule_out(unit[p], digits);
        }
        return changed;
    }
};
