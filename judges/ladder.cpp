// The human technique ladder (judges/ladder.h): the board of candidates, one finder per
// technique, and the loop that takes rounds of the simplest technique until the grid is full
// or nothing fits.
//
// Scan orders, shared by every finder unless it says otherwise: units are numbered as
// judges/units.h numbers them (rows 0-8, columns 9-17, boxes 18-26), cells row by row (r1c1
// first), digits from 1 up. A finder meets the instances that rule something out in that
// order: for a round it keeps them all (the order is then the order of the round's steps),
// for ladder_find it stops at the first.
#include "judges/ladder.h"

#include <bit>
#include <cstring>

#include "bits/bits.h"
#include "judges/units.h"

namespace {

using mask = digit_mask;

int popcount(unsigned x) { return std::popcount(x); }
int lowest_digit(unsigned m) { return std::countr_zero(m) + 1; }

// The unit numbers of each cell: its row, column and box (as judges/units.h numbers them).
constexpr int row_unit(int cell) { return cell / 9; }
constexpr int col_unit(int cell) { return 9 + cell % 9; }
constexpr int box_unit(int cell) { return 18 + cell / 27 * 3 + cell % 9 / 3; }

// A set of cells as 81 bits, cell i at bit i.
struct cellset {
    std::uint64_t lo = 0, hi = 0;  // cells 0-63, 64-80

    constexpr void add(int c) {
        if (c < 64) lo |= std::uint64_t{1} << c;
        else hi |= std::uint64_t{1} << (c - 64);
    }
    constexpr bool has(int c) const { return c < 64 ? (lo >> c & 1) != 0 : (hi >> (c - 64) & 1) != 0; }
    constexpr cellset operator&(const cellset& o) const { return {lo & o.lo, hi & o.hi}; }
    constexpr bool operator==(const cellset&) const = default;
    constexpr bool empty() const { return lo == 0 && hi == 0; }
};

// Each cell's 20 peers as a set.
struct peer_sets {
    cellset of[81];
    constexpr peer_sets() : of{} {
        for (int c = 0; c < 81; ++c) {
            for (int p = 0; p < 20; ++p) of[c].add(units.peer[c][p]);
        }
    }
};
inline constexpr peer_sets peers;

bool sees(int a, int b) { return a != b && peers.of[a].has(b); }

// The candidates of the empty cells and the digits placed; `left` counts the empty cells.
struct board {
    std::uint8_t value[81];
    mask cand[81];
    int left;
};

// Where digit d can still go in unit u: bit p set when the unit's cell p holds d as a candidate.
mask places(const board& b, int u, int d) {
    const mask bit = digit_bit(d);
    mask m = 0;
    for (int p = 0; p < 9; ++p) {
        if (b.cand[units.cell[u][p]] & bit) m = static_cast<mask>(m | 1u << p);
    }
    return m;
}

// The digits placed in unit u.
mask placed_in(const board& b, int u) {
    mask m = 0;
    for (int p = 0; p < 9; ++p) {
        const int v = b.value[units.cell[u][p]];
        if (v) m = static_cast<mask>(m | digit_bit(v));
    }
    return m;
}

// Puts digit d in cell c and rules it out of the cell's peers.
void place(board& b, int c, int d) {
    b.value[c] = static_cast<std::uint8_t>(d);
    b.cand[c] = 0;
    --b.left;
    const mask off = static_cast<mask>(~digit_bit(d));
    for (int p = 0; p < 20; ++p) b.cand[units.peer[c][p]] &= off;
}

// True when the board can no longer be completed: an empty cell without candidates, or a unit
// where a digit is neither placed nor possible.
bool broken(const board& b) {
    for (int c = 0; c < 81; ++c) {
        if (!b.value[c] && !b.cand[c]) return true;
    }
    for (int u = 0; u < 27; ++u) {
        mask seen = 0;
        for (int p = 0; p < 9; ++p) {
            const int c = units.cell[u][p];
            seen = static_cast<mask>(seen | b.cand[c] | (b.value[c] ? digit_bit(b.value[c]) : 0));
        }
        if (seen != all_digits) return true;
    }
    return false;
}

// One instance a finder found: its technique, placement and removals.
struct instance {
    ladder_technique tech;
    std::int8_t unit;
    std::int16_t cell;
    std::uint8_t digit;
    mask out[81];
};

// Every instance of one technique on one board: a round. Taking them all together makes the
// path the same for every image of a puzzle, whatever order the scans meet them in. A round
// holds at most `round_capacity` instances (no board has come near it); the finder stops there.
inline constexpr int round_capacity = 160;
struct round_found {
    int n = 0;
    instance at[round_capacity];
    std::vector<std::string>* words = nullptr;  // each instance's words, when steps are written
};

// What a finder found: a placement (cell, digit) or candidates to rule out (out[cell]), and,
// when `words` is not null, the step in words (without its list of removals, which the loop
// adds). A finder writes `out` only with candidates still on the board, and only for an
// instance it records (see record), so a finder that finds nothing leaves it clear.
struct finding {
    ladder_technique tech{};
    int cell = -1;
    int digit = 0;
    mask out[81];
    std::string* words = nullptr;
    // When set, a finder offers each instance it finds to `accept`, which may refuse it (the
    // finder then clears `out` and looks further) or add to it (the direct techniques' single).
    bool (*accept)(const board&, finding&) = nullptr;
    int unit = -1;    // the unit of a direct technique's hidden single
    int within = -1;  // where that single counts: any unit (-1), boxes only (box_singles), or this unit
    ladder_technique as = ladder_technique_count;  // a direct technique: the name its instances take
    round_found* round = nullptr;  // when set, every instance is kept here, not just the first
};

inline constexpr int box_singles = -2;


// Keeps the instance the finder has just filled in. True when the finder should stop: only
// the first instance is wanted (no round), or the round is full. With a round, `f` is cleared
// for the next instance.
bool record(finding& f) {
    if (f.as != ladder_technique_count) {
        f.tech = f.as;
        if (f.words) *f.words = "direct " + *f.words;
    }
    if (!f.round) return true;
    round_found& r = *f.round;
    if (r.n < round_capacity) {
        instance& i = r.at[r.n++];
        i.tech = f.tech;
        i.unit = static_cast<std::int8_t>(f.unit);
        i.cell = static_cast<std::int16_t>(f.cell);
        i.digit = static_cast<std::uint8_t>(f.digit);
        std::memcpy(i.out, f.out, sizeof i.out);
        if (r.words) r.words->push_back(f.words ? *f.words : std::string());
    }
    std::memset(f.out, 0, sizeof f.out);
    f.cell = -1;
    f.digit = 0;
    f.unit = -1;
    return r.n >= round_capacity;
}

// What a finder returns when its scan ends: whether its round holds any instance.
bool found_any(const finding& f) { return f.round && f.round->n > 0; }

// True when the finding's instance stands: there is no `accept`, or it takes the instance.
// A refused instance leaves `out` clear again.
bool accepted(const board& b, finding& f) {
    if (!f.accept || f.accept(b, f)) return true;
    std::memset(f.out, 0, sizeof f.out);
    return false;
}

// The direct techniques: an instance whose removals leave a digit with one place in a unit
// where it had more, and that hidden single placed in the same step. For direct pointing the
// single must be in a box; for a direct hidden subset, in the subset's own unit (these are the
// forms whose values match the ER scale on the calibration data; a direct claiming, whose
// single can only be in a line, did not and is left out). Boxes before lines, units in order,
// digits from 1 up.
bool accept_direct(const board& b, finding& f) {
    board after = b;
    for (int c = 0; c < 81; ++c) after.cand[c] = static_cast<mask>(after.cand[c] & ~f.out[c]);
    for (int k = 0; k < 27; ++k) {
        const int u = k < 9 ? 18 + k : k - 9;
        if (f.within >= 0 && u != f.within) continue;
        if (f.within == box_singles && u < 18) continue;
        const mask missing = static_cast<mask>(all_digits & ~placed_in(b, u));
        for (int d = 1; d <= 9; ++d) {
            if (!(missing & digit_bit(d))) continue;
            const mask w = places(after, u, d);
            if (popcount(w) != 1 || popcount(places(b, u, d)) < 2) continue;
            f.cell = units.cell[u][std::countr_zero(w)];
            f.digit = d;
            f.unit = u;
            return true;
        }
    }
    return false;
}

// ---- words ----

// "a", "a and b", "a, b and c".
std::string list_text(const std::string* items, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i > 0) s += i == n - 1 ? " and " : ", ";
        s += items[i];
    }
    return s;
}

std::string digits_text(unsigned m) {
    std::string items[9];
    int n = 0;
    for (int d = 1; d <= 9; ++d) {
        if (m & digit_bit(d)) items[n++] = std::to_string(d);
    }
    return list_text(items, n);
}

std::string cells_text(const int* cells, int n) {
    std::string items[81];
    for (int i = 0; i < n; ++i) items[i] = cell_name(cells[i]);
    return list_text(items, n);
}

// "7 from r5c7 and r5c8, 3 from r2c2", digits with the same cells together ("1, 8 and 9 from
// r2c2"): from the lowest digit up, each group's cells in row order.
std::string removals_text(const mask* out) {
    std::string s;
    mask done = 0;
    for (int d = 1; d <= 9; ++d) {
        if (done & digit_bit(d)) continue;
        cellset cells;
        for (int c = 0; c < 81; ++c) {
            if (out[c] & digit_bit(d)) cells.add(c);
        }
        if (cells.empty()) continue;
        mask group = 0;
        for (int e = d; e <= 9; ++e) {
            cellset other;
            for (int c = 0; c < 81; ++c) {
                if (out[c] & digit_bit(e)) other.add(c);
            }
            if (other == cells) group = static_cast<mask>(group | digit_bit(e));
        }
        done = static_cast<mask>(done | group);
        int list[81], n = 0;
        for (int c = 0; c < 81; ++c) {
            if (cells.has(c)) list[n++] = c;
        }
        if (!s.empty()) s += ", ";
        s += digits_text(group) + " from " + cells_text(list, n);
    }
    return s;
}

