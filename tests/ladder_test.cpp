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

// True when hidden and naked singles alone fill the grid (a plain solver of its own).
bool solved_by_singles(const cell_grid& givens) {
    std::uint16_t cand[81];
    cell_grid g = givens;
    for (int c = 0; c < 81; ++c) cand[c] = g[c] ? 0 : 0x1ff;
    for (int c = 0; c < 81; ++c) {
        if (g[c]) clear_peers(cand, c, g[c]);
    }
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
    const std::vector<std::string> puzzles = read_puzzles(std::string(CLUE20_TEST_DATA) + "/sudoku17_slice.txt");
    ASSERT_GE(puzzles.size(), 1000u);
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
        for (int c = 0; c < 81; ++c) cand[c] = givens[c] ? 0 : 0x1ff;
        for (int c = 0; c < 81; ++c) {
            if (givens[c]) clear_peers(cand, c, givens[c]);
        }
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

}  // namespace
