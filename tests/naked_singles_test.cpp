// Naked singles: an empty cell with one candidate takes it; the first empty cell with
// none ends the check as a contradiction. Cells are scanned row by row on the live state.
#include <gtest/gtest.h>

#include "state/shared_state.h"
#include "search/engine_testing.h"
#include "tests/slot_fixture.h"

using fixture::cell_text;
using fixture::marks;
using fixture::set_cell;
using fixture::tw;

TEST(NakedSingles, DeadCellEndsTheScanAndEarlierPlacementsStay) {
    fixture::blank_slot();
    set_cell(0, 3, "4");
    set_cell(0, 1, "=3:");  // filled, stale count 0: not dead
    set_cell(1, 6, "7");
    set_cell(2, 5, "-");
    set_cell(5, 5, "9");
    naked_singles(tw);
    EXPECT_EQ(slot[tw].outcome, 2);
    EXPECT_EQ(slot[tw].grid[0][3], 4);
    EXPECT_EQ(slot[tw].grid[1][6], 7);
    EXPECT_EQ(slot[tw].grid[5][5], 0);
    EXPECT_EQ(slot[tw].remaining, 79);
}

TEST(NakedSingles, ACellMadeSingleLaterInTheScanIsPlacedInTheSameScan) {
    fixture::blank_slot();
    set_cell(0, 0, "4");
    set_cell(0, 8, "46");
    naked_singles(tw);
    EXPECT_EQ(slot[tw].grid[0][0], 4);
    EXPECT_EQ(slot[tw].grid[0][8], 6);
    EXPECT_EQ(cell_text(0, 0), "=4:4");  // a naked single keeps its count of 1
    EXPECT_EQ(slot[tw].outcome, 0);
}

TEST(NakedSingles, ACellMadeSingleBehindTheScanWaitsForTheNextScan) {
    fixture::blank_slot();
    set_cell(0, 0, "46");
    set_cell(0, 8, "4");
    naked_singles(tw);
    EXPECT_EQ(slot[tw].grid[0][8], 4);
    EXPECT_EQ(slot[tw].grid[0][0], 0);
    EXPECT_EQ(cell_text(0, 0), "6");
    naked_singles(tw);
    EXPECT_EQ(slot[tw].grid[0][0], 6);
}

TEST(NakedSingles, TheLastPlacementStopsAtOnceWithoutMarkingPeers) {
    fixture::blank_slot();
    set_cell(3, 3, "5");
    set_cell(5, 5, "2");
    slot[tw].remaining = 1;
    naked_singles(tw);
    EXPECT_EQ(slot[tw].grid[3][3], 5);
    EXPECT_EQ(slot[tw].remaining, 0);
    EXPECT_EQ(slot[tw].outcome, 0);  // the driver sets 1
    EXPECT_EQ(marks(3, 4), "");
    EXPECT_EQ(slot[tw].grid[5][5], 0);
}
