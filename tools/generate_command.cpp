// clue20-tool generate: a collection of puzzles, one a stream, searched on every core.
//
// Stream j of a run with first seed S is worker 0 of a search cycle with base seed S + j,
// run until its first solved attempt (of a wanted kind). Threads take the next stream from
// a shared counter, each on a slot of its own, so the answer does not depend on the thread
// count; records are collected in any order and written in stream order at the end.
// Meanwhile every record found is in the journal, from which a stopped run resumes.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "collection/collection_format.h"
#include "collection/collection_journal.h"
#include "collection/collection_stream.h"
#include "search/replace_file.h"
#include "search/engine.h"
#include "tools/command_output.h"
#include "tools/commands.h"

const option_def generate_option_table[] = {
    // Seeds are 32 bits and wrap around, so a run holds at most 2^32 distinct streams.
    {.name = "--count", .value_name = "N", .help = "puzzles to make, one a stream",
     .range = integer_range{1, std::int64_t{1} << 32}, .required = true},
    {.name = "--first-seed", .value_name = "S", .help = "seed of stream 0; give it to make a collection again",
     .range = integer_range{INT32_MIN, INT32_MAX}, .default_text = "drawn afresh, and printed"},
    {.name = "--threads", .value_name = "T", .help = "threads, each on a worker slot of its own",
     .range = integer_range{1, engine_slots}, .default_text = "one a hardware thread"},
    {.name = "--out", .value_name = "FILE", .help = "collection to write, '-' for standard output",
     .default_text = "-"},
    {.name = "--format", .value_name = "F", .help = "csv, jsonl or lines", .default_text = "csv"},
    {.name = "--kinds", .value_name = "LIST", .help = "layout kinds that count, e.g. 0,2", .default_text = "0,1,2,3"},
    CLUE20_DIFFICULTY_OPTIONS,
    {"--minimal", nullptr, "count only minimal puzzles, from which no clue can be taken away"},
    {"--shard", "I/K", "run only the streams j with j mod K = I (needs --first-seed, the same for every shard)"},
    {"--quiet", nullptr, "no progress and no summary on standard error"},
};
constinit const std::span<const option_def> generate_options = generate_option_table;

namespace {

using clock_type = std::chrono::steady_clock;

constexpr std::int64_t max_count = std::int64_t{1} << 32;

std::atomic<int> caught_signal{0};

extern "C" void on_stop_signal(int signo) { caught_signal.store(signo); }

struct generate_request {
    std::int64_t count = 0;
    std::int32_t first_seed = 1;
    bool first_seed_drawn = false;  // not given: drawn for this run (or taken from its journal)
    unsigned threads = 1;
    std::string out;  // "-" for standard output
    collection_format format = collection_format::csv;
    stream_filter filter;
    std::int64_t shard = 0, shards = 1;
    bool quiet = false;
};

std::uint8_t parse_kinds(const std::string& text) {
    std::uint8_t mask = 0;
    std::size_t i = 0;
    while (i <= text.size()) {
        const std::size_t comma = std::min(text.find(',', i), text.size());
        const std::string item = text.substr(i, comma - i);
        if (item.size() != 1 || item[0] < '0' || item[0] > '3') {
            throw usage_error{"--kinds takes layout kinds 0 to 3 separated by commas, not '" + text + "'"};
        }
        const unsigned bit = 1u << (item[0] - '0');
        if ((mask & bit) != 0) throw usage_error{"--kinds names kind " + item + " twice in '" + text + "'"};
        mask = static_cast<std::uint8_t>(mask | bit);
        i = comma + 1;
    }
    return mask;
}

std::string kinds_text(std::uint8_t mask) {
    std::string text;
    for (int k = 0; k < 4; ++k) {
        if ((mask >> k & 1) == 0) continue;
        if (!text.empty()) text += ',';
        text += static_cast<char>('0' + k);
    }
    return text;
}

void parse_shard(const std::string& text, generate_request& request) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) throw usage_error{"--shard takes I/K, not '" + text + "'"};
    request.shards = parse_integer("--shard K", text.substr(slash + 1), 1, max_count);
    request.shard = parse_integer("--shard I", text.substr(0, slash), 0, request.shards - 1);
}