// Rules out digits `m` from cell c as far as the board still holds them; true when any was.
bool rule_out(const board& b, finding& f, int c, unsigned m) {
    const mask hit = static_cast<mask>(b.cand[c] & m);
    if (!hit) return false;
    f.out[c] = static_cast<mask>(f.out[c] | hit);
    return true;
}

// Records a placement; true when the finder should stop (see record).
bool place_found(finding& f, ladder_technique t, int c, int d) {
    f.tech = t;
    f.cell = c;
    f.digit = d;
    return record(f);
}

// ---- singles ----

// Full house: a unit with one empty cell left takes the one digit it lacks. Units in order.
bool find_full_house(const board& b, finding& f) {
    for (int u = 0; u < 27; ++u) {
        int empty = -1, n = 0;
        for (int p = 0; p < 9 && n < 2; ++p) {
            const int c = units.cell[u][p];
            if (!b.value[c]) empty = c, ++n;
        }
        if (n != 1 || popcount(b.cand[empty]) != 1) continue;
        const int d = lowest_digit(b.cand[empty]);
        if (f.words) *f.words = cell_name(empty) + " = " + std::to_string(d) + ": full house in " + unit_name(u);
        if (place_found(f, tech_full_house, empty, d)) return true;
    }
    return found_any(f);
}

// Hidden single: the one cell of a unit that can take a digit. Units from `first` to `last`
// in order, digits from 1 up within each.
bool find_hidden_single(const board& b, finding& f, int first, int last, ladder_technique t) {
    for (int u = first; u <= last; ++u) {
        const mask missing = static_cast<mask>(all_digits & ~placed_in(b, u));
        for (int d = 1; d <= 9; ++d) {
            if (!(missing & digit_bit(d))) continue;
            const mask where = places(b, u, d);
            if (popcount(where) != 1) continue;
            const int c = units.cell[u][std::countr_zero(where)];
            if (f.words) *f.words = cell_name(c) + " = " + std::to_string(d) + ": hidden single in " + unit_name(u);
            if (place_found(f, t, c, d)) return true;
        }
    }
    return found_any(f);
}

// Naked single: a cell with one candidate left. Cells in order.
bool find_naked_single(const board& b, finding& f) {
    for (int c = 0; c < 81; ++c) {
        if (b.value[c] || popcount(b.cand[c]) != 1) continue;
        const int d = lowest_digit(b.cand[c]);
        if (f.words) *f.words = cell_name(c) + " = " + std::to_string(d) + ": naked single";
        if (place_found(f, tech_naked_single, c, d)) return true;
    }
    return found_any(f);
}

// ---- locked candidates ----

// Pointing: a digit's places in a box all lie in one row or column, so the rest of that line
// cannot take it. Boxes in order, digits from 1 up, the row before the column.
bool find_pointing(const board& b, finding& f) {
    for (int box = 18; box < 27; ++box) {
        for (int d = 1; d <= 9; ++d) {
            const mask where = places(b, box, d);
            if (popcount(where) < 2) continue;
            const int c0 = units.cell[box][std::countr_zero(where)];
            for (int line : {row_unit(c0), col_unit(c0)}) {
                bool inside = true;
                for (int p = 0; p < 9; ++p) {
                    if ((where >> p & 1) && !(line < 9 ? row_unit(units.cell[box][p]) == line
                                                       : col_unit(units.cell[box][p]) == line)) {
                        inside = false;
                    }
                }
                if (!inside) continue;
                bool any = false;
                for (int p = 0; p < 9; ++p) {
                    const int c = units.cell[line][p];
                    if (box_unit(c) != box) any |= rule_out(b, f, c, digit_bit(d));
                }
                f.within = box_singles;
                if (!any || !accepted(b, f)) continue;
                f.tech = tech_pointing;
                if (f.words) {
                    *f.words = "pointing: the " + std::to_string(d) + "s of " + unit_name(box) + " lie in " +
                               unit_name(line);
                }
                if (record(f)) return true;
            }
        }
    }
    return found_any(f);
}

// Claiming: a digit's places in a row or column all lie in one box, so the rest of that box
// cannot take it. Rows, then columns, digits from 1 up.
bool find_claiming(const board& b, finding& f) {
    for (int line = 0; line < 18; ++line) {
        for (int d = 1; d <= 9; ++d) {
            const mask where = places(b, line, d);
            if (popcount(where) < 2) continue;
            const int box = box_unit(units.cell[line][std::countr_zero(where)]);
            bool inside = true;
            for (int p = 0; p < 9; ++p) {
                if ((where >> p & 1) && box_unit(units.cell[line][p]) != box) inside = false;
            }
            if (!inside) continue;
            bool any = false;
            for (int p = 0; p < 9; ++p) {
                const int c = units.cell[box][p];
                const bool on_line = line < 9 ? row_unit(c) == line : col_unit(c) == line;
                if (!on_line) any |= rule_out(b, f, c, digit_bit(d));
            }
            if (!any) continue;
            f.tech = tech_claiming;
            if (f.words) {
                *f.words = "claiming: the " + std::to_string(d) + "s of " + unit_name(line) + " lie in " +
                           unit_name(box);
            }
            if (record(f)) return true;
        }
    }
    return found_any(f);
}

// ---- naked and hidden subsets ----

// The next n-element subset of {0..k-1} after `pick` in lexicographic order; false past the last.
bool next_combination(int* pick, int n, int k) {
    int i = n - 1;
    while (i >= 0 && pick[i] == k - n + i) --i;
    if (i < 0) return false;
    ++pick[i];
    for (int j = i + 1; j < n; ++j) pick[j] = pick[j - 1] + 1;
    return true;
}

const char* subset_word(int n) { return n == 2 ? "pair" : n == 3 ? "triple" : "quad"; }

// Naked subset of size n: n empty cells of a unit whose candidates together are n digits, so
// the unit's other cells cannot take those digits. Units in order; within a unit the cells
// (of 2 to n candidates) in lexicographic order of their positions.
bool find_naked_subset(const board& b, finding& f, int n, ladder_technique t) {
    for (int u = 0; u < 27; ++u) {
        int cells[9];
        int k = 0;
        for (int p = 0; p < 9; ++p) {
            const int c = units.cell[u][p];
            const int size = popcount(b.cand[c]);
            if (!b.value[c] && size >= 2 && size <= n) cells[k++] = c;
        }
        if (k < n) continue;
        int pick[4] = {0, 1, 2, 3};
        do {
            mask digits = 0;
            for (int i = 0; i < n; ++i) digits = static_cast<mask>(digits | b.cand[cells[pick[i]]]);
            if (popcount(digits) != n) continue;
            bool any = false;
            for (int p = 0; p < 9; ++p) {
                const int c = units.cell[u][p];
                bool member = false;
                for (int i = 0; i < n; ++i) member |= cells[pick[i]] == c;
                if (!member) any |= rule_out(b, f, c, digits);
            }
            if (!any) continue;
            f.tech = t;
            if (f.words) {
                int chosen[4];
                for (int i = 0; i < n; ++i) chosen[i] = cells[pick[i]];
                *f.words = std::string("naked ") + subset_word(n) + ": " + cells_text(chosen, n) + " hold only " +
                           digits_text(digits) + " in " + unit_name(u);
            }
            if (record(f)) return true;
        } while (next_combination(pick, n, k));
    }
    return found_any(f);
}

// Hidden subset of size n: n digits of a unit that can go only in the same n cells, so those
// cells hold no other digit. Units in order; within a unit the digits (of 2 to n places) in
// lexicographic order.
bool find_hidden_subset(const board& b, finding& f, int n, ladder_technique t) {
    for (int u = 0; u < 27; ++u) {
        int digits[9];
        mask where[9];
        int k = 0;
        for (int d = 1; d <= 9; ++d) {
            const mask w = places(b, u, d);
            if (popcount(w) >= 2 && popcount(w) <= n) digits[k] = d, where[k++] = w;
        }
        if (k < n) continue;
        int pick[4] = {0, 1, 2, 3};
        do {
            mask cells = 0, chosen = 0;
            for (int i = 0; i < n; ++i) {
                cells = static_cast<mask>(cells | where[pick[i]]);
                chosen = static_cast<mask>(chosen | digit_bit(digits[pick[i]]));
            }
            if (popcount(cells) != n) continue;
            bool any = false;
            int list[4], m = 0;
            for (int p = 0; p < 9; ++p) {
                if (!(cells >> p & 1)) continue;
                const int c = units.cell[u][p];
                list[m++] = c;
                any |= rule_out(b, f, c, static_cast<mask>(all_digits & ~chosen));
            }
            f.within = u;
            if (!any || !accepted(b, f)) continue;
            f.tech = t;
            if (f.words) {
                *f.words = std::string("hidden ") + subset_word(n) + ": " + digits_text(chosen) + " of " +
                           unit_name(u) + " lie only in " + cells_text(list, m);
            }
            if (record(f)) return true;
        } while (next_combination(pick, n, k));
    }
    return found_any(f);
}

// ---- fish ----

// The unit of line i (0-8) of one orientation: rows when `columns` is false, else columns.
int line_unit(bool columns, int i) { return columns ? 9 + i : i; }

const char* fish_word(int n) { return n == 2 ? "x-wing" : n == 3 ? "swordfish" : "jellyfish"; }

