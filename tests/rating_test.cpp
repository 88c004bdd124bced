// The simplest-first rating: a puzzle of each level with the steps it takes, grids that
// cannot be rated, and the solver's soundness against the solution counter on random
// minimal puzzles.
#include "judges/rating.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "judges/solution_counter.h"

namespace {

void parse(const std::string& line, cell_grid& out) {
    ASSERT_EQ(line.size(), 81u);
    for (std::size_t i = 0; i < 81; ++i) out[i] = static_cast<std::uint8_t>(line[i] == '.' ? 0 : line[i] - '0');
}

const std::string solved = "923754618156382497784619253542193876698275341317468925839541762465827139271936584";

struct rating_case {
    const char* what;
    std::string puzzle;
    rating_level level;
    std::uint16_t steps[rating_step_count];  // hidden, naked, pair, triple, x-wing
    int left;                                // cells empty where the rating stops
};

TEST(Rating, RatesEachLevelWithTheStepsOfEachTechnique) {
    // Minimal puzzles with one solution, made from random grids; each needs its level.
    const rating_case cases[] = {
        {"complete grid", solved, rating_level::singles, {0, 0, 0, 0, 0}, 0},
        // With row 0 open, each digit has one place left in it: row scans find them all.
        {"one open row", std::string(9, '.') + solved.substr(9), rating_level::singles, {9, 0, 0, 0, 0}, 0},
        {"singles", ".....49.59...2........78......8..7....5.31....2....4...73.....12.....57.14...9...",
         rating_level::singles, {58, 0, 0, 0, 0}, 0},
        {"pairs", "......147...3.....58..2.......51.........9...3......65.2...5..6...93...16.8.4..9.",
         rating_level::pairs, {52, 6, 1, 0, 0}, 0},
        {"triples", "5....73...67.2...1...8...........4.2..1....68....6......9..4..73..9......4.7.5..6",
         rating_level::triples, {58, 0, 0, 1, 0}, 0},
        {"x-wing after a pair", "..62.37....914..2..42...1......52.....7...........48.67.....3..86..7..4..9...1...",
         rating_level::x_wing, {52, 4, 1, 0, 1}, 0},
        {"x-wing after triples", ".3..4..1......57...4.8.6....8.43...9......6....4.6.87..........1....8...6..27..51",
         rating_level::x_wing, {57, 0, 0, 1, 1}, 0},
        {"beyond, with one solution", "9..7.....864...3...71..2........59.....3...45...2.....1......97.87..1...5...6.83.",
         rating_level::beyond, {19, 2, 2, 0, 1}, 35},
        {"empty grid: many solutions", std::string(81, '.'), rating_level::beyond, {0, 0, 0, 0, 0}, 81},
        {"clashing givens", "11" + std::string(79, '.'), rating_level::beyond, {0, 0, 0, 0, 0}, 79},
        // Row 0 open but for a 1 where the solution has 9: column 0 already holds 1.
        {"given against its column", "1" + std::string(8, '.') + solved.substr(9), rating_level::beyond,
         {0, 0, 0, 0, 0}, 8},
    };
    for (const rating_case& c : cases) {
        SCOPED_TRACE(c.what);
        cell_grid g;
        parse(c.puzzle, g);
        const puzzle_rating r = rate_puzzle(g);
        EXPECT_STREQ(rating_name(r.level), rating_name(c.level));
        for (int s = 0; s < rating_step_count; ++s) EXPECT_EQ(r.steps[s], c.steps[s]) << "step kind " << s;
        EXPECT_EQ(int{r.left}, c.left);
    }
}

TEST(Rating, ContradictionWithoutClashingGivensRatesBeyond) {
    // Row 0 holds 1 to 8 and needs 9 at (0,8), but box 2 has its 9 at (1,8).
    cell_grid g;
    parse("12345678.........9" + std::string(63, '.'), g);
    cell_grid filled;
    const puzzle_rating r = rate_puzzle(g, filled);
    EXPECT_EQ(r.level, rating_level::beyond);
    EXPECT_EQ(filled[0], 1);
    EXPECT_EQ(filled[8], 0);
    // Columns 1 and 2 each miss only 5, so one round finds 5 at both r1c1 and r1c2 of row 1:
    // the second placement is at odds with the first, and the rating stops there.
    parse(std::string(9, '.') + "26.......37.......48.......69.......71.......82.......93.......14.......", g);
    const puzzle_rating both = rate_puzzle(g, filled);
    EXPECT_EQ(both.level, rating_level::beyond);
    EXPECT_EQ(filled[0] + filled[1], 5);
}

TEST(Rating, NamesReadBack) {
    for (const rating_level level : {rating_level::singles, rating_level::pairs, rating_level::triples,
                                     rating_level::x_wing, rating_level::beyond}) {
        rating_level back = rating_level::singles;
        EXPECT_TRUE(parse_rating_name(rating_name(level), back));
        EXPECT_EQ(back, level);
    }
    rating_level ignored;
    EXPECT_FALSE(parse_rating_name("xwing", ignored));
    EXPECT_FALSE(parse_rating_name("", ignored));
    EXPECT_STREQ(rating_name(rating_level::x_wing), "x-wing");
}

// Every digit the rating solver places agrees with every solution: on unique puzzles it
// finishes with the counter's solution or rates beyond, and with one given fewer (several
// solutions) it can only rate beyond.
TEST(Rating, PlacesOnlyWhatEverySolutionHolds) {
    std::mt19937 rng(11);
    int rated[5] = {};
    for (int n = 0; n < 300; ++n) {
        cell_grid full = {}, g = {};
        std::vector<int> cells(81);
        std::iota(cells.begin(), cells.end(), 0);
        std::shuffle(cells.begin(), cells.end(), rng);
        for (const int cell : cells) {
            g[cell] = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 9)(rng));
            const int k = count_solutions(g, 2, &full);
            if (k == 0) g[cell] = 0;
            if (k == 1) break;
        }
        g = full;
        std::shuffle(cells.begin(), cells.end(), rng);
        int last_removed = -1;
        for (const int cell : cells) {
            const std::uint8_t keep = g[cell];
            g[cell] = 0;
            if (count_solutions(g, 2) != 1) {
                g[cell] = keep;
            } else {
                last_removed = cell;
            }
        }
        ASSERT_GE(last_removed, 0);
        for (const bool unique : {true, false}) {
            // A minimal puzzle without one more given has several solutions.
            cell_grid p;
            p = g;
            if (!unique) {
                const auto given = std::find_if(cells.begin(), cells.end(), [&](int c) { return p[c] != 0; });
                p[*given] = 0;
            }
            cell_grid a, b;
            const int count = count_solutions(p, 2, &a, &b);
            ASSERT_EQ(count, unique ? 1 : 2);
            cell_grid filled;
            const puzzle_rating r = rate_puzzle(p, filled);
            if (unique) ++rated[static_cast<int>(r.level)];
            if (!unique) {
                EXPECT_EQ(r.level, rating_level::beyond);
            }
            for (int i = 0; i < 81; ++i) {
                if (filled[i] == 0) {
                    EXPECT_EQ(r.level, rating_level::beyond) << "cell " << i << " left empty";
                    continue;
                }
                ASSERT_EQ(filled[i], a[i]) << "cell " << i;
                if (!unique) {
                    ASSERT_EQ(filled[i], b[i]) << "cell " << i;
                }
            }
        }
    }
    // The sample reaches every level, so every technique was exercised.
    for (int level = 0; level < 5; ++level) EXPECT_GT(rated[level], 0) << rating_name(static_cast<rating_level>(level));
}

}  // namespace