// A first seed nobody has used before, in all likelihood: the system's random source mixed
// with the clock, so that even a source that repeats itself gives a new seed each run.
std::int32_t fresh_first_seed() {
    std::random_device source;
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const std::uint64_t mixed = (ticks ^ (ticks >> 29)) * 0x9E3779B97F4A7C15u;
    return static_cast<std::int32_t>(source() ^ static_cast<std::uint32_t>(mixed >> 32));
}

generate_request read_request(const parsed_args& args) {
    generate_request request;
    request.count = integer_option(args, "--count");
    if (args.has("--first-seed")) {
        request.first_seed = static_cast<std::int32_t>(integer_option(args, "--first-seed"));
    } else if (args.has("--shard")) {
        throw usage_error{"--shard needs --first-seed, the same for every shard, so that the shards make one run"};
    } else {
        request.first_seed = fresh_first_seed();
        request.first_seed_drawn = true;
    }
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    request.threads = args.has("--threads") ? static_cast<unsigned>(integer_option(args, "--threads"))
                                            : std::min<unsigned>(hardware, engine_slots);
    request.out = args.has("--out") ? args.values.at("--out") : "-";
    if (request.out.empty()) throw usage_error{"--out needs a file name"};
    if (args.has("--format") && !parse_collection_format(args.values.at("--format"), request.format)) {
        throw usage_error{"--format takes csv, jsonl or lines, not '" + args.values.at("--format") + "'"};
    }
    if (args.has("--kinds")) request.filter.kinds = parse_kinds(args.values.at("--kinds"));
    const difficulty_range range = difficulty_options(args);
    request.filter.min_rating = range.lo;
    request.filter.max_rating = range.hi;
    if (request.filter.min_rating == rating_level::beyond) {
        throw usage_error{"no generated puzzle is beyond these techniques, since the search keeps only puzzles "
                          "that its techniques complete: ask for expert at most"};
    }
    request.filter.minimal_only = args.has("--minimal");
    if (args.has("--shard")) parse_shard(args.values.at("--shard"), request);
    request.quiet = args.has("--quiet");
    return request;
}

// What the search yields, measured once over `generate --count 200 --first-seed 1` (the
// README's table): attempts per solve, and the solves by layout kind (rows) and rating
// (columns: easy, medium, hard, expert, beyond), and those of them that are minimal.
constexpr int measured_solves = 200;
constexpr double measured_attempts_per_solve = 3.07e6;
constexpr int measured[4][5] = {
    {11, 5, 3, 1, 0},   // left-right mirror
    {9, 5, 5, 2, 0},    // top-bottom mirror
    {99, 31, 25, 4, 0}, // half turn
    {0, 0, 0, 0, 0},    // both mirrors: none in 200, nor in 108 million more attempts
};

constexpr int measured_minimal[4][5] = {
    {10, 4, 3, 1, 0},
    {8, 5, 5, 2, 0},
    {95, 31, 23, 4, 0},
    {0, 0, 0, 0, 0},
};

// Solves of the measured sample that `filter` keeps.
int measured_hits(const stream_filter& filter) {
    int hits = 0;
    for (int k = 0; k < 4; ++k) {
        if ((filter.kinds >> k & 1) == 0) continue;
        for (int r = static_cast<int>(filter.min_rating); r <= static_cast<int>(filter.max_rating); ++r) {
            hits += filter.minimal_only ? measured_minimal[k][r] : measured[k][r];
        }
    }
    return hits;
}

// Below this many of the measured solves, a filter's yield is too rare to time a run by.
constexpr int rare_hits = 5;

// Attempts a kept puzzle takes on average, from the measured yield.
double attempts_per_kept_puzzle(const stream_filter& filter) {
    const int hits = std::max(measured_hits(filter), 1);
    return measured_attempts_per_solve * measured_solves / hits;
}

