/*
 * Makes random sudoku grids of 20 clues in a symmetric layout and tests whether a fixed set of
 * solving techniques fills them. run_attempt clears the slot, picks the clue cells, gives them
 * digits by backtracking and hands over to solve_check, which leaves its verdict in outcome. The
 * steps share one slot_state: ban holds a 0/1 mark per cell and digit, and the candidate lists are
 * derived from it by rebuild_candidates, so they lag until that runs. start must seed the slot
 * before the first attempt. The generator then runs on between attempts, so an added, dropped or
 * reordered draw changes the grids that follow.
 */
#include "tests/reference/reference_engine.h"

#include <cstring>
#include <initializer_list>

namespace reference {

namespace {

constexpr std::uint8_t clue_total = 20;

// Uses up one generator output per call and keeps its upper 32 bits.
std::uint32_t draw(slot_state& s) { return static_cast<std::uint32_t>(s.rng() >> 32); }

// Boxes and the positions in them both count row by row: box 5, position 7 is row 3 * 1 + 2 = 5,
// column 3 * 2 + 1 = 7.
std::uint8_t box_row(std::uint8_t b, std::uint8_t p) { return static_cast<std::uint8_t>(3 * (b / 3) + p / 3); }
std::uint8_t box_col(std::uint8_t b, std::uint8_t p) { return static_cast<std::uint8_t>(3 * (b % 3) + p % 3); }

// ---- layouts -------------------------------------------------------------------------

void put(slot_state& s, std::uint8_t n, std::uint8_t r, std::uint8_t c) {
    // n is also the order of filling: assign_clue_digits takes clue n at depth n.
    s.clue_row[n] = r;
    s.clue_col[n] = c;
}

// kind 0: M is the column; kind 1: M is the row.
void layout_mirror(std::uint8_t kind, slot_state& s) {
    // No stride shares a factor with 36, so start + i * rnk gives a different h for each i and no
    // clue cell repeats. Since 47 % 36 = 11, that step comes up twice as often as the others.
    static const std::uint8_t strides[11] = {47, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41};
    const std::uint8_t a = static_cast<std::uint8_t>(draw(s) % 5);
    // ty is the number of clues on the middle line: 0, 2 or 4. It is even so that the rest split
    // into 10, 9 or 8 mirror pairs.
    std::uint8_t ty = 2;
    if (a == 0) ty = 0;
    if (a == 4) ty = 4;
    const std::uint8_t rnk = strides[draw(s) % 11];
    const std::uint8_t a0 = static_cast<std::uint8_t>(draw(s) % 9);
    const std::uint8_t start = static_cast<std::uint8_t>(draw(s) % 36);
    const std::uint8_t pairs = static_cast<std::uint8_t>((clue_total - ty) / 2);
    for (std::uint8_t i = 0; i < pairs; ++i) {
        const std::uint8_t h = static_cast<std::uint8_t>((start + i * rnk) % 36);
        const std::uint8_t m = h / 9, k = h % 9;
        const std::uint8_t partner_m = static_cast<std::uint8_t>(8 - m);
        // Partners are numbered from the back: with 8 pairs the first cells take 0 to 7 and the
        // partners 19 down to 12, which leaves 8 to 11 for the middle line.
        const std::uint8_t partner_n = static_cast<std::uint8_t>(clue_total - 1 - i);
        if (kind == 0) {
            put(s, i, k, m);
            put(s, partner_n, k, partner_m);
        } else {
            put(s, i, m, k);
            put(s, partner_n, partner_m, k);
        }
    }
    std::uint8_t d = 0;
    // Only 4 and 5 pass. Neither shares a factor with 9, so the middle cells (a0 + j * d) % 9 all
    // differ. The loop draws even when ty is 0, and the number of draws it takes varies.
    for (;;) {
        d = static_cast<std::uint8_t>(draw(s) % 6);
        if (d > 2 && d % 3 != 0) break;
    }
    for (std::uint8_t j = 0; j < ty; ++j) {
        const std::uint8_t k = static_cast<std::uint8_t>((a0 + j * d) % 9);
        if (kind == 0) {
            put(s, static_cast<std::uint8_t>(pairs + j), k, 4);
        } else {
            put(s, static_cast<std::uint8_t>(pairs + j), 4, k);
        }
    }
}

void layout_half_turn(slot_state& s) {
    // No stride shares a factor with 40, so the ten values of h are different cells among the 40
    // that come before the centre in row order.
    static const std::uint8_t strides[11] = {47, 7, 11, 13, 17, 19, 23, 29, 31, 59, 61};
    const std::uint8_t rnk = strides[draw(s) % 11];
    const std::uint8_t start = static_cast<std::uint8_t>(draw(s) % 40);
    for (std::uint8_t i = 0; i < clue_total / 2; ++i) {
        const std::uint8_t h = static_cast<std::uint8_t>((start + i * rnk) % 40);
        // The half turn takes cell h to cell 80 - h: h = 39 is (4,3) and its partner is (4,5). The
        // centre, cell 40, is never a clue.
        put(s, i, h / 9, h % 9);
        put(s, static_cast<std::uint8_t>(clue_total - 1 - i), static_cast<std::uint8_t>(8 - h / 9),
            static_cast<std::uint8_t>(8 - h % 9));
    }
}

void layout_double_mirror(slot_state& s) {
    // Odd strides keep the five values apart modulo 16. They pick cells in the 4 by 4 corner of
    // rows and columns 0 to 3, and four images of each make 20 clues, with row 4 and column 4 left
    // empty.
    static const std::uint8_t strides[5] = {3, 5, 7, 11, 13};
    const std::uint8_t rnk = strides[draw(s) % 5];
    const std::uint8_t start = static_cast<std::uint8_t>(draw(s) % 16);
    const std::uint8_t n = clue_total / 4;
    std::uint8_t kh[16];
    for (std::uint8_t k = 0; k < n; ++k) kh[k] = static_cast<std::uint8_t>((start + k * rnk) % 16);
    for (std::uint8_t j = 0; j < n; ++j) {
        const std::uint8_t r = kh[j] / 4, c = kh[j] % 4;
        const auto r2 = static_cast<std::uint8_t>(8 - r), c2 = static_cast<std::uint8_t>(8 - c);
        // The images of cell j get the numbers j, 9 - j, 14 - j and 19 - j, so j = 1 fills 1, 8,
        // 13 and 18 and no number is used twice.
        put(s, j, r, c);
        put(s, static_cast<std::uint8_t>(2 * n - 1 - j), r, c2);
        put(s, static_cast<std::uint8_t>(3 * n - 1 - j), r2, c);
        put(s, static_cast<std::uint8_t>(4 * n - 1 - j), r2, c2);
    }
}

// ---- solve check ---------------------------------------------------------------------

bool has_dead_cell(slot_state& s) {
    // The rebuild matters as much as the answer: backtracking in assign_clue_digits clears marks
    // without refreshing the lists, and the techniques need current lists for the empty cells. A
    // dead cell ends the scan early, which is harmless because solve_check then stops too.
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) {
            if (s.grid[r][c] != 0) continue;
            rebuild_candidates(r, c, s);
            if (s.cand_count[r][c] == 0) return true;
        }
    }
    return false;
}

