/*
 * Spreads the indices of a list over threads that claim blocks from a shared counter, and builds
 * on that a two-stage pipeline that works one window ahead of the ordered output. Each window is
 * joined before its items are taken and before a later one starts, so two windows are never worked
 * on at once and a thread number has one user at a time.
 */
#include "tools/parallel_work.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1.
unsigned default_thread_count() { return std::max(1u, std::thread::hardware_concurrency()); }

unsigned threads_option(const parsed_args& args) {
    return args.has("--threads") ? static_cast<unsigned>(integer_option(args, "--threads")) : default_thread_count();
}

void parallel_for(std::size_t n, unsigned threads, const std::function<void(std::size_t, unsigned)>& work) {
    if (threads <= 1 || n <= 1) {
        for (std::size_t i = 0; i < n; ++i) work(i, 0);
        return;
    }
    // Blocks small enough that the last ones spread over the threads, large enough that the
    // shared counter is touched rarely.
    const std::size_t block = std::max<std::size_t>(1, std::min<std::size_t>(16, n / (threads * 8)));
    std::atomic<std::size_t> next{0};
    const auto run = [&](unsigned t) {
        for (;;) {
            // Relaxed order is enough: the counter only hands out disjoint ranges, and the joins
            // below make the results visible to the caller.
            const std::size_t from = next.fetch_add(block, std::memory_order_relaxed);
            if (from >= n) return;
            const std::size_t to = std::min(n, from + block);
            for (std::size_t i = from; i < to; ++i) work(i, t);
        }
    };
    // Both values are at least 2 here, so the subtraction cannot wrap; 8 threads for 3 items start
    // 2 helpers.
    const unsigned helpers = static_cast<unsigned>(std::min<std::size_t>(threads, n)) - 1;
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    for (unsigned t = 1; t <= helpers; ++t) pool.emplace_back(run, t);
    run(0);
    for (std::thread& th : pool) th.join();
}

bool windowed_for(std::size_t n, std::size_t window, unsigned threads,
                  const std::function<void(std::size_t, unsigned)>& work,
                  const std::function<bool(std::size_t)>& take) {
    window = std::max<std::size_t>(1, window);
    const auto work_window = [&](std::size_t from) {
        const std::size_t to = std::min(n, from + window);
        parallel_for(to - from, threads, [&](std::size_t i, unsigned t) { work(from + i, t); });
    };
    if (n == 0) return true;
    work_window(0);
    for (std::size_t from = 0; from < n; from += window) {
        // The next window is worked on by a thread of its own (and its helpers) meanwhile.
        std::thread next;
        // With n 10 and window 4, the windows start at 0, 4 and 8, and the last holds two items.
        if (from + window < n) next = std::thread(work_window, from + window);
        bool taken = true;
        const std::size_t to = std::min(n, from + window);
        for (std::size_t i = from; i < to && taken; ++i) taken = take(i);
        // Joined even when take has failed, since destroying a joinable std::thread ends the
        // program.
        if (next.joinable()) next.join();
        if (!taken) return false;
    }
    return true;
}
