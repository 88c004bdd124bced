// Measures the two ways of making a collection side by side: the exact search and the climb,
// on the streams of one first seed, with the threads given. Prints the puzzles per CPU-second,
// the attempts (search) or checks (climb) per puzzle, the difficulty mix, the share of minimal
// puzzles, the distinct puzzles exactly and up to equivalence, and how many records fail the
// checks `clue20-tool check` runs on a collection.
//
//   collection_methods METHOD KINDS COUNT THREADS FIRST_SEED [MIN_LEVEL [MAX_LEVEL]]
//     METHOD search | climb; KINDS a mask of layout kinds (15 all, 4 half turn, 8 both mirrors);
//     levels as `generate --difficulty` takes them (easy, medium, hard, expert).
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "collection/collection_climb.h"
#include "collection/collection_stream.h"
#include "puzzle/canonical_form.h"
#include "judges/difficulty.h"
#include "judges/puzzle_checks.h"

namespace {

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s search|climb KINDS COUNT THREADS FIRST_SEED [MIN_LEVEL [MAX_LEVEL]]\n", argv[0]);
        return 2;
    }
    const bool climb = std::strcmp(argv[1], "climb") == 0;
    stream_filter filter;
    filter.kinds = static_cast<std::uint8_t>(std::atoi(argv[2]));
    const auto count = static_cast<std::size_t>(std::atol(argv[3]));
    const auto threads = static_cast<std::uint8_t>(std::atoi(argv[4]));
    const auto first_seed = static_cast<std::int32_t>(std::atol(argv[5]));
    if (argc > 6 && !parse_difficulty(argv[6], filter.min_rating)) return 2;
    if (argc > 7 && !parse_difficulty(argv[7], filter.max_rating)) return 2;

    prepare_stream_searches();
    std::vector<collection_record> records(count);
    std::atomic<std::size_t> next{0};
    std::atomic<std::uint64_t> work{0};
    const std::atomic<bool> stop{false};
    const double cpu_start = cpu_seconds();
    const auto wall_start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (std::uint8_t t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            for (std::size_t j = next++; j < count; j = next++) {
                const auto seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(first_seed) + j);
                const auto stream = static_cast<std::int64_t>(j);
                if (climb) {
                    climb_stream(stream, seed, filter, t, stop, work, records[j]);
                } else {
                    search_stream(stream, seed, filter, t, stop, work, records[j]);
                }
                // Slow kinds show their progress as each stream ends.
                std::fprintf(stderr, "stream %zu: %s at %llu (%.0f CPU-s so far)\n", j,
                             puzzle_text(records[j].puzzle).c_str(),
                             static_cast<unsigned long long>(records[j].attempts), cpu_seconds() - cpu_start);
            }
        });
    }
    for (std::thread& th : pool) th.join();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    const double cpu = cpu_seconds() - cpu_start;

    int levels[5] = {}, minimal = 0, failed = 0;
    std::set<std::string> exact, equivalent;
    double canonical_seconds = 0;
    for (const collection_record& r : records) {
        ++levels[static_cast<int>(r.rating)];
        if (r.minimal) ++minimal;
        exact.insert(puzzle_text(r.puzzle));
        const auto c0 = std::chrono::steady_clock::now();
        equivalent.insert(canonical_text(r.puzzle));
        canonical_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - c0).count();
        puzzle_entry e;
        e.givens = r.puzzle;
        e.solution = r.solution;
        e.has_solution = true;
        e.layout_kind = r.kind;
        if (run_puzzle_checks(e).exit_status != 0) ++failed;
    }
    const double n = static_cast<double>(count);
    std::printf("%s kinds %u, %zu puzzles, %u threads: %.1f s wall, %.1f CPU-s, %.3f puzzles per CPU-s, %.0f %s per puzzle\n",
                argv[1], filter.kinds, count, threads, wall, cpu, n / cpu, static_cast<double>(work.load()) / n,
                climb ? "checks" : "attempts");
    std::printf("  easy %d, medium %d, hard %d, expert %d, beyond %d; minimal %d (%.0f %%)\n", levels[0], levels[1],
                levels[2], levels[3], levels[4], minimal, 100.0 * minimal / n);
    std::printf("  distinct %zu exactly, %zu up to equivalence (canonical form %.2f ms a puzzle); %d fail check\n",
                exact.size(), equivalent.size(), 1000 * canonical_seconds / n, failed);
    int kinds[4] = {};
    for (const collection_record& r : records) ++kinds[r.kind];
    std::printf("  kinds: %d %d %d %d\n", kinds[0], kinds[1], kinds[2], kinds[3]);
    return 0;
}