// "rows 2 and 7" or "columns 3, 5 and 8" from the line numbers (0-8).
std::string lines_text(bool columns, const int* lines, int n) {
    std::string items[4];
    for (int i = 0; i < n; ++i) items[i] = std::to_string(lines[i] + 1);
    return std::string(columns ? "columns " : "rows ") + list_text(items, n);
}

// Fish of size n (x-wing 2, swordfish 3, jellyfish 4) on one digit: n base lines whose places
// for it lie in n cover lines across them, so the cover lines hold it only in the base lines.
// Finned (and sashimi, where a base line keeps at most one place in the cover): the base lines'
// places outside the cover (the fins) all lie in one box; then only the cover cells in that box
// lose the digit. Digits from 1 up, base rows (cover columns) before base columns, base lines
// in lexicographic order, then the cover lines in lexicographic order.
bool find_fish(const board& b, finding& f, int n, bool finned, ladder_technique t) {
    for (int d = 1; d <= 9; ++d) {
        const mask bit = digit_bit(d);
        for (bool columns : {false, true}) {
            int lines[9];
            mask where[9];
            int k = 0;
            for (int i = 0; i < 9; ++i) {
                const mask w = places(b, line_unit(columns, i), d);
                if (popcount(w) >= 2 && (finned || popcount(w) <= n)) lines[k] = i, where[k++] = w;
            }
            if (k < n) continue;
            int pick[4] = {0, 1, 2, 3};
            do {
                mask all = 0, base = 0;
                for (int i = 0; i < n; ++i) {
                    all = static_cast<mask>(all | where[pick[i]]);
                    base = static_cast<mask>(base | 1u << lines[pick[i]]);
                }
                const int size = popcount(all);
                if (!finned) {
                    if (size != n) continue;
                    bool any = false;
                    for (int p = 0; p < 9; ++p) {
                        if (!(all >> p & 1)) continue;
                        const int cover = line_unit(!columns, p);
                        for (int q = 0; q < 9; ++q) {
                            if (!(base >> q & 1)) any |= rule_out(b, f, units.cell[cover][q], bit);
                        }
                    }
                    if (!any) continue;
                    f.tech = t;
                    if (f.words) {
                        int bl[4], cl[4], m = 0;
                        for (int i = 0; i < n; ++i) bl[i] = lines[pick[i]];
                        for (int p = 0; p < 9; ++p) {
                            if (all >> p & 1) cl[m++] = p;
                        }
                        *f.words = std::string(fish_word(n)) + ": the " + std::to_string(d) + "s of " +
                                   lines_text(columns, bl, n) + " lie in " + lines_text(!columns, cl, n);
                    }
                    if (record(f)) return true;
                }
                if (size <= n || size > n + 3) continue;
                int pos[9], m = 0;
                for (int p = 0; p < 9; ++p) {
                    if (all >> p & 1) pos[m++] = p;
                }
                int cover_pick[4] = {0, 1, 2, 3};
                do {
                    mask cover = 0;
                    for (int i = 0; i < n; ++i) cover = static_cast<mask>(cover | 1u << pos[cover_pick[i]]);
                    // The fins: base cells holding the digit outside the cover, all in one box.
                    int fins[12], nf = 0, box = -1;
                    bool one_box = true, sashimi = false;
                    for (int i = 0; i < n && one_box; ++i) {
                        const int u = line_unit(columns, lines[pick[i]]);
                        if (popcount(where[pick[i]] & cover) <= 1) sashimi = true;
                        for (int p = 0; p < 9; ++p) {
                            if (!((where[pick[i]] & ~cover) >> p & 1)) continue;
                            const int c = units.cell[u][p];
                            if (box < 0) box = box_unit(c);
                            if (box_unit(c) != box) one_box = false;
                            fins[nf++] = c;
                        }
                    }
                    if (!one_box || nf == 0) continue;
                    bool any = false;
                    for (int p = 0; p < 9; ++p) {
                        const int c = units.cell[box][p];
                        const int along = columns ? c / 9 : c % 9;   // the cell's place across the base lines
                        const int line = columns ? c % 9 : c / 9;    // the base-orientation line it is on
                        if ((cover >> along & 1) && !(base >> line & 1)) any |= rule_out(b, f, c, bit);
                    }
                    if (!any) continue;
                    f.tech = t;
                    if (f.words) {
                        int bl[4], cl[4], mc = 0;
                        for (int i = 0; i < n; ++i) bl[i] = lines[pick[i]];
                        for (int p = 0; p < 9; ++p) {
                            if (cover >> p & 1) cl[mc++] = p;
                        }
                        *f.words = std::string(sashimi ? "sashimi " : "finned ") + fish_word(n) + ": the " +
                                   std::to_string(d) + "s of " + lines_text(columns, bl, n) + " lie in " +
                                   lines_text(!columns, cl, n) + " but for " + (nf > 1 ? "the fins " : "the fin ") +
                                   cells_text(fins, nf);
                    }
                    if (record(f)) return true;
                } while (next_combination(cover_pick, n, m));
            } while (next_combination(pick, n, k));
        }
    }
    return found_any(f);
}

// ---- single-digit patterns ----

// A strong link: the only two places of a digit in a unit.
struct strong_link {
    std::uint8_t a, b, unit;
};

// The strong links of digit d, units in order (a before b in the unit's order).
int strong_links(const board& b, int d, strong_link* out) {
    int n = 0;
    for (int u = 0; u < 27; ++u) {
        const mask w = places(b, u, d);
        if (popcount(w) != 2) continue;
        out[n++] = {units.cell[u][bits::positions[w][0]], units.cell[u][bits::positions[w][1]],
                    static_cast<std::uint8_t>(u)};
    }
    return n;
}

// Rules digit bit `bit` out of every cell that sees both x and y; true when any was.
bool rule_out_seeing(const board& b, finding& f, int x, int y, mask bit) {
    const cellset both = peers.of[x] & peers.of[y];
    bool any = false;
    for (int c = 0; c < 81; ++c) {
        if (both.has(c)) any |= rule_out(b, f, c, bit);
    }
    return any;
}

enum class two_link_kind { skyscraper, kite, turbot };

// Two strong links of one digit joined by a weak link: A = B - C = D, so A or D holds it, and
// no cell that sees both does. A skyscraper has both links in parallel lines with B and C in
// one line across them; a two-string kite a row and a column link with B and C in one box; a
// turbot fish is every other such chain. Digits from 1 up, the first link in unit order, the
// second after it, each turned both ways (its first cell as A, then its second).
bool find_two_links(const board& b, finding& f, two_link_kind kind, ladder_technique t) {
    for (int d = 1; d <= 9; ++d) {
        strong_link links[27];
        const int n = strong_links(b, d, links);
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                const strong_link& l1 = links[i];
                const strong_link& l2 = links[j];
                for (int turn = 0; turn < 4; ++turn) {
                    const int a = turn & 1 ? l1.b : l1.a, bb = turn & 1 ? l1.a : l1.b;
                    const int c = turn & 2 ? l2.b : l2.a, dd = turn & 2 ? l2.a : l2.b;
                    if (a == c || a == dd || bb == c || bb == dd || !sees(bb, c)) continue;
                    const bool lines = l1.unit < 18 && l2.unit < 18;
                    const bool parallel = lines && (l1.unit < 9) == (l2.unit < 9);
                    two_link_kind is = two_link_kind::turbot;
                    if (parallel && (l1.unit < 9 ? col_unit(bb) == col_unit(c) : row_unit(bb) == row_unit(c))) {
                        is = two_link_kind::skyscraper;
                    } else if (lines && !parallel && box_unit(bb) == box_unit(c)) {
                        is = two_link_kind::kite;
                    }
                    if (is != kind) continue;
                    if (!rule_out_seeing(b, f, a, dd, digit_bit(d))) continue;
                    f.tech = t;
                    if (f.words) {
                        *f.words = std::string(technique_table[t].name) + " on " + std::to_string(d) + ": " +
                                   cell_name(a) + " = " + cell_name(bb) + " - " + cell_name(c) + " = " + cell_name(dd);
                    }
                    if (record(f)) return true;
                }
            }
        }
    }
    return found_any(f);
}

// Empty rectangle: a digit's places in a box lie in one row and one column of it (in both, not
// in one alone). With a strong link of the digit in a line across one of them, from outside
// the box, the cell where the link's far end meets the box's other line loses the digit.
// Digits from 1 up, boxes in order, the box's rows then columns of the cross, links in unit order.
bool find_empty_rectangle(const board& b, finding& f) {
    for (int d = 1; d <= 9; ++d) {
        const mask bit = digit_bit(d);
        strong_link links[27];
        const int n = strong_links(b, d, links);
        for (int box = 18; box < 27; ++box) {
            const mask where = places(b, box, d);
            if (popcount(where) < 2) continue;
            const int band = (box - 18) / 3, stack = (box - 18) % 3;
            for (int rr = 0; rr < 3; ++rr) {
                for (int cc = 0; cc < 3; ++cc) {
                    const int r = band * 3 + rr, c = stack * 3 + cc;
                    bool cross = true, off_row = false, off_col = false;
                    for (int p = 0; p < 9; ++p) {
                        if (!(where >> p & 1)) continue;
                        const int cell = units.cell[box][p];
                        if (cell / 9 != r && cell % 9 != c) cross = false;
                        if (cell / 9 != r) off_row = true;
                        if (cell % 9 != c) off_col = true;
                    }
                    if (!cross || !off_row || !off_col) continue;
                    for (int i = 0; i < n; ++i) {
                        const strong_link& l = links[i];
                        if (l.unit >= 18) continue;
                        for (int turn = 0; turn < 2; ++turn) {
                            const int near = turn ? l.b : l.a, far = turn ? l.a : l.b;
                            int target = -1;
                            if (l.unit >= 9) {
                                // A column link: near end in row r outside the box's stack.
                                if (near / 9 != r || near % 9 / 3 == stack || far / 9 / 3 == band) continue;
                                target = far / 9 * 9 + c;
                            } else {
                                // A row link: near end in column c outside the box's band.
                                if (near % 9 != c || near / 9 / 3 == band || far % 9 / 3 == stack) continue;
                                target = r * 9 + far % 9;
                            }
                            if (!rule_out(b, f, target, bit)) continue;
                            f.tech = tech_empty_rectangle;
                            if (f.words) {
                                *f.words = "empty rectangle on " + std::to_string(d) + ": the " + std::to_string(d) +
                                           "s of " + unit_name(box) + " lie in " + unit_name(r) + " and " +
                                           unit_name(9 + c) + ", with " + cell_name(near) + " = " + cell_name(far);
                            }
                            if (record(f)) return true;
                        }
                    }
                }
            }
        }
    }
    return found_any(f);
}

