// The human technique ladder (judges/ladder.h): its table and words, and puzzles it rates.
#include "judges/ladder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "judges/solution_counter.h"
#include "puzzle/grid_transform.h"

namespace {

cell_grid grid_of(const std::string& line) {
    cell_grid g;
    for (std::size_t i = 0; i < 81 && i < line.size(); ++i) {
        g[i] = static_cast<std::uint8_t>(line[i] >= '1' && line[i] <= '9' ? line[i] - '0' : 0);
    }
    return g;
}

// The puzzle lines of a file in tests/data, skipping '#' comments.
std::vector<std::string> read_puzzles(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() >= 81 && line[0] != '#') out.push_back(line.substr(0, 81));
    }
    return out;
}

// Rules digit d out of the peers of cell c.
void clear_peers(std::uint16_t* cand, int c, int d) {
    for (int o = 0; o < 81; ++o) {
        const bool peer = o / 9 == c / 9 || o % 9 == c % 9 || (o / 27 == c / 27 && o % 9 / 3 == c % 9 / 3);
        if (peer) cand[o] = static_cast<std::uint16_t>(cand[o] & ~(1u << (d - 1)));
    }
}

// The candidates of the givens' empty cells: every digit no given peer holds; 0 at a given.
void start_candidates(const cell_grid& givens, std::uint16_t* cand) {
    for (int c = 0; c < 81; ++c) cand[c] = givens[c] ? 0 : 0x1ff;
    for (int c = 0; c < 81; ++c) {
        if (givens[c]) clear_peers(cand, c, givens[c]);
    }
}

// True when hidden and naked singles alone fill the grid (a plain solver of its own).
bool solved_by_singles(const cell_grid& givens) {
    std::uint16_t cand[81];
    cell_grid g = givens;
    start_candidates(g, cand);
    for (bool progress = true; progress;) {
        progress = false;
        for (int c = 0; c < 81; ++c) {
            if (!g[c] && std::popcount(cand[c]) == 1) {
                g[c] = static_cast<std::uint8_t>(std::countr_zero(cand[c]) + 1);
                cand[c] = 0;
                clear_peers(cand, c, g[c]);
                progress = true;
            }
        }
        for (int u = 0; u < 27; ++u) {
            for (int d = 1; d <= 9; ++d) {
                int where = -1, n = 0;
                for (int p = 0; p < 9; ++p) {
                    const int c = u < 9 ? u * 9 + p : u < 18 ? p * 9 + (u - 9) : ((u - 18) / 3 * 3 + p / 3) * 9 + (u - 18) % 3 * 3 + p % 3;
                    if (cand[c] & (1u << (d - 1))) where = c, ++n;
                }
                if (n != 1) continue;
                g[where] = static_cast<std::uint8_t>(d);
                cand[where] = 0;
                clear_peers(cand, where, d);
                progress = true;
            }
        }
    }
    for (int c = 0; c < 81; ++c) {
        if (!g[c]) return false;
    }
    return true;
}

TEST(LadderTable, LevelKeysAndWordsReadBack) {
    for (const ladder_level_def& def : ladder_level_table) {
        ladder_level read = ladder_level::easy;
        ASSERT_TRUE(parse_ladder_level(def.key, read)) << def.key;
        EXPECT_EQ(read, def.level);
        ASSERT_TRUE(parse_ladder_level(def.word, read)) << def.word;
        EXPECT_EQ(read, def.level);
    }
    ladder_level read = ladder_level::easy;
    EXPECT_TRUE(parse_ladder_level("Needs Guessing", read));
    EXPECT_EQ(read, ladder_level::guessing);
    EXPECT_FALSE(parse_ladder_level("expert", read));
    EXPECT_FALSE(parse_ladder_level("", read));
    EXPECT_STREQ(ladder_level_key(ladder_level::guessing), "needs-guessing");
    EXPECT_STREQ(ladder_level_word(ladder_level::guessing), "needs guessing");
    EXPECT_EQ(scale_text(26), "2.6");
    EXPECT_EQ(scale_text(100), "10.0");
    EXPECT_EQ(scale_text(10), "1.0");
}