// Said when a run starts whose filter keeps few or none of the measured solves, since no
// estimate of the time left can be trusted then.
std::string rare_filter_notice(const stream_filter& filter) {
    const int hits = measured_hits(filter);
    if (hits >= rare_hits) return "";
    char text[320];
    if (hits == 0) {
        // With none of n seen, the share is below 3/n with 95 % confidence.
        std::snprintf(text, sizeof text,
                      "none of %d measured puzzles meets this filter, so each puzzle it keeps takes more than "
                      "about %.2g attempts; no time estimate is given",
                      measured_solves, measured_attempts_per_solve * measured_solves / 3);
    } else {
        std::snprintf(text, sizeof text,
                      "only %d of %d measured puzzles %s this filter: about %.2g attempts a puzzle, with a wide "
                      "margin; no time estimate is given",
                      hits, measured_solves, hits == 1 ? "meets" : "meet", attempts_per_kept_puzzle(filter));
    }
    return text;
}

std::int32_t stream_seed(const generate_request& request, std::int64_t j) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(request.first_seed) + static_cast<std::uint32_t>(j));
}

// Streams of this run: j = shard + k * shards for k below this.
std::int64_t shard_size(const generate_request& request) {
    return request.count <= request.shard ? 0 : (request.count - request.shard - 1) / request.shards + 1;
}

std::string run_identity(const generate_request& request) {
    return "first-seed=" + std::to_string(request.first_seed) + " count=" + std::to_string(request.count) +
           " kinds=" + kinds_text(request.filter.kinds) + " min-rating=" + rating_name(request.filter.min_rating) +
           // Said only when asked for, so that a journal of a run without them still resumes.
           (request.filter.max_rating != rating_level::beyond
                ? std::string(" max-rating=") + rating_name(request.filter.max_rating)
                : std::string()) +
           (request.filter.minimal_only ? " minimal" : "") + " shard=" + std::to_string(request.shard) + "/" +
           std::to_string(request.shards);
}

// Beside the output; for standard output or a device, in the working folder, named after
// the run.
std::string journal_path(const generate_request& request) {
    struct stat info {};
    const bool beside = request.out != "-" && (::stat(request.out.c_str(), &info) != 0 || S_ISREG(info.st_mode));
    if (beside) return request.out + ".journal";
    std::string name = "clue20-generate-" + std::to_string(request.first_seed) + "-" + std::to_string(request.count);
    if (request.shards > 1) name += "-shard-" + std::to_string(request.shard) + "-of-" + std::to_string(request.shards);
    return name + ".journal";
}

bool belongs_to_run(const generate_request& request, const collection_record& r) {
    return r.stream < request.count && r.stream % request.shards == request.shard &&
           r.seed == stream_seed(request, r.stream) && (request.filter.kinds >> r.kind & 1) != 0 &&
           r.rating >= request.filter.min_rating && r.rating <= request.filter.max_rating &&
           (r.minimal || !request.filter.minimal_only);
}

