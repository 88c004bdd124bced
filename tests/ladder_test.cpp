// The human technique ladder (judges/ladder.h): its table and words, and puzzles it rates.
#include "judges/ladder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "judges/solution_counter.h"

namespace {

cell_grid grid_of(const std::string& line) {
    cell_grid g;
    for (std::size_t i = 0; i < 81 && i < line.size(); ++i) {
        g[i] = static_cast<std::uint8_t>(line[i] >= '1' && line[i] <= '9' ? line[i] - '0' : 0);
    }
    return g;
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

}  // namespace
