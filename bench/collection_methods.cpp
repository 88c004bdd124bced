// Measures the ways of making a collection side by side: the exact search and the climb, on
// the streams of one first seed, with the threads given. Prints the puzzles per CPU-second,
// the attempts (search) or checks (climb) per puzzle, the difficulty mix, the share of minimal
// puzzles, the distinct puzzles exactly and up to equivalence, and how many records fail the
// checks `clue20-tool check` runs on a collection.
//
//   collection_methods METHOD KINDS COUNT THREADS FIRST_SEED [MIN_LEVEL [MAX_LEVEL]]
//     METHOD search | climb (the builder's layouts, 20 givens) | any:N (any layout, N givens);
//     KINDS a mask of layout kinds (15 all, 4 half turn, 8 both mirrors); levels as
//     `generate --difficulty` takes them (easy, medium, hard, expert).
//   collection_methods ladder THREADS [SCALE]
//     climbs judged by the human technique ladder (generate --solver ladder), 20 givens, half
//     turn, any layout: checks per puzzle, puzzles per CPU-second and distinct share at each
//     of its levels.
//   collection_methods table THREADS [SCALE]
//     every kind against the given counts in one run, one line each: the climb on the builder's
//     layouts and on any layout with 20 givens, and any layout with 19 and 18; each line runs
//     its own count of streams (SCALE times it, default 1) and prints checks per puzzle,
//     puzzles per CPU-second (per core, whatever THREADS) and the share distinct up to
//     equivalence. Both mirrors with 18 givens, where no puzzle is known, is left out.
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

struct measured {
    std::size_t puzzles = 0;
    double cpu = 0, wall = 0;
    std::uint64_t work = 0;
    std::vector<collection_record> records;
};

// Runs `count` streams from `first_seed` on `threads` threads and measures them.
measured run_streams(bool climb, const stream_filter& filter, std::size_t count, unsigned threads,
                     std::int32_t first_seed, bool verbose) {
    prepare_stream_searches();
    measured m;
    m.records.resize(count);
    std::atomic<std::size_t> next{0};
    std::atomic<std::uint64_t> work{0};
    const std::atomic<bool> stop{false};
    const double cpu_start = cpu_seconds();
    const auto wall_start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            const auto w = static_cast<std::uint8_t>(t);
            for (std::size_t j = next++; j < count; j = next++) {
                const auto seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(first_seed) + j);
                const auto stream = static_cast<std::int64_t>(j);
                if (climb) {
                    climb_stream(stream, seed, filter, w, stop, work, m.records[j]);
                } else {
                    search_stream(stream, seed, filter, w, stop, work, m.records[j]);
                }
                // Slow kinds show their progress as each stream ends.
                if (verbose) {
                    std::fprintf(stderr, "stream %zu: %s at %llu (%.0f CPU-s so far)\n", j,
                                 puzzle_text(m.records[j].puzzle).c_str(),
                                 static_cast<unsigned long long>(m.records[j].attempts), cpu_seconds() - cpu_start);
                }
            }
        });
    }
    for (std::thread& th : pool) th.join();
    m.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    m.cpu = cpu_seconds() - cpu_start;
    m.work = work.load();
    m.puzzles = count;
    return m;
}

std::size_t distinct_forms(const std::vector<collection_record>& records) {
    std::set<std::string> forms;
    for (const collection_record& r : records) forms.insert(canonical_text(r.puzzle));
    return forms.size();
}

