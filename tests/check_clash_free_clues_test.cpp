// The check from stored clues on the attempt path gives the verdict and grid of the plain
// check from the same clues: on random attempts (nearly all contradictions or stuck early)
// and on every one-digit change of climbed puzzles (solved, stuck late, and everything in
// between).
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <vector>

#include "collection/collection_climb.h"
#include "search/engine.h"

namespace {

constexpr std::uint8_t plain_slot = 12, masked_slot = 13;

// Both checks agree on these clues; returns the verdict.
attempt_outcome expect_same_check(const std::vector<clue>& clues, std::uint8_t kind) {
    const solve_check_result plain = check_from_clues(clues, kind, plain_slot);
    const solve_check_result masked = check_clash_free_clues(clues, kind, masked_slot);
    EXPECT_EQ(masked.outcome, plain.outcome);
    EXPECT_EQ(masked.remaining, plain.remaining);
    EXPECT_EQ(masked.grid, plain.grid);
    return plain.outcome;
}

TEST(CheckClashFreeClues, AgreesWithThePlainCheckOnAttemptsAndNearPuzzles) {
    prepare_stream_workers();
    constexpr std::uint8_t w = 11;
    seed_stream(4242, 0, w);
    for (int n = 0; n < 3000; ++n) {
        const attempt_view v = draw_attempt_clues(w);
        expect_same_check(std::vector<clue>(v.clues, v.clues + v.clue_count), v.layout_kind);
    }

    int outcomes[3] = {};
    for (const int kind : {0, 1, 2}) {
        prepare_stream_searches();
        const std::atomic<bool> stop{false};
        std::atomic<std::uint64_t> checks{0};
        collection_record r;
        ASSERT_TRUE(climb_stream(0, 900 + kind, {static_cast<std::uint8_t>(1 << kind)}, w, stop, checks, r));
        // The clues in the climb's layout order, as the record's check left them in slot w.
        const attempt_view v = view_attempt(w);
        std::vector<clue> clues(v.clues, v.clues + v.clue_count);
        ++outcomes[static_cast<int>(expect_same_check(clues, v.layout_kind))];
        for (clue& k : clues) {
            const std::uint8_t kept = k.digit;
            for (std::uint8_t d = 1; d <= 9; ++d) {
                bool clash = false;
                for (const clue& o : clues) {
                    const bool peer = o.row == k.row || o.col == k.col || (o.row / 3 == k.row / 3 && o.col / 3 == k.col / 3);
                    clash = clash || (&o != &k && peer && o.digit == d);
                }
                if (d == kept || clash) continue;
                k.digit = d;
                ++outcomes[static_cast<int>(expect_same_check(clues, v.layout_kind))];
            }
            k.digit = kept;
        }
    }
    // Every verdict is among those compared.
    EXPECT_GT(outcomes[0], 0);
    EXPECT_GE(outcomes[1], 3);
    EXPECT_GT(outcomes[2], 0);
}

}  // namespace
