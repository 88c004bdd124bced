// Naked pairs: two cells of a unit with the same two candidates rule both digits out for
// the rest of the unit. Counts are read as stored, so stale counts of filled cells count.
#include <gtest/gtest.h>

#include <cstring>

#include "state/shared_state.h"
#include "search/engine_testing.h"
#include "tests/slot_fixture.h"

using fixture::cell_text;
using fixture::check_row_cases;
using fixture::tw;
using fixture::unit_text;

// Each case gives row text before and after one scan. The last one shows the order: 34 in the
// first cell finds no equal partner, then the pair 12 12 cuts 134 to 34. Those two 34 cells now
// match, but the first is already behind the scan, so 349 keeps its 3 and 4.
TEST(NakedPairs, RowCases) {
    check_row_cases(naked_pairs_rows, {
        {"pair rules its digits out of the rest of the row",
         "37 . 357 37 . . . . .",
         "37 1245689 5 37 1245689 1245689 1245689 1245689 1245689"},
        {"lists that are not the same pair",
         "37 38 . . . . . . .",
         "37 38 . . . . . . ."},
        {"no two cells with two candidates",
         "12 . 345 . . . . . 678",
         "12 . 345 . . . . . 678"},
        {"third cell with the same pair is left with nothing",
         "37 37 37 . . . . . .",
         "37 37 - 1245689 1245689 1245689 1245689 1245689 1245689"},
        {"a filled cell's stale count of two pairs with an empty cell; filled cells are not written",
         "=3:37 =5 . . 37 . . . .",
         "=3:37 =5 1245689 1245689 37 1245689 1245689 1245689 1245689"},
        {"a cell with neither digit is rebuilt all the same",
         "37 ~56 37 . . . . . .",
         "37 56 37 1245689 1245689 1245689 1245689 1245689 1245689"},
        {"a list cut to two by an earlier finding pairs later in the scan",
         "12 12 . . . 134 . 34 346",
         "12 12 56789 56789 56789 34 56789 34 6"},
        {"pairs of positions already passed are not tested again",
         "34 12 12 . . . 134 . 349",
         "34 12 12 3456789 3456789 3456789 34 3456789 349"},
    });
}

TEST(NakedPairs, ColumnAndBoxMembersSeeWhatTheRowMemberDid) {
    fixture::blank_slot();
    // Row 0: the pair {1,2} in box 0 cuts (0,5) to {3,4}, which then pairs with (6,5) in
    // column 5.
    fixture::set_unit(unit_kind::row, 0, "12 12 . . . 134 . . .");
    fixture::set_cands(6, 5, "34");
    // One call has to scan rows before columns on the same live lists: a column scan run first
    // would still see 134 at (0,5), find no pair and leave column 5 untouched.
    naked_pairs(tw);
    EXPECT_EQ(unit_text(unit_kind::row, 0),
              "12 12 3456789 3456789 3456789 34 3456789 3456789 3456789");
    EXPECT_EQ(unit_text(unit_kind::column, 5),
              "34 1256789 1256789 1256789 1256789 1256789 34 1256789 1256789");
    // The row scan had already cut (0,2); the box scan adds the six cells of rows 1 and 2.
    EXPECT_EQ(unit_text(unit_kind::box, 0),
              "12 12 3456789 3456789 3456789 3456789 3456789 3456789 3456789");
    // Row 1, column 4 and box 1 never hold a pair, so this cell must stay unmarked.
    EXPECT_EQ(cell_text(1, 4), ".");
    EXPECT_TRUE(fixture::lists_current());
}

TEST(NakedPairs, APairThatStaysIsFoundAgainWithoutNewMarks) {
    fixture::blank_slot();
    fixture::set_unit(unit_kind::row, 3, "37 . 357 37 . . . . .");
    naked_pairs(tw);
    worker_slot once;
    std::memcpy(&once, &slot[tw], sizeof once);
    // The pair 37 at (3,0) and (3,3) still matches, but (3,2) is already down to 5 and the empty
    // cells have lost 3 and 7, so repeating the elimination must leave the slot equal to the copy.
    naked_pairs(tw);
    EXPECT_EQ(fixture::changed_cells(once), "");
}
