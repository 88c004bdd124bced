// Climbing one stream: what it keeps is what the search keeps, the same seed gives the same
// puzzle on any slot, and a climb stopped midway or started from its record's restart finds
// that puzzle again.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "collection/collection_check.h"
#include "collection/collection_climb.h"
#include "judges/puzzle_checks.h"
#include "collection/climb_pattern.h"
#include "judges/ladder.h"
#include "judges/solution_counter.h"
#include "puzzle/layout_symmetry.h"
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

// The record's givens are one puzzle whose solution is the record's, and the engine's solve
// check completes it from the givens in row order, as `check` runs it on a puzzle line.
void expect_completed_in_row_order(const collection_record& r) {
    cell_grid found;
    ASSERT_EQ(count_solutions(r.puzzle, 2, &found), 1);
    EXPECT_EQ(puzzle_text(found), puzzle_text(r.solution));
    const solve_check_result v = check_in_row_order(r.puzzle, r.kind, 0);
    EXPECT_EQ(v.outcome, outcome_solved);
    EXPECT_EQ(puzzle_text(v.grid), puzzle_text(r.solution));
}

stream_filter any_layout(std::uint8_t kinds, int givens) {
    stream_filter f{kinds};
    f.shape = {layout_mode::any, static_cast<std::uint8_t>(givens), {}};
    return f;
}

// Any layout of a kind's orbits, with each count: the givens fill whole orbits, an odd count
// puts one on the centre (half turn, both mirrors) or an odd number on the axis (mirrors),
// the layouts move (a run of one kind meets several), and a climb gives the same record on
// any slot and again from its restart.
TEST(ClimbAnyLayout, EachKindAndCountFillsWholeOrbitsAndGivesOnePuzzleAgainOnAnySlot) {
    // Seeds that climb to their puzzle in well under a second (19 givens on a mirror can take
    // seconds).
    const struct {
        std::uint8_t kind;
        int givens;
        std::int32_t seed;
    } cases[] = {{0, 19, 2}, {1, 20, 920}, {2, 18, 918}, {2, 19, 919}, {2, 22, 922}, {3, 20, 41}, {3, 21, 921}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " with " + std::to_string(c.givens));
        const stream_filter filter = any_layout(static_cast<std::uint8_t>(1u << c.kind), c.givens);
        const climbed a = climb(c.seed, filter, 4);
        const collection_record& r = a.record;
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.aim, filter);
        int givens = 0, on_axis = 0;
        for (int i = 0; i < 81; ++i) {
            if (r.puzzle[static_cast<std::size_t>(i)] == 0) continue;
            ++givens;
            int orbit[4];
            const int n = orbit_of(i, c.kind, orbit);
            for (int k = 1; k < n; ++k) EXPECT_NE(r.puzzle[static_cast<std::size_t>(orbit[k])], 0) << cell_name(i);
            on_axis += n == 1;
        }
        EXPECT_EQ(givens, c.givens);
        if (c.kind >= 2) {
            EXPECT_EQ(r.puzzle[40] != 0, c.givens % 2 == 1);
        } else {
            EXPECT_EQ(on_axis % 2, c.givens % 2);
        }
        expect_completed_in_row_order(r);

        const climbed again = climb(c.seed, filter, 6);
        EXPECT_EQ(format_collection_record(again.record, puzzle_format::csv),
                  format_collection_record(r, puzzle_format::csv));
        const climbed replayed = climb(c.seed, filter, 5, a.how.start);
        EXPECT_EQ(format_collection_record(replayed.record, puzzle_format::csv),
                  format_collection_record(r, puzzle_format::csv));
        EXPECT_EQ(replayed.checks, a.how.checks - a.how.start.attempts);
    }
    // Both mirrors reach layouts the builder never makes: givens on row 5 or column 5.
    bool middle_lines = false;
    for (std::int32_t seed = 40; seed < 44 && !middle_lines; ++seed) {
        const collection_record r = climb(seed, any_layout(0x08, 20), 4).record;
        for (int k = 0; k < 9; ++k) middle_lines = middle_lines || r.puzzle[static_cast<std::size_t>(36 + k)] != 0;
    }
    EXPECT_TRUE(middle_lines);
}