TEST(LadderTable, NamesAndColumnsAreUniqueAndColumnsOneWord) {
    for (std::size_t i = 0; i < std::size(technique_table); ++i) {
        const std::string column = technique_table[i].column;
        ASSERT_FALSE(column.empty());
        EXPECT_EQ(column.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string::npos) << column;
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_STRNE(technique_table[i].name, technique_table[j].name);
            EXPECT_STRNE(technique_table[i].column, technique_table[j].column);
        }
    }
}

TEST(Ladder, SolvesASinglesPuzzleAndItsStepsReachTheSolution) {
    const cell_grid givens = grid_of(".....49.59...2........78......8..7....5.31....2....4...73.....12.....57.14...9...");
    cell_grid solution;
    ASSERT_EQ(count_solutions(givens, 2, &solution), 1);
    std::vector<ladder_step> steps;
    const ladder_result r = ladder_rate(givens, &steps);
    EXPECT_TRUE(r.solved());
    EXPECT_EQ(r.level, ladder_level::easy);
    cell_grid filled = givens;
    for (const ladder_step& s : steps) {
        ASSERT_GE(s.cell, 0) << s.text;
        EXPECT_EQ(solution[s.cell], s.digit) << s.text;
        filled[s.cell] = s.digit;
    }
    EXPECT_EQ(filled, solution);
    EXPECT_EQ(ladder_rate(givens).level, r.level);
}

// Puzzles published as among the hardest known, far beyond every pattern: the forcing chains,
// nested once, still rate them, and quickly.
TEST(Ladder, RatesTheHardestKnownPuzzlesAsExtreme) {
    const char* const puzzles[] = {
        "1.......2.9.4...5...6...7...5.9.3.......7.......85..4.7.....6...3...9.8...2.....1",
        "1....7.9..3..2...8..96..5....53..9...1..8...26....4...3......1..4......7..7...3..",
        "8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..",
    };
    for (const char* line : puzzles) {
        const cell_grid givens = grid_of(line);
        cell_grid solution;
        ASSERT_EQ(count_solutions(givens, 2, &solution), 1) << line;
        std::vector<ladder_step> steps;
        const ladder_result r = ladder_rate(givens, &steps);
        ASSERT_TRUE(r.solved()) << line;
        EXPECT_EQ(r.level, ladder_level::extreme) << line;
        EXPECT_GE(r.hardest, tech_forcing_chain) << line;
        EXPECT_GE(r.scale, 85) << line;
        for (const ladder_step& s : steps) {
            if (s.cell >= 0) {
                EXPECT_EQ(solution[s.cell], s.digit) << s.text;
            }
        }
    }
}

// An empty grid has many solutions and nothing to deduce: the ladder takes no step and says
// it needs guessing.
TEST(Ladder, AnEmptyGridNeedsGuessing) {
    std::vector<ladder_step> steps;
    const ladder_result r = ladder_rate(cell_grid{}, &steps);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(r.level, ladder_level::guessing);
    EXPECT_EQ(r.left, 81);
    EXPECT_FALSE(r.contradiction);
    EXPECT_FALSE(r.solved());
}

TEST(Ladder, ClashingGivensAreAContradiction) {
    cell_grid givens;
    givens[0] = 5;
    givens[1] = 5;
    const ladder_result r = ladder_rate(givens);
    EXPECT_TRUE(r.contradiction);
    EXPECT_FALSE(r.solved());
    EXPECT_EQ(r.level, ladder_level::guessing);
}