// ---- wings ----

// XY-wing: a pivot {x,y} seeing pincers {x,z} and {y,z}: one pincer holds z, so cells seeing
// both lose it. Pivots in cell order, then the first pincer, then the second, in cell order.
bool find_xy_wing(const board& b, finding& f) {
    for (int p = 0; p < 81; ++p) {
        if (popcount(b.cand[p]) != 2) continue;
        for (int i = 0; i < 20; ++i) {
            const int a = units.peer[p][i];
            const mask ma = b.cand[a];
            if (popcount(ma) != 2 || popcount(ma & b.cand[p]) != 1) continue;
            const mask z = static_cast<mask>(ma & ~b.cand[p]);
            const mask want = static_cast<mask>((b.cand[p] & ~ma) | z);
            for (int j = i + 1; j < 20; ++j) {
                const int c = units.peer[p][j];
                if (b.cand[c] != want) continue;
                if (!rule_out_seeing(b, f, a, c, z)) continue;
                f.tech = tech_xy_wing;
                if (f.words) {
                    *f.words = "xy-wing: " + cell_name(p) + " {" + digits_text(b.cand[p]) + "} with " + cell_name(a) +
                               " and " + cell_name(c) + ", one of which is " + digits_text(z);
                }
                if (record(f)) return true;
            }
        }
    }
    return found_any(f);
}

// XYZ-wing: a pivot {x,y,z} seeing pincers {x,z} and {y,z}: the pivot or a pincer holds z, so
// cells seeing all three lose it. Pivots, then pincers, in cell order.
bool find_xyz_wing(const board& b, finding& f) {
    for (int p = 0; p < 81; ++p) {
        const mask mp = b.cand[p];
        if (popcount(mp) != 3) continue;
        for (int i = 0; i < 20; ++i) {
            const int a = units.peer[p][i];
            const mask ma = b.cand[a];
            if (popcount(ma) != 2 || (ma & ~mp)) continue;
            for (int j = i + 1; j < 20; ++j) {
                const int c = units.peer[p][j];
                const mask mc = b.cand[c];
                if (popcount(mc) != 2 || (mc & ~mp) || mc == ma) continue;
                const mask z = static_cast<mask>(ma & mc);
                const cellset all = peers.of[p] & peers.of[a] & peers.of[c];
                bool any = false;
                for (int x = 0; x < 81; ++x) {
                    if (all.has(x)) any |= rule_out(b, f, x, z);
                }
                if (!any) continue;
                f.tech = tech_xyz_wing;
                if (f.words) {
                    *f.words = "xyz-wing: " + cell_name(p) + " {" + digits_text(mp) + "} with " + cell_name(a) +
                               " and " + cell_name(c) + ", one of which is " + digits_text(z);
                }
                if (record(f)) return true;
            }
        }
    }
    return found_any(f);
}

// W-wing: two cells {x,y} that do not see each other, and a strong link on x whose ends see
// one each: one of the two holds y, so cells seeing both lose it. First cell, second cell in
// cell order, then x (the lower digit first), then links in unit order.
bool find_w_wing(const board& b, finding& f) {
    for (int a = 0; a < 81; ++a) {
        if (popcount(b.cand[a]) != 2) continue;
        for (int c = a + 1; c < 81; ++c) {
            if (b.cand[c] != b.cand[a] || sees(a, c)) continue;
            for (int k = 0; k < 2; ++k) {
                const int x = k == 0 ? lowest_digit(b.cand[a]) : static_cast<int>(bits::highest_index(b.cand[a])) + 1;
                const mask y = static_cast<mask>(b.cand[a] & ~digit_bit(x));
                strong_link links[27];
                const int n = strong_links(b, x, links);
                for (int i = 0; i < n; ++i) {
                    const strong_link& l = links[i];
                    if (l.a == a || l.a == c || l.b == a || l.b == c) continue;
                    const bool joined = (sees(l.a, a) && sees(l.b, c)) || (sees(l.b, a) && sees(l.a, c));
                    if (!joined || !rule_out_seeing(b, f, a, c, y)) continue;
                    f.tech = tech_w_wing;
                    if (f.words) {
                        *f.words = "w-wing: " + cell_name(a) + " and " + cell_name(c) + " {" + digits_text(b.cand[a]) +
                                   "} joined by " + cell_name(l.a) + " = " + cell_name(l.b) + " on " + std::to_string(x);
                    }
                    if (record(f)) return true;
                }
            }
        }
    }
    return found_any(f);
}

// ---- uniqueness ----

// Unique rectangles: four cells in two rows, two columns and two boxes all holding x and y.
// Were they all {x,y}, the two digits could swap and the puzzle would have two solutions; a
// puzzle with one solution must break the pattern. Type 1: three cells are {x,y}: the fourth
// loses x and y. Type 2: two cells in one line are {x,y} and the other two {x,y,z}: one of them
// holds z, so cells seeing both lose it. Type 3: the other two cells' extra digits, with k
// other cells of a unit they share, fill k+1 digits: a naked subset, whose digits the unit's
// remaining cells lose. Type 4: x lies in a unit they share only in those two: they lose y.
// Rows r1 < r2, columns c1 < c2, then x < y; all types of one rectangle before the next.
bool find_unique_rectangle(const board& b, finding& f, int type, ladder_technique t) {
    for (int r1 = 0; r1 < 9; ++r1) {
        for (int r2 = r1 + 1; r2 < 9; ++r2) {
            for (int c1 = 0; c1 < 9; ++c1) {
                for (int c2 = c1 + 1; c2 < 9; ++c2) {
                    if ((r1 / 3 == r2 / 3) == (c1 / 3 == c2 / 3)) continue;
                    const int cell[4] = {r1 * 9 + c1, r1 * 9 + c2, r2 * 9 + c1, r2 * 9 + c2};
                    mask common = all_digits;
                    for (int c : cell) common = static_cast<mask>(common & b.cand[c]);
                    if (popcount(common) < 2) continue;
                    for (int x = 1; x <= 9; ++x) {
                        for (int y = x + 1; y <= 9; ++y) {
                            const mask xy = static_cast<mask>(digit_bit(x) | digit_bit(y));
                            if ((common & xy) != xy) continue;
                            // Floor cells hold only x and y; the others (the roof) hold more.
                            int roof[4], nf = 0, nr = 0;
                            for (int c : cell) {
                                if (b.cand[c] == xy) ++nf;
                                else roof[nr++] = c;
                            }
                            bool any = false;
                            if (type == 1 && nf == 3) {
                                any = rule_out(b, f, roof[0], xy);
                            } else if (type != 1 && nf == 2 && (row_unit(roof[0]) == row_unit(roof[1]) ||
                                                                 col_unit(roof[0]) == col_unit(roof[1]))) {
                                const int p = roof[0], q = roof[1];
                                const mask extra = static_cast<mask>((b.cand[p] | b.cand[q]) & ~xy);
                                // The units both roof cells are in: their line, and their box if shared.
                                int shared[2], ns = 0;
                                shared[ns++] = row_unit(p) == row_unit(q) ? row_unit(p) : col_unit(p);
                                if (box_unit(p) == box_unit(q)) shared[ns++] = box_unit(p);
                                if (type == 2 && b.cand[p] == b.cand[q] && popcount(extra) == 1) {
                                    any = rule_out_seeing(b, f, p, q, extra);
                                } else if (type == 3 && popcount(extra) >= 2) {
                                    for (int s = 0; s < ns; ++s) {
                                        const int u = shared[s];
                                        int others[9], k = 0;
                                        for (int i = 0; i < 9; ++i) {
                                            const int c = units.cell[u][i];
                                            if (c != p && c != q && !b.value[c]) others[k++] = c;
                                        }
                                        for (int size = 1; size <= 3 && size <= k; ++size) {
                                            int pick[3] = {0, 1, 2};
                                            do {
                                                mask digits = extra;
                                                for (int i = 0; i < size; ++i)
                                                    digits = static_cast<mask>(digits | b.cand[others[pick[i]]]);
                                                if (popcount(digits) != size + 1) continue;
                                                for (int i = 0; i < k; ++i) {
                                                    bool member = false;
                                                    for (int j = 0; j < size; ++j) member |= pick[j] == i;
                                                    if (!member) any |= rule_out(b, f, others[i], digits);
                                                }
                                            } while (next_combination(pick, size, k));
                                        }
                                    }
                                } else if (type == 4) {
                                    for (int s = 0; s < ns; ++s) {
                                        for (int k = 0; k < 2; ++k) {
                                            const int only = k ? y : x;
                                            const mask w = places(b, shared[s], only);
                                            if (popcount(w) != 2) continue;
                                            const mask lose = k ? digit_bit(x) : digit_bit(y);
                                            any |= rule_out(b, f, p, lose);
                                            any |= rule_out(b, f, q, lose);
                                        }
                                    }
                                }
                            }
                            if (!any) continue;
                            f.tech = t;
                            if (f.words) {
                                *f.words = std::string(technique_table[t].name) + ": " + cells_text(cell, 4) +
                                           " would otherwise hold only " + std::to_string(x) + " and " +
                                           std::to_string(y);
                            }
                            if (record(f)) return true;
                        }
                    }
                }
            }
        }
    }
    return found_any(f);
}

