// clue20-tool trace: one line per attempt of one worker, for checking every order of the
// search attempt by attempt.
#include <cstdio>
#include <string>

#include "search/engine.h"
#include "tools/command_output.h"
#include "tools/commands.h"

// Runs one worker by itself from the given seed and prints a line after each attempt, until one
// solves or the attempt limit is reached. The worker's state stays in the engine under its number,
// so it must be started before the first attempt.
const option_def trace_option_table[] = {
    shared_option::required(shared_option::search_seed),
    shared_option::required(shared_option::worker),
    shared_option::defaulting(shared_option::max_attempts, 1000),
};
constinit const std::span<const option_def> trace_options = trace_option_table;

int run_trace(const command_def&, const parsed_args& args) {
    const auto base = static_cast<std::int32_t>(integer_option(args, "--seed"));
    const auto w = static_cast<std::uint8_t>(integer_option(args, "--worker"));
    const std::int64_t attempts = integer_option(args, "--max-attempts");

    start_solo_worker(base, w);
    for (std::int64_t n = 1; n <= attempts; ++n) {
        run_attempt(w);
        const std::string line = format_trace_line(static_cast<std::uint64_t>(n), w);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        // Tested after the write, so the solving attempt is the last line of the trace.
        if (last_outcome(w) == outcome_solved) break;
    }
    // The writes above go unchecked: the stream's error flag stays set, so ferror reports an
    // earlier failure even when this flush succeeds.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "clue20-tool trace: cannot write the trace to standard output\n");
        return exit_trouble;
    }
    return exit_ok;
}