// Every step of the ladder over many puzzles, replayed on a board of its own and proved against
// the puzzle's one solution: a placement puts the solution's digit in a cell that could take
// it, a removal rules out only candidates still there and never the solution's. A solved run
// ends on the solution; its counts and hardest agree with the steps.
TEST(LadderSteps, EveryStepOfEveryPuzzleHoldsAgainstTheSolution) {
    // The 17-given slice, then 500 of the 20-given puzzles the climb makes.
    std::vector<std::string> puzzles = read_puzzles(std::string(CLUE20_TEST_DATA) + "/sudoku17_slice.txt");
    ASSERT_GE(puzzles.size(), 1000u);
    const std::vector<std::string> climbed = read_puzzles(std::string(CLUE20_TEST_DATA) + "/climb20.txt");
    ASSERT_GE(climbed.size(), 500u);
    puzzles.insert(puzzles.end(), climbed.begin(), climbed.begin() + 500);
    int steps_checked = 0, unsolved = 0;
    std::uint32_t used[ladder_technique_count] = {};
    for (const std::string& line : puzzles) {
        const cell_grid givens = grid_of(line);
        cell_grid solution;
        ASSERT_EQ(count_solutions(givens, 2, &solution), 1) << line;
        std::vector<ladder_step> steps;
        const ladder_result r = ladder_rate(givens, &steps);
        ASSERT_FALSE(r.contradiction) << line;
        // The replay board: candidates of the empty cells.
        std::uint16_t cand[81];
        cell_grid filled = givens;
        start_candidates(givens, cand);
        std::uint16_t counts[ladder_technique_count] = {};
        int hardest = -1;
        for (const ladder_step& s : steps) {
            SCOPED_TRACE(line + ": " + s.text);
            ASSERT_FALSE(s.text.empty());
            ++counts[s.tech];
            hardest = std::max(hardest, static_cast<int>(s.tech));
            int last = -1;
            for (const ladder_removal& rm : s.removals) {
                ASSERT_GT(static_cast<int>(rm.cell), last) << "removals in row order";
                last = rm.cell;
                ASSERT_NE(rm.digits, 0);
                ASSERT_EQ(cand[rm.cell] & rm.digits, rm.digits) << "rules out a candidate already gone";
                ASSERT_EQ(rm.digits & (1u << (solution[rm.cell] - 1)), 0u) << "rules out the solution's digit";
                cand[rm.cell] = static_cast<std::uint16_t>(cand[rm.cell] & ~rm.digits);
            }
            if (s.cell >= 0) {
                ASSERT_EQ(filled[s.cell], 0);
                ASSERT_EQ(s.digit, solution[s.cell]);
                ASSERT_TRUE(cand[s.cell] & (1u << (s.digit - 1)));
                filled[s.cell] = s.digit;
                cand[s.cell] = 0;
                clear_peers(cand, s.cell, s.digit);
            } else {
                ASSERT_FALSE(s.removals.empty()) << "a step that neither places nor removes";
            }
            ++used[s.tech];
            ++steps_checked;
        }
        for (int t = 0; t < ladder_technique_count; ++t) ASSERT_EQ(counts[t], r.counts[t]) << line;
        if (r.solved()) {
            EXPECT_EQ(filled, solution) << line;
            ASSERT_GE(hardest, 0);
            EXPECT_EQ(r.hardest, hardest) << line;
            EXPECT_EQ(r.scale, technique_table[hardest].scale) << line;
            // The level is the hardest technique's, but a path with a direct technique (which the
            // ladder prefers to naked singles) is easy only if singles alone finish the puzzle.
            const bool direct = r.counts[tech_direct_pointing] || r.counts[tech_direct_hidden_pair] ||
                                r.counts[tech_direct_hidden_triple];
            if (technique_table[hardest].level == ladder_level::easy && direct) {
                EXPECT_EQ(r.level, solved_by_singles(givens) ? ladder_level::easy : ladder_level::medium) << line;
            } else {
                EXPECT_EQ(r.level, technique_table[hardest].level) << line;
            }
            if (ladder_singles_and_locked_solve(givens)) {
                EXPECT_LE(r.level, ladder_level::medium) << line;
            }
        } else {
            ++unsolved;
            EXPECT_EQ(r.level, ladder_level::guessing) << line;
        }
        // Without the steps the ladder takes the same path.
        const ladder_result quiet = ladder_rate(givens);
        EXPECT_EQ(quiet.level, r.level);
        EXPECT_EQ(quiet.hardest, r.hardest);
        EXPECT_EQ(quiet.left, r.left);
    }
    std::string mix;
    for (int t = 0; t < ladder_technique_count; ++t) {
        if (used[t]) mix += std::string(" ") + technique_table[t].column + "=" + std::to_string(used[t]);
    }
    std::printf("%zu puzzles, %d steps checked, %d not finished;%s\n", puzzles.size(), steps_checked, unsolved,
                mix.c_str());
}

