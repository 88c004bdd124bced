// Search cycles: the choice of the winner, what a cycle resets, workers whose thread does
// not start, and the restart after a rejected winner. The races themselves are left out:
// with every thread start refused, a cycle is worker 0 alone on the main thread, and base
// seed 106 gives worker 0 its first solved attempt at attempt 1171, a fraction of a second.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "search/attempt_loop.h"
#include "search/search_cycle.h"
#include "search/shared_state.h"
#include "tests/slot_fixture.h"
#include "tools/solo_worker.h"

namespace {

constexpr std::int32_t fast_base = 106;
constexpr int fast_attempts = 1171;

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
    gate_calls.clear();

    EXPECT_EQ(run_search_cycle(fast_base, refuse_every_thread), 0);

    std::vector<int> expected_calls;
    for (int w = 1; w < worker_count; ++w) expected_calls.push_back(w);
    EXPECT_EQ(gate_calls, expected_calls);
    EXPECT_EQ(seed, fast_base);
    EXPECT_EQ(searching.load(), 0);
    EXPECT_EQ(done[0], 1);
    for (int w = 1; w < worker_count; ++w) EXPECT_EQ(done[w], 0) << w;
    EXPECT_EQ(slot[0].outcome, 1);
    const std::string cycle_grid = fixture::grid_text(0);

    // Worker 0 was seeded with the base seed itself: a solo run repeats it attempt by
    // attempt.
    start_solo_worker(fast_base, 0);
    int n = 1;
    while (!run_attempt(0)) ++n;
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

    EXPECT_EQ(search_until_valid(inputs), 0);

    EXPECT_EQ(seed_calls, 2);
    EXPECT_EQ(accept_calls, 2);
    EXPECT_EQ(gate_calls.size(), 2u * (worker_count - 1));
    EXPECT_TRUE(done_clear_in_second_cycle);
    // Both cycles began in the same second: worker 0 repeated its draws exactly.
    EXPECT_EQ(fixture::grid_text(0), first_grid);
}