bool place_digit(std::uint8_t row, std::uint8_t col, std::uint8_t digit, slot_state& s) {
    // The cell must be empty, because remaining drops by one without a check. The last placement
    // returns before marking, as there is no empty cell left to mark.
    s.grid[row][col] = digit;
    s.remaining = static_cast<std::uint8_t>(s.remaining - 1);
    if (s.remaining == 0) return true;
    const std::uint8_t b = static_cast<std::uint8_t>(3 * (row / 3) + col / 3);
    for (std::uint8_t l = 0; l < 9; ++l) {
        if (s.grid[row][l] == 0) s.ban[row][l][digit - 1] = 1;
        if (s.grid[l][col] == 0) s.ban[l][col][digit - 1] = 1;
        if (s.grid[box_row(b, l)][box_col(b, l)] == 0) s.ban[box_row(b, l)][box_col(b, l)][digit - 1] = 1;
    }
    // naked_singles and the pair and triple scans read cand_count without going back to ban, so
    // the empty peers must be rebuilt before the next step.
    for (std::uint8_t l = 0; l < 9; ++l) {
        if (s.grid[row][l] == 0) rebuild_candidates(row, l, s);
        if (s.grid[l][col] == 0) rebuild_candidates(l, col, s);
        if (s.grid[box_row(b, l)][box_col(b, l)] == 0) rebuild_candidates(box_row(b, l), box_col(b, l), s);
    }
    return false;
}

