// clue20-tool replay: runs one worker until its first solved attempt and writes that
// attempt exactly as the program writes its winner; or, with --method climb/..., climbs from
// a stream's seed as generate does and writes the puzzle the climb finds.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "collection/collection_climb.h"
#include "collection/collection_format.h"
#include "collection/collection_run.h"
#include "files/replace_file.h"
#include "files/result_file.h"
#include "judges/puzzle_checks.h"
#include "puzzle/result_reader.h"
#include "search/engine.h"
#include "tools/command_output.h"
#include "tools/commands.h"

namespace {

// The furthest --at reaches: 2^32 attempts of a search (a little over an hour of one core at
// about a million a second) or checks of a climb (about two hours). No stream of a
// collection has come near it; a larger N is a typing slip, refused before any work.
constexpr std::int64_t replay_at_limit = std::int64_t{1} << 32;

}  // namespace

const option_def replay_option_table[] = {
    shared_option::required(shared_option::search_seed),
    shared_option::defaulting_text(shared_option::worker, "none: the search needs one"),
    shared_option::defaulting_text(
        shared_option::noted(shared_option::method, "or a climbed record's method field, such as climb/2/easy-expert"),
        "search"),
    {.name = "--at", .value_name = "N",
     .help = "go on to the puzzle found at attempt (or check) N, a record's attempts field, past earlier ones; "
             "at most 2^32, a little over an hour of one core",
     .range = integer_range{1, replay_at_limit}, .default_value = 0, .default_text = "the first"},
    shared_option::defaulting_text(shared_option::out, result_file_name),
    shared_option::defaulting(shared_option::max_attempts, INT64_MAX, "no limit"),
};
constinit const std::span<const option_def> replay_options = replay_option_table;

