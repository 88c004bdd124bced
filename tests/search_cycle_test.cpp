// Search cycles: the choice of the winner, what a cycle resets, workers whose thread does
// not start, and the restart after a rejected winner; and the attempt loop's stop check.
// Full 36-worker races are left out: the thread gate lets a test run worker 0 alone, or
// with one chosen thread, on streams whose first solved attempt is known. The stream seeded
// 9241 first solves at attempt 94, a fraction of a second.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "search/attempt_loop.h"
#include "state/random.h"
#include "search/search_cycle.h"
#include "state/shared_state.h"
#include "tests/slot_fixture.h"
#include "search/engine.h"

namespace {

constexpr std::int32_t fast_base = 9241;
constexpr std::uint64_t fast_attempts = 94;

std::vector<int> gate_calls;
bool refuse_every_thread(std::uint8_t w) {
    gate_calls.push_back(w);
    return false;
}

}  // namespace

TEST(SearchCycle, TheLowestDoneWorkerWins) {
    const struct {
        std::vector<int> done_workers;
        int winner;
    } cases[] = {
        {{0}, 0}, {{5, 9}, 5}, {{35}, 35}, {{0, 3}, 0}, {{34, 1, 20}, 1}, {{}, worker_count},
    };
    for (const auto& k : cases) {
        std::memset(done, 0, sizeof done);
        for (int w : k.done_workers) done[w] = 1;
        EXPECT_EQ(lowest_done_worker(), k.winner);
    }
    std::memset(done, 0, sizeof done);
}

TEST(SearchCycle, WorkerZeroAloneWinsACycleWhoseThreadsCannotStart) {
    clue_total = 20;
    std::memset(done, 0, sizeof done);
    done[0] = 1;  // left over from an earlier cycle
    done[5] = 1;
    cycle_attempts[5] = 99;
    gate_calls.clear();

    EXPECT_EQ(run_search_cycle(fast_base, refuse_every_thread), 0);

    std::vector<int> expected_calls;
    for (int w = 1; w < worker_count; ++w) expected_calls.push_back(w);
    EXPECT_EQ(gate_calls, expected_calls);
    EXPECT_EQ(seed, fast_base);
    EXPECT_EQ(searching.load(), 0);
    EXPECT_EQ(done[0], 1);
    for (int w = 1; w < worker_count; ++w) EXPECT_EQ(done[w], 0) << w;
    EXPECT_EQ(cycle_attempts[0], fast_attempts);
    for (int w = 1; w < worker_count; ++w) EXPECT_EQ(cycle_attempts[w], 0u) << w;
    EXPECT_EQ(slot[0].outcome, 1);
    const std::string cycle_grid = fixture::grid_text(0);

    // Worker 0 was seeded with the base seed itself: a solo run repeats it attempt by
    // attempt.
    start_solo_worker(fast_base, 0);
    std::uint64_t n = 1;
    while (!run_attempt(0) && n < 5000) ++n;
    EXPECT_EQ(n, fast_attempts);
    EXPECT_EQ(fixture::grid_text(0), cycle_grid);
}

namespace {

int seed_calls = 0;
int accept_calls = 0;
std::string first_grid;
bool done_clear_in_second_cycle = false;

std::int32_t same_second() {
    ++seed_calls;
    return fast_base;
}

bool reject_first_winner(std::uint8_t w) {
    ++accept_calls;
    if (accept_calls == 1) {
        first_grid = fixture::grid_text(w);
        done[7] = 1;  // a flag that the next cycle must clear
        return false;
    }
    done_clear_in_second_cycle = done[7] == 0;
    return true;
}

}  // namespace

TEST(SearchCycle, ARejectedWinnerStartsAFreshCycle) {
    clue_total = 20;
    seed_calls = accept_calls = 0;
    gate_calls.clear();
    search_inputs inputs;
    inputs.cycle_seed = same_second;
    inputs.gate = refuse_every_thread;
    inputs.accept = reject_first_winner;

    const search_summary summary = run_search(inputs);
    EXPECT_EQ(summary.winner, 0);
    EXPECT_EQ(summary.base, fast_base);
    EXPECT_EQ(summary.cycles, 2u);
    EXPECT_EQ(summary.winner_attempts, fast_attempts) << "counted afresh in the second cycle";
    EXPECT_EQ(summary.total_attempts, 2u * fast_attempts) << "both cycles count";

    EXPECT_EQ(seed_calls, 2);
    EXPECT_EQ(accept_calls, 2);
    EXPECT_EQ(gate_calls.size(), 2u * (worker_count - 1));
    EXPECT_TRUE(done_clear_in_second_cycle);
    // Both cycles began in the same second: worker 0 repeated its draws exactly.
    EXPECT_EQ(fixture::grid_text(0), first_grid);
}

namespace {

bool only_worker_1(std::uint8_t w) { return w == 1; }

}  // namespace

TEST(SearchCycle, AStartedWorkerThreadDrawsFromItsOwnSeed) {
    // Base 9279 seeds worker 1 with 9279 - 38 = 9241, the stream that first solves at
    // attempt 94; worker 0's own stream (9279) solves none of its first 5000 attempts, so
    // worker 1 finishes far ahead of it.
    clue_total = 20;
    EXPECT_EQ(run_search_cycle(9279, only_worker_1), 1);
    EXPECT_EQ(done[0], 0);
    EXPECT_EQ(done[1], 1);
    for (int w = 2; w < worker_count; ++w) EXPECT_EQ(done[w], 0) << w;
    EXPECT_EQ(cycle_attempts[1], fast_attempts) << "a thread counts its own attempts";
    EXPECT_EQ(fixture::grid_text(1),
              "625971438437685219189234576892416753371528964564793821956142387248367195713859642");
}

TEST(AttemptLoop, AStopSeenAfterTheLayoutLeavesTheCluesWithoutDigits) {
    // Seed 1, worker 0: the first attempt draws kind 2 and its half-turn layout (a stride
    // and a walk start), then finds the search stopped.
    start_solo_worker(1, 0);
    searching.store(0);
    EXPECT_TRUE(run_attempt(0));
    EXPECT_EQ(slot[0].layout_kind, 2);
    EXPECT_EQ(slot[0].clue_row[0], 1);
    EXPECT_EQ(slot[0].clue_col[0], 0);
    EXPECT_EQ(fixture::grid_text(0), std::string(81, '0'));
    EXPECT_EQ(done[0], 0);
    pcg64 expected(1u);
    expected.discard(3);
    EXPECT_TRUE(worker_rng[0].g == expected) << "draws beyond the kind and the layout";
}
