// Setting a slot up for the solve check outside the attempt loop: played stage by stage, an
// attempt ends exactly as the loop's own attempt does, and the clues of a finished attempt
// set up on a used slot get the same verdict and grid again.
#include <gtest/gtest.h>

#include <cstring>

#include "search/engine_testing.h"
#include "search/attempt_loop.h"
#include "state/random.h"
#include "state/shared_state.h"
#include "tests/slot_fixture.h"

namespace {

constexpr std::uint8_t by_hand = 4, by_loop = 5, again = 6;

// What an attempt's result is: the attempt loop keeps no ban marks or lists, so only these
// can be compared with a slot that was set up and checked through the public functions.
bool same_result(const worker_slot& a, const worker_slot& b) {
    return std::memcmp(a.grid, b.grid, sizeof a.grid) == 0 && std::memcmp(a.clue_row, b.clue_row, 20) == 0 &&
           std::memcmp(a.clue_col, b.clue_col, 20) == 0 && a.outcome == b.outcome && a.remaining == b.remaining &&
           a.layout_kind == b.layout_kind;
}

// The same, and every ban mark and candidate count, for two slots set up the same way.
bool same_attempt(const worker_slot& a, const worker_slot& b) {
    return same_result(a, b) && std::memcmp(a.ban, b.ban, sizeof a.ban) == 0 &&
           std::memcmp(a.cand_count, b.cand_count, sizeof a.cand_count) == 0;
}

TEST(SolveFromClues, StageByStageEqualsTheAttemptLoop) {
    clue_total = 20;
    searching.store(1);
    seed_random(9241, by_hand);
    seed_random(9241, by_loop);
    int solved = 0;
    // Worker 0 of base seed 9241 first solves at attempt 94.
    for (int n = 1; n <= 94; ++n) {
        play_attempt_clues(by_hand);
        run_solve_check(by_hand);
        ASSERT_TRUE(run_attempt_stages(by_loop));
        ASSERT_TRUE(same_result(slot[by_hand], slot[by_loop])) << "attempt " << n;
        ASSERT_TRUE(worker_rng[by_hand].g == worker_rng[by_loop].g) << "attempt " << n;
        solved += slot[by_loop].outcome == 1;
    }
    EXPECT_EQ(solved, 1);
    EXPECT_EQ(slot[by_hand].outcome, 1);
}

TEST(SolveFromClues, CluesOfAnAttemptOnAUsedSlotGiveItsVerdictAgain) {
    clue_total = 20;
    searching.store(1);
    seed_random(2026, by_hand);
    int outcomes[3] = {};
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        play_attempt_clues(by_hand);
        clue clues[20];
        for (std::uint8_t i = 0; i < 20; ++i) {
            const std::uint8_t r = slot[by_hand].clue_row[i], c = slot[by_hand].clue_col[i];
            clues[i] = {r, c, slot[by_hand].grid[r][c]};
        }
        run_solve_check(by_hand);
        ++outcomes[slot[by_hand].outcome];

        // Whatever an earlier attempt or a hand-built test left in the slot.
        std::memset(&slot[again], 0xA5, plain_slot_bytes);
        clue_total = 7;
        check_from_clues(clues, slot[by_hand].layout_kind, again);
        EXPECT_EQ(clue_total, 20);
        ASSERT_TRUE(same_attempt(slot[by_hand], slot[again]));
    }
    // Each verdict occurs in the sample.
    EXPECT_GT(outcomes[0], 0);
    EXPECT_GT(outcomes[2], 0);
}

}  // namespace
