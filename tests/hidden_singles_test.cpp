// Hidden singles: a digit possible in just one cell of a unit goes there. The sweep is
// digit by digit over the units of one kind, on the live state.
#include <gtest/gtest.h>

#include <cstring>

#include "state/shared_state.h"
#include "search/engine_testing.h"
#include "tests/slot_fixture.h"

using fixture::allow_only_at;
using fixture::cell_text;
using fixture::marks;
using fixture::tw;

TEST(HiddenSingles, RowSweepThatFillsTheLastCellStopsEverything) {
    fixture::blank_slot();
    allow_only_at(unit_kind::row, 2, 5, {3});     // row single 5 at (2,3)
    allow_only_at(unit_kind::column, 7, 4, {6});  // column single 4 at (6,7)
    allow_only_at(unit_kind::box, 4, 8, {4});     // box single 8 at (4,4)
    allow_only_at(unit_kind::row, 6, 9, {0});     // a later row single, 9 at (6,0)
    slot[tw].remaining = 1;  // the first row single is the last missing digit

    hidden_singles(tw);

    EXPECT_EQ(slot[tw].grid[2][3], 5);
    EXPECT_EQ(slot[tw].remaining, 0);
    EXPECT_EQ(slot[tw].outcome, 1);
    EXPECT_EQ(slot[tw].grid[6][0], 0) << "row sweep went on";
    EXPECT_EQ(slot[tw].grid[6][7], 0) << "column sweep ran";
    EXPECT_EQ(slot[tw].grid[4][4], 0) << "box sweep ran";
    EXPECT_EQ(marks(7, 3), "") << "the last placement marked its peers";
}

TEST(HiddenSingles, BoxSweepThatFillsTheLastCellLeavesTheOutcomeToTheDriver) {
    fixture::blank_slot();
    allow_only_at(unit_kind::box, 4, 8, {4});
    slot[tw].remaining = 1;
    hidden_singles(tw);
    EXPECT_EQ(slot[tw].grid[4][4], 8);
    EXPECT_EQ(slot[tw].remaining, 0);
    EXPECT_EQ(slot[tw].outcome, 0);
}

TEST(HiddenSingles, APlacementIsSeenByLaterUnitsOfTheSameSweepOnly) {
    fixture::blank_slot();
    // 5 at (0,3) rules 5 out of (4,3), leaving row 4 with (4,6): placed in the same sweep.
    allow_only_at(unit_kind::row, 0, 5, {3});
    allow_only_at(unit_kind::row, 4, 5, {3, 6});
    hidden_singles_rows(tw);
    EXPECT_EQ(slot[tw].grid[0][3], 5);
    EXPECT_EQ(slot[tw].grid[4][6], 5);

    // 5 at (5,3) does the same for row 2, which the sweep has passed already.
    fixture::blank_slot();
    allow_only_at(unit_kind::row, 5, 5, {3});
    allow_only_at(unit_kind::row, 2, 5, {3, 6});
    hidden_singles_rows(tw);
    EXPECT_EQ(slot[tw].grid[5][3], 5);
    EXPECT_EQ(slot[tw].grid[2][6], 0);
    hidden_singles_rows(tw);
    EXPECT_EQ(slot[tw].grid[2][6], 5);
}

TEST(HiddenSingles, AColumnSingleIsLeftToTheColumnSweep) {
    fixture::blank_slot();
    allow_only_at(unit_kind::column, 2, 8, {3});  // only (3,2) in column 2
    allow_only_at(unit_kind::row, 3, 8, {2, 7});  // but (3,2) and (3,7) in row 3
    hidden_singles_rows(tw);
    EXPECT_EQ(slot[tw].grid[3][2], 0);
    hidden_singles_columns(tw);
    EXPECT_EQ(slot[tw].grid[3][2], 8);
    // A hidden single keeps the list it had: all nine here.
    EXPECT_EQ(cell_text(3, 2), "=8");
    EXPECT_EQ(slot[tw].remaining, 80);
}

TEST(HiddenSingles, ADigitWithNoPlaceInARowIsPassedOver) {
    fixture::blank_slot();
    allow_only_at(unit_kind::row, 3, 7, {});
    worker_slot before;
    std::memcpy(&before, &slot[tw], sizeof before);
    hidden_singles(tw);
    EXPECT_EQ(fixture::changed_cells(before), "");
    EXPECT_EQ(slot[tw].outcome, 0);
}