std::string clock_text(double seconds) {
    const auto s = static_cast<long long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

// Attempts of one thread, on a cache line of its own.
struct alignas(64) attempt_counter {
    std::atomic<std::uint64_t> value{0};
};

// The streams of one run being searched by a pool of threads.
class collection_run {
public:
    collection_run(const generate_request& request, collection_journal& journal, std::vector<collection_record> kept,
                   stream_positions positions)
        : request_(request), journal_(journal), found_(std::move(kept)), positions_(std::move(positions)),
          counters_(request.threads) {
        for (const collection_record& r : found_) done_.insert(r.stream);
        kept_ = found_.size();
    }

    // Searches every stream not yet found, on `threads` threads, until all are found, a
    // signal arrives or the journal fails. Returns the number of a signal that stopped the
    // search, or 0; a signal after the last stream was found is ignored.
    int run() {
        const std::int64_t wanted = shard_size(request_);
        const auto threads = static_cast<unsigned>(
            std::min<std::int64_t>(request_.threads, wanted - static_cast<std::int64_t>(kept_)));
        prepare_stream_searches();
        std::vector<std::thread> pool;
        running_.store(threads);
        for (unsigned t = 0; t < threads; ++t) pool.emplace_back([this, t] { work(t); });
        auto next_report = clock_type::now();
        const bool progress = !request_.quiet && ::isatty(STDERR_FILENO) == 1;
        int signo = 0;
        while (running_.load() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (signo == 0 && (signo = caught_signal.load()) != 0) stop_.store(true);
            if (progress && clock_type::now() >= next_report) {
                next_report += std::chrono::milliseconds(500);
                report_progress(wanted);
            }
        }
        for (std::thread& t : pool) t.join();
        if (progress) std::fprintf(stderr, "\r\033[K");
        return signo;
    }

    const std::string& error() const { return error_; }
    std::size_t kept() const { return kept_; }
    std::vector<collection_record>& found() { return found_; }

    std::uint64_t attempts() const {
        std::uint64_t total = 0;
        for (const attempt_counter& c : counters_) total += c.value.load(std::memory_order_relaxed);
        return total;
    }
    double seconds() const { return std::chrono::duration<double>(clock_type::now() - start_).count(); }

private:
    void work(unsigned t) {
        const auto w = static_cast<std::uint8_t>(t);
        const std::int64_t wanted = shard_size(request_);
        while (!stop_.load()) {
            const std::int64_t k = next_.fetch_add(1);
            if (k >= wanted) break;
            const std::int64_t j = request_.shard + k * request_.shards;
            if (done_.count(j) != 0) continue;
            const auto at = positions_.find(j);
            const stream_position from = at == positions_.end() ? stream_position{} : at->second;
            const auto checkpoint = [this, j](const stream_position& p) {
                std::string error;
                if (!journal_.append_position(j, p, error)) fail(error);
            };
            collection_record record;
            if (!search_stream(j, stream_seed(request_, j), request_.filter, w, stop_, counters_[t].value, record, from,
                               checkpoint)) {
                break;
            }
            std::string error;
            if (!journal_.append(record, error)) {
                fail(error);
                break;
            }
            const std::lock_guard<std::mutex> lock(mutex_);
            found_.push_back(record);
        }
        running_.fetch_sub(1);
    }

    // A journal write failed: the run stops, since what it finds could not be kept.
    void fail(const std::string& error) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (error_.empty()) error_ = error;
        stop_.store(true);
    }

    void report_progress(std::int64_t wanted) {
        std::size_t found = 0;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            found = found_.size();
        }
        const double elapsed = seconds();
        const double rate = elapsed > 0 ? static_cast<double>(attempts()) / elapsed : 0;
        const double left = static_cast<double>(wanted - static_cast<std::int64_t>(found));
        const bool timed = rate > 0 && measured_hits(request_.filter) >= rare_hits;
        const std::string estimate =
            timed ? ", about " + clock_text(left * attempts_per_kept_puzzle(request_.filter) / rate) + " left" : "";
        std::fprintf(stderr, "\rpuzzles %zu of %lld, %.0f attempts/s, elapsed %s%s\033[K", found,
                     static_cast<long long>(wanted), rate, clock_text(elapsed).c_str(), estimate.c_str());
    }

    const generate_request& request_;
    collection_journal& journal_;
    std::vector<collection_record> found_;
    std::set<std::int64_t> done_;  // streams found before this run; read-only while threads run
    const stream_positions positions_;  // where unfinished streams stood; read-only too
    std::size_t kept_ = 0;
    std::vector<attempt_counter> counters_;
    std::atomic<std::int64_t> next_{0};
    std::atomic<unsigned> running_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string error_;
    const clock_type::time_point start_ = clock_type::now();
};

// "P puzzles (K from the journal), A attempts, S s, R attempts/s; D distinct; first seed F":
// the attempts and time are this process's own.
void print_summary(collection_run& run, const generate_request& request) {
    const double seconds = run.seconds();
    std::set<std::string> distinct;
    for (const collection_record& r : run.found()) distinct.insert(puzzle_text(r.puzzle));
    std::fprintf(stderr, "%zu puzzles (%zu from the journal), %llu attempts, %.1f s, %.0f attempts/s; %zu distinct; "
                 "first seed %d\n",
                 run.found().size(), run.kept(), static_cast<unsigned long long>(run.attempts()), seconds,
                 seconds > 0 ? static_cast<double>(run.attempts()) / seconds : 0.0, distinct.size(),
                 request.first_seed);
}

void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// A run without --first-seed whose journal stands beside its output resumes with the first
// seed that journal names, so that the same command picks up where it stopped.
void adopt_journal_seed(generate_request& request) {
    const std::string path = journal_path(request);
    if (path != request.out + ".journal") return;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return;
    char head[256];
    const std::size_t n = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    std::int32_t seed = 0;
    if (journal_first_seed(std::string_view(head, n), seed)) request.first_seed = seed;
}

}  // namespace

