// The difficulty scale and minimality: words both ways, invalid puzzles, the score, and the
// clues that can go.
#include <gtest/gtest.h>

#include <string>

#include "judges/difficulty.h"

namespace {

// Cells are read row by row, so index i is row i / 9, column i % 9, and a dot becomes 0 for an
// empty cell. A failed length check returns from this helper alone, before out is written; the
// calling test carries on.
void read_line(const std::string& line, cell_grid& out) {
    ASSERT_EQ(line.size(), 81u);
    for (int i = 0; i < 81; ++i) out[i] = static_cast<std::uint8_t>(line[static_cast<std::size_t>(i)] == '.' ? 0 : line[static_cast<std::size_t>(i)] - '0');
}

const std::string solved = "825976134193284765674315892347159286951628473268743519716432958489561327532897641";
// 20 clues with one solution; without its r9c9 it still has only that one.
const std::string not_minimal = "8259..........476..........347.....................519..........895..........7641";

// Letter case is ignored, and beyond is accepted both as the short key and as the full name, the
// two forms checked at the end.
TEST(Difficulty, WordsReadBackAndTechniqueNamesAreAccepted) {
    const struct {
        const char* text;
        rating_level level;
    } cases[] = {{"easy", rating_level::singles},   {"Medium", rating_level::pairs},
                 {"hard", rating_level::triples},   {"EXPERT", rating_level::x_wing},
                 {"beyond", rating_level::beyond},  {"beyond these techniques", rating_level::beyond},
                 {"singles", rating_level::singles}, {"x-wing", rating_level::x_wing}};
    for (const auto& c : cases) {
        rating_level got = rating_level::beyond;
        EXPECT_TRUE(parse_difficulty(c.text, got)) << c.text;
        EXPECT_EQ(got, c.level) << c.text;
    }
    rating_level ignored;
    // Matching is on whole words: a prefix of the long name or a technique without its hyphen is
    // refused.
    for (const char* bad : {"", "easiest", "beyond these", "xwing"}) EXPECT_FALSE(parse_difficulty(bad, ignored)) << bad;
    EXPECT_STREQ(difficulty_name(rating_level::beyond), "beyond these techniques");
    EXPECT_STREQ(difficulty_key(rating_level::beyond), "beyond");
}

TEST(Difficulty, InvalidPuzzlesGetNoLevel) {
    cell_grid g;
    // Two 1s in row 1 contradict each other before any solving; 2 digits and 79 dots make 81
    // cells.
    read_line("11" + std::string(79, '.'), g);
    EXPECT_EQ(difficulty_text(judge_puzzle(g)), "invalid: no solution");
    read_line(std::string(81, '.'), g);
    EXPECT_EQ(difficulty_text(judge_puzzle(g)), "invalid: several solutions");
    read_line(not_minimal, g);
    const puzzle_difficulty judged = judge_puzzle(g);
    // Fatal on failure, since the level and score below mean something only for a valid puzzle.
    ASSERT_TRUE(judged.valid());
    EXPECT_EQ(judged.score, difficulty_score(judged.rating));
    EXPECT_EQ(difficulty_text(judged), std::string(difficulty_name(judged.rating.level)) + ", score " +
                                            std::to_string(judged.score));
}

TEST(Difficulty, ScoreWeighsEachTechnique) {
    puzzle_rating r;
    r.steps[step_hidden_single] = 50;
    r.steps[step_naked_single] = 3;
    r.steps[step_naked_pair] = 2;
    r.steps[step_naked_triple] = 1;
    r.steps[step_x_wing] = 1;
    // The weights are 1, 2, 5, 10 and 20 in the order set above: 3 naked singles give 6, 2 naked
    // pairs give 10, and the total is 96.
    EXPECT_EQ(difficulty_score(r), 50 + 6 + 10 + 10 + 20);
}

TEST(Minimal, NamesEveryClueThatCanGo) {
    cell_grid g;
    int cells[81];
    read_line(not_minimal, g);
    ASSERT_EQ(removable_clues(g, cells), 1);
    EXPECT_EQ(minimal_text(cells, 1), "no, r9c9 can be removed");
    // Restoring two cells of the solution makes both of them (and r9c9) removable.
    std::string more = not_minimal;
    // Index 40 is 4 * 9 + 4, so r5c5, and index 4 is r1c5. Digits taken from the solution keep it
    // the only one. The text names cells in grid order, not in the order restored here.
    more[40] = solved[40];
    more[4] = solved[4];
    read_line(more, g);
    const int n = removable_clues(g, cells);
    EXPECT_EQ(minimal_text(cells, n), "no, r1c5, r5c5 and r9c9 can each be removed");
    // Without r9c9 nothing more can go.
    std::string fewer = not_minimal;
    fewer[80] = '.';
    read_line(fewer, g);
    EXPECT_EQ(removable_clues(g, cells), 0);
    EXPECT_EQ(minimal_text(cells, 0), "yes");
}

}  // namespace
