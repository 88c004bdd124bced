// Hopeless layouts: two lines of one band or stack without a clue, and the four both-mirrors
// layouts that are such, with the row exchange that gives their puzzles a second solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "collection/hopeless_layout.h"
#include "layouts/layouts.h"
#include "judges/solution_counter.h"
#include "state/random.h"
#include "state/shared_state.h"

namespace {

// Clues on the cells given as "r,c" pairs, digit 1 (only the cells matter here).
std::vector<clue> cells(std::initializer_list<std::pair<int, int>> list) {
    std::vector<clue> out;
    for (const auto& [r, c] : list) out.push_back({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(c), 1});
    return out;
}

TEST(HopelessLayout, TwoEmptyLinesOfOneBandOrStack) {
    struct example {
        std::vector<clue> clues;
        bool hopeless;
        empty_line_pair pair;
    };
    // A diagonal touches every row and column; taking cells away empties lines.
    const example examples[] = {
        {cells({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}), false, {}},
        // Rows 4 and 6 (3 and 5 from 0) empty, both in the middle band.
        {cells({{0, 0}, {1, 1}, {2, 2}, {4, 3}, {4, 4}, {4, 5}, {6, 6}, {7, 7}, {8, 8}}), true, {true, 3, 5}},
        // Rows 3 and 4 empty, but in two bands; columns 8 and 9 empty, both in the last stack.
        {cells({{0, 0}, {1, 1}, {1, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 6}}), true, {false, 7, 8}},
        {cells({{0, 0}, {1, 1}, {1, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}}), false, {}},
    };
    for (const example& e : examples) {
        empty_line_pair pair;
        ASSERT_EQ(find_empty_line_pair(e.clues, pair), e.hopeless);
        EXPECT_EQ(hopeless_layout_reason(e.clues).empty(), !e.hopeless);
        if (!e.hopeless) continue;
        EXPECT_EQ(pair.rows, e.pair.rows);
        EXPECT_EQ(pair.first, e.pair.first);
        EXPECT_EQ(pair.second, e.pair.second);
    }
    EXPECT_EQ(hopeless_layout_reason(examples[1].clues),
              "rows 4 and 6 hold no given: exchanging them in any solution keeps every given, so no puzzle on these "
              "cells has one solution");
}

// Every layout the both-mirrors builder can draw (5 strides x 16 starts), as sorted cells.
std::set<std::vector<std::pair<int, int>>> both_mirror_layouts() {
    constexpr std::uint8_t w = 9;
    clue_total = 20;
    std::set<std::vector<std::pair<int, int>>> layouts;
    for (std::uint32_t stride = 0; stride < 5; ++stride) {
        for (std::uint32_t start = 0; start < 16; ++start) {
            const std::uint32_t draws[2] = {stride, start};
            seed_random(1, w);
            script_random(draws, 2, w);
            layout_double_mirror(w);
            std::vector<std::pair<int, int>> layout;
            for (int n = 0; n < 20; ++n) layout.emplace_back(slot[w].clue_row[n], slot[w].clue_col[n]);
            std::sort(layout.begin(), layout.end());
            layouts.insert(layout);
        }
    }
    return layouts;
}

// The row exchange on each hopeless both-mirrors layout: a solution grid, its digits on the
// layout's cells as the givens, and the grid with the two empty rows exchanged, which is
// another solution with the same givens.
TEST(HopelessLayout, FourOfTheFortyEightBothMirrorsLayoutsGiveEveryPuzzleASecondSolution) {
    const auto layouts = both_mirror_layouts();
    ASSERT_EQ(layouts.size(), 48u);
    // A solution grid: row r is 1..9 shifted by 3 * (r % 3) + r / 3.
    cell_grid grid;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) grid[r * 9 + c] = static_cast<std::uint8_t>((3 * (r % 3) + r / 3 + c) % 9 + 1);
    }
    int hopeless = 0;
    for (const auto& layout : layouts) {
        std::vector<clue> clues;
        for (const auto& [r, c] : layout) clues.push_back({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(c), 1});
        empty_line_pair pair;
        if (!find_empty_line_pair(clues, pair)) continue;
        ++hopeless;
        // Row 5 is never used; without a clue in row 4 there is none in its mirror row 6 either,
        // and the first pair is rows 4 and 5 (3 and 4 from 0).
        EXPECT_TRUE(pair.rows);
        EXPECT_EQ(pair.first, 3);
        EXPECT_EQ(pair.second, 4);
        cell_grid givens;
        for (const auto& [r, c] : layout) givens[r * 9 + c] = grid[r * 9 + c];
        cell_grid exchanged = grid;
        std::swap_ranges(exchanged.begin() + pair.first * 9, exchanged.begin() + pair.first * 9 + 9,
                         exchanged.begin() + pair.second * 9);
        ASSERT_EQ(count_solutions(exchanged, 2), 1) << "the exchanged grid is a solution grid";
        EXPECT_FALSE(exchanged == grid);
        for (const auto& [r, c] : layout) EXPECT_EQ(exchanged[r * 9 + c], givens[r * 9 + c]);
        EXPECT_GE(count_solutions(givens, 2), 2);
    }
    EXPECT_EQ(hopeless, 4);
    seed_random(1, 9);  // drop the script
}

}  // namespace
