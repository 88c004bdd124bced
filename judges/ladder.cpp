// The human technique ladder (judges/ladder.h): the board of candidates, one finder per
// technique, and the loop that takes the simplest step until the grid is full or nothing fits.
//
// Scan orders, shared by every finder unless it says otherwise: units are numbered as
// judges/units.h numbers them (rows 0-8, columns 9-17, boxes 18-26), cells row by row (r1c1
// first), digits from 1 up; a finder returns the first instance that rules something out, in
// that order, so a puzzle always takes the same path.
#include "judges/ladder.h"

#include <bit>
#include <cstring>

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
    constexpr cellset operator|(const cellset& o) const { return {lo | o.lo, hi | o.hi}; }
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

[[maybe_unused]] bool sees(int a, int b) { return a != b && peers.of[a].has(b); }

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

// What a finder found: a placement (cell, digit) or candidates to rule out (out[cell]), and,
// when `words` is not null, the step in words (without its list of removals, which the loop
// adds). A finder writes `out` only with candidates still on the board, and only when it
// returns true, so a finder that finds nothing leaves it clear.
struct finding {
    ladder_technique tech{};
    int cell = -1;
    int digit = 0;
    mask out[81];
    std::string* words = nullptr;
};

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

// "7 from r5c7 and r5c8, 3 from r2c2": digit by digit, each digit's cells in row order.
std::string removals_text(const mask* out) {
    std::string s;
    for (int d = 1; d <= 9; ++d) {
        int cells[81];
        int n = 0;
        for (int c = 0; c < 81; ++c) {
            if (out[c] & digit_bit(d)) cells[n++] = c;
        }
        if (!n) continue;
        if (!s.empty()) s += ", ";
        s += std::to_string(d) + " from " + cells_text(cells, n);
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

bool place_found(finding& f, ladder_technique t, int c, int d) {
    f.tech = t;
    f.cell = c;
    f.digit = d;
    return true;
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
        return place_found(f, tech_full_house, empty, d);
    }
    return false;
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
            return place_found(f, t, c, d);
        }
    }
    return false;
}

// Naked single: a cell with one candidate left. Cells in order.
bool find_naked_single(const board& b, finding& f) {
    for (int c = 0; c < 81; ++c) {
        if (b.value[c] || popcount(b.cand[c]) != 1) continue;
        const int d = lowest_digit(b.cand[c]);
        if (f.words) *f.words = cell_name(c) + " = " + std::to_string(d) + ": naked single";
        return place_found(f, tech_naked_single, c, d);
    }
    return false;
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
                if (!any) continue;
                f.tech = tech_pointing;
                if (f.words) {
                    *f.words = "pointing: the " + std::to_string(d) + "s of " + unit_name(box) + " lie in " +
                               unit_name(line);
                }
                return true;
            }
        }
    }
    return false;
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
            return true;
        }
    }
    return false;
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
            return true;
        } while (next_combination(pick, n, k));
    }
    return false;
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
            if (!any) continue;
            f.tech = t;
            if (f.words) {
                *f.words = std::string("hidden ") + subset_word(n) + ": " + digits_text(chosen) + " of " +
                           unit_name(u) + " lie only in " + cells_text(list, m);
            }
            return true;
        } while (next_combination(pick, n, k));
    }
    return false;
}

// ---- the ladder ----

// Tries every technique in table order and fills `f` with the first step found.
bool find_step(const board& b, finding& f) {
    return find_full_house(b, f) || find_hidden_single(b, f, 18, 26, tech_hidden_single_box) ||
           find_hidden_single(b, f, 0, 17, tech_hidden_single_line) || find_naked_single(b, f) ||
           find_pointing(b, f) || find_claiming(b, f) || find_naked_subset(b, f, 2, tech_naked_pair) ||
           find_hidden_subset(b, f, 2, tech_hidden_pair) || find_naked_subset(b, f, 3, tech_naked_triple) ||
           find_hidden_subset(b, f, 3, tech_hidden_triple) || find_naked_subset(b, f, 4, tech_naked_quad) ||
           find_hidden_subset(b, f, 4, tech_hidden_quad);
}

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
    finding f;
    while (b.left > 0) {
        std::memset(f.out, 0, sizeof f.out);
        f.cell = -1;
        f.digit = 0;
        f.words = steps ? &words : nullptr;
        if (!find_step(b, f)) break;
        if (steps) {
            ladder_step s;
            s.tech = f.tech;
            s.cell = static_cast<std::int16_t>(f.cell);
            s.digit = static_cast<std::uint8_t>(f.digit);
            for (int c = 0; c < 81; ++c) {
                if (f.out[c]) s.removals.push_back({static_cast<std::uint8_t>(c), f.out[c]});
            }
            s.text = words;
            if (!s.removals.empty()) s.text += ": removes " + removals_text(f.out);
            steps->push_back(std::move(s));
        }
        if (f.cell >= 0) place(b, f.cell, f.digit);
        for (int c = 0; c < 81; ++c) b.cand[c] = static_cast<mask>(b.cand[c] & ~f.out[c]);
        ++result.counts[f.tech];
        if (static_cast<int>(f.tech) > hardest) hardest = f.tech;
        if (broken(b)) {
            result.contradiction = true;
            break;
        }
    }
    result.left = static_cast<std::uint8_t>(b.left);
    if (hardest >= 0) {
        result.hardest = static_cast<ladder_technique>(hardest);
        result.scale = technique_table[hardest].scale;
    }
    if (result.solved()) {
        result.level = hardest >= 0 ? technique_table[hardest].level : ladder_level::easy;
    }
    return result;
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
