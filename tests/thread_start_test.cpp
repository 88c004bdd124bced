// Search cycles on real threads: all 36 workers stopped by one success, and cycles in which
// some worker threads cannot be started. These are the tests that the thread-checking build
// runs, so each one runs a whole cycle.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "search/search_cycle.h"
#include "state/shared_state.h"
#include "search/validate_solution.h"
#include "tests/child_process.h"

// Lets a test make the next allocation of the calling thread fail, the way a thread start
// fails when there is no memory for the new thread's state.
namespace {
thread_local bool fail_next_allocation = false;
}  // namespace

void* operator new(std::size_t size) {
    if (fail_next_allocation) {
        fail_next_allocation = false;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
// Not inlined: the compiler would then see free() meet a pointer from operator new.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Worker 0 of this base seed solves its attempt 94, so a cycle ends within about
// 36 x 94 attempts whichever worker wins.
constexpr std::int32_t fast_base = 9241;

// The winner is a worker that succeeded, no lower worker did, and its grid is a solution.
void expect_sound_winner(std::uint8_t winner) {
    ASSERT_LT(winner, worker_count);
    EXPECT_EQ(done[winner], 1);
    for (std::uint8_t i = 0; i < winner; ++i) EXPECT_EQ(done[i], 0) << "worker " << int(i);
    EXPECT_EQ(slot[winner].outcome, 1);
    EXPECT_TRUE(validate_solution(winner));
    EXPECT_EQ(searching.load(), 0);
}

std::array<int, worker_count> start_requests;

TEST(SearchCycleThreads, AllWorkersRunUntilOneSucceeds) {
    start_requests.fill(0);
    const std::uint8_t winner = run_search_cycle(fast_base, [](std::uint8_t w) {
        ++start_requests[w];
        return true;
    });
    for (std::uint8_t w = 1; w < worker_count; ++w) EXPECT_EQ(start_requests[w], 1) << int(w);
    EXPECT_EQ(start_requests[0], 0) << "worker 0 runs on the calling thread";
    expect_sound_winner(winner);
}

std::array<bool, worker_count> refused;

// Workers whose thread was never started take no part: none of them is waited for (the
// cycle returns) and none of them can win.
TEST(SearchCycleThreads, RefusedStartsTakeNoPart) {
    struct refusal {
        const char* name;
        bool (*refuse)(std::uint8_t w);
    };
    const refusal cases[] = {
        {"every odd worker", [](std::uint8_t w) { return w % 2 == 1; }},
        {"all but the last worker", [](std::uint8_t w) { return w < worker_count - 1; }},
        {"every worker thread", [](std::uint8_t) { return true; }},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint8_t w = 0; w < worker_count; ++w) refused[w] = w != 0 && c.refuse(w);
        const std::uint8_t winner =
            run_search_cycle(fast_base, [](std::uint8_t w) { return !refused[w]; });
        expect_sound_winner(winner);
        for (std::uint8_t w = 1; w < worker_count; ++w) {
            if (refused[w]) {
                EXPECT_EQ(done[w], 0) << "worker " << int(w);
            }
        }
    }
    // With no thread started, worker 0 alone finds the puzzle.
    EXPECT_EQ(run_search_cycle(fast_base, [](std::uint8_t) { return false; }), 0);
}

// A thread start that throws for want of memory (std::bad_alloc from std::thread's
// constructor) must cost only that worker, not end the program.
TEST(SearchCycleThreads, StartThatRunsOutOfMemoryTakesNoPart) {
    const std::uint8_t winner = run_search_cycle(fast_base, [](std::uint8_t w) {
        fail_next_allocation = w % 3 != 0;
        return true;
    });
    expect_sound_winner(winner);
    EXPECT_EQ(winner % 3, 0) << "only workers 0, 3, 6, ... were started";
}

// The real failure: with the address space capped just above what the process uses, no
// new thread stack can be mapped and std::thread's constructor throws. The cycle goes on
// with the workers that did start (worker 0 at least).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
TEST(SearchCycleThreads, ThreadsThatCannotBeCreatedTakeNoPart) {
    GTEST_SKIP() << "sanitizer runtimes reserve more address space than any cap allows";
}
#else
// Threads currently in this process, from /proc; no allocation, as the address space is full.
int thread_count() {
    char text[4096];
    const int fd = ::open("/proc/self/status", O_RDONLY);
    if (fd < 0) return -1;
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return -1;
    text[n] = '\0';
    const char* line = std::strstr(text, "\nThreads:");
    return line != nullptr ? std::atoi(line + 9) : -1;
}

int threads_before_last_start = -1;

TEST(SearchCycleThreads, ThreadsThatCannotBeCreatedTakeNoPart) {
    const child_result run = run_in_child({}, [] {
        long vm_pages = 0;
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &vm_pages) != 1) vm_pages = 0;
            std::fclose(f);
        }
        if (vm_pages == 0) return 10;
        const rlim_t cap = static_cast<rlim_t>(vm_pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (1u << 20);
        const rlimit r{cap, cap};
        if (::setrlimit(RLIMIT_AS, &r) != 0) return 11;
        const std::uint8_t winner = run_search_cycle(fast_base, [](std::uint8_t w) {
            if (w == worker_count - 1) threads_before_last_start = thread_count();
            return true;
        });
        // Stacks that glibc cached from earlier cycles of this process can still be
        // reused, so a few threads may start; the others must have failed.
        if (threads_before_last_start < 1 || threads_before_last_start >= worker_count - 1) {
            return 12;
        }
        if (winner >= worker_count || done[winner] != 1) return 13;
        return validate_solution(winner) ? 0 : 14;
    });
    EXPECT_EQ(run.status, 0) << "10-11: no cap, 12: every thread started, 13-14: wrong winner, "
                                "134: std::terminate\n"
                             << run.err;
}
#endif

}  // namespace