// BUG+1: every empty cell holds two digits but one, which holds three. Were that cell's extra
// digit gone, the grid would have two solutions; so the cell takes the digit that appears three
// times in its row.
bool find_bug_plus_1(const board& b, finding& f) {
    int three = -1;
    for (int c = 0; c < 81; ++c) {
        if (b.value[c]) continue;
        const int n = popcount(b.cand[c]);
        if (n == 2) continue;
        if (n != 3 || three >= 0) return false;
        three = c;
    }
    if (three < 0) return false;
    for (int d = 1; d <= 9; ++d) {
        if (!(b.cand[three] & digit_bit(d)) || popcount(places(b, row_unit(three), d)) != 3) continue;
        if (f.words) *f.words = cell_name(three) + " = " + std::to_string(d) + ": bug+1";
        if (place_found(f, tech_bug_plus_1, three, d)) return true;
    }
    return found_any(f);
}

// ---- colouring and chains ----

// Simple colouring: the strong links of one digit join cells into clusters, coloured in turn;
// one colour of a cluster holds the digit. Two cells of one colour that see each other make
// that colour false (its cells lose the digit); a cell seeing both colours loses it. Digits
// from 1 up, clusters from their first cell in cell order, the clash before the trap.
bool find_simple_colouring(const board& b, finding& f) {
    for (int d = 1; d <= 9; ++d) {
        const mask bit = digit_bit(d);
        strong_link links[27];
        const int n = strong_links(b, d, links);
        if (n < 2) continue;
        std::int8_t colour[81];
        std::memset(colour, -1, sizeof colour);
        for (int start = 0; start < 81; ++start) {
            if (colour[start] >= 0 || !(b.cand[start] & bit)) continue;
            int queue[81], head = 0, tail = 0, size = 0;
            colour[start] = 0;
            queue[tail++] = start;
            int member[81];
            bool in_cluster[81] = {};
            while (head < tail) {
                const int c = queue[head++];
                member[size++] = c;
                in_cluster[c] = true;
                for (int i = 0; i < n; ++i) {
                    const int other = links[i].a == c ? links[i].b : links[i].b == c ? links[i].a : -1;
                    if (other < 0 || colour[other] >= 0) continue;
                    colour[other] = static_cast<std::int8_t>(1 - colour[c]);
                    queue[tail++] = other;
                }
            }
            if (size < 3) continue;
            for (int k = 0; k < 2; ++k) {
                bool clash = false;
                for (int i = 0; i < size && !clash; ++i) {
                    for (int j = i + 1; j < size && !clash; ++j) {
                        clash = colour[member[i]] == k && colour[member[j]] == k && sees(member[i], member[j]);
                    }
                }
                if (!clash) continue;
                for (int i = 0; i < size; ++i) {
                    if (colour[member[i]] == k) rule_out(b, f, member[i], bit);
                }
                f.tech = tech_simple_colouring;
                if (f.words) {
                    *f.words = "simple colouring on " + std::to_string(d) + ": two cells of one colour in the cluster from " +
                               cell_name(start) + " see each other, so that colour is false";
                }
                if (record(f)) return true;
            }
            bool any = false;
            for (int c = 0; c < 81; ++c) {
                if (!(b.cand[c] & bit) || in_cluster[c]) continue;
                bool sees0 = false, sees1 = false;
                for (int i = 0; i < size; ++i) {
                    if (sees(c, member[i])) (colour[member[i]] ? sees1 : sees0) = true;
                }
                if (sees0 && sees1) any |= rule_out(b, f, c, bit);
            }
            if (!any) continue;
            f.tech = tech_simple_colouring;
            if (f.words) {
                *f.words = "simple colouring on " + std::to_string(d) + ": one colour of the cluster from " +
                           cell_name(start) + " holds it, and these cells see both";
            }
            if (record(f)) return true;
        }
    }
    return found_any(f);
}

// The longest chain the x-chain and xy-chain finders try, in cells.
constexpr int chain_limit = 12;

// X-chain: strong and weak links of one digit in turn, strong at both ends: A = ... = E, so A
// or E holds the digit and cells seeing both lose it. Chains of at most `chain_limit` cells,
// found by a breadth-first walk from each start (strong links in unit order, weak links in peer
// order), so each start's ends come shortest first. Digits from 1 up, start cells in cell order.
bool find_x_chain(const board& b, finding& f) {
    for (int d = 1; d <= 9; ++d) {
        const mask bit = digit_bit(d);
        strong_link links[27];
        const int n = strong_links(b, d, links);
        if (n < 2) continue;
        for (int s = 0; s < 81; ++s) {
            if (!(b.cand[s] & bit)) continue;
            // State (cell, on): on = reached by a strong link (true if the start is false).
            std::int8_t parent[81][2];
            std::int8_t depth[81][2];
            std::memset(depth, -1, sizeof depth);
            int queue[162], head = 0, tail = 0;
            depth[s][0] = 0;
            parent[s][0] = -1;
            queue[tail++] = s * 2;
            while (head < tail) {
                const int c = queue[head] / 2, on = queue[head] % 2;
                ++head;
                if (depth[c][on] >= chain_limit - 1) break;
                if (on) {
                    for (int i = 0; i < 20; ++i) {
                        const int o = units.peer[c][i];
                        if (!(b.cand[o] & bit) || depth[o][0] >= 0) continue;
                        depth[o][0] = static_cast<std::int8_t>(depth[c][1] + 1);
                        parent[o][0] = static_cast<std::int8_t>(c);
                        queue[tail++] = o * 2;
                    }
                    continue;
                }
                for (int i = 0; i < n; ++i) {
                    const int o = links[i].a == c ? links[i].b : links[i].b == c ? links[i].a : -1;
                    if (o < 0 || depth[o][1] >= 0) continue;
                    depth[o][1] = static_cast<std::int8_t>(depth[c][0] + 1);
                    parent[o][1] = static_cast<std::int8_t>(c);
                    queue[tail++] = o * 2 + 1;
                    if (depth[o][1] < 3 || o == s || !rule_out_seeing(b, f, s, o, bit)) continue;
                    f.tech = tech_x_chain;
                    if (f.words) {
                        int chain[chain_limit + 2], len = 0;
                        for (int x = o, side = 1; x >= 0 && len < chain_limit + 2; side ^= 1) {
                            chain[len++] = x;
                            x = parent[x][side];
                        }
                        std::string text = "x-chain on " + std::to_string(d) + ": ";
                        for (int k = 0; k < len; ++k) {
                            text += (k ? (k % 2 ? " = " : " - ") : "") + cell_name(chain[len - 1 - k]);
                        }
                        *f.words = text;
                    }
                    if (record(f)) return true;
                }
            }
        }
    }
    return found_any(f);
}

// XY-chain: cells of two digits each, each seeing the next and sharing a digit with it: were
// the first cell not x, the last would be x; so cells seeing both ends lose x. Chains of at
// most `chain_limit` cells, by a breadth-first walk from each start (peers in peer order).
// Start cells in cell order, then x from the lower digit.
bool find_xy_chain(const board& b, finding& f) {
    for (int s = 0; s < 81; ++s) {
        if (popcount(b.cand[s]) != 2) continue;
        for (int k = 0; k < 2; ++k) {
            const int x = k ? static_cast<int>(bits::highest_index(b.cand[s])) + 1 : lowest_digit(b.cand[s]);
            // State (cell, digit the cell is forced to be when the start is not x).
            std::int16_t parent[81 * 10];
            std::int8_t depth[81 * 10];
            std::memset(depth, -1, sizeof depth);
            int queue[810], head = 0, tail = 0;
            const int first = s * 10 + lowest_digit(static_cast<mask>(b.cand[s] & ~digit_bit(x)));
            depth[first] = 1;
            parent[first] = -1;
            queue[tail++] = first;
            while (head < tail) {
                const int state = queue[head++];
                const int c = state / 10, v = state % 10;
                if (depth[state] >= chain_limit) break;
                for (int i = 0; i < 20; ++i) {
                    const int o = units.peer[c][i];
                    if (popcount(b.cand[o]) != 2 || !(b.cand[o] & digit_bit(v))) continue;
                    const int w = lowest_digit(static_cast<mask>(b.cand[o] & ~digit_bit(v)));
                    const int next = o * 10 + w;
                    if (depth[next] >= 0) continue;
                    depth[next] = static_cast<std::int8_t>(depth[state] + 1);
                    parent[next] = static_cast<std::int16_t>(state);
                    queue[tail++] = next;
                    if (w != x || o == s || !rule_out_seeing(b, f, s, o, digit_bit(x))) continue;
                    f.tech = tech_xy_chain;
                    if (f.words) {
                        int chain[chain_limit + 2], len = 0;
                        for (int st = next; st >= 0 && len < chain_limit + 2; st = parent[st]) chain[len++] = st / 10;
                        std::string text = "xy-chain on " + std::to_string(x) + ": ";
                        for (int m = len - 1; m >= 0; --m) text += cell_name(chain[m]) + (m ? " - " : "");
                        *f.words = text;
                    }
                    if (record(f)) return true;
                }
            }
        }
    }
    return found_any(f);
}

// ---- almost locked sets ----

// An almost locked set: n cells of one unit holding n + 1 digits together.
struct als {
    cellset cells;
    mask digits;
    std::uint8_t unit;
    std::uint8_t size;
    std::uint8_t cell[4];
};

inline constexpr int als_capacity = 512;

