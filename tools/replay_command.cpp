// clue20-tool replay: runs one worker until its first solved attempt and writes that
// attempt exactly as the program writes its winner.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "search/engine.h"
#include "files/result_file.h"
#include "tools/command_output.h"
#include "tools/commands.h"

const option_def replay_option_table[] = {
    {.name = "--seed", .value_name = "SEED", .help = "base seed of the search cycle",
     .range = integer_range{INT32_MIN, INT32_MAX}, .required = true},
    {.name = "--worker", .value_name = "W", .help = "worker index",
     .range = integer_range{0, worker_count - 1}, .required = true},
    {.name = "--out", .value_name = "FILE", .help = "result file to write, '-' for standard output", .default_text = result_file_name},
    {.name = "--max-attempts", .value_name = "K", .help = "give up after K attempts",
     .range = integer_range{1, INT64_MAX}, .default_value = INT64_MAX, .default_text = "no limit"},
};
constinit const std::span<const option_def> replay_options = replay_option_table;

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

}  // namespace

int run_replay(const command_def&, const parsed_args& args) {
    const auto base = static_cast<std::int32_t>(integer_option(args, "--seed"));
    const auto w = static_cast<std::uint8_t>(integer_option(args, "--worker"));
    const std::int64_t limit = integer_option(args, "--max-attempts");
    const std::string out = text_option(args, "--out");
    if (out.empty()) throw usage_error{"--out needs a file name"};

    const bool show_progress = ::isatty(STDERR_FILENO) == 1;
    const auto start = clock_type::now();
    auto next_report = start;
    start_solo_worker(base, w);
    std::int64_t n = 0;
    bool solved = false;
    while (!solved && n < limit) {
        ++n;
        solved = run_attempt(w);
        // Look at the clock only every 4096 attempts; refresh about four times a second.
        if (show_progress && (n & 4095) == 0 && clock_type::now() >= next_report) {
            next_report = clock_type::now() + std::chrono::milliseconds(250);
            std::fprintf(stderr, "\rattempts %lld, %.0f per second ", static_cast<long long>(n),
                         static_cast<double>(n) / seconds_since(start));
        }
    }
    if (show_progress) std::fprintf(stderr, "\r\033[K");
    const double seconds = seconds_since(start);
    if (!solved) {
        std::fprintf(stderr, "clue20-tool replay: no solved attempt within %lld attempts (%.2f s)\n",
                     static_cast<long long>(n), seconds);
        return exit_puzzle_failed;
    }
    std::fprintf(stderr, "solved at attempt %lld after %.2f s\n", static_cast<long long>(n), seconds);
    if (!valid_solution(view_attempt(w).grid)) {
        std::fprintf(stderr, "clue20-tool replay: the solved grid is not a valid solution\n");
        return exit_puzzle_failed;
    }
    std::string error, notice;
    if (!write_result_file(out, format_result_file(w), error, &notice)) {
        std::fprintf(stderr, "clue20-tool replay: %s\n", printable(error).c_str());
        return exit_trouble;
    }
    if (!notice.empty()) std::fprintf(stderr, "clue20-tool replay: %s\n", printable(notice).c_str());
    if (out != "-") std::fprintf(stderr, "wrote %s\n", printable(out).c_str());
    return exit_ok;
}
