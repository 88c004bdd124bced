// Naked triples: three cells of a unit, each with two or three candidates, that hold just
// three digits between them rule those digits out for the rest of the unit.
#include <gtest/gtest.h>

#include <cstring>

#include "state/shared_state.h"
#include "search/engine_testing.h"
#include "tests/slot_fixture.h"

using fixture::check_row_cases;
using fixture::tw;
using fixture::unit_text;

TEST(NakedTriples, RowCases) {
    check_row_cases(naked_triples_rows, {
        {"three cells of two, union of three",
         "12 23 13 136 . . . . .",
         "12 23 13 6 456789 456789 456789 456789 456789"},
        {"a cell of three with two cells of its two digits",
         "12 12 123 . . . . . .",
         "12 12 123 456789 456789 456789 456789 456789 456789"},
        {"three cells of the same three digits",
         ". 123 . 123 . 123 . . 1234",
         "456789 123 456789 123 456789 123 456789 456789 4"},
        {"three cells of the same two digits are no triple",
         "12 12 12 . . . . . .",
         "12 12 12 . . . . . ."},
        {"a cell of one candidate never takes part",
         "1 12 23 . . . . . .",
         "1 12 23 . . . . . ."},
        {"union of six digits",
         "12 34 56 . . . . . .",
         "12 34 56 . . . . . ."},
        {"a fourth cell within the triple's digits is left with nothing",
         "12 23 13 13 . . . . .",
         "12 23 13 - 456789 456789 456789 456789 456789"},
        {"a filled cell's stale count takes part; it is never written",
         "=4:12 23 13 . . . . . .",
         "=4:12 23 13 456789 456789 456789 456789 456789 456789"},
        {"a cell with none of the digits is rebuilt all the same",
         "12 23 13 ~56 . . . . .",
         "12 23 13 56 456789 456789 456789 456789 456789"},
    });
}

TEST(NakedTriples, MembersRunRowsColumnsBoxesOnTheLiveState) {
    // A triple in row 0 within box 0 is applied by the row scan and again by the box scan;
    // in between, the column scan finds the triple that the row scan completed in column 8.
    fixture::blank_slot();
    fixture::set_unit(unit_kind::row, 0, "12 23 13 . . . . . 1456");
    fixture::set_cands(4, 8, "45");
    fixture::set_cands(7, 8, "56");
    naked_triples(tw);
    EXPECT_EQ(unit_text(unit_kind::row, 0),
              "12 23 13 456789 456789 456789 456789 456789 456");
    EXPECT_EQ(unit_text(unit_kind::column, 8),
              "456 123789 123789 123789 45 123789 123789 56 123789");
    EXPECT_EQ(unit_text(unit_kind::box, 0),
              "12 23 13 456789 456789 456789 456789 456789 456789");
    EXPECT_TRUE(fixture::lists_current());
}