// Rows, columns, bands, stacks and the diagonal exchanged and the digits renamed, a puzzle's
// rating stays: the same level, scale and hardest technique for every image. The scans meet
// cells, digits and units in a different order on each image, so this holds only because the
// table's level and scale never fall.
TEST(LadderInvariance, EveryImageOfAPuzzleRatesTheSame) {
    std::vector<std::string> puzzles = read_puzzles(std::string(CLUE20_TEST_DATA) + "/climb20.txt");
    const std::vector<std::string> hard = read_puzzles(std::string(CLUE20_TEST_DATA) + "/sudoku17_slice.txt");
    puzzles.resize(std::min<std::size_t>(puzzles.size(), 400));
    // The 17-given puzzles whose hardest step is beyond the singles, where paths can part most.
    for (const std::string& line : hard) {
        if (ladder_rate(grid_of(line)).level >= ladder_level::hard) puzzles.push_back(line);
    }
    pcg64 rng(35);
    for (const std::string& line : puzzles) {
        const cell_grid givens = grid_of(line);
        const ladder_result r = ladder_rate(givens);
        for (int image = 0; image < 3; ++image) {
            const grid_transform t = draw_transform(rng);
            const ladder_result moved = ladder_rate(apply_transform(t, givens));
            ASSERT_EQ(moved.level, r.level) << line << " under " << transform_text(t);
            ASSERT_EQ(moved.scale, r.scale) << line << " under " << transform_text(t);
            ASSERT_EQ(moved.hardest, r.hardest) << line << " under " << transform_text(t);
            ASSERT_EQ(moved.left, r.left) << line << " under " << transform_text(t);
        }
    }
}

// A board carved from the empty grid (every cell empty, every candidate there) by a recipe of
// items separated by ';': "r1c1=12" leaves the cell the candidates 1 and 2, "r1c1:5" places a 5
// (its peers untouched), "5@row1=1,7" leaves digit 5 in row 1 only at positions 1 and 7 (the
// columns of a row, the rows of a column, a box's cells row by row, from 1).
ladder_board carve(const std::string& recipe) {
    ladder_board b;
    for (std::uint16_t& c : b.candidates) c = 0x1ff;
    std::size_t at = 0;
    while (at < recipe.size()) {
        std::size_t end = recipe.find(';', at);
        if (end == std::string::npos) end = recipe.size();
        const std::string item = recipe.substr(at, end - at);
        at = end + 1;
        if (item[0] == 'r') {
            const int cell = (item[1] - '1') * 9 + (item[3] - '1');
            if (item[4] == ':') {
                b.values[cell] = static_cast<std::uint8_t>(item[5] - '0');
                b.candidates[cell] = 0;
            } else {
                b.candidates[cell] = 0;
                for (std::size_t i = 5; i < item.size(); ++i) b.candidates[cell] |= static_cast<std::uint16_t>(1u << (item[i] - '1'));
            }
            continue;
        }
        const int d = item[0] - '0';
        const std::string kind = item.substr(2, 3);
        const int n = item[5] - '1';
        const int unit = kind == "row" ? n : kind == "col" ? 9 + n : 18 + n;
        bool keep[9] = {};
        for (std::size_t i = 7; i < item.size(); i += 2) keep[item[i] - '1'] = true;
        for (int p = 0; p < 9; ++p) {
            const int cell = unit < 9 ? unit * 9 + p : unit < 18 ? p * 9 + (unit - 9)
                                                          : ((unit - 18) / 3 * 3 + p / 3) * 9 + (unit - 18) % 3 * 3 + p % 3;
            if (!keep[p]) b.candidates[cell] = static_cast<std::uint16_t>(b.candidates[cell] & ~(1u << (d - 1)));
        }
    }
    return b;
}

// A cell "r6c2" as its index.
int cell_at(const std::string& name) { return (name[1] - '1') * 9 + (name[3] - '1'); }

struct carved_case {
    ladder_technique tech;
    const char* recipe;
    const char* expect;  // "r6c2-5": the first step rules 5 out of r6c2; "r1c1=5": it places 5 there; "": does not fire
};

