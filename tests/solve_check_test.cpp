// The solve-check driver and the two operations through which the techniques change a
// slot: placing a digit and ruling one out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "candidates/candidate_model.h"
#include "candidates/clue_digits.h"
#include "layouts/layouts.h"
#include "state/random.h"
#include "search/engine_testing.h"
#include "state/shared_state.h"
#include "solver/solve_check.h"
#include "tests/slot_fixture.h"

using fixture::allow_only_at;
using fixture::cell_text;
using fixture::marks;
using fixture::set_cell;
using fixture::tw;

namespace {

std::string peers_of_4_4_but(const char* skip) {
    std::string s;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const bool peer = r == 4 || c == 4 || (r / 3 == 1 && c / 3 == 1);
            const std::string cell = "(" + std::to_string(r) + "," + std::to_string(c) + ")";
            if (!peer || cell == skip) continue;
            if (!s.empty()) s += ' ';
            s += cell;
        }
    }
    return s;
}

}  // namespace

TEST(PlaceDigit, MarksAndRebuildsTheEmptyPeersOnly) {
    fixture::blank_slot();
    set_cell(4, 4, "37");
    set_cell(4, 0, "=2");  // a filled peer is left alone
    slot[tw].remaining = 10;
    worker_slot before;
    std::memcpy(&before, &slot[tw], sizeof before);

    EXPECT_FALSE(place_digit(4, 4, 7, tw));

    EXPECT_EQ(slot[tw].remaining, 9);
    EXPECT_EQ(cell_text(4, 4), "=7:37");  // its own record stays
    EXPECT_EQ(fixture::changed_cells(before), peers_of_4_4_but("(4,0)"));
    EXPECT_EQ(cell_text(0, 4), "12345689");
    EXPECT_EQ(cell_text(5, 5), "12345689");
    EXPECT_EQ(cell_text(4, 0), "=2");
    EXPECT_EQ(marks(4, 0), "");
    EXPECT_TRUE(fixture::lists_current());
}

TEST(PlaceDigit, TheLastPlacementTouchesNoPeer) {
    fixture::blank_slot();
    slot[tw].remaining = 1;
    worker_slot before;
    std::memcpy(&before, &slot[tw], sizeof before);
    EXPECT_TRUE(place_digit(4, 4, 7, tw));
    EXPECT_EQ(slot[tw].remaining, 0);
    EXPECT_EQ(fixture::changed_cells(before), "(4,4)");
}

TEST(ExcludeDigit, RulesOutForEmptyCellsOnly) {
    fixture::blank_slot();
    set_cell(2, 2, "~356");  // stale list: the exclusion rebuilds it
    exclude_digit(2, 2, 5, tw);
    EXPECT_EQ(cell_text(2, 2), "36");
    set_cell(3, 3, "=4:45");
    exclude_digit(3, 3, 5, tw);
    EXPECT_EQ(cell_text(3, 3), "=4:45");
    EXPECT_EQ(marks(3, 3), "1236789");
}

TEST(SolveCheck, DeadCellBeforeTheFirstPassEndsWithContradiction) {
    fixture::blank_slot();
    allow_only_at(unit_kind::row, 0, 5, {3});  // a hidden single that must not be placed
    set_cell(8, 8, "-");
    solve_profile profile;
    solve_check(tw, &profile);
    EXPECT_EQ(slot[tw].outcome, 2);
    EXPECT_EQ(slot[tw].grid[0][3], 0);
    EXPECT_EQ(slot[tw].remaining, 81);
    EXPECT_EQ(profile.passes, 0);
}

TEST(SolveCheck, ListsThatLagTheMarksAreRebuiltBeforeTheFirstPass) {
    fixture::blank_slot();
    set_cell(0, 0, "~5");  // a naked single, but its list still says 1..9
    solve_check(tw);
    EXPECT_EQ(slot[tw].grid[0][0], 5);
    EXPECT_EQ(slot[tw].remaining, 80);
    EXPECT_EQ(slot[tw].outcome, 0);
}

TEST(SolveCheck, GridCompletedByTheRowSweepIsSolvedInOnePass) {
    // One gap in each of six rows: the row sweep fills them all.
    std::string puzzle(fixture::solved_grid);
    for (std::size_t i : {0u * 9 + 4, 1u * 9 + 8, 2u * 9 + 0, 5u * 9 + 5, 7u * 9 + 1, 8u * 9 + 7}) puzzle[i] = '0';
    fixture::load_puzzle(puzzle);
    ASSERT_EQ(slot[tw].remaining, 6);
    solve_profile profile;
    solve_check(tw, &profile);
    EXPECT_EQ(slot[tw].outcome, 1);
    EXPECT_EQ(slot[tw].remaining, 0);
    EXPECT_EQ(fixture::grid_text(), fixture::solved_grid);
    EXPECT_EQ(profile.passes, 1);
    EXPECT_EQ(profile.placed[technique_hidden_singles], 6);
    for (int t = technique_naked_pairs; t < technique_count; ++t) {
        EXPECT_EQ(profile.placed[t] + profile.ruled_out[t], 0) << "technique " << t << " ran";
    }
}