void exclude_digit(std::uint8_t row, std::uint8_t col, std::uint8_t digit, slot_state& s) {
    // Filled cells are skipped, so callers can pass the other cells of a unit without looking at
    // the grid first.
    if (s.grid[row][col] != 0) return;
    s.ban[row][col][digit - 1] = 1;
    rebuild_candidates(row, col, s);
}

// Cell at position p of unit u: kind 0 rows, 1 columns, 2 boxes.
void unit_cell(std::uint8_t kind, std::uint8_t u, std::uint8_t p, std::uint8_t& r, std::uint8_t& c) {
    if (kind == 0) {
        r = u;
        c = p;
    } else if (kind == 1) {
        r = p;
        c = u;
    } else {
        r = box_row(u, p);
        c = box_col(u, p);
    }
}

// Returns true when a placement completed the grid.
bool hidden_singles_member(std::uint8_t kind, slot_state& s) {
    // place_digit updates the marks at once, so each placement already counts for the units and
    // digits scanned after it.
    for (std::uint8_t d = 1; d <= 9; ++d) {
        for (std::uint8_t u = 0; u < 9; ++u) {
            std::uint8_t count = 0, fr = 0, fc = 0;
            for (std::uint8_t p = 0; p < 9; ++p) {
                std::uint8_t r = 0, c = 0;
                unit_cell(kind, u, p, r, c);
                if (s.grid[r][c] == 0 && s.ban[r][c][d - 1] == 0) {
                    ++count;
                    fr = r;
                    fc = c;
                }
            }
            // A count of 0 is passed over too: the digit may already stand in the unit or may have
            // no place left, and this scan does not tell the two apart.
            if (count != 1) continue;
            if (place_digit(fr, fc, d, s)) return true;
        }
    }
    return false;
}

void hidden_singles(slot_state& s) {
    // The return value is not needed, since remaining says the same. If the boxes complete the
    // grid, outcome stays 0 here and solve_check sets it from remaining.
    hidden_singles_member(0, s);
    if (s.remaining == 0) {
        s.outcome = 1;
        return;
    }
    hidden_singles_member(1, s);
    if (s.remaining == 0) {
        s.outcome = 1;
        return;
    }
    hidden_singles_member(2, s);
}

void naked_singles(slot_state& s) {
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) {
            if (s.grid[r][c] != 0) continue;
            // A placement earlier in this same scan can take a cell's last candidate; outcome 2
            // reports that contradiction.
            if (s.cand_count[r][c] == 0) {
                s.outcome = 2;
                return;
            }
            if (s.cand_count[r][c] == 1) {
                if (place_digit(r, c, s.cand_list[r][c][0], s)) return;
            }
        }
    }
}

// Row direction when rows is true, column direction otherwise.
void x_wing_direction(bool rows, slot_state& s) {
    for (std::uint8_t d = 1; d <= 9; ++d) {
        std::uint8_t yk[81], xk[81];
        std::uint8_t qualifying = 0;
        for (std::uint8_t line = 0; line < 9; ++line) {
            std::uint8_t found = 0;
            for (std::uint8_t p = 0; p < 9; ++p) {
                const std::uint8_t r = rows ? line : p, c = rows ? p : line;
                if (s.grid[r][c] == 0 && s.ban[r][c][d - 1] == 0) {
                    if (found < 9) {
                        // The slot only moves on after a line with exactly two open cells, so a
                        // rejected line is overwritten by the next one. Nine slots of nine entries
                        // cover the worst case.
                        yk[9 * qualifying + found] = r;
                        xk[9 * qualifying + found] = c;
                    }
                    ++found;
                }
            }
            if (found == 2) ++qualifying;
        }
        // Exactly two lines of the grid must qualify: a digit with three such lines is passed over
        // even if two of them match.
        if (qualifying != 2) continue;
        // Line 1 in slot 0, line 2 in slot 1; a1, a2 and b1, b2 are cross positions.
        const std::uint8_t l1 = rows ? yk[0] : xk[0], l2 = rows ? yk[9] : xk[9];
        const std::uint8_t a1 = rows ? xk[0] : yk[0], a2 = rows ? xk[1] : yk[1];
        const std::uint8_t b1 = rows ? xk[9] : yk[9], b2 = rows ? xk[10] : yk[10];
        // Positions were stored in ascending order, so comparing first with first and second with
        // second is enough.
        if (a1 != b1 || a2 != b2) continue;
        // The two lines: marks first, then rebuilds.
        for (std::uint8_t pass = 0; pass < 2; ++pass) {
            for (std::uint8_t p = 0; p < 9; ++p) {
                if (p == a1 || p == a2) continue;
                for (const std::uint8_t line : {l1, l2}) {
                    const std::uint8_t r = rows ? line : p, c = rows ? p : line;
                    if (s.grid[r][c] != 0) continue;
                    if (pass == 0) {
                        s.ban[r][c][d - 1] = 1;
                    } else {
                        rebuild_candidates(r, c, s);
                    }
                }
            }
        }
        // The two cross lines.
        for (std::uint8_t pass = 0; pass < 2; ++pass) {
            // Each of the two lines needs d at a1 or a2, so together they use up both cross lines.
            // If rows 1 and 5 have d open only in columns 2 and 6, those columns lose d in the
            // other seven rows.
            for (std::uint8_t p = 0; p < 9; ++p) {
                if (p == l1 || p == l2) continue;
                for (const std::uint8_t cross : {a1, a2}) {
                    const std::uint8_t r = rows ? p : cross, c = rows ? cross : p;
                    if (s.grid[r][c] != 0) continue;
                    if (pass == 0) {
                        s.ban[r][c][d - 1] = 1;
                    } else {
                        rebuild_candidates(r, c, s);
                    }
                }
            }
        }
    }
}

