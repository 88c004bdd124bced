// The search skips the check on attempts that cannot succeed (search/attempt_loop.cpp). Over
// two million attempts of many seeds and workers, a stream that skips and one that
// checks every attempt, on slots of their own, run side by side: they draw the same, every
// attempt that was checked ends as the full check ends it, and no skipped attempt is one
// that the full check solves. For a sample of the skipped ones, the counter confirms that
// their clues do not have one solution. (The first solved attempt of a cycle, reached
// through the skipping loop, is in search_cycle_test.)
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "judges/solution_counter.h"
#include "search/attempt_loop.h"
#include "search/engine.h"
#include "state/shared_state.h"

namespace {

struct stream_tally {
    std::uint64_t attempts = 0, skipped = 0, solved = 0, confirmed = 0;
    std::uint64_t mismatches = 0, skipped_but_solved = 0, unique_skipped = 0;
    bool same_draws = true;
};

// Runs `attempts` attempts of the stream seeded `value` on slot `skipping` (the search's
// way) and on slot `full` (every attempt checked), attempt by attempt.
void compare_stream(std::uint32_t value, std::uint64_t attempts, std::uint8_t skipping, std::uint8_t full,
                    stream_tally& t) {
    seed_stream(value, 0, skipping);
    seed_stream(value, 0, full);
    for (std::uint64_t n = 0; n < attempts; ++n) {
        const attempt_outcome skipped = run_stream_attempt(skipping);
        run_attempt_stages(full);
        const auto checked = static_cast<attempt_outcome>(slot[full].outcome);
        ++t.attempts;
        t.solved += checked == outcome_solved;
        if (skipped == outcome_hopeless) {
            ++t.skipped;
            t.skipped_but_solved += checked == outcome_solved;
            if (t.skipped % 1009 == 1) {
                const attempt_view v = view_attempt(skipping);
                const cell_grid givens = givens_of(std::span<const clue>(v.clues, v.clue_count));
                t.unique_skipped += count_solutions(givens, 2) == 1;
                ++t.confirmed;
            }
        } else if (skipped != checked || slot[skipping].remaining != slot[full].remaining) {
            ++t.mismatches;
        }
    }
    t.same_draws = stream_draws(value, skipping) == stream_draws(value, full);
}

TEST(HopelessAttempts, SkippingTheCheckChangesNoVerdictThatCounts) {
    const std::int32_t bases[] = {1, 12345, -7, 2147483647, 99, 0};
    const std::uint8_t workers[] = {0, 3, 17, 35};
    struct job {
        std::uint32_t value;
    };
    std::vector<job> jobs;
    for (const std::int32_t b : bases) {
        for (const std::uint8_t w : workers) jobs.push_back({worker_seed(b, w)});
    }
    constexpr std::uint64_t per_stream = 90000;
    prepare_stream_workers();
    std::vector<stream_tally> tallies(jobs.size());
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            const auto skipping = static_cast<std::uint8_t>(2 * t), full = static_cast<std::uint8_t>(2 * t + 1);
            for (std::size_t j; (j = next.fetch_add(1)) < jobs.size();) {
                compare_stream(jobs[j].value, per_stream, skipping, full, tallies[j]);
            }
        });
    }
    for (std::thread& th : pool) th.join();
    stream_tally all;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const stream_tally& t = tallies[j];
        EXPECT_TRUE(t.same_draws) << "stream " << jobs[j].value;
        all.attempts += t.attempts, all.skipped += t.skipped, all.solved += t.solved, all.confirmed += t.confirmed;
        all.mismatches += t.mismatches, all.skipped_but_solved += t.skipped_but_solved;
        all.unique_skipped += t.unique_skipped;
    }
    EXPECT_EQ(all.attempts, jobs.size() * per_stream);
    EXPECT_EQ(all.mismatches, 0u);
    EXPECT_EQ(all.skipped_but_solved, 0u);
    EXPECT_EQ(all.unique_skipped, 0u);
    // About one attempt in seven is skipped.
    EXPECT_GT(all.skipped, all.attempts / 10);
    EXPECT_LT(all.skipped, all.attempts / 5);
    EXPECT_GT(all.confirmed, 50u);
    // Streams from here on are set up afresh by whoever runs next.
    searching.store(0);
}

}  // namespace