// The almost locked sets of one to four empty cells, units in order, subsets in lexicographic
// order; a set of cells met again in another unit (a row's cells that share a box) is kept once.
int almost_locked_sets(const board& b, als* out) {
    int n = 0;
    for (int u = 0; u < 27; ++u) {
        int cells[9], k = 0;
        for (int p = 0; p < 9; ++p) {
            const int c = units.cell[u][p];
            if (!b.value[c]) cells[k++] = c;
        }
        for (int size = 1; size <= 4 && size < k; ++size) {
            int pick[4] = {0, 1, 2, 3};
            do {
                als a{};
                for (int i = 0; i < size; ++i) {
                    a.cells.add(cells[pick[i]]);
                    a.digits = static_cast<mask>(a.digits | b.cand[cells[pick[i]]]);
                    a.cell[i] = static_cast<std::uint8_t>(cells[pick[i]]);
                }
                if (popcount(a.digits) != size + 1) continue;
                bool seen = false;
                for (int j = 0; j < n && !seen; ++j) seen = out[j].cells == a.cells;
                if (seen) continue;
                a.unit = static_cast<std::uint8_t>(u);
                a.size = static_cast<std::uint8_t>(size);
                if (n < als_capacity) out[n++] = a;
            } while (next_combination(pick, size, k));
        }
    }
    return n;
}

// ALS-XZ: two almost locked sets A and B that do not overlap, with a digit x whose every place
// in A sees its every place in B (so x is in at most one of them, and the other is locked): a
// second common digit z is then in A or in B, and a cell seeing every z of both loses it.
// Sets in the order found, A before B, then x and z from 1 up.
bool find_als_xz(const board& b, finding& f) {
    als sets[als_capacity];
    const int n = almost_locked_sets(b, sets);
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const als& A = sets[i];
            const als& B = sets[j];
            if (!(A.cells & B.cells).empty()) continue;
            const mask common = static_cast<mask>(A.digits & B.digits);
            if (popcount(common) < 2) continue;
            for (int x = 1; x <= 9; ++x) {
                const mask xb = digit_bit(x);
                if (!(common & xb)) continue;
                bool restricted = true;
                for (int p = 0; p < A.size && restricted; ++p) {
                    if (!(b.cand[A.cell[p]] & xb)) continue;
                    for (int q = 0; q < B.size && restricted; ++q) {
                        if ((b.cand[B.cell[q]] & xb) && !sees(A.cell[p], B.cell[q])) restricted = false;
                    }
                }
                if (!restricted) continue;
                bool any = false;
                for (int z = 1; z <= 9; ++z) {
                    const mask zb = digit_bit(z);
                    if (z == x || !(common & zb)) continue;
                    cellset seen{~std::uint64_t{0}, ~std::uint64_t{0}};
                    for (int p = 0; p < A.size; ++p) {
                        if (b.cand[A.cell[p]] & zb) seen = seen & peers.of[A.cell[p]];
                    }
                    for (int q = 0; q < B.size; ++q) {
                        if (b.cand[B.cell[q]] & zb) seen = seen & peers.of[B.cell[q]];
                    }
                    for (int c = 0; c < 81; ++c) {
                        if (seen.has(c) && !A.cells.has(c) && !B.cells.has(c)) any |= rule_out(b, f, c, zb);
                    }
                }
                if (!any) continue;
                f.tech = tech_als_xz;
                if (f.words) {
                    int ca[4], cb[4];
                    for (int p = 0; p < A.size; ++p) ca[p] = A.cell[p];
                    for (int q = 0; q < B.size; ++q) cb[q] = B.cell[q];
                    *f.words = "als-xz: " + cells_text(ca, A.size) + " {" + digits_text(A.digits) + "} and " +
                               cells_text(cb, B.size) + " {" + digits_text(B.digits) + "}, joined by " + std::to_string(x);
                }
                if (record(f)) return true;
            }
        }
    }
    return found_any(f);
}

// ---- alternating inference chains ----

// The longest alternating inference chain tried, in links.
constexpr int aic_link_limit = 7;

// Alternating inference chain: candidates joined by strong links (the two digits of a
// two-digit cell, the two places of a digit in a unit) and weak links (two digits of one cell,
// one digit in two cells that see each other) in turn, strong at both ends: were the first
// candidate false, the last would be true. So a candidate that sees both ends is false: one
// digit in a cell seeing both cells; the cell's other digits when both ends are in one cell;
// and when the ends are different digits in cells that see each other, each end's digit in the
// other cell. Chains of three to `aic_link_limit` links, by a breadth-first walk from each
// candidate (cells in order, digits from 1 up), links in the order: the cell's other digit,
// then the rows', columns' and boxes' other place.
bool find_aic(const board& b, finding& f) {
    for (int s = 0; s < 81 * 9; ++s) {
        const int sc = s / 9, sd = s % 9 + 1;
        if (!(b.cand[sc] & digit_bit(sd))) continue;
        // State: node * 2 + on (on = true if the start is false).
        std::int16_t parent[81 * 9 * 2];
        std::int8_t depth[81 * 9 * 2];
        std::memset(depth, -1, sizeof depth);
        std::int16_t queue[81 * 9 * 2];
        int head = 0, tail = 0;
        depth[s * 2] = 0;
        parent[s * 2] = -1;
        queue[tail++] = static_cast<std::int16_t>(s * 2);
        while (head < tail) {
            const int state = queue[head++];
            const int node = state / 2, on = state % 2, c = node / 9, d = node % 9 + 1;
            if (depth[state] >= aic_link_limit) break;
            int next[32], m = 0;
            if (!on) {
                // Strong links.
                if (popcount(b.cand[c]) == 2) next[m++] = c * 9 + lowest_digit(static_cast<mask>(b.cand[c] & ~digit_bit(d))) - 1;
                for (int u : {row_unit(c), col_unit(c), box_unit(c)}) {
                    const mask w = places(b, u, d);
                    if (popcount(w) != 2) continue;
                    const int o = units.cell[u][bits::positions[w][0]] == c ? units.cell[u][bits::positions[w][1]]
                                                                            : units.cell[u][bits::positions[w][0]];
                    next[m++] = o * 9 + d - 1;
                }
            } else {
                // Weak links.
                for (mask r = static_cast<mask>(b.cand[c] & ~digit_bit(d)); r; r = bits::without_lowest(r)) {
                    next[m++] = c * 9 + lowest_digit(r) - 1;
                }
                for (int i = 0; i < 20; ++i) {
                    const int o = units.peer[c][i];
                    if (b.cand[o] & digit_bit(d)) next[m++] = o * 9 + d - 1;
                }
            }
            for (int i = 0; i < m; ++i) {
                const int ns = next[i] * 2 + (on ? 0 : 1);
                if (depth[ns] >= 0) continue;
                depth[ns] = static_cast<std::int8_t>(depth[state] + 1);
                parent[ns] = static_cast<std::int16_t>(state);
                queue[tail++] = static_cast<std::int16_t>(ns);
                if (on || depth[ns] < 3 || next[i] == s) continue;
                const int ec = next[i] / 9, ed = next[i] % 9 + 1;
                bool any = false;
                if (ed == sd && ec != sc) {
                    any = rule_out_seeing(b, f, sc, ec, digit_bit(sd));
                } else if (ec == sc) {
                    any = rule_out(b, f, sc, static_cast<mask>(all_digits & ~digit_bit(sd) & ~digit_bit(ed)));
                } else if (sees(sc, ec)) {
                    any = rule_out(b, f, ec, digit_bit(sd));
                    any |= rule_out(b, f, sc, digit_bit(ed));
                }
                if (!any) continue;
                f.tech = tech_aic;
                if (f.words) {
                    int chain[aic_link_limit + 2], len = 0;
                    for (int st = ns; st >= 0 && len < aic_link_limit + 2; st = parent[st]) chain[len++] = st / 2;
                    std::string text = "alternating inference chain: ";
                    for (int k = len - 1; k >= 0; --k) {
                        text += cell_name(chain[k] / 9) + "(" + std::to_string(chain[k] % 9 + 1) + ")";
                        if (k) text += (len - 1 - k) % 2 ? " - " : " = ";
                    }
                    *f.words = text;
                }
                if (record(f)) return true;
            }
        }
    }
    return found_any(f);
}

// ---- forcing chains ----

// Places, `rounds` times at most, every single the board allows at the round's start, all at
// once: a round is one link further along the chains of implications. False when the board
// breaks, or two singles clash.
bool propagate_rounds(board& b, int rounds) {
    for (int round = 0; round < rounds && b.left > 0; ++round) {
        mask put[81];
        bool any = false;
        for (int c = 0; c < 81; ++c) {
            put[c] = 0;
            if (b.value[c]) continue;
            if (!b.cand[c]) return false;
            if (popcount(b.cand[c]) == 1) put[c] = b.cand[c], any = true;
        }
        for (int u = 0; u < 27; ++u) {
            mask once = 0, twice = 0, placed = 0;
            for (int p = 0; p < 9; ++p) {
                const int c = units.cell[u][p];
                twice = static_cast<mask>(twice | (once & b.cand[c]));
                once = static_cast<mask>(once | b.cand[c]);
                if (b.value[c]) placed = static_cast<mask>(placed | digit_bit(b.value[c]));
            }
            if ((once | placed) != all_digits) return false;
            const mask single = static_cast<mask>(once & ~twice & ~placed);
            if (!single) continue;
            for (int p = 0; p < 9; ++p) {
                const int c = units.cell[u][p];
                if (b.cand[c] & single) put[c] = static_cast<mask>(put[c] | (b.cand[c] & single)), any = true;
            }
        }
        if (!any) return true;
        for (int c = 0; c < 81; ++c) {
            if (!put[c]) continue;
            if (popcount(put[c]) != 1 || !(b.cand[c] & put[c])) return false;
            place(b, c, lowest_digit(put[c]));
        }
    }
    for (int c = 0; c < 81; ++c) {
        if (!b.value[c] && !b.cand[c]) return false;
    }
    return true;
}