// Each technique on a board carved to hold just its pattern (it fires, and rules out what it
// must), and on the same board with the pattern broken by one candidate or cell (it must not
// fire). Only the technique under test is asked; simpler ones may see other things.
TEST(LadderTechniques, FireOnTheirPatternAndNotOnANearMiss) {
    const carved_case cases[] = {
        {tech_full_house, "r1c1:1;r1c2:2;r1c3:3;r1c4:4;r1c5:5;r1c6:6;r1c7:7;r1c8:8;r1c9=9", "r1c9=9"},
        {tech_full_house, "r1c1:1;r1c2:2;r1c3:3;r1c4:4;r1c5:5;r1c6:6;r1c7:7;r1c8=89;r1c9=89", ""},
        {tech_hidden_single_box, "5@box1=1", "r1c1=5"},
        {tech_hidden_single_box, "5@box1=1,9", ""},
        {tech_hidden_single_line, "5@row1=1", "r1c1=5"},
        {tech_hidden_single_line, "5@row1=1,2", ""},
        {tech_naked_single, "r1c1=5", "r1c1=5"},
        {tech_naked_single, "r1c1=56", ""},
        {tech_pointing, "5@box1=1,2,3", "r1c4-5"},
        {tech_pointing, "5@box1=1,2,5", ""},
        // Pointing whose removals leave box 2 one place for 5: direct; without that single: not.
        {tech_direct_pointing, "5@box1=1,2,3;5@box2=1,2,5", "r2c5=5"},
        {tech_direct_pointing, "5@box1=1,2,3", ""},
        {tech_claiming, "5@row1=1,2,3", "r2c1-5"},
        {tech_claiming, "5@row1=1,2,9", ""},
        {tech_naked_pair, "r1c1=12;r1c5=12", "r1c2-1"},
        {tech_naked_pair, "r1c1=12;r1c5=13", ""},
        {tech_hidden_pair, "1@row1=1,5;2@row1=1,5", "r1c1-3"},
        {tech_hidden_pair, "1@row1=1,5;2@row1=1,5,9", ""},
        // A hidden pair that leaves 3 one place in its row: direct; the plain pair above: not.
        {tech_direct_hidden_pair, "1@row1=1,5;2@row1=1,5;3@row1=1,5,9", "r1c9=3"},
        {tech_direct_hidden_pair, "1@row1=1,5;2@row1=1,5", ""},
        {tech_naked_triple, "r1c1=12;r1c2=23;r1c5=13", "r1c9-1"},
        {tech_naked_triple, "r1c1=12;r1c2=23;r1c5=14", ""},
        {tech_hidden_triple, "1@row1=1,2,5;2@row1=1,2;3@row1=2,5", "r1c1-4"},
        {tech_hidden_triple, "1@row1=1,2,5;2@row1=1,2;3@row1=2,5,9", ""},
        {tech_direct_hidden_triple, "1@row1=1,2,5;2@row1=1,2;3@row1=2,5;4@row1=1,2,5,9", "r1c9=4"},
        {tech_direct_hidden_triple, "1@row1=1,2,5;2@row1=1,2;3@row1=2,5", ""},
        {tech_naked_quad, "r1c1=12;r1c2=23;r1c3=34;r1c4=14", "r1c9-1"},
        {tech_naked_quad, "r1c1=12;r1c2=23;r1c3=34;r1c4=15", ""},
        {tech_hidden_quad, "1@row1=1,2;2@row1=2,3;3@row1=3,4;4@row1=1,4", "r1c1-5"},
        {tech_hidden_quad, "1@row1=1,2;2@row1=2,3;3@row1=3,4;4@row1=1,4,9", ""},
        {tech_x_wing, "5@row1=2,7;5@row4=2,7", "r2c2-5"},
        {tech_x_wing, "5@row1=2,7;5@row4=2,5,7", ""},
        {tech_finned_x_wing, "5@row1=2,7;5@row4=2,7,8", "r5c7-5"},
        {tech_finned_x_wing, "5@row1=2,7;5@row4=2,5,7", ""},
        {tech_swordfish, "5@row1=1,4;5@row4=4,7;5@row7=1,7", "r2c1-5"},
        {tech_swordfish, "5@row1=1,4;5@row4=4,7;5@row7=1,7,9", ""},
        {tech_finned_swordfish, "5@row1=1,4;5@row4=4,7;5@row7=1,7,8", "r8c7-5"},
        {tech_finned_swordfish, "5@row1=1,4;5@row4=4,7;5@row7=1,2,5,7", ""},
        {tech_jellyfish, "5@row1=1,3;5@row3=3,5;5@row5=5,7;5@row7=1,7", "r2c1-5"},
        {tech_jellyfish, "5@row1=1,3;5@row3=3,5;5@row5=5,7;5@row7=7,9", ""},
        {tech_skyscraper, "5@row1=1,5;5@row4=1,6", "r2c6-5"},
        {tech_skyscraper, "5@row1=1,5;5@row4=2,6", ""},
        {tech_two_string_kite, "5@row1=2,7;5@col1=3,6", "r6c7-5"},
        {tech_two_string_kite, "5@row1=2,7;5@col1=4,6", ""},
        {tech_turbot_fish, "5@box1=5,9;5@row9=3,7", "r2c7-5"},
        {tech_turbot_fish, "5@box1=5,9;5@row9=4,7", ""},
        {tech_empty_rectangle, "5@box1=1,2,4;5@col5=1,6", "r6c1-5"},
        {tech_empty_rectangle, "5@box1=1,2,4,9;5@col5=1,6", ""},
        {tech_xy_wing, "r1c1=12;r1c5=13;r3c2=23", "r1c2-3"},
        {tech_xy_wing, "r1c1=12;r1c5=13;r3c2=24", ""},
        {tech_xyz_wing, "r1c1=123;r1c5=13;r2c2=23", "r1c2-3"},
        {tech_xyz_wing, "r1c1=123;r1c5=13;r2c2=24", ""},
        {tech_w_wing, "r1c1=12;r5c9=12;1@col5=1,5", "r1c9-2"},
        {tech_w_wing, "r1c1=12;r5c9=13;1@col5=1,5", ""},
        // A rectangle in two boxes; the same cells spread over four boxes are no rectangle.
        {tech_unique_rectangle_1, "r1c1=12;r1c4=12;r2c1=12;r2c4=123", "r2c4-1"},
        {tech_unique_rectangle_1, "r1c1=12;r1c4=12;r4c1=12;r4c4=123", ""},
        {tech_unique_rectangle_2, "r1c1=12;r1c4=12;r2c1=123;r2c4=123", "r2c9-3"},
        {tech_unique_rectangle_2, "r1c1=12;r1c4=12;r2c1=123;r2c4=124", ""},
        {tech_unique_rectangle_3, "r1c1=12;r1c4=12;r2c1=123;r2c4=124;r2c7=34", "r2c9-3"},
        {tech_unique_rectangle_3, "r1c1=12;r1c4=12;r2c1=123;r2c4=124;r2c7=35", ""},
        {tech_unique_rectangle_4, "r1c1=12;r1c4=12;1@row2=1,4", "r2c1-2"},
        {tech_unique_rectangle_4, "r1c1=12;r1c4=12;1@row2=1,4,7", ""},
        {tech_simple_colouring, "5@row1=1,5;5@col1=1,4;5@col5=1,6", "r6c2-5"},
        {tech_simple_colouring, "5@row1=1,5;5@col1=1,4", ""},
        {tech_xy_chain, "r1c1=12;r1c5=23;r5c5=34;r5c9=41", "r1c9-1"},
        {tech_xy_chain, "r1c1=12;r1c5=23;r5c5=34;r5c9=45", ""},
        // r1c4 {1,2} and r2c5 r2c6 {1,2,3} joined by 1: box 2's other cells lose 2; from r1c1,
        // which sees neither 1 nor 2 of the other set, no digit joins them.
        {tech_als_xz, "r1c4=12;r2c5=13;r2c6=23", "r3c4-2"},
        {tech_als_xz, "r1c1=12;r2c5=13;r2c6=23", ""},
        // With every candidate open nothing is forced, whatever is assumed.
        {tech_aic, "", ""},
        {tech_forcing_chain, "", ""},
        {tech_dynamic_forcing_chain, "", ""},
        {tech_nested_forcing_chain, "", ""},
    };
    for (const carved_case& k : cases) {
        SCOPED_TRACE(std::string(technique_table[k.tech].name) + " on " + k.recipe);
        ladder_step step;
        const bool fired = ladder_find(carve(k.recipe), k.tech, &step);
        const std::string expect = k.expect;
        if (expect.empty()) {
            EXPECT_FALSE(fired) << step.text;
            continue;
        }
        ASSERT_TRUE(fired);
        EXPECT_EQ(step.tech, k.tech);
        const int cell = cell_at(expect);
        const int d = expect[5] - '0';
        if (expect[4] == '=') {
            EXPECT_EQ(step.cell, cell) << step.text;
            EXPECT_EQ(step.digit, d) << step.text;
        } else {
            bool removed = false;
            for (const ladder_removal& r : step.removals) removed |= r.cell == cell && (r.digits >> (d - 1) & 1);
            EXPECT_TRUE(removed) << step.text;
        }
    }
}