void x_wing(slot_state& s) {
    x_wing_direction(true, s);
    x_wing_direction(false, s);
}

void naked_pairs_member(std::uint8_t kind, slot_state& s) {
    for (std::uint8_t u = 0; u < 9; ++u) {
        for (std::uint8_t j = 0; j < 9; ++j) {
            for (std::uint8_t k = static_cast<std::uint8_t>(j + 1); k < 9; ++k) {
                std::uint8_t ar = 0, ac = 0, br = 0, bc = 0;
                unit_cell(kind, u, j, ar, ac);
                unit_cell(kind, u, k, br, bc);
                if (s.cand_count[ar][ac] != 2 || s.cand_count[br][bc] != 2) continue;
                std::uint8_t onoff[9] = {};
                for (std::uint8_t t = 0; t < 2; ++t) {
                    onoff[s.cand_list[ar][ac][t] - 1] = 1;
                    onoff[s.cand_list[br][bc][t] - 1] = 1;
                }
                std::uint8_t ckotae[9];
                std::uint8_t n = 0;
                for (std::uint8_t d = 0; d < 9; ++d) {
                    if (onoff[d] == 1) ckotae[n++] = d;
                }
                // The union has two digits only if both lists are the same: {3,7} twice gives 2,
                // {3,7} with {3,8} gives 3. ckotae holds digits less one, hence the + 1 below.
                if (n != 2) continue;
                for (std::uint8_t p = 0; p < 9; ++p) {
                    if (p == j || p == k) continue;
                    std::uint8_t r = 0, c = 0;
                    unit_cell(kind, u, p, r, c);
                    // exclude_digit rebuilds at once, so pairs examined later in this scan see the
                    // shortened lists.
                    exclude_digit(r, c, static_cast<std::uint8_t>(ckotae[0] + 1), s);
                    exclude_digit(r, c, static_cast<std::uint8_t>(ckotae[1] + 1), s);
                }
            }
        }
    }
}

void naked_pairs(slot_state& s) {
    for (std::uint8_t kind = 0; kind < 3; ++kind) naked_pairs_member(kind, s);
}

void naked_triples_member(std::uint8_t kind, slot_state& s) {
    for (std::uint8_t u = 0; u < 9; ++u) {
        for (std::uint8_t j = 0; j < 9; ++j) {
            for (std::uint8_t k = static_cast<std::uint8_t>(j + 1); k < 9; ++k) {
                for (std::uint8_t m = static_cast<std::uint8_t>(k + 1); m < 9; ++m) {
                    std::uint8_t rs[3], cs[3];
                    unit_cell(kind, u, j, rs[0], cs[0]);
                    unit_cell(kind, u, k, rs[1], cs[1]);
                    unit_cell(kind, u, m, rs[2], cs[2]);
                    bool counts_pass = true;
                    for (std::uint8_t x = 0; x < 3; ++x) {
                        const std::uint8_t n = s.cand_count[rs[x]][cs[x]];
                        if (n != 2 && n != 3) counts_pass = false;
                    }
                    if (!counts_pass) continue;
                    std::uint8_t onoff[9] = {};
                    for (std::uint8_t x = 0; x < 3; ++x) {
                        for (std::uint8_t t = 0; t < s.cand_count[rs[x]][cs[x]]; ++t) {
                            onoff[s.cand_list[rs[x]][cs[x]][t] - 1] = 1;
                        }
                    }
                    std::uint8_t ckotae[9];
                    std::uint8_t n = 0;
                    for (std::uint8_t d = 0; d < 9; ++d) {
                        if (onoff[d] == 1) ckotae[n++] = d;
                    }
                    // The cells need not hold all three digits each: {1,2}, {2,3} and {1,3} have
                    // the union {1,2,3} and qualify, while a union of 2 or 4 does not.
                    if (n != 3) continue;
                    for (std::uint8_t p = 0; p < 9; ++p) {
                        if (p == j || p == k || p == m) continue;
                        std::uint8_t r = 0, c = 0;
                        unit_cell(kind, u, p, r, c);
                        for (std::uint8_t x = 0; x < 3; ++x) exclude_digit(r, c, static_cast<std::uint8_t>(ckotae[x] + 1), s);
                    }
                }
            }
        }
    }
}

