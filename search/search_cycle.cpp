#include "search/search_cycle.h"

#include <ctime>
#include <exception>
#include <thread>

#include "search/attempt_loop.h"
#include "search/engine.h"
#include "state/random.h"
#include "state/shared_state.h"
#include "search/validate_solution.h"

namespace {

// Index bytes handed to the worker threads; entry i holds i. Lives for the whole run.
std::uint8_t ii[worker_count];

}  // namespace

std::uint8_t run_search_cycle(std::int32_t base, thread_start_gate gate) {
    for (std::uint8_t i = 0; i < worker_count; ++i) {
        done[i] = 0;
        cycle_attempts[i] = 0;
    }
    seed = base;
    searching.store(1, std::memory_order_release);

    std::thread threads[worker_count];
    for (std::uint8_t i = 1; i < worker_count; ++i) {
        ii[i] = i;
        if (gate != nullptr && !gate(i)) continue;
        try {
            threads[i] = std::thread(worker_main, &ii[i]);
        } catch (const std::exception&) {
            // A worker that cannot be started takes no part in this cycle: the system
            // refused the thread (std::system_error) or there was no memory for its state
            // (std::bad_alloc).
        }
    }

    seed_random(worker_seed(base, 0), 0);
    run_attempts(0);

    // Worker 0 returns only once `searching` is 0; every other worker notices it at its
    // next check. Join before any result is read.
    for (std::thread& t : threads) {
        if (t.joinable()) t.join();
    }
    return lowest_done_worker();
}

std::uint8_t lowest_done_worker() {
    std::uint8_t winner = 0;
    while (winner < worker_count && done[winner] == 0) ++winner;
    return winner;
}

search_summary run_search(const search_inputs& inputs) {
    search_summary summary;
    for (;;) {
        const std::int32_t base = inputs.cycle_seed != nullptr
                                      ? inputs.cycle_seed()
                                      : static_cast<std::int32_t>(std::time(nullptr));
        const std::uint8_t winner = run_search_cycle(base, inputs.gate);
        ++summary.cycles;
        for (const std::uint64_t n : cycle_attempts) summary.total_attempts += n;
        // Every cycle has a done worker (only a winner clears `searching`); the bound only
        // keeps a broken cycle from reading past the slots.
        if (winner == worker_count) continue;
        const bool accepted =
            inputs.accept != nullptr ? inputs.accept(winner) : validate_solution(winner);
        if (accepted) {
            summary.winner = winner;
            summary.base = base;
            summary.winner_attempts = cycle_attempts[winner];
            return summary;
        }
    }
}