// Each technique in a real puzzle where the ladder needs it: on the board where the ladder
// first takes it, no simpler technique finds anything, and the technique finds the very step
// the ladder took. Then the ladder counts it, and it is the puzzle's hardest or below.
TEST(LadderTechniques, EachIsTheSimplestStepSomewhereInARealPuzzle) {
    struct puzzle_case {
        ladder_technique tech;
        const char* puzzle;
    };
    const puzzle_case cases[] = {
        {tech_full_house, "....9....5....14....7....8....3....56..92...7...5....1..3....9.8....46......6...."},
        {tech_hidden_single_box, "....9....5....14....7....8....3....56..92...7...5....1..3....9.8....46......6...."},
        {tech_hidden_single_line, "....9....5....14....7....8....3....56..92...7...5....1..3....9.8....46......6...."},
        {tech_direct_pointing, ".....5.2.8.5.4..........7.1.5.7.3...............9.6.7.3.2..........8.6.4.9.6....."},
        {tech_direct_hidden_pair, "....9....5....14....7....8....3....56..92...7...5....1..3....9.8....46......6...."},
        {tech_naked_single, "....9....5....14....7....8....3....56..92...7...5....1..3....9.8....46......6...."},
        {tech_direct_hidden_triple, ".....5.2.8.5.4..........7.1.5.7.3...............9.6.7.3.2..........8.6.4.9.6....."},
        {tech_pointing, "....9....5....14....7....8....3....56..92...7...5....1..3....9.8....46......6...."},
        {tech_claiming, "....7.3.9.5.4..........1.2.2.1.9.................6.5.4.4.6..........9.1.7.8.5...."},
        {tech_naked_pair, "...9....2....1....28...63....1....4...8...6....7....3.34...52......7.......8....1"},
        {tech_hidden_pair, "...1....72....8.....5....63....45....3.....2....67....16....5.....3....45....4..."},
        {tech_naked_triple, "000030850704060000000000000200100004080050000000000600030000090000402000000700000"},
        {tech_hidden_triple, "000200500030060000090000000100500036000804000000000090508000400000030000700000000"},
        {tech_x_wing, "..6....8..4..2.......6..1..1....2..4..5....6.8....7..3...9..8...2..3......3....5."},
        {tech_swordfish, "000014700206000000000000000300680000000000134000000007500300080010000000000200000"},
        {tech_skyscraper, "000000206010500000000000300403026000050007000000030000000800010306000000700000000"},
        {tech_two_string_kite, "000001080200000500000400000040000600000050200000020003000300094560000000700000000"},
        {tech_turbot_fish, "000030020010000500200040000000020007050000030000600000000508600700100000300000000"},
        {tech_empty_rectangle, "000046007310000000000000400700000085000300000000010000006000140200007000000800000"},
        {tech_xy_wing, "000000602030800000010000000000108400500000700009300000200060000700050000000000010"},
        {tech_xyz_wing, "000081000005000700040000000000540300630000010000700000000300400100000080200000000"},
        {tech_w_wing, "000000072000051000000000000000060180720300000400000000300200000000400600008000500"},
        {tech_finned_x_wing, "008001000000020030500000400007600500010030000000000000020000010000500700600400000"},
        {tech_unique_rectangle_1, "000001060000402000080000003000000120040030000000000700201000500000740000600000000"},
        {tech_unique_rectangle_2, "140060020008300000000000000000040100000702000000000906000800500620000000400000000"},
        {tech_unique_rectangle_3, "001000730050060000000200000700600400003000000000400000060000802900030000000001000"},
        {tech_unique_rectangle_4, "000070810042000000000000000800000060000402000000500001000360400025000000100000000"},
        {tech_simple_colouring, "000600010700050000200000000031400000000070500000000000006103000580000700000000200"},
        {tech_naked_quad, "000007801004030000020000000900108000000000320000500000780000000000040050100000000"},
        {tech_finned_swordfish, "000016500008000070000000000560000200000800040100000000020000106003040000000300000"},
        {tech_x_chain, "000002070600000003000050000002010500030600000000400006400300010800000000000000200"},
        {tech_jellyfish, "900000680400070000000000200080000017000420000000000000070801000000900400300000000"},
        {tech_finned_jellyfish, "000600001200000040000050000006700500010000020000300000800024000400000600000000300"},
        {tech_bug_plus_1, "001000730050060000000200000700600400003000000000400000060000802900030000000001000"},
        {tech_xy_chain, "000405000700000300000000100300700000000080060000030005065008000000200700040000000"},
        {tech_als_xz, "000001060000402000080000003000000120040030000000000700201000500000740000600000000"},
        {tech_aic, "000000038004070000000000050100805000060300000007000000320000700000040600500000000"},
        {tech_forcing_chain, "000000038004070000000000050100805000060300000007000000320000700000040600500000000"},
        {tech_dynamic_forcing_chain, "020000400000507000000300000500000713080020000000000000100060080307000000000400000"},
        {tech_nested_forcing_chain, "1.......2.9.4...5...6...7...5.9.3.......7.......85..4.7.....6...3...9.8...2.....1"},
    };
    bool covered[ladder_technique_count] = {};
    for (const puzzle_case& k : cases) {
        SCOPED_TRACE(std::string(technique_table[k.tech].name) + " in " + k.puzzle);
        covered[k.tech] = true;
        const cell_grid givens = grid_of(k.puzzle);
        std::vector<ladder_step> steps;
        const ladder_result r = ladder_rate(givens, &steps);
        ASSERT_TRUE(r.solved());
        ASSERT_GT(r.counts[k.tech], 0);
        EXPECT_LE(k.tech, r.hardest);
        ladder_board board = ladder_start(givens);
        for (const ladder_step& s : steps) {
            if (s.tech != k.tech) {
                ladder_apply(board, s);
                continue;
            }
            for (int t = 0; t < k.tech; ++t) {
                EXPECT_FALSE(ladder_find(board, static_cast<ladder_technique>(t), nullptr)) << technique_table[t].name;
            }
            ladder_step found;
            ASSERT_TRUE(ladder_find(board, k.tech, &found));
            EXPECT_EQ(found.text, s.text);
            EXPECT_EQ(found.cell, s.cell);
            ASSERT_EQ(found.removals.size(), s.removals.size());
            for (std::size_t i = 0; i < s.removals.size(); ++i) {
                EXPECT_EQ(found.removals[i].cell, s.removals[i].cell);
                EXPECT_EQ(found.removals[i].digits, s.removals[i].digits);
            }
            ladder_step next;
            ASSERT_TRUE(ladder_next(board, &next));
            EXPECT_EQ(next.tech, k.tech);
            break;
        }
    }
    // Every technique the ladder has a finder for is among them, but for the hidden quad, which
    // no puzzle at hand needs (the carved board above shows it).
    for (int t = 0; t < ladder_technique_count; ++t) {
        if (t == tech_hidden_quad) continue;
        EXPECT_TRUE(covered[t]) << technique_table[t].name;
    }
}

}  // namespace