int run_generate(const command_def&, const parsed_args& args) {
    generate_request request = read_request(args);
    struct stat info {};
    if (request.out != "-" && ::stat(request.out.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "clue20-tool generate: cannot write %s: it is a folder\n", printable(request.out).c_str());
        return exit_trouble;
    }
    if (request.first_seed_drawn) adopt_journal_seed(request);
    if (!request.quiet) {
        if (request.first_seed_drawn) {
            std::fprintf(stderr, "first seed %d (give --first-seed %d to make this collection again)\n",
                         request.first_seed, request.first_seed);
        }
        const std::string notice = rare_filter_notice(request.filter);
        if (!notice.empty()) std::fprintf(stderr, "clue20-tool generate: %s\n", notice.c_str());
    }
    collection_journal journal;
    std::vector<collection_record> kept;
    stream_positions positions;
    std::size_t dropped = 0;
    std::string error;
    if (!journal.open(journal_path(request), run_identity(request), kept, positions, dropped, error)) {
        std::fprintf(stderr, "clue20-tool generate: %s\n", printable(error).c_str());
        return exit_trouble;
    }
    for (const collection_record& r : kept) {
        if (!belongs_to_run(request, r)) {
            std::fprintf(stderr, "clue20-tool generate: the journal %s holds stream %lld, which is not of this run\n",
                         printable(journal.path()).c_str(), static_cast<long long>(r.stream));
            return exit_trouble;
        }
    }
    for (const auto& [stream, position] : positions) {
        if (stream >= request.count || stream % request.shards != request.shard) {
            std::fprintf(stderr, "clue20-tool generate: the journal %s holds stream %lld, which is not of this run\n",
                         printable(journal.path()).c_str(), static_cast<long long>(stream));
            return exit_trouble;
        }
    }
    if (!request.quiet && (!kept.empty() || !positions.empty() || dropped != 0)) {
        std::fprintf(stderr, "resuming from %s: %zu of %lld puzzles found before", printable(journal.path()).c_str(),
                     kept.size(), static_cast<long long>(shard_size(request)));
        if (!positions.empty()) std::fprintf(stderr, ", %zu streams resume where they stopped", positions.size());
        if (dropped != 0) std::fprintf(stderr, "; %zu cut or damaged lines dropped", dropped);
        std::fprintf(stderr, "\n");
    }

    catch_stop_signals();
    collection_run run(request, journal, std::move(kept), std::move(positions));
    const int signo = run.run();
    if (!run.error().empty()) {
        std::fprintf(stderr, "clue20-tool generate: %s\n", printable(run.error()).c_str());
        return exit_trouble;
    }
    if (signo != 0) {
        // A journal beside the output gives a drawn first seed back to the same command.
        const bool named = journal.path() == request.out + ".journal";
        const std::string again = request.first_seed_drawn && !named
                                      ? "Run the same command with --first-seed " + std::to_string(request.first_seed) +
                                            " to resume."
                                      : "Run the same command again to resume.";
        std::fprintf(stderr,
                     "clue20-tool generate: stopped by signal %d; %zu of %lld puzzles and the unfinished streams' "
                     "progress are kept in %s. %s\n",
                     signo, run.found().size(), static_cast<long long>(shard_size(request)),
                     printable(journal.path()).c_str(), again.c_str());
        if (!request.quiet) print_summary(run, request);
        return 128 + signo;
    }

    std::vector<collection_record>& records = run.found();
    std::sort(records.begin(), records.end(),
              [](const collection_record& a, const collection_record& b) { return a.stream < b.stream; });
    std::string text = collection_header(request.format);
    for (const collection_record& r : records) text += format_collection_record(r, request.format);
    if (!write_file_replacing(request.out, text, error)) {
        std::fprintf(stderr, "clue20-tool generate: %s; the puzzles found are kept in %s\n", printable(error).c_str(),
                     printable(journal.path()).c_str());
        return exit_trouble;
    }
    if (!journal.remove(error)) std::fprintf(stderr, "clue20-tool generate: %s\n", printable(error).c_str());
    if (!request.quiet) print_summary(run, request);
    return exit_ok;
}