void naked_triples(slot_state& s) {
    for (std::uint8_t kind = 0; kind < 3; ++kind) naked_triples_member(kind, s);
}

std::uint16_t count_marks(const slot_state& s) {
    std::uint16_t n = 0;
    for (const auto& row : s.ban) {
        for (const auto& cell : row) {
            for (const std::uint8_t mark : cell) n = static_cast<std::uint16_t>(n + mark);
        }
    }
    return n;
}

void run_technique(void (*technique)(slot_state&), std::uint8_t index, slot_state& s, check_profile& profile) {
    const std::uint8_t remaining_before = s.remaining;
    const std::uint16_t marks_before = count_marks(s);
    technique(s);
    // Figures add up over the passes. Placements mark their peers, so ruled_out for the singles
    // techniques includes those marks. solve_check never clears a mark, so the difference cannot
    // go below zero.
    profile.placed[index] = static_cast<std::uint16_t>(profile.placed[index] + remaining_before - s.remaining);
    profile.ruled_out[index] = static_cast<std::uint16_t>(profile.ruled_out[index] + count_marks(s) - marks_before);
}

}  // namespace

void start(slot_state& s, std::int32_t base, std::uint8_t w) {
    s = slot_state{};
    // Slot 0 uses base itself, slot 1 base - 38, slot 2 base - 57. The arithmetic is unsigned, so
    // a small or negative base wraps around instead of overflowing.
    s.rng = pcg64(w == 0 ? static_cast<std::uint32_t>(base) : static_cast<std::uint32_t>(base) - 19u * (w + 1u));
}

void reset_slot(slot_state& s) {
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) {
            s.grid[r][c] = 0;
            // Only the count is reset; cand_list keeps old entries until rebuild_candidates writes
            // it. The generator is left alone so that attempts differ.
            s.cand_count[r][c] = 9;
            for (std::uint8_t d = 0; d < 9; ++d) s.ban[r][c][d] = 0;
        }
    }
}

void rebuild_candidates(std::uint8_t row, std::uint8_t col, slot_state& s) {
    std::uint8_t n = 0;
    for (std::uint8_t d = 1; d <= 9; ++d) {
        if (s.ban[row][col][d - 1] == 0) {
            // Digits go in ascending order, and entries from cand_count on are leftovers that must
            // not be read. assign_clue_digits depends on this order when it turns a draw into a
            // digit.
            s.cand_list[row][col][n] = d;
            ++n;
        }
    }
    s.cand_count[row][col] = n;
}

void build_layout(slot_state& s) {
    s.layout_kind = static_cast<std::uint8_t>(draw(s) % 4);
    switch (s.layout_kind) {
        case 0: layout_mirror(0, s); break;
        case 1: layout_mirror(1, s); break;
        case 2: layout_half_turn(s); break;
        default: layout_double_mirror(s); break;
    }
}