// Places every single the board allows, over and over, and with `locked` also takes every
// pointing and claiming, until nothing more follows. False when the board breaks (a cell or a
// unit without a place for a digit). Cells and units in order; the outcome does not depend on
// the order, only the work does. With `rounds` not 0, only that many rounds of singles
// instead (propagate_rounds), whatever `locked`.
bool propagate(board& b, bool locked, int rounds = 0) {
    if (rounds) return propagate_rounds(b, rounds);
    for (;;) {
        if (b.left == 0) return true;
        bool progress = false;
        for (int c = 0; c < 81; ++c) {
            if (b.value[c]) continue;
            const mask m = b.cand[c];
            if (!m) return false;
            if (popcount(m) == 1) place(b, c, lowest_digit(m)), progress = true;
        }
        for (int u = 0; u < 27; ++u) {
            mask once = 0, twice = 0, placed = 0;
            for (int p = 0; p < 9; ++p) {
                const int c = units.cell[u][p];
                const mask m = b.cand[c];
                twice = static_cast<mask>(twice | (once & m));
                once = static_cast<mask>(once | m);
                if (b.value[c]) placed = static_cast<mask>(placed | digit_bit(b.value[c]));
            }
            if ((once | placed) != all_digits) return false;
            mask single = static_cast<mask>(once & ~twice & ~placed);
            while (single) {
                const int d = lowest_digit(single);
                single = bits::without_lowest(single);
                for (int p = 0; p < 9; ++p) {
                    const int c = units.cell[u][p];
                    if (b.cand[c] & digit_bit(d)) {
                        place(b, c, d);
                        progress = true;
                        break;
                    }
                }
            }
        }
        if (progress) continue;
        if (!locked) return true;
        // Pointing and claiming, every box against every line that crosses it.
        for (int box = 18; box < 27; ++box) {
            for (int line = 0; line < 18; ++line) {
                const bool crosses = line < 9 ? line / 3 == (box - 18) / 3 : (line - 9) / 3 == (box - 18) % 3;
                if (!crosses) continue;
                mask in = 0, box_rest = 0, line_rest = 0;
                for (int p = 0; p < 9; ++p) {
                    const int c = units.cell[box][p];
                    const bool on = line < 9 ? c / 9 == line : c % 9 == line - 9;
                    (on ? in : box_rest) = static_cast<mask>((on ? in : box_rest) | b.cand[c]);
                }
                for (int p = 0; p < 9; ++p) {
                    const int c = units.cell[line][p];
                    if (box_unit(c) != box) line_rest = static_cast<mask>(line_rest | b.cand[c]);
                }
                // Digits of the crossing absent from the rest of the box leave the rest of the line, and back.
                const mask from_line = static_cast<mask>(in & ~box_rest & line_rest);
                const mask from_box = static_cast<mask>(in & ~line_rest & box_rest);
                if (!from_line && !from_box) continue;
                for (int p = 0; p < 9; ++p) {
                    const int c = units.cell[line][p];
                    if (box_unit(c) != box) b.cand[c] = static_cast<mask>(b.cand[c] & ~from_line);
                    const int e = units.cell[box][p];
                    const bool on = line < 9 ? e / 9 == line : e % 9 == line - 9;
                    if (!on) b.cand[e] = static_cast<mask>(b.cand[e] & ~from_box);
                }
                progress = true;
            }
        }
        if (!progress) return true;
    }
}

// What a branch of a forcing chain proves: propagation after assuming a digit in a cell, with
// `nested` also ruling out, on the branch's board, each candidate of a two-digit cell whose
// own propagation breaks. False when the branch breaks.
bool branch(board& b, bool locked, bool nested, int rounds) {
    if (!propagate(b, locked, rounds)) return false;
    if (!nested) return true;
    for (bool more = true; more && b.left > 0;) {
        more = false;
        for (int c = 0; c < 81 && !more; ++c) {
            if (popcount(b.cand[c]) != 2) continue;
            for (mask m = b.cand[c]; m; m = bits::without_lowest(m)) {
                const int d = lowest_digit(m);
                board trial = b;
                place(trial, c, d);
                if (propagate(trial, locked)) continue;
                b.cand[c] = static_cast<mask>(b.cand[c] & ~digit_bit(d));
                if (!propagate(b, locked)) return false;
                more = true;
                break;
            }
        }
    }
    return true;
}

// Forcing chains, the last resort: assume each candidate of a cell in turn, or each place of a
// digit in a unit, and follow what the assumption forces (singles; with `locked`, pointing and
// claiming too; with `nested`, also each two-digit cell's candidates whose assumption breaks).
// A candidate whose assumption breaks the board is false; what every assumption of one cell
// or unit agrees on (a digit placed, or a candidate gone) is true. Cells in order (fewest
// candidates is not preferred, to keep the walk plain), candidates from 1 up; then units in
// order, digits from 1 up, of at most four places. A cell's contradictions come before its
// agreements; the first cell or unit with any wins, and a placement is taken over removals.
bool find_forcing_chain(const board& b, finding& f, bool locked, bool nested, int rounds, ladder_technique t) {
    board result[9];
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < (pass ? 27 * 9 : 81); ++i) {
            int cells[9], digits[9], n = 0;
            if (pass == 0) {
                if (b.value[i] || popcount(b.cand[i]) < 2) continue;
                for (mask m = b.cand[i]; m; m = bits::without_lowest(m)) cells[n] = i, digits[n++] = lowest_digit(m);
            } else {
                const int u = i / 9, d = i % 9 + 1;
                const mask w = places(b, u, d);
                if (popcount(w) < 2 || popcount(w) > 4) continue;
                for (int p = 0; p < 9; ++p) {
                    if (w >> p & 1) cells[n] = units.cell[u][p], digits[n++] = d;
                }
            }
            bool broke[9], any_broke = false;
            for (int k = 0; k < n; ++k) {
                result[k] = b;
                place(result[k], cells[k], digits[k]);
                broke[k] = !branch(result[k], locked, nested, rounds);
                any_broke |= broke[k];
            }
            if (any_broke) {
                // Only cell assumptions are candidates to rule out; a unit's breaking place is one too.
                for (int k = 0; k < n; ++k) {
                    if (broke[k]) rule_out(b, f, cells[k], digit_bit(digits[k]));
                }
                f.tech = t;
                if (f.words) {
                    std::string items[9];
                    int m = 0;
                    for (int k = 0; k < n; ++k) {
                        if (broke[k]) items[m++] = cell_name(cells[k]) + " = " + std::to_string(digits[k]);
                    }
                    *f.words = std::string(technique_table[t].name) + ": " + list_text(items, m) +
                               (m > 1 ? " each lead" : " leads") + " to a contradiction";
                }
                if (record(f)) return true;
                continue;
            }
            // Agreements: a cell every branch fills with one digit, or candidates no branch keeps.
            const auto assumed = [&] {
                return pass ? unit_name(i / 9) + "'s places for " + std::to_string(digits[0])
                            : cell_name(i) + "'s candidates";
            };
            for (int c = 0; c < 81; ++c) {
                if (b.value[c]) continue;
                const int v = result[0].value[c];
                bool same = v != 0;
                for (int k = 1; k < n && same; ++k) same = result[k].value[c] == v;
                if (!same) continue;
                f.tech = t;
                if (f.words) {
                    *f.words = cell_name(c) + " = " + std::to_string(v) + ": " + technique_table[t].name + " from " +
                               assumed() + ", every one of which leads there";
                }
                if (place_found(f, t, c, v)) return true;
            }
            bool any = false;
            for (int c = 0; c < 81; ++c) {
                if (b.value[c]) continue;
                mask kept = 0;
                for (int k = 0; k < n; ++k) {
                    kept = static_cast<mask>(kept | result[k].cand[c] |
                                             (result[k].value[c] ? digit_bit(result[k].value[c]) : 0));
                }
                any |= rule_out(b, f, c, static_cast<mask>(~kept & all_digits));
            }
            if (!any) continue;
            f.tech = t;
            if (f.words) {
                *f.words = std::string(technique_table[t].name) + " from " + assumed() +
                           ", every one of which rules out what follows";
            }
            if (record(f)) return true;
        }
    }
    return found_any(f);
}

// ---- the ladder ----

