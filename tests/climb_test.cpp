// Climbing one stream: what it keeps is what the search keeps, the same seed gives the same
// puzzle on any slot, and a climb stopped midway or started from its record's restart finds
// that puzzle again.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "collection/collection_climb.h"
#include "judges/puzzle_checks.h"
#include "judges/solution_counter.h"
#include "search/engine.h"

namespace {

struct climbed {
    collection_record record;
    climb_outcome how;
    std::uint64_t checks = 0;  // made by this call
};

climbed climb(std::int32_t seed, const stream_filter& filter, std::uint8_t w, const stream_position& from = {}) {
    prepare_stream_searches();
    const std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> checks{0};
    climbed c;
    EXPECT_TRUE(climb_stream(3, seed, filter, w, stop, checks, c.record, &c.how, from));
    c.checks = checks.load();
    return c;
}

// What `check` runs on a collection's record, all passing.
void expect_passes_check(const collection_record& r) {
    puzzle_entry e;
    e.givens = r.puzzle;
    e.solution = r.solution;
    e.has_solution = true;
    e.layout_kind = r.kind;
    const check_report report = run_puzzle_checks(e);
    EXPECT_EQ(report.exit_status, 0) << format_report(report);
    int givens = 0;
    for (const std::uint8_t v : r.puzzle) givens += v != 0;
    EXPECT_EQ(givens, 20);
    EXPECT_EQ(count_solutions(r.puzzle, 2), 1);
}

TEST(Climb, EachKindGivesAPuzzleThatPassesTheChecksAgainOnAnySlotAndFromItsRestart) {
    for (const int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        const stream_filter filter{static_cast<std::uint8_t>(1 << kind)};
        const climbed a = climb(500 + kind, filter, 4);
        EXPECT_EQ(a.record.kind, kind);
        EXPECT_EQ(a.record.stream, 3);
        EXPECT_EQ(a.record.seed, 500 + kind);
        EXPECT_EQ(a.record.attempts, a.how.checks);
        EXPECT_EQ(a.checks, a.how.checks);
        EXPECT_LE(a.how.start.attempts, a.how.checks);
        expect_passes_check(a.record);

        const climbed again = climb(500 + kind, filter, 6);
        EXPECT_EQ(format_collection_record(again.record, puzzle_format::csv),
                  format_collection_record(a.record, puzzle_format::csv));
        // From the restart that found it, within that one restart.
        const climbed replayed = climb(500 + kind, filter, 5, a.how.start);
        EXPECT_EQ(format_collection_record(replayed.record, puzzle_format::csv),
                  format_collection_record(a.record, puzzle_format::csv));
        EXPECT_EQ(replayed.checks, a.how.checks - a.how.start.attempts);
    }
}

TEST(Climb, AClimbStoppedMidwayResumesFromItsCheckpointToTheSamePuzzle) {
    // Aiming at expert takes many restarts, so a stop raised halfway to the winning restart
    // lands tens of thousands of checks before it, however late the watcher sees the count.
    const stream_filter expert{0x04, rating_level::x_wing, rating_level::x_wing};
    const climbed whole = climb(71, expert, 4);
    ASSERT_GT(whole.how.start.attempts, 20000u) << "the stop must come restarts before the puzzle";

    prepare_stream_searches();
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> checks{0};
    stream_position stood;
    int checkpoints = 0;
    const stream_checkpoint keep = [&](const stream_position& p) {
        stood = p;
        ++checkpoints;
    };
    const std::uint64_t stop_at = whole.how.start.attempts / 2;
    std::thread watcher([&] {
        while (checks.load() < stop_at) std::this_thread::yield();
        stop.store(true);
    });
    collection_record r;
    EXPECT_FALSE(climb_stream(3, 71, expert, 7, stop, checks, r, nullptr, {}, keep));
    watcher.join();
    // The stop leaves the start of the restart it came in.
    ASSERT_GE(checkpoints, 1);
    EXPECT_LE(stood.attempts, checks.load());
    EXPECT_GT(stood.draws, 0u);

    const climbed resumed = climb(71, expert, 8, stood);
    EXPECT_EQ(format_collection_record(resumed.record, puzzle_format::csv),
              format_collection_record(whole.record, puzzle_format::csv));
}

TEST(Climb, AnEasyCompletionClimbsOnToTheLevelAskedFor) {
    const stream_filter at_least_medium{0x04, rating_level::pairs};
    const climbed c = climb(31, at_least_medium, 4);
    EXPECT_GE(c.record.rating, rating_level::pairs);
    expect_passes_check(c.record);
    const climbed replayed = climb(31, at_least_medium, 5, c.how.start);
    EXPECT_EQ(format_collection_record(replayed.record, puzzle_format::csv),
              format_collection_record(c.record, puzzle_format::csv));

    const stream_filter easy_and_minimal{all_kinds, rating_level::singles, rating_level::singles, true};
    const climbed e = climb(32, easy_and_minimal, 4);
    EXPECT_EQ(e.record.rating, rating_level::singles);
    EXPECT_TRUE(e.record.minimal);
}

}  // namespace