void assign_clue_digits(std::uint8_t depth, slot_state& s) {
    const std::uint8_t row = s.clue_row[depth], col = s.clue_col[depth];
    rebuild_candidates(row, col, s);
    const std::uint8_t n = s.cand_count[row][col];
    // A dead end returns before the draw and leaves outcome at 0, which tells the caller to try
    // its next digit.
    if (n == 0) return;
    const std::uint8_t start = static_cast<std::uint8_t>(draw(s) % n);
    if (s.outcome == 1) return;
    const std::uint8_t box_r0 = static_cast<std::uint8_t>(3 * (row / 3)), box_c0 = static_cast<std::uint8_t>(3 * (col / 3));
    for (std::uint8_t i = 0; i < n; ++i) {
        // Starts at a random candidate and wraps around, so each is tried once: n = 4 and start =
        // 2 gives 2, 3, 0, 1. The list holds still meanwhile, because the cell is filled and
        // marking skips filled cells.
        const std::uint8_t digit = s.cand_list[row][col][(i + start) % n];
        s.grid[row][col] = digit;
        // These record only the marks that this digit newly set. Marks owed to earlier clues must
        // survive when this level backs out.
        std::uint8_t r[9] = {}, gy[9] = {}, b[9] = {};
        for (std::uint8_t j = 0; j < 9; ++j) {
            if (s.grid[row][j] == 0 && s.ban[row][j][digit - 1] == 0) {
                s.ban[row][j][digit - 1] = 1;
                rebuild_candidates(row, j, s);
                r[j] = 1;
            }
        }
        for (std::uint8_t j = 0; j < 9; ++j) {
            if (s.grid[j][col] == 0 && s.ban[j][col][digit - 1] == 0) {
                s.ban[j][col][digit - 1] = 1;
                rebuild_candidates(j, col, s);
                gy[j] = 1;
            }
        }
        for (std::uint8_t j = 0; j < 9; ++j) {
            const std::uint8_t br = static_cast<std::uint8_t>(box_r0 + j / 3), bc = static_cast<std::uint8_t>(box_c0 + j % 3);
            if (br == row || bc == col) continue;
            if (s.grid[br][bc] == 0 && s.ban[br][bc][digit - 1] == 0) {
                s.ban[br][bc][digit - 1] = 1;
                rebuild_candidates(br, bc, s);
                b[j] = 1;
            }
        }
        if (depth + 1 < clue_total) {
            assign_clue_digits(static_cast<std::uint8_t>(depth + 1), s);
            if (s.outcome == 1) return;
        } else {
            // The last clue is placed, so outcome goes from 0 to 1 and every level above returns
            // without undoing its digit or marks.
            s.outcome = static_cast<std::uint8_t>(s.outcome + 1);
            return;
        }
        // Only the marks are taken back. The lists of these cells stay out of date until the
        // cell's own turn as a clue or has_dead_cell rebuilds them.
        for (std::uint8_t j = 0; j < 9; ++j) {
            if (r[j] == 1) s.ban[row][j][digit - 1] = 0;
            if (gy[j] == 1) s.ban[j][col][digit - 1] = 0;
            if (b[j] == 1) s.ban[box_r0 + j / 3][box_c0 + j % 3][digit - 1] = 0;
        }
    }
    // The cell must be empty again before the caller tries another digit, or it would be skipped
    // when that digit is marked.
    s.grid[row][col] = 0;
}

void solve_check(slot_state& s, check_profile& profile) {
    profile = check_profile{};
    // Expects outcome 0 and remaining equal to the number of empty cells. It ends with 1 for a
    // full grid, 2 for a cell without candidates and 0 when the techniques stall or nine passes
    // run out.
    if (has_dead_cell(s)) {
        s.outcome = 2;
        return;
    }
    for (std::uint8_t pass = 0; pass < 9; ++pass) {
        profile.passes = static_cast<std::uint8_t>(pass + 1);
        const std::uint8_t before = s.remaining;
        run_technique(hidden_singles, 0, s, profile);
        if (s.outcome != 0) return;
        if (s.remaining == 0) {
            s.outcome = 1;
            return;
        }
        run_technique(naked_pairs, 1, s, profile);
        run_technique(naked_triples, 2, s, profile);
        run_technique(x_wing, 3, s, profile);
        run_technique(naked_singles, 4, s, profile);
        if (s.outcome != 0) return;
        if (s.remaining == 0) {
            s.outcome = 1;
            return;
        }
        // Only placements count as progress: a pass that merely rules out candidates ends the
        // check.
        if (s.remaining == before) {
            s.outcome = 0;
            return;
        }
    }
}

void run_attempt(slot_state& s, check_profile& profile) {
    reset_slot(s);
    build_layout(s);
    s.outcome = 0;
    assign_clue_digits(0, s);
    // outcome has just served as the success flag of the clue search. Left at 1, it would make
    // solve_check return after its first hidden singles.
    s.outcome = 0;
    s.remaining = 81 - clue_total;
    solve_check(s, profile);
}

}  // namespace reference
