// A puzzle explained step by step: the text of each kind of step, how an explanation ends,
// the clashing givens, and every step of real explanations checked against a candidate grid
// kept here independently of the solver.
#include "judges/solve_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "judges/rating.h"
#include "judges/solution_counter.h"

namespace {

// ASSERT_EQ works only in a function that returns void, so the grid comes back through out. A
// wrong length leaves this function before out is written, but the calling test runs on.
void parse(const std::string& line, cell_grid& out) {
    ASSERT_EQ(line.size(), 81u);
    for (std::size_t i = 0; i < 81; ++i) out[i] = static_cast<std::uint8_t>(line[i] == '.' ? 0 : line[i] - '0');
}

// Gives the index 0 to 80, counted along the rows: cell(4, 5) is 3 * 9 + 5 - 1 = 31.
int cell(int row, int col) { return (row - 1) * 9 + col - 1; }  // from 1, as people name cells

// Digit d sits at bit d - 1, so {2, 7} gives 0x42. The masks in replay have the same layout, with
// 0x1ff for all nine digits.
std::uint16_t bits(std::initializer_list<int> digits) {
    std::uint16_t m = 0;
    for (const int d : digits) m = static_cast<std::uint16_t>(m | (1u << (d - 1)));
    return m;
}

// Only a hidden single's text names the unit. The naked single in the table below passes 0 for it,
// and its expected text shows none.
solve_step placement(rating_step technique, int at, int digit, int unit) {
    solve_step s;
    s.technique = technique;
    s.cell = static_cast<std::uint8_t>(at);
    s.digit = static_cast<std::uint8_t>(digit);
    s.unit = static_cast<std::uint8_t>(unit);
    return s;
}

// removed_count is both the length and the next free place, so removals stay in the order in which
// they were added. The text must not depend on that order.
void add_removal(solve_step& s, int at, std::uint16_t digits) {
    s.removed[s.removed_count++] = {static_cast<std::uint8_t>(at), digits};
}

// The step starts without removals; the tests append them with add_removal.
solve_step subset(rating_step technique, int unit, std::uint16_t digits, std::initializer_list<int> cells) {
    solve_step s;
    s.technique = technique;
    s.unit = static_cast<std::uint8_t>(unit);
    s.digits = digits;
    for (const int c : cells) s.cells[s.cell_count++] = static_cast<std::uint8_t>(c);
    return s;
}

// All four lines are unit numbers, not row or column numbers: rows 2 and 7 with columns 3 and 8
// are 1, 6, 9 + 2 and 9 + 7.
solve_step x_wing(int digit, int line1, int line2, int cover1, int cover2) {
    solve_step s;
    s.technique = step_x_wing;
    s.digit = static_cast<std::uint8_t>(digit);
    s.lines[0] = static_cast<std::uint8_t>(line1);
    s.lines[1] = static_cast<std::uint8_t>(line2);
    s.cover[0] = static_cast<std::uint8_t>(cover1);
    s.cover[1] = static_cast<std::uint8_t>(cover2);
    return s;
}

TEST(SolveSteps, EachStepReadsInTheCommonNotation) {
    // Unit numbers: rows 0-8, columns 9-17, boxes 18-26.
    solve_step pair = subset(step_naked_pair, 4, bits({2, 7}), {cell(5, 1), cell(5, 6)});
    add_removal(pair, cell(5, 8), bits({2, 7}));  // out of row order on purpose
    add_removal(pair, cell(5, 3), bits({2}));
    // Unit 11 is column 3. The single removal takes both digits from one cell, so they share the
    // same list of cells and the text joins them as "3,6".
    solve_step same_cells = subset(step_naked_pair, 11, bits({3, 6}), {cell(4, 3), cell(7, 3)});
    add_removal(same_cells, cell(6, 3), bits({3, 6}));
    // Removals are stored by cell but read by digit. The 8 lost by r2c3 and by r3c1 has to be
    // gathered from two entries, and r2c3 has to appear under both 1 and 8.
    solve_step triple = subset(step_naked_triple, 18, bits({1, 4, 8}), {cell(1, 1), cell(2, 2), cell(3, 3)});
    add_removal(triple, cell(1, 2), bits({4}));
    add_removal(triple, cell(2, 3), bits({1, 8}));
    add_removal(triple, cell(3, 1), bits({8}));
    solve_step by_rows = x_wing(6, 1, 6, 9 + 2, 9 + 7);
    add_removal(by_rows, cell(4, 3), bits({6}));
    add_removal(by_rows, cell(9, 8), bits({6}));
    // The same pattern turned round: units 9 and 17 are columns 1 and 9, and the cover units 3 and
    // 5 are rows 4 and 6.
    solve_step by_columns = x_wing(9, 9 + 0, 9 + 8, 3, 5);
    add_removal(by_columns, cell(4, 5), bits({9}));
    add_removal(by_columns, cell(6, 5), bits({9}));
    add_removal(by_columns, cell(8, 9), bits({9}));
    const struct {
        const char* what;
        solve_step step;
        std::string text;
    } cases[] = {
        {"hidden single in a box", placement(step_hidden_single, cell(3, 7), 4, 18 + 2), "r3c7 = 4: hidden single in box 3"},
        {"hidden single in a row", placement(step_hidden_single, cell(5, 9), 1, 4), "r5c9 = 1: hidden single in row 5"},
        {"hidden single in a column", placement(step_hidden_single, cell(9, 2), 9, 9 + 1),
         "r9c2 = 9: hidden single in column 2"},
        {"naked single", placement(step_naked_single, cell(5, 2), 7, 0), "r5c2 = 7: naked single"},
        {"naked pair: digits grouped, cells in row order", pair,
         "naked pair 2,7 in r5c1 and r5c6 (row 5): removes 2 from r5c3 and r5c8; 7 from r5c8"},
        {"naked pair: digits the same cells lost go together", same_cells,
         "naked pair 3,6 in r4c3 and r7c3 (column 3): removes 3,6 from r6c3"},
        {"naked triple", triple,
         "naked triple 1,4,8 in r1c1, r2c2 and r3c3 (box 1): removes 1 from r2c3; 4 from r1c2; 8 from r2c3 and r3c1"},
        {"x-wing in rows", by_rows, "x-wing 6 in rows 2 and 7, columns 3 and 8: removes 6 from r4c3 and r9c8"},
        {"x-wing in columns", by_columns,
         "x-wing 9 in columns 1 and 9, rows 4 and 6: removes 9 from r4c5, r6c5 and r8c9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(step_text(c.step), c.text);
    }
}

TEST(SolveSteps, SaysHowAnExplanationEnds) {
    explained_puzzle solved;
    solved.end = explain_end::solved;
    explained_puzzle stuck;
    stuck.end = explain_end::stuck;
    // 81 - 58 = 23 cells stay 0, which is the number that the text has to count.
    for (int i = 0; i < 58; ++i) stuck.filled[i] = 1;  // 23 cells left empty
    explained_puzzle one_left = stuck;
    // Fills 58 to 79 as well, so only cell 80 is empty and the text must say "cell", not "cells".
    for (int i = 58; i < 80; ++i) one_left.filled[i] = 1;
    explained_puzzle dead_cell;
    dead_cell.end = explain_end::contradiction;
    // A contradiction comes in two forms: a cell without a digit, set here, or a unit in which a
    // digit has no place, set in dead_unit below. Each has its own sentence.
    dead_cell.dead_cell = cell(4, 5);
    explained_puzzle dead_unit;
    dead_unit.end = explain_end::contradiction;
    dead_unit.dead_unit = 2;
    dead_unit.missing_digit = 7;
    explained_puzzle clash;
    clash.end = explain_end::clash;
    const struct {
        const explained_puzzle* explained;
        std::string text;
    } cases[] = {
        {&solved, "solved"},
        {&stuck, "stuck: 23 cells still empty; these techniques go no further"},
        {&one_left, "stuck: 1 cell still empty; these techniques go no further"},
        {&dead_cell, "contradiction: r4c5 has no digit left, so there is no solution"},
        {&dead_unit, "contradiction: no cell of row 3 can hold 7, so there is no solution"},
        {&clash, "the givens clash"},
    };
    for (const auto& c : cases) EXPECT_EQ(end_text(*c.explained), c.text);
    cell_grid g = {};
    g[cell(1, 1)] = 5;
    // A row takes 12 characters: the indent of 2, nine cells and the newline. The first 24 are
    // therefore two whole rows, with empty cells shown as dots.
    EXPECT_EQ(grid_block(g, "  ").substr(0, 24), "  5........\n  .........\n");
}

TEST(SolveSteps, NamesEveryPairOfClashingGivensOnce) {
    const struct {
        const char* what;
        // The order of the list does not matter, since the givens go into a grid first. The column
        // case lists r9c7 before r1c7 and still expects r1c7 to be named first.
        std::vector<std::pair<int, int>> givens;  // cell, digit
        int total;
        std::string text;  // with at most three pairs shown
    } cases[] = {
        {"none", {{cell(1, 1), 5}, {cell(1, 2), 6}, {cell(5, 1), 6}}, 0, ""},
        {"in a row", {{cell(3, 2), 4}, {cell(3, 9), 4}}, 1, "r3c2 and r3c9 both hold 4"},
        {"in a column", {{cell(9, 7), 2}, {cell(1, 7), 2}}, 1, "r1c7 and r9c7 both hold 2"},
        {"in a box only", {{cell(4, 4), 8}, {cell(6, 6), 8}}, 1, "r4c4 and r6c6 both hold 8"},
        {"in a row and a box, counted once", {{cell(1, 1), 5}, {cell(1, 2), 5}}, 1, "r1c1 and r1c2 both hold 5"},
        {"the same digit far apart is no clash", {{cell(1, 1), 3}, {cell(5, 5), 3}}, 0, ""},
        {"the first few, then how many more",
         {{cell(1, 1), 1}, {cell(1, 5), 1}, {cell(1, 9), 1}, {cell(9, 1), 1}, {cell(2, 2), 1}}, 5,
         "r1c1 and r1c5 both hold 1; r1c1 and r1c9 both hold 1; r1c1 and r2c2 both hold 1; and 2 more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cell_grid g = {};
        for (const auto& [at, d] : c.givens) g[at] = static_cast<std::uint8_t>(d);
        // There is room for three pairs only, while the return value counts every pair. That is
        // why the number of entries to read below is the smaller of total and 3.
        given_clash found[3];
        const int total = given_clashes(g, found, 3);
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(clash_text(found, std::min(total, 3), total), c.text);
        // Clashing givens are exactly those without a solution on that account.
        if (total > 0) {
            // A limit of 1 is enough here, as the question is only whether there is any solution
            // at all.
            EXPECT_EQ(count_solutions(g, 1), 0);
        }
    }
}

// Replays each step on a candidate grid of its own and checks what the step claims: that a
// hidden single's digit has no other place in its unit, a naked single's cell one candidate,
// that a pair or triple's cells hold just its digits, an X-wing's lines the digit only in its
// two crossing lines, and that what is removed was a candidate there and is ruled out by the
// finding. With a solution at hand, no step may go against it.
void replay(const cell_grid& givens, const std::vector<solve_step>& steps, const explained_puzzle& e,
            const cell_grid* solution) {
    std::uint8_t grid[81] = {};
    std::uint16_t cand[81];
    // Every cell starts with all nine digits possible; the givens then go through the same place()
    // as the solved cells, so there is one rule for striking out candidates.
    for (std::uint16_t& m : cand) m = 0x1ff;
    // Units 0-8 are rows, 9-17 columns and 18-26 boxes. For cell 31 (r4c5) the box is 31 / 27 * 3
    // + 4 / 3 = 4, which is unit 22.
    const auto in_unit = [](int c, int u) {
        return u < 9 ? c / 9 == u : u < 18 ? c % 9 == u - 9 : (c / 27) * 3 + (c % 9) / 3 == u - 18;
    };
    // Fills the cell, empties its mask and strikes the digit from its row, column and box. It does
    // not check that the digit fits: for a step, the checks before the call do that.
    const auto place = [&](int c, int d) {
        grid[c] = static_cast<std::uint8_t>(d);
        cand[c] = 0;
        for (int o = 0; o < 81; ++o) {
            if (in_unit(o, c / 9) || in_unit(o, 9 + c % 9) || in_unit(o, 18 + (c / 27) * 3 + (c % 9) / 3)) {
                cand[o] = static_cast<std::uint16_t>(cand[o] & ~(1u << (d - 1)));
            }
        }
    };
    for (int c = 0; c < 81; ++c) {
        if (givens[c] != 0) place(c, givens[c]);
    }
    int counts[rating_step_count] = {};
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const solve_step& s = steps[k];
        // The checks below are ASSERTs, so the first step that fails ends the replay: later steps
        // build on its result and would only add noise. This trace says which step it was.
        SCOPED_TRACE("step " + std::to_string(k + 1) + ": " + step_text(s));
        ++counts[s.technique];
        // The placed digit, or an X-wing's (pairs and triples have none).
        const auto bit = static_cast<std::uint16_t>(s.digit > 0 ? 1u << (s.digit - 1) : 0u);
        switch (s.technique) {
            case step_hidden_single:
                ASSERT_TRUE(in_unit(s.cell, s.unit));
                for (int o = 0; o < 81; ++o) {
                    if (in_unit(o, s.unit)) {
                        // Compares two truths for each cell of the unit: it can take the digit or
                        // already holds it, and it is the step's cell. They must agree everywhere,
                        // so the step's cell qualifies and no other does.
                        ASSERT_EQ((cand[o] & bit) != 0 || grid[o] == s.digit, o == s.cell) << o;
                    }
                }
                break;
            case step_naked_single:
                // The whole mask is compared, not just the one bit, so a second candidate in the
                // cell fails the step.
                ASSERT_EQ(cand[s.cell], bit);
                break;
            case step_naked_pair:
            case step_naked_triple: {
                ASSERT_EQ(s.cell_count, s.technique == step_naked_pair ? 2 : 3);
                std::uint16_t all = 0;
                for (int j = 0; j < s.cell_count; ++j) {
                    ASSERT_TRUE(in_unit(s.cells[j], s.unit));
                    // A filled cell has an empty mask and would add nothing to the union below, so
                    // it has to be ruled out separately.
                    ASSERT_EQ(grid[s.cells[j]], 0);
                    all = static_cast<std::uint16_t>(all | cand[s.cells[j]]);
                }
                ASSERT_EQ(all, s.digits);
                // As many digits as cells means the cells use those digits up. The union is what
                // counts: cells holding 1,4 and 4,8 and 1,8 make a valid triple though none holds
                // all three.
                ASSERT_EQ(std::popcount(all), s.cell_count);
                for (int r = 0; r < s.removed_count; ++r) {
                    const int c = s.removed[r].cell;
                    ASSERT_TRUE(in_unit(c, s.unit));
                    // The pair's or triple's own cells must keep their digits; only other cells of
                    // the unit may lose them.
                    for (int j = 0; j < s.cell_count; ++j) ASSERT_NE(c, s.cells[j]);
                    ASSERT_EQ(s.removed[r].digits & ~s.digits, 0);
                }
                break;
            }
            case step_x_wing: {
                // Both lines must be of one kind and both cover units of the other: row lines need
                // covers from 9 up, column lines need covers below 9.
                const bool rows = s.lines[0] < 9;
                ASSERT_EQ(rows, s.lines[1] < 9);
                ASSERT_EQ(rows, s.cover[0] >= 9);
                ASSERT_EQ(rows, s.cover[1] >= 9);
                for (const int line : s.lines) {
                    for (int o = 0; o < 81; ++o) {
                        if (!in_unit(o, line) || (cand[o] & bit) == 0) continue;
                        // Any place left for the digit in either line must lie on one of the two
                        // crossing lines, otherwise the pattern proves nothing.
                        ASSERT_TRUE(in_unit(o, s.cover[0]) || in_unit(o, s.cover[1])) << o;
                    }
                }
                for (int r = 0; r < s.removed_count; ++r) {
                    const int c = s.removed[r].cell;
                    ASSERT_TRUE(in_unit(c, s.cover[0]) || in_unit(c, s.cover[1]));
                    // The digit takes one crossing in each line, and the two must differ in cover:
                    // 6 in r2c3 forces r7c8, 6 in r2c8 forces r7c3. Either way both columns are
                    // served, so only their cells outside the two rows lose the digit.
                    ASSERT_FALSE(in_unit(c, s.lines[0]) || in_unit(c, s.lines[1]));
                    ASSERT_EQ(s.removed[r].digits, bit);
                }
                break;
            }
            case rating_step_count:
                FAIL();
        }
        // Relies on the enum order: both singles must come no later than step_naked_single, and
        // the techniques that only remove candidates after it.
        if (s.technique <= step_naked_single) {
            ASSERT_EQ(s.removed_count, 0);
            if (solution != nullptr) {
                ASSERT_EQ((*solution)[s.cell], s.digit);
            }
            place(s.cell, s.digit);
        } else {
            // A step that removes nothing would be no progress, so it may not be recorded.
            ASSERT_GT(s.removed_count, 0);
            for (int r = 0; r < s.removed_count; ++r) {
                const step_removal& m = s.removed[r];
                ASSERT_EQ(grid[m.cell], 0);
                // Every digit of the mask must still be a candidate. As removals are applied one
                // by one, a digit removed twice fails here.
                ASSERT_EQ(cand[m.cell] & m.digits, m.digits) << "not a candidate there";
                if (solution != nullptr) {
                    ASSERT_EQ(m.digits & (1u << ((*solution)[m.cell] - 1)), 0u);
                }
                cand[m.cell] = static_cast<std::uint16_t>(cand[m.cell] & ~m.digits);
            }
        }
    }
    // The steps are one path; the rating counts in rounds, but reaches the same level.
    if (e.end == explain_end::solved) {
        // Singles are the floor. Each technique that was used at least once can raise the level,
        // so one pair among many singles is enough to do so.
        rating_level hardest = rating_level::singles;
        for (const step_def& d : step_table) {
            if (counts[d.step] > 0) hardest = std::max(hardest, d.level);
        }
        EXPECT_EQ(hardest, e.rating.level);
    }
    // Holds for stuck and contradictory puzzles too: the grid left at the end must be exactly what
    // the recorded steps lead to.
    for (int c = 0; c < 81; ++c) ASSERT_EQ(grid[c], e.filled[c]) << c;
}

TEST(SolveSteps, ExplainsWhatTheRatingDoesStepByStep) {
    const struct {
        const char* what;
        std::string puzzle;
        explain_end end;
    } cases[] = {
        {"20 givens, singles", "8259..........476..........347.....................519..........895..........7641",
         explain_end::solved},
        {"pairs", "9.3....1.1....2.9....6......4....8.6.........3.7....2......1....6.8....9.7....5.4",
         explain_end::solved},
        {"triples", "5....73...67.2...1...8...........4.2..1....68....6......9..4..73..9......4.7.5..6",
         explain_end::solved},
        {"x-wing after a pair", "..62.37....914..2..42...1......52.....7...........48.67.....3..86..7..4..9...1...",
         explain_end::solved},
        {"x-wing after triples", ".3..4..1......57...4.8.6....8.43...9......6....4.6.87..........1....8...6..27..51",
         explain_end::solved},
        {"one solution, beyond these techniques",
         "9..7.....864...3...71..2........59.....3...45...2.....1......97.87..1...5...6.83.", explain_end::stuck},
        {"several solutions", std::string(18, '.') + "674315892347159286951628473268743519716432958489561327532897641",
         explain_end::stuck},
        // r1c9 can only be 9, which r2c9 already holds: no given clashes with another.
        {"no solution without a clash", "12345678.........9" + std::string(63, '.'), explain_end::contradiction},
        {"clashing givens", "11" + std::string(79, '.'), explain_end::clash},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cell_grid g;
        parse(c.puzzle, g);
        std::vector<solve_step> steps;
        // The steps are recorded only when a vector is given; the call with nullptr further down
        // must rate the puzzle the same.
        const explained_puzzle e = explain_puzzle(g, &steps);
        EXPECT_EQ(e.end, c.end);
        // The rating is the one rate_puzzle gives, and so is the grid it leaves.
        cell_grid filled;
        const puzzle_rating r = rate_puzzle(g, filled);
        EXPECT_EQ(e.rating.level, r.level);
        for (int t = 0; t < rating_step_count; ++t) EXPECT_EQ(e.rating.steps[t], r.steps[t]);
        EXPECT_EQ(filled, e.filled);
        // Without a record to fill, the same answer.
        EXPECT_EQ(explain_puzzle(g, nullptr).rating.level, r.level);
        cell_grid solution;
        // A limit of 2 tells one solution from several. Only a unique solution can be held against
        // the steps, so replay gets nullptr otherwise.
        const bool unique = count_solutions(g, 2, &solution) == 1;
        // replay assumes givens that agree with each other, so a clash ends the case here, with no
        // step recorded.
        if (c.end == explain_end::clash) {
            EXPECT_TRUE(steps.empty());
            continue;
        }
        replay(g, steps, e, unique ? &solution : nullptr);
        if (c.end == explain_end::solved) {
            EXPECT_EQ(solution, e.filled);
        }
    }
    cell_grid g;
    // The hand-made endings above test only the wording; this one checks that the solver itself
    // names the dead cell.
    parse("12345678.........9" + std::string(63, '.'), g);
    EXPECT_EQ(end_text(explain_puzzle(g, nullptr)), "contradiction: r1c9 has no digit left, so there is no solution");
}

}  // namespace