TEST(SolveCheck, GridCompletedByTheBoxSweepIsDeclaredSolvedByTheDriver) {
    fixture::blank_slot();
    allow_only_at(unit_kind::box, 4, 8, {4});
    slot[tw].remaining = 1;
    solve_check(tw);
    EXPECT_EQ(slot[tw].grid[4][4], 8);
    EXPECT_EQ(slot[tw].outcome, 1);
}

TEST(SolveCheck, APassThatOnlyRulesOutEndsTheCheck) {
    fixture::blank_slot();
    // The pair {1,2} in row 0 takes 1 out of (0,7), which leaves column 7 with 1 only at
    // (5,7): the next pass would place it, but this pass placed nothing.
    set_cell(0, 0, "12");
    set_cell(0, 4, "12");
    allow_only_at(unit_kind::column, 7, 1, {0, 5});
    solve_profile profile;
    solve_check(tw, &profile);
    EXPECT_EQ(slot[tw].outcome, 0);
    EXPECT_EQ(slot[tw].remaining, 81);
    EXPECT_EQ(profile.passes, 1);
    EXPECT_GT(profile.ruled_out[technique_naked_pairs], 0);
    EXPECT_EQ(slot[tw].ban[0][7][0], 1);
    hidden_singles(tw);
    EXPECT_EQ(slot[tw].grid[5][7], 1);
}

TEST(SolveCheck, NinePassesAtMost) {
    // A chain of naked singles that runs against the scan order, so that each pass places
    // one link: (8,8) 1, (8,7) 2, ... (8,4) 5, then up column 4: (7,4) 6 ... (4,4) 9, and
    // (3,4), which waits for 9, would be the tenth.
    fixture::blank_slot();
    const struct {
        std::uint8_t r, c;
        const char* cands;
    } chain[] = {{8, 8, "1"},  {8, 7, "12"}, {8, 6, "23"}, {8, 5, "34"}, {8, 4, "45"},
                 {7, 4, "56"}, {6, 4, "67"}, {5, 4, "78"}, {4, 4, "89"}, {3, 4, "19"}};
    for (const auto& link : chain) set_cell(link.r, link.c, link.cands);
    solve_profile profile;
    solve_check(tw, &profile);
    EXPECT_EQ(profile.passes, 9);
    EXPECT_EQ(slot[tw].outcome, 0);
    EXPECT_EQ(slot[tw].remaining, 72);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(slot[tw].grid[chain[i].r][chain[i].c], i + 1) << "link " << i;
    }
    EXPECT_EQ(slot[tw].grid[3][4], 0);
    EXPECT_EQ(cell_text(3, 4), "1");
    EXPECT_EQ(profile.placed[technique_naked_singles], 9);
    EXPECT_EQ(profile.placed[technique_hidden_singles], 0);
}

TEST(SolveCheck, ProfileAddsUpOnRealAttempts) {
    clue_total = 20;
    searching.store(1);  // the clue assignment stops at once otherwise
    int outcomes[3] = {};
    for (std::uint32_t s = 0; s < 400; ++s) {
        SCOPED_TRACE(s);
        seed_random(s * 2246822519u + 1u, tw);
        play_attempt_clues(tw);
        solve_profile profile;
        run_solve_check(tw, &profile);
        const int outcome = slot[tw].outcome;
        ASSERT_LE(outcome, 2);
        ++outcomes[outcome];
        int placed = 0, empty = 0;
        for (int t = 0; t < technique_count; ++t) placed += profile.placed[t];
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) empty += slot[tw].grid[r][c] == 0;
        }
        EXPECT_EQ(placed, 61 - slot[tw].remaining);
        EXPECT_EQ(empty, slot[tw].remaining);
        EXPECT_LE(profile.passes, 9);
        for (int t : {technique_naked_pairs, technique_naked_triples, technique_x_wing}) {
            EXPECT_EQ(profile.placed[t], 0);
        }
        if (outcome == 1) {
            EXPECT_EQ(slot[tw].remaining, 0);
        }
    }
    // The sample is large enough to see stuck attempts and contradictions.
    EXPECT_GT(outcomes[0], 0);
    EXPECT_GT(outcomes[2], 0);
}
