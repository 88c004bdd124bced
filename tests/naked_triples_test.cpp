// Naked triples: three cells of a unit, each with two or three candidates, that hold just
// three digits between them rule those digits out for the rest of the unit.
#include <gtest/gtest.h>

#include <cstring>

#include "search/shared_state.h"
#include "solver/solve_check.h"
#include "tests/slot_fixture.h"

using fixture::tw;
using fixture::unit_text;

namespace {

struct unit_case {
    const char* name;
    const char* before;
    const char* after;
};

}  // namespace

TEST(NakedTriples, RowCases) {
    const unit_case cases[] = {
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
    };
    for (const unit_case& k : cases) {
        SCOPED_TRACE(k.name);
        fixture::blank_slot();
        fixture::set_unit(unit_kind::row, 3, k.before);
        worker_slot before;
        std::memcpy(&before, &slot[tw], sizeof before);
        naked_triples_rows(tw);
        EXPECT_EQ(unit_text(unit_kind::row, 3), k.after);
        EXPECT_EQ(fixture::changed_outside(before, unit_kind::row, 3), "");
        EXPECT_EQ(slot[tw].outcome, 0);
    }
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