// A maker's pattern: only digits are climbed, so every puzzle is on exactly its cells, with
// or without symmetry; a pattern of none of the four kinds is stored as kind 0.
TEST(ClimbPattern, EveryPuzzleIsOnExactlyThePatternsCells) {
    const struct {
        const char* rows;
        std::uint8_t kind;
    } cases[] = {
        {"x...x....\n.......x.\n....x.xx.\nx.x..x...\nx.......x\n...x..x.x\n.xx.x....\n.x.......\n....x...x\n", 2},
        // The same with two more givens, which break its symmetry.
        {"xx..x....\n.......x.\n....x.xx.\nx.x..x...\nx...x...x\n...x..x.x\n.xx.x....\n.x.......\n....x...x\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        stream_filter filter{static_cast<std::uint8_t>(1u << c.kind)};
        std::string error;
        ASSERT_TRUE(read_climb_pattern(c.rows, "p.txt", filter.shape.cells, error)) << error;
        EXPECT_EQ(pattern_kind(filter.shape.cells), c.kind);
        filter.shape.layouts = layout_mode::pattern;
        filter.shape.givens = static_cast<std::uint8_t>(pattern_cells(filter.shape.cells));
        for (std::int32_t seed = 60; seed < 62; ++seed) {
            const climbed a = climb(seed, filter, 4);
            EXPECT_EQ(a.record.kind, c.kind);
            for (int i = 0; i < 81; ++i) {
                EXPECT_EQ(a.record.puzzle[static_cast<std::size_t>(i)] != 0, pattern_has(filter.shape.cells, i))
                    << cell_name(i);
            }
            expect_completed_in_row_order(a.record);
        }
    }
}

// Aiming at a level off the builder's layouts keeps climbing a completed puzzle, by orbit
// swaps and digit changes, until it is at least that hard.
TEST(ClimbAnyLayout, AnEasyCompletionClimbsOnToTheLevelAskedFor) {
    stream_filter at_least_hard = any_layout(0x04, 20);
    at_least_hard.min_rating = rating_level::triples;
    const climbed c = climb(33, at_least_hard, 4);
    EXPECT_GE(c.record.rating, rating_level::triples);
    expect_completed_in_row_order(c.record);
    const climbed replayed = climb(33, at_least_hard, 5, c.how.start);
    EXPECT_EQ(format_collection_record(replayed.record, puzzle_format::csv),
              format_collection_record(c.record, puzzle_format::csv));
}

// On the ladder's levels with the check judging, an easier completion climbs on to the
// ladder's medium, and each kept puzzle is one the check completes, on any layout mode and
// again from its restart; the method text says its levels are the ladder's.
TEST(ClimbOnLadderLevels, TheCheckStillCompletesWhatTheLadderRatesAsAsked) {
    stream_filter builder{0x04};
    stream_filter any = any_layout(0x04, 20);
    for (stream_filter* f : {&builder, &any}) {
        f->ladder_levels = true;
        f->ladder_lo = f->ladder_hi = ladder_level::medium;
    }
    const struct {
        const stream_filter& filter;
        std::int32_t seed;
        const char* method;
    } cases[] = {
        {builder, 21, "climb/2/easy-beyond/levels/medium-medium"},
        {any, 22, "climb/2/easy-beyond/any/20/levels/medium-medium"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        const climbed a = climb(c.seed, c.filter, 4);
        EXPECT_EQ(ladder_rate(a.record.puzzle).level, ladder_level::medium);
        EXPECT_EQ(a.record.level, ladder_level::medium);
        expect_completed_in_row_order(a.record);
        EXPECT_EQ(method_text(a.record.method, a.record.aim), c.method);
        const climbed again = climb(c.seed, c.filter, 6, a.how.start);
        EXPECT_EQ(format_collection_record(again.record, puzzle_format::csv),
                  format_collection_record(a.record, puzzle_format::csv));
    }
}

// Judged by the human technique ladder, a climb reaches each level asked for, with one
// solution, whether or not the search's check completes the puzzle, and again on any slot.
TEST(ClimbByLadder, EachLevelAskedForIsReachedWithOneSolution) {
    for (const ladder_level level : {ladder_level::medium, ladder_level::hard, ladder_level::unfair}) {
        SCOPED_TRACE(ladder_level_key(level));
        stream_filter filter = any_layout(0x04, 20);
        filter.ladder = true;
        filter.ladder_lo = filter.ladder_hi = level;
        const climbed a = climb(70, filter, 4);
        const ladder_result r = ladder_rate(a.record.puzzle);
        EXPECT_TRUE(r.solved());
        EXPECT_EQ(r.level, level);
        cell_grid found;
        ASSERT_EQ(count_solutions(a.record.puzzle, 2, &found), 1);
        EXPECT_EQ(puzzle_text(found), puzzle_text(a.record.solution));
        EXPECT_EQ(method_text(a.record.method, a.record.aim),
                  std::string("climb/2/easy-beyond/any/20/ladder/") + ladder_level_key(level) + "-" +
                      ladder_level_key(level));
        const climbed again = climb(70, filter, 6, a.how.start);
        EXPECT_EQ(format_collection_record(again.record, puzzle_format::csv),
                  format_collection_record(a.record, puzzle_format::csv));
    }
}

// A pattern that no digits can make a puzzle of is refused with the reason, and a malformed
// file with its line.
TEST(ClimbPattern, AHopelessOrMalformedPatternIsRefusedWithItsReason) {
    const std::string full_row = "xxxxxxxxx\n";
    const std::string empty_row = ".........\n";
    std::string sixteen;
    for (int r = 0; r < 9; ++r) sixteen += r < 7 ? "xx.......\n" : "x........\n";
    const struct {
        std::string bytes;
        std::string error;
    } cases[] = {
        {full_row + empty_row + empty_row + full_row + full_row + full_row + full_row + full_row + full_row,
         "p.txt: in the pattern, rows 2 and 3 hold no given"},
        {"x..xxxxxx\nx..xxxxxx\nx..xxxxxx\nx..xxxxxx\nx..xxxxxx\nx..xxxxxx\nx..xxxxxx\nx..xxxxxx\nx..xxxxxx\n",
         "p.txt: in the pattern, columns 2 and 3 hold no given"},
        {sixteen, "p.txt: the pattern has 16 givens, and no puzzle with fewer than 17 has one solution"},
        {full_row + "xxxx\n", "p.txt:2: 4 cells on the line"},
        {full_row + "\r\nxxxxoxxxx\n", "p.txt:3: 'o' at column 5 is neither x (a given) nor . (an empty cell)"},
        {full_row + full_row, "p.txt: 2 rows of cells"},
        {std::string(81, 'x') + "\n" + full_row, "p.txt:2: more than the pattern's 81 cells"},
    };
    for (const auto& c : cases) {
        cell_pattern p;
        std::string error;
        EXPECT_FALSE(read_climb_pattern(c.bytes, "p.txt", p, error)) << c.bytes;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    cell_pattern p;
    std::string error;
    const std::string one_line =
        "x...x...........x.....x.xx.x.x..x...x.......x...x..x.x.xx.x.....x...........x...x";
    EXPECT_TRUE(read_climb_pattern(one_line + "\r\n\n", "p.txt", p, error)) << error;
    EXPECT_EQ(pattern_cells(p), 20);
}

}  // namespace
