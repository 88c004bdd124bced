// clue20-tool bench: attempts per second and per CPU-second, on fixed work or on all cores
// for a while.
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "search/engine.h"
#include "tools/command_output.h"
#include "tools/commands.h"

const option_def bench_option_table[] = {
    shared_option::defaulting(shared_option::seed, 1),
    shared_option::defaulting(shared_option::worker, 0),
    {.name = "--attempts", .value_name = "K", .help = "fixed work: run K attempts of one worker",
     .range = integer_range{1, INT64_MAX}, .default_value = 100000},
    // Workers 0 to T-1 of the cycle, one a thread, instead of fixed work.
    shared_option::ranged(shared_option::threads, 1, worker_count),
    {.name = "--seconds", .value_name = "X", .help = "with --threads: run for X seconds",
     .range = integer_range{1, 3600}, .default_value = 5},
};
constinit const std::span<const option_def> bench_options = bench_option_table;

namespace {

using clock_type = std::chrono::steady_clock;

// CPU time of the whole process, every thread, user and system, in seconds.
double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Attempts and verdicts of one worker. Padded so that counting workers share no line.
struct alignas(64) tally {
    std::uint64_t attempts = 0;
    std::uint64_t outcomes[4] = {};  // by attempt_outcome: stuck, solved, contradiction, hopeless
};

// One attempt, counted; a solved attempt does not stop anybody here.
inline void counted_attempt(tally& t, std::uint8_t w) {
    const std::uint8_t outcome = run_stream_attempt(w);
    ++t.attempts;
    ++t.outcomes[outcome < 4 ? outcome : 0];
}

// Attempts per solved attempt, measured once over `generate --count 200 --first-seed 1`
// (the README's "What the search yields"); a run of this command is far too short to
// measure it.
constexpr double attempts_per_success = 3.07e6;

// seconds: wall time of the attempts; cpu: CPU time the process spent meanwhile. Attempts
// per CPU-second say what an attempt costs whatever else the machine runs; attempts per
// second, what the threads got done.
void print_figures(const tally& total, double seconds, double cpu, unsigned threads) {
    const double rate = static_cast<double>(total.attempts) / seconds;
    std::printf("threads: %u\n", threads);
    std::printf("attempts: %llu\n", static_cast<unsigned long long>(total.attempts));
    std::printf("seconds: %.3f\n", seconds);
    std::printf("CPU seconds: %.3f\n", cpu);
    std::printf("attempts per second: %.0f\n", rate);
    std::printf("attempts per CPU-second: %.0f\n", static_cast<double>(total.attempts) / cpu);
    std::printf("expected seconds per puzzle: %.1f "
                "(%.2f million attempts per solved attempt / %.0f attempts per second)\n",
                attempts_per_success / rate, attempts_per_success / 1e6, rate);
    std::printf("stuck: %llu\nsolved: %llu\ncontradiction: %llu\nskipped: %llu\n",
                static_cast<unsigned long long>(total.outcomes[0]),
                static_cast<unsigned long long>(total.outcomes[1]),
                static_cast<unsigned long long>(total.outcomes[2]),
                static_cast<unsigned long long>(total.outcomes[3]));
    std::printf("(stuck: a pass of the solver placed no digit, or nine passes ran out; "
                "contradiction: an empty cell was left with no possible digit; "
                "skipped: the clues cannot have one solution, so the check was not run)\n");
}

int bench_fixed(std::int32_t base, std::uint8_t w, std::int64_t attempts) {
    start_solo_worker(base, w);
    tally t;
    const double cpu_start = cpu_seconds();
    const auto start = clock_type::now();
    for (std::int64_t n = 0; n < attempts; ++n) counted_attempt(t, w);
    const double seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    print_figures(t, seconds, cpu_seconds() - cpu_start, 1);
    return exit_ok;
}

int bench_threads(std::int32_t base, unsigned threads, std::int64_t seconds) {
    for (std::uint8_t w = 0; w < threads; ++w) start_solo_worker(base, w);
    std::atomic<bool> stop{false};
    std::vector<tally> tallies(threads);
    auto run = [&](std::uint8_t w) {
        while (!stop.load(std::memory_order_relaxed)) counted_attempt(tallies[w], w);
    };
    const double cpu_start = cpu_seconds();
    const auto start = clock_type::now();
    std::vector<std::thread> pool;
    for (std::uint8_t w = 1; w < threads; ++w) pool.emplace_back(run, w);
    std::thread timer([&] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        stop.store(true, std::memory_order_relaxed);
    });
    run(0);
    timer.join();
    for (std::thread& t : pool) t.join();
    const double elapsed = std::chrono::duration<double>(clock_type::now() - start).count();
    tally total;
    for (const tally& t : tallies) {
        total.attempts += t.attempts;
        for (int i = 0; i < 4; ++i) total.outcomes[i] += t.outcomes[i];
    }
    print_figures(total, elapsed, cpu_seconds() - cpu_start, threads);
    return exit_ok;
}

}  // namespace

int run_bench(const command_def&, const parsed_args& args) {
    const auto base = static_cast<std::int32_t>(integer_option(args, "--seed"));
    if (args.has("--threads")) {
        if (args.has("--worker") || args.has("--attempts")) {
            throw usage_error{"--threads runs for --seconds; --worker and --attempts are for fixed work"};
        }
        const auto threads = static_cast<unsigned>(integer_option(args, "--threads"));
        return bench_threads(base, threads, integer_option(args, "--seconds"));
    }
    if (args.has("--seconds")) throw usage_error{"--seconds needs --threads"};
    const auto w = static_cast<std::uint8_t>(integer_option(args, "--worker"));
    return bench_fixed(base, w, integer_option(args, "--attempts"));
}