namespace {

using clock_type = std::chrono::steady_clock;

// The signal that stopped the replay (SIGINT or SIGTERM), 0 while it runs; and the same as a
// flag the climb looks at before every check.
std::atomic<int> caught_signal{0};
std::atomic<bool> stop_asked{false};

extern "C" void on_replay_stop(int signo) {
    caught_signal.store(signo);
    stop_asked.store(true);
}

// Ctrl-C and SIGTERM stop the replay between two attempts, with a line saying where it was.
// Both are let through once caught, so that one sent before this point, while blocked, is
// taken now rather than lost or fatal.
void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = on_replay_stop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

// The status and line of a replay stopped by a signal after `done` attempts or checks.
int stopped(const char* what, std::int64_t done, double seconds) {
    const int signo = caught_signal.load();
    std::fprintf(stderr, "clue20-tool replay: stopped by %s at %s %lld (%.2f s); nothing written\n",
                 signo == SIGINT ? "Ctrl-C (SIGINT)" : "SIGTERM", what, static_cast<long long>(done), seconds);
    return 128 + signo;
}

// On a terminal, "attempts N, R per second" (or checks) redrawn about four times a second.
void show_progress_line(const char* what, std::int64_t n, double seconds) {
    std::fprintf(stderr, "\r%s %lld, %.0f per second ", what, static_cast<long long>(n),
                 seconds > 0 ? static_cast<double>(n) / seconds : 0.0);
}

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// Writes slot w's solved attempt (or the climb's puzzle) as the result file `out`.
int write_replayed(std::uint8_t w, const std::string& out) {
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

// Whether slot w's puzzle is one a result file holds as `check` reads it back: 20 givens in
// the layout order of the kind's builder, as every climb on the builders' layouts makes.
bool fits_result_file(std::uint8_t w) {
    const attempt_view v = view_attempt(w);
    if (v.clue_count != result_clue_count || v.layout_kind > 3) return false;
    clue clues[result_clue_count];
    std::copy(v.clues, v.clues + result_clue_count, clues);
    std::string reason;
    return check_layout(v.layout_kind, clues, reason);
}

// Writes a climbed record that no result file can hold as a csv collection of one: the
// header and the record, as generate writes them.
int write_record(const collection_record& record, const std::string& out) {
    std::string error, notice;
    const std::string text = collection_header(puzzle_format::csv, record.method) +
                             format_collection_record(record, puzzle_format::csv);
    if (!write_file_replacing(out, text, error, &notice)) {
        std::fprintf(stderr, "clue20-tool replay: %s\n", printable(error).c_str());
        return exit_trouble;
    }
    if (!notice.empty()) std::fprintf(stderr, "clue20-tool replay: %s\n", printable(notice).c_str());
    if (out != "-") std::fprintf(stderr, "wrote %s (the record: no result file holds this puzzle)\n", printable(out).c_str());
    return exit_ok;
}

// The climb from stream seed `seed`, as a collection's stream climbs it, on slot 0: its
// puzzles one after another until the one found at check `at` (the first when 0).
int replay_climb(std::int32_t seed, const stream_filter& aim, std::int64_t at, std::int64_t limit,
                 const std::string& out) {
    run_plan plan;
    plan.first_seed = seed;
    plan.count = 1;
    plan.filter = aim;
    plan.method = stream_method::climb;
    prepare_stream_searches();
    const auto start = clock_type::now();
    std::atomic<std::uint64_t> checks{0};
    collection_record record;
    stream_position from;
    // The climb runs on this thread; on a terminal another one redraws its progress.
    std::atomic<bool> climbed{false};
    std::thread progress;
    if (::isatty(STDERR_FILENO) == 1) {
        progress = std::thread([&] {
            while (!climbed.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                if (!climbed.load()) {
                    show_progress_line("checks", static_cast<std::int64_t>(checks.load()), seconds_since(start));
                }
            }
            std::fprintf(stderr, "\r\033[K");
        });
    }
    bool ended = true;
    for (;;) {
        stream_position next;
        if (!run_stream(plan, 0, 0, stop_asked, checks, record, from, {}, &next)) {
            ended = false;
            break;
        }
        from = next;
        const auto found = static_cast<std::int64_t>(record.attempts);
        if (at == 0 || found >= at || found >= limit) break;
    }
    climbed.store(true);
    if (progress.joinable()) progress.join();
    const double seconds = seconds_since(start);
    if (!ended) return stopped("check", static_cast<std::int64_t>(checks.load()), seconds);
    const auto found = static_cast<std::int64_t>(record.attempts);
    if ((at != 0 && found != at) || found > limit) {
        std::fprintf(stderr, "clue20-tool replay: the climb finds no puzzle at check %lld: it finds one at %lld "
                     "(%.2f s)\n", static_cast<long long>(at != 0 ? at : limit), static_cast<long long>(found),
                     seconds);
        return exit_puzzle_failed;
    }
    std::fprintf(stderr, "climbed to a puzzle at check %lld after %.2f s\n", static_cast<long long>(found), seconds);
    // The check need not complete a puzzle the ladder judges, so there is no completed attempt
    // to write as a result file; nor can one hold a puzzle off the builders' layouts. Either
    // is written as its record, as its collection holds it.
    if (aim.ladder || !fits_result_file(0)) return write_record(record, out);
    return write_replayed(0, out);
}

}  // namespace

int run_replay(const command_def&, const parsed_args& args) {
    const auto base = static_cast<std::int32_t>(integer_option(args, "--seed"));
    const std::int64_t limit = integer_option(args, "--max-attempts");
    const std::int64_t at = integer_option(args, "--at");
    const std::string out = text_option(args, "--out");
    if (out.empty()) throw usage_error{"--out needs a file name"};
    stream_method method = stream_method::search;
    stream_filter aim;
    if (args.has("--method") && !parse_method_text(args.values.at("--method"), method, aim)) {
        throw usage_error{"--method takes search or a climbed record's method field, such as climb/2/easy-expert or "
                          "climb/3/easy-beyond/any/20, "
                          "not '" + args.values.at("--method") + "'"};
    }
    if (method == stream_method::climb) {
        if (args.has("--worker") && integer_option(args, "--worker") != 0) {
            throw usage_error{"a climb runs as a collection's stream does, on worker 0: give --worker 0 or none"};
        }
    } else if (!args.has("--worker")) {
        throw usage_error{"--worker is needed: the worker of the search cycle to replay"};
    }
    // An output that cannot be written is told before the search, not after it.
    output_target target;
    std::string error;
    if (!target.check(out, error)) {
        std::fprintf(stderr, "clue20-tool replay: %s\n", printable(error).c_str());
        return exit_trouble;
    }
    catch_stop_signals();
    if (method == stream_method::climb) return replay_climb(base, aim, at, limit, out);
    const auto w = static_cast<std::uint8_t>(integer_option(args, "--worker"));

    const bool show_progress = ::isatty(STDERR_FILENO) == 1;
    const auto start = clock_type::now();
    auto next_report = start;
    start_solo_worker(base, w);
    // With --at, the worker runs as a collection's stream runs it, acting on no solve, so
    // that solves before attempt N are passed over as the collection's filter passed them.
    if (at != 0) prepare_stream_workers();
    const std::int64_t last = at != 0 ? std::min(at, limit) : limit;
    std::int64_t n = 0;
    bool solved = false;
    while (!solved && n < last) {
        ++n;
        solved = at == 0 ? run_search_attempt(w) : run_stream_attempt(w) == outcome_solved && n == at;
        // Every 4096 attempts: a stop asked for, and the clock; refresh about four times a
        // second.
        if ((n & 4095) != 0) continue;
        if (stop_asked.load(std::memory_order_relaxed)) break;
        if (show_progress && clock_type::now() >= next_report) {
            next_report = clock_type::now() + std::chrono::milliseconds(250);
            show_progress_line("attempts", n, seconds_since(start));
        }
    }
    if (show_progress) std::fprintf(stderr, "\r\033[K");
    const double seconds = seconds_since(start);
    if (!solved && stop_asked.load()) return stopped("attempt", n, seconds);
    if (!solved && at != 0 && n == at) {
        std::fprintf(stderr, "clue20-tool replay: attempt %lld is not a solved one (%.2f s)\n",
                     static_cast<long long>(at), seconds);
        return exit_puzzle_failed;
    }
    if (!solved) {
        std::fprintf(stderr, "clue20-tool replay: no solved attempt within %lld attempts (%.2f s)\n",
                     static_cast<long long>(n), seconds);
        return exit_puzzle_failed;
    }
    std::fprintf(stderr, "solved at attempt %lld after %.2f s\n", static_cast<long long>(n), seconds);
    return write_replayed(w, out);
}