// Looks for a step of technique t, the finder of each named in the table's order.
bool find_technique(const board& b, finding& f, ladder_technique t) {
    f.accept = nullptr;
    f.unit = -1;
    f.within = -1;
    f.as = ladder_technique_count;
    switch (t) {
        case tech_direct_pointing:
        case tech_direct_hidden_pair:
        case tech_direct_hidden_triple: {
            f.accept = accept_direct;
            f.as = t;
            return t == tech_direct_pointing ? find_pointing(b, f)
                                             : find_hidden_subset(b, f, t == tech_direct_hidden_pair ? 2 : 3, t);
        }
        case tech_full_house: return find_full_house(b, f);
        case tech_hidden_single_box: return find_hidden_single(b, f, 18, 26, t);
        case tech_hidden_single_line: return find_hidden_single(b, f, 0, 17, t);
        case tech_naked_single: return find_naked_single(b, f);
        case tech_pointing: return find_pointing(b, f);
        case tech_claiming: return find_claiming(b, f);
        case tech_naked_pair: return find_naked_subset(b, f, 2, t);
        case tech_hidden_pair: return find_hidden_subset(b, f, 2, t);
        case tech_naked_triple: return find_naked_subset(b, f, 3, t);
        case tech_hidden_triple: return find_hidden_subset(b, f, 3, t);
        case tech_x_wing: return find_fish(b, f, 2, false, t);
        case tech_swordfish: return find_fish(b, f, 3, false, t);
        case tech_skyscraper: return find_two_links(b, f, two_link_kind::skyscraper, t);
        case tech_two_string_kite: return find_two_links(b, f, two_link_kind::kite, t);
        case tech_turbot_fish: return find_two_links(b, f, two_link_kind::turbot, t);
        case tech_empty_rectangle: return find_empty_rectangle(b, f);
        case tech_xy_wing: return find_xy_wing(b, f);
        case tech_xyz_wing: return find_xyz_wing(b, f);
        case tech_w_wing: return find_w_wing(b, f);
        case tech_finned_x_wing: return find_fish(b, f, 2, true, t);
        case tech_unique_rectangle_1: return find_unique_rectangle(b, f, 1, t);
        case tech_unique_rectangle_2: return find_unique_rectangle(b, f, 2, t);
        case tech_unique_rectangle_3: return find_unique_rectangle(b, f, 3, t);
        case tech_unique_rectangle_4: return find_unique_rectangle(b, f, 4, t);
        case tech_simple_colouring: return find_simple_colouring(b, f);
        case tech_naked_quad: return find_naked_subset(b, f, 4, t);
        case tech_finned_swordfish: return find_fish(b, f, 3, true, t);
        case tech_x_chain: return find_x_chain(b, f);
        case tech_jellyfish: return find_fish(b, f, 4, false, t);
        case tech_hidden_quad: return find_hidden_subset(b, f, 4, t);
        case tech_finned_jellyfish: return find_fish(b, f, 4, true, t);
        case tech_bug_plus_1: return find_bug_plus_1(b, f);
        case tech_xy_chain: return find_xy_chain(b, f);
        case tech_als_xz: return find_als_xz(b, f);
        case tech_aic: return find_aic(b, f);
        case tech_forcing_chain: return find_forcing_chain(b, f, false, false, 2, t);
        case tech_dynamic_forcing_chain: return find_forcing_chain(b, f, true, false, 0, t);
        case tech_nested_forcing_chain: return find_forcing_chain(b, f, true, true, 0, t);
        case ladder_technique_count: break;
    }
    return false;
}

// Tries every technique in table order and fills `f` with the first step found.
bool find_step(const board& b, finding& f) {
    for (int t = 0; t < ladder_technique_count; ++t) {
        if (find_technique(b, f, static_cast<ladder_technique>(t))) return true;
    }
    return false;
}

// The step an instance makes, with its words (the finder's, then the removals, then a direct
// technique's single).
ladder_step step_from(ladder_technique tech, int cell, int digit, int unit, const mask* out, const std::string& words) {
    ladder_step s;
    s.tech = tech;
    s.cell = static_cast<std::int16_t>(cell);
    s.digit = static_cast<std::uint8_t>(digit);
    for (int c = 0; c < 81; ++c) {
        if (out[c]) s.removals.push_back({static_cast<std::uint8_t>(c), out[c]});
    }
    s.text = words;
    if (!s.removals.empty()) s.text += ": removes " + removals_text(out);
    if (!s.removals.empty() && cell >= 0 && unit >= 0) {
        s.text += "; so " + cell_name(cell) + " = " + std::to_string(digit) + ": hidden single in " + unit_name(unit);
    }
    return s;
}

ladder_step step_of(const finding& f, const std::string& words) {
    return step_from(f.tech, f.cell, f.digit, f.unit, f.out, words);
}

// The board of a ladder_board.
board board_of(const ladder_board& lb) {
    board b;
    b.left = 0;
    for (int c = 0; c < 81; ++c) {
        b.value[c] = lb.values[c];
        b.cand[c] = lb.values[c] ? 0 : static_cast<mask>(lb.candidates[c] & all_digits);
        if (!lb.values[c]) ++b.left;
    }
    return b;
}

}  // namespace

ladder_board ladder_start(const cell_grid& givens) {
    board b;
    for (int c = 0; c < 81; ++c) b.value[c] = 0, b.cand[c] = all_digits;
    b.left = 81;
    for (int c = 0; c < 81; ++c) {
        const int d = givens[c];
        if (d >= 1 && d <= 9 && !b.value[c]) place(b, c, d);
    }
    ladder_board lb;
    for (int c = 0; c < 81; ++c) lb.values[c] = b.value[c], lb.candidates[c] = b.cand[c];
    return lb;
}

void ladder_apply(ladder_board& lb, const ladder_step& step) {
    board b = board_of(lb);
    for (const ladder_removal& r : step.removals) {
        if (r.cell < 81) b.cand[r.cell] = static_cast<mask>(b.cand[r.cell] & ~r.digits);
    }
    if (step.cell >= 0 && step.cell < 81 && step.digit >= 1 && step.digit <= 9 && !b.value[step.cell]) {
        place(b, step.cell, step.digit);
    }
    for (int c = 0; c < 81; ++c) lb.values[c] = b.value[c], lb.candidates[c] = b.cand[c];
}

bool ladder_find(const ladder_board& lb, ladder_technique t, ladder_step* step) {
    const board b = board_of(lb);
    if (b.left == 0) return false;
    std::string words;
    finding f;
    std::memset(f.out, 0, sizeof f.out);
    f.words = step ? &words : nullptr;
    if (!find_technique(b, f, t)) return false;
    if (step) *step = step_of(f, words);
    return true;
}

bool ladder_next(const ladder_board& lb, ladder_step* step) {
    for (int t = 0; t < ladder_technique_count; ++t) {
        if (ladder_find(lb, static_cast<ladder_technique>(t), step)) return true;
    }
    return false;
}

namespace {

// The board of the givens; false when two givens clash.
bool start_board(const cell_grid& givens, board& b) {
    for (int c = 0; c < 81; ++c) b.value[c] = 0, b.cand[c] = all_digits;
    b.left = 81;
    for (int c = 0; c < 81; ++c) {
        const int d = givens[c];
        if (d < 1 || d > 9) continue;
        if (!(b.cand[c] & digit_bit(d))) return false;
        place(b, c, d);
    }
    return true;
}

}  // namespace

ladder_result ladder_rate(const cell_grid& givens, std::vector<ladder_step>* steps) {
    ladder_result result;
    board b;
    if (!start_board(givens, b) || broken(b)) {
        result.contradiction = true;
        result.left = static_cast<std::uint8_t>(b.left);
        return result;
    }
    int hardest = -1;
    std::string words;
    std::vector<std::string> round_words;
    round_found round;
    round.words = steps ? &round_words : nullptr;
    finding f;
    f.round = &round;
    while (b.left > 0 && !result.contradiction) {
        std::memset(f.out, 0, sizeof f.out);
        f.cell = -1;
        f.digit = 0;
        f.words = steps ? &words : nullptr;
        round.n = 0;
        round_words.clear();
        if (!find_step(b, f)) break;
        // The round's instances one by one, each as far as the ones before left it anything to
        // do: candidates still there, a cell still empty.
        for (int k = 0; k < round.n; ++k) {
            instance& in = round.at[k];
            bool any = false;
            for (int c = 0; c < 81; ++c) {
                in.out[c] = static_cast<mask>(in.out[c] & b.cand[c]);
                any |= in.out[c] != 0;
            }
            if (in.cell >= 0 && b.value[in.cell]) in.cell = -1;
            if (!any && in.cell < 0) continue;
            if (steps) steps->push_back(step_from(in.tech, in.cell, in.digit, in.unit, in.out, round_words[static_cast<std::size_t>(k)]));
            for (int c = 0; c < 81; ++c) b.cand[c] = static_cast<mask>(b.cand[c] & ~in.out[c]);
            if (in.cell >= 0) {
                if (!(b.cand[in.cell] & digit_bit(in.digit))) {
                    result.contradiction = true;  // two instances disagree: the puzzle has no solution
                    break;
                }
                place(b, in.cell, in.digit);
            }
            ++result.counts[in.tech];
            if (static_cast<int>(in.tech) > hardest) hardest = in.tech;
        }
        if (broken(b)) result.contradiction = true;
    }
    result.left = static_cast<std::uint8_t>(b.left);
    if (hardest >= 0) {
        result.hardest = static_cast<ladder_technique>(hardest);
        result.scale = technique_table[hardest].scale;
    }
    if (result.solved()) {
        result.level = hardest >= 0 ? technique_table[hardest].level : ladder_level::easy;
        // The direct techniques are easy only where singles alone would have done: the path
        // prefers them to naked singles, but a person who needs one needs locked candidates
        // or a hidden subset, which are medium.
        const bool direct = result.counts[tech_direct_pointing] || result.counts[tech_direct_hidden_pair] ||
                            result.counts[tech_direct_hidden_triple];
        if (result.level == ladder_level::easy && direct) {
            board singles;
            start_board(givens, singles);
            if (!propagate(singles, false) || singles.left > 0) result.level = ladder_level::medium;
        }
    }
    return result;
}

bool ladder_singles_and_locked_solve(const cell_grid& givens) {
    board b;
    return start_board(givens, b) && propagate(b, true) && b.left == 0;
}

// ---- the table's words ----

const char* ladder_level_key(ladder_level level) {
    const auto i = static_cast<std::size_t>(level);
    return i < std::size(ladder_level_table) ? ladder_level_table[i].key : "?";
}

const char* ladder_level_word(ladder_level level) {
    const auto i = static_cast<std::size_t>(level);
    return i < std::size(ladder_level_table) ? ladder_level_table[i].word : "?";
}

namespace {
bool same_blind(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
}  // namespace

bool parse_ladder_level(std::string_view text, ladder_level& out) {
    for (const ladder_level_def& def : ladder_level_table) {
        if (same_blind(text, def.key) || same_blind(text, def.word)) {
            out = def.level;
            return true;
        }
    }
    return false;
}

std::string scale_text(int tenths) {
    if (tenths < 0) tenths = 0;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}
