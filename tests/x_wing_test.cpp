// X-wing: for a digit, exactly two lines of a direction with the digit possible in exactly
// two cells, in the same two cross lines: the digit goes out of the rest of those cross
// lines. Rows first (digits 1..9), then columns.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "state/shared_state.h"
#include "search/engine_testing.h"
#include "tests/slot_fixture.h"

using fixture::allow_only_at;
using fixture::tw;

namespace {

// Cells of the given lines (column indices for columns 2 and 7, or rows) other than the
// corners, as changed_cells prints them.
std::string cross_cells_columns(int c1, int c2, int r1, int r2) {
    std::string s;
    for (int r = 0; r < 9; ++r) {
        if (r == r1 || r == r2) continue;
        for (int c : {c1, c2}) {
            if (!s.empty()) s += ' ';
            s += "(" + std::to_string(r) + "," + std::to_string(c) + ")";
        }
    }
    return s;
}

std::string cross_cells_rows(int r1, int r2, int c1, int c2) {
    std::string s;
    for (int r : {r1, r2}) {
        for (int c = 0; c < 9; ++c) {
            if (c == c1 || c == c2) continue;
            if (!s.empty()) s += ' ';
            s += "(" + std::to_string(r) + "," + std::to_string(c) + ")";
        }
    }
    return s;
}

struct x_case {
    const char* name;
    std::function<void()> setup;
    std::string changed;  // cells whose record changes
    int digit;            // the digit that must now be ruled out in them
};

}  // namespace

TEST(XWing, Cases) {
    const x_case cases[] = {
        {"rows 1 and 6 in columns 2 and 7",
         [] {
             allow_only_at(unit_kind::row, 1, 4, {2, 7});
             allow_only_at(unit_kind::row, 6, 4, {2, 7});
         },
         cross_cells_columns(2, 7, 1, 6), 4},
        {"rows that do not qualify before and between them",
         [] {
             allow_only_at(unit_kind::row, 0, 4, {1, 2, 7});
             allow_only_at(unit_kind::row, 1, 4, {2, 7});
             allow_only_at(unit_kind::row, 3, 4, {0, 2, 7});
             allow_only_at(unit_kind::row, 6, 4, {2, 7});
         },
         cross_cells_columns(2, 7, 1, 6), 4},
        {"a third qualifying row anywhere stops the row direction",
         [] {
             allow_only_at(unit_kind::row, 1, 4, {2, 7});
             allow_only_at(unit_kind::row, 4, 4, {0, 5});
             allow_only_at(unit_kind::row, 6, 4, {2, 7});
         },
         "", 4},
        {"columns 2 and 7 against columns 2 and 8",
         [] {
             allow_only_at(unit_kind::row, 1, 4, {2, 7});
             allow_only_at(unit_kind::row, 6, 4, {2, 8});
         },
         "", 4},
        {"a single qualifying row",
         [] { allow_only_at(unit_kind::row, 1, 4, {2, 7}); },
         "", 4},
        {"a filled cell holding the digit is not a possible cell",
         [] {
             allow_only_at(unit_kind::row, 1, 4, {2, 7});
             slot[tw].grid[1][2] = 4;  // its own mark of 4 is still 0
             allow_only_at(unit_kind::row, 6, 4, {2, 7});
         },
         "", 4},
        {"columns 0 and 5 in rows 3 and 4",
         [] {
             allow_only_at(unit_kind::column, 0, 9, {3, 4});
             allow_only_at(unit_kind::column, 5, 9, {3, 4});
         },
         cross_cells_rows(3, 4, 0, 5), 9},
    };
    for (const x_case& k : cases) {
        SCOPED_TRACE(k.name);
        fixture::blank_slot();
        k.setup();
        worker_slot before;
        std::memcpy(&before, &slot[tw], sizeof before);
        x_wing(tw);
        EXPECT_EQ(fixture::changed_cells(before), k.changed);
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                const std::string cell = "(" + std::to_string(r) + "," + std::to_string(c) + ")";
                if (k.changed.find(cell) == std::string::npos) continue;
                EXPECT_EQ(slot[tw].ban[r][c][k.digit - 1], 1) << cell;
            }
        }
        EXPECT_TRUE(fixture::lists_current());
    }
}

TEST(XWing, EveryNonCornerCellOfTheFourLinesIsRebuilt) {
    fixture::blank_slot();
    allow_only_at(unit_kind::row, 1, 4, {2, 7});
    allow_only_at(unit_kind::row, 6, 4, {2, 7});
    fixture::set_cell(1, 0, "~13");  // in a row of the pattern, 4 already out
    fixture::set_cell(8, 2, "~56");  // in a column of the pattern
    fixture::set_cell(0, 0, "~56");  // outside the four lines: left stale
    x_wing(tw);
    EXPECT_EQ(fixture::cell_text(1, 0), "13");
    EXPECT_EQ(fixture::cell_text(8, 2), "56");
    EXPECT_EQ(fixture::cell_text(0, 0), ".");
    // The corners keep 4.
    EXPECT_EQ(fixture::cell_text(1, 2), ".");
    EXPECT_EQ(fixture::cell_text(6, 7), ".");
}

TEST(XWing, ACellCanLoseItsLastCandidateWithoutAnyOutcome) {
    fixture::blank_slot();
    allow_only_at(unit_kind::row, 1, 4, {2, 7});
    allow_only_at(unit_kind::row, 6, 4, {2, 7});
    fixture::set_cell(3, 7, "4");
    x_wing(tw);
    EXPECT_EQ(fixture::cell_text(3, 7), "-");
    EXPECT_EQ(slot[tw].outcome, 0);
    EXPECT_EQ(slot[tw].remaining, 81);
}
