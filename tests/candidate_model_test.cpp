// Candidate model: slot reset, rebuilding a cell's list from its marks, and the dead-cell
// test that the solve check starts with.
#include <gtest/gtest.h>

#include <cstring>

#include "candidates/candidate_model.h"
#include "state/shared_state.h"
#include "tests/slot_fixture.h"

using fixture::cell_text;
using fixture::marks;
using fixture::tw;

namespace {

// Fills every byte of the slot's arrays with junk, as a previous attempt might leave them.
void dirty_slot(std::uint8_t w) {
    auto* bytes = reinterpret_cast<unsigned char*>(&slot[w]);
    for (std::size_t i = 0; i < plain_slot_bytes; ++i) {
        bytes[i] = static_cast<unsigned char>(i * 13 + 5);
    }
}

}  // namespace

TEST(CandidateModel, ResetClearsGridCountsAndMarksOnly) {
    dirty_slot(tw);
    dirty_slot(tw + 1);
    worker_slot before, neighbour;
    std::memcpy(&before, &slot[tw], sizeof before);
    std::memcpy(&neighbour, &slot[tw + 1], sizeof neighbour);

    reset_slot(tw);

    const worker_slot& s = slot[tw];
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            ASSERT_EQ(s.grid[r][c], 0);
            ASSERT_EQ(s.cand_count[r][c], 9);
            for (int d = 0; d < 9; ++d) ASSERT_EQ(s.ban[r][c][d], 0);
        }
    }
    // Left for the stages of the attempt to set.
    EXPECT_EQ(std::memcmp(s.cand_list, before.cand_list, sizeof s.cand_list), 0);
    EXPECT_EQ(std::memcmp(s.clue_row, before.clue_row, sizeof s.clue_row), 0);
    EXPECT_EQ(std::memcmp(s.clue_col, before.clue_col, sizeof s.clue_col), 0);
    EXPECT_EQ(s.remaining, before.remaining);
    EXPECT_EQ(s.outcome, before.outcome);
    EXPECT_EQ(s.layout_kind, before.layout_kind);
    EXPECT_EQ(std::memcmp(&slot[tw + 1], &neighbour, plain_slot_bytes), 0)
        << "reset touched another worker's slot";
}

TEST(CandidateModel, RebuildListsTheUnmarkedDigitsInOrder) {
    struct rebuild_case {
        const char* marked;  // digits whose mark is set
        int count;
        const char* list;    // the entries below the count
    };
    const rebuild_case cases[] = {
        {"", 9, "123456789"},
        {"2469", 5, "13578"},
        {"12345678", 1, "9"},
        {"23456789", 1, "1"},
    };
    for (const rebuild_case& k : cases) {
        SCOPED_TRACE(k.marked);
        fixture::blank_slot();
        for (const char* m = k.marked; *m; ++m) slot[tw].ban[3][4][*m - '1'] = 1;
        rebuild_candidates(3, 4, tw);
        ASSERT_EQ(slot[tw].cand_count[3][4], k.count);
        for (int i = 0; i < k.count; ++i) EXPECT_EQ(slot[tw].cand_list[3][4][i], k.list[i] - '0');
    }
}

TEST(CandidateModel, RebuildWithEveryDigitMarkedLeavesTheListEntries) {
    fixture::blank_slot();
    const std::uint8_t old_list[9] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    std::memcpy(slot[tw].cand_list[2][2], old_list, 9);
    std::memset(slot[tw].ban[2][2], 1, 9);
    rebuild_candidates(2, 2, tw);
    EXPECT_EQ(slot[tw].cand_count[2][2], 0);
    EXPECT_EQ(std::memcmp(slot[tw].cand_list[2][2], old_list, 9), 0);
}

TEST(CandidateModel, RebuildWorksOnAFilledCellToo) {
    fixture::blank_slot();
    slot[tw].grid[0][0] = 5;
    slot[tw].ban[0][0][4] = 1;
    rebuild_candidates(0, 0, tw);
    EXPECT_EQ(cell_text(0, 0), "=5:12346789");
}

TEST(CandidateModel, DeadCellTestOnAFreshSlotRebuildsEveryList) {
    dirty_slot(tw);
    reset_slot(tw);
    EXPECT_FALSE(has_dead_cell(tw));
    EXPECT_TRUE(fixture::lists_current(tw));
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) ASSERT_EQ(cell_text(r, c), ".");
    }
}

TEST(CandidateModel, DeadCellTestStopsAtTheFirstDeadCellInRowOrder) {
    dirty_slot(tw);
    reset_slot(tw);
    // Dead cells at (4,2) and (1,7): (1,7) comes first in row order.
    std::memset(slot[tw].ban[4][2], 1, 9);
    std::memset(slot[tw].ban[1][7], 1, 9);
    worker_slot before;
    std::memcpy(&before, &slot[tw], sizeof before);

    EXPECT_TRUE(has_dead_cell(tw));

    EXPECT_EQ(cell_text(1, 6), ".");   // before the dead cell: rebuilt
    EXPECT_EQ(cell_text(1, 7), "-");
    // After it nothing is rebuilt: counts 9 from the reset, junk lists.
    EXPECT_EQ(std::memcmp(slot[tw].cand_list[1][8], before.cand_list[1][8], 9), 0);
    EXPECT_EQ(slot[tw].cand_count[4][2], 9);
    EXPECT_EQ(std::memcmp(slot[tw].cand_list[8][8], before.cand_list[8][8], 9), 0);
}

TEST(CandidateModel, FilledCellsAreNeverDead) {
    fixture::blank_slot();
    // A filled cell with every mark set and a stale count of 0 is passed over.
    std::memset(slot[tw].ban[0][0], 1, 9);
    rebuild_candidates(0, 0, tw);
    slot[tw].grid[0][0] = 3;
    EXPECT_FALSE(has_dead_cell(tw));
    EXPECT_EQ(slot[tw].cand_count[0][0], 0);
    EXPECT_EQ(marks(0, 0), "123456789");
}