// The side-by-side table: every kind against the given counts.
int run_table(unsigned threads, double scale) {
    static const char* const kind_names[] = {"left-right", "top-bottom", "half turn", "both mirrors"};
    struct row {
        const char* name;
        layout_mode layouts;
        int givens;
        std::size_t count[4];  // streams per kind; 0 leaves the kind out
    };
    const row rows[] = {
        {"20, builder layouts", layout_mode::builder, 20, {40, 40, 80, 4}},
        {"20, any layout", layout_mode::any, 20, {200, 200, 400, 200}},
        {"19, any layout", layout_mode::any, 19, {20, 20, 60, 6}},
        {"18, any layout", layout_mode::any, 18, {3, 3, 12, 0}},
    };
    std::printf("| givens | %s | %s | %s | %s |\n|---|---|---|---|---|\n", kind_names[0], kind_names[1],
                kind_names[2], kind_names[3]);
    for (const row& r : rows) {
        std::string line = std::string("| ") + r.name + " |";
        for (std::uint8_t k = 0; k < 4; ++k) {
            const auto count = static_cast<std::size_t>(static_cast<double>(r.count[k]) * scale + 0.5);
            if (count == 0) {
                line += " none known |";
                continue;
            }
            stream_filter f{static_cast<std::uint8_t>(1u << k)};
            f.shape.layouts = r.layouts;
            f.shape.givens = static_cast<std::uint8_t>(r.givens);
            const measured m = run_streams(true, f, count, threads, 1, false);
            char cell[160];
            std::snprintf(cell, sizeof cell, " %.0f checks · %.2f/CPU-s · %zu of %zu distinct |",
                          static_cast<double>(m.work) / static_cast<double>(count), static_cast<double>(count) / m.cpu,
                          distinct_forms(m.records), count);
            line += cell;
            std::fprintf(stderr, "%s, %s: %zu puzzles in %.1f CPU-s\n", r.name, kind_names[k], count, m.cpu);
        }
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    return 0;
}

// Climbs judged by the ladder, 20 givens, half turn, any layout: one line a level.
int run_ladder_levels(unsigned threads, double scale) {
    const struct {
        ladder_level level;
        std::size_t count;
    } levels[] = {{ladder_level::easy, 200},  {ladder_level::medium, 200}, {ladder_level::hard, 100},
                  {ladder_level::unfair, 40}, {ladder_level::extreme, 20}};
    std::printf("| ladder level | checks per puzzle | puzzles per CPU-s | distinct up to equivalence |\n|---|---|---|---|\n");
    for (const auto& l : levels) {
        const auto count = static_cast<std::size_t>(static_cast<double>(l.count) * scale + 0.5);
        stream_filter f{0x04};
        f.shape.layouts = layout_mode::any;
        f.ladder = true;
        f.ladder_lo = f.ladder_hi = l.level;
        const measured m = run_streams(true, f, count, threads, 1, false);
        std::printf("| %s | %.0f | %.2f | %zu of %zu |\n", ladder_level_key(l.level),
                    static_cast<double>(m.work) / static_cast<double>(count), static_cast<double>(count) / m.cpu,
                    distinct_forms(m.records), count);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "ladder") == 0) {
        return run_ladder_levels(static_cast<unsigned>(std::atoi(argv[2])), argc > 3 ? std::atof(argv[3]) : 1.0);
    }
    if (argc >= 3 && std::strcmp(argv[1], "table") == 0) {
        return run_table(static_cast<unsigned>(std::atoi(argv[2])), argc > 3 ? std::atof(argv[3]) : 1.0);
    }
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s search|climb|any:N KINDS COUNT THREADS FIRST_SEED [MIN_LEVEL [MAX_LEVEL]]\n"
                             "       %s table THREADS [SCALE]\n", argv[0], argv[0]);
        return 2;
    }
    const bool climb = std::strcmp(argv[1], "search") != 0;
    stream_filter filter;
    if (std::strncmp(argv[1], "any:", 4) == 0) {
        filter.shape.layouts = layout_mode::any;
        filter.shape.givens = static_cast<std::uint8_t>(std::atoi(argv[1] + 4));
    }
    filter.kinds = static_cast<std::uint8_t>(std::atoi(argv[2]));
    const auto count = static_cast<std::size_t>(std::atol(argv[3]));
    const auto threads = static_cast<unsigned>(std::atoi(argv[4]));
    const auto first_seed = static_cast<std::int32_t>(std::atol(argv[5]));
    if (argc > 6 && !parse_difficulty(argv[6], filter.min_rating)) return 2;
    if (argc > 7 && !parse_difficulty(argv[7], filter.max_rating)) return 2;

    const measured m = run_streams(climb, filter, count, threads, first_seed, true);
    const std::vector<collection_record>& records = m.records;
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
                argv[1], filter.kinds, count, threads, m.wall, m.cpu, n / m.cpu, static_cast<double>(m.work) / n,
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
