// clue20-tool generate: a collection of puzzles, one a stream, searched on every core
// (collection/collection_run.h says how a run is made). This file is its command line, its
// messages and its progress line; records are written in stream order at the end, and
// meanwhile every record found is in the journal, from which a stopped run resumes.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "collection/climb_pattern.h"
#include "collection/collection_climb.h"
#include "collection/collection_format.h"
#include "collection/collection_growth.h"
#include "collection/collection_journal.h"
#include "collection/collection_run.h"
#include "collection/collection_yield.h"
#include "collection/run_files.h"
#include "files/replace_file.h"
#include "puzzle/canonical_form.h"
#include "text/text.h"
#include "search/engine.h"
#include "tools/command_output.h"
#include "tools/commands.h"
#include "tools/parallel_work.h"

// The levels a generated puzzle can have: the ladder's, of which the check makes easy and
// medium (refuse_unreachable says why no more), and the check's older technique names, kept
// so that runs made with them resume and grow.
constexpr const char* generated_levels =
    "the human technique ladder's easy or medium; hard, unfair or extreme with --solver ladder; or, as runs made "
    "before the ladder named them, the check's singles, pairs, triples, x-wing";

const option_def generate_option_table[] = {
    shared_option::required(shared_option::count),
    {.name = "--first-seed", .value_name = "S", .help = "seed of stream 0; give it to make a collection again",
     .range = integer_range{INT32_MIN, INT32_MAX}, .default_text = "drawn afresh, and printed"},
    shared_option::defaulting_text(shared_option::noted(shared_option::ranged(shared_option::threads, 1, slot_capacity),
                                                         "each a stream at a time"),
                                    "one a hardware thread"),
    shared_option::defaulting_text(shared_option::out, "-"),
    shared_option::made(shared_option::defaulting_text(shared_option::format, "csv"),
                        [] { return format_list(collection_formats); }),
    {.name = "--kinds", .value_name = "LIST",
     .help = "layout kinds that count, by number or name: 0 left-right, 1 top-bottom, 2 half-turn, 3 both-mirrors; "
             "e.g. 0,2 or half-turn",
     .default_text = "0,1,2,3"},
    shared_option::defaulting_text(shared_option::method,
                                   "climb; a collection grown or resumed keeps the method it was made with"),
    {.name = "--solver", .value_name = "S",
     .help = "what judges a climbed puzzle: check (the search's own solve check, whose puzzles are easy or medium "
             "for a person) or ladder (the human technique ladder, for hard, unfair and extreme puzzles, with "
             "--difficulty and the levels easy, medium, hard, unfair, extreme)",
     .default_text = "check"},
    {.name = "--layouts", .value_name = "MODE",
     .help = "where a climb puts its givens: any (any symmetric layout of the kind, moved as it climbs) or builder "
             "(the search's own layouts, 20 givens, as climbed collections made before there was a choice)",
     .default_text = "any"},
    {.name = "--givens", .value_name = "N", .help = "givens in every climbed puzzle (any layout)",
     .range = integer_range{min_climb_givens, max_climb_givens}, .default_value = 20},
    {.name = "--pattern", .value_name = "FILE",
     .help = "climb only the digits of a maker's own pattern: nine rows of x (a given) and . (empty), or one line "
             "of 81; any count, any symmetry or none"},
    // A stream whose puzzle an earlier stream holds goes on to its next.
    shared_option::defaulting_text(shared_option::distinct, "none"),
    // Every puzzle the search keeps is one its techniques complete, so none is beyond them.
    shared_option::choosing(shared_option::min_rating, generated_levels),
    shared_option::choosing(shared_option::max_rating, generated_levels),
    shared_option::choosing(shared_option::difficulty, generated_levels),
    {"--minimal", nullptr, "count only minimal puzzles, from which no given can be taken away"},
    {"--shard", "I/K", "run only the streams j with j mod K = I (needs --first-seed, the same for every shard)"},
    shared_option::noted(shared_option::quiet, "no progress, no seed line, no summary"),
    {.name = "--progress", .value_name = "SECONDS",
     .help = "write a progress line every SECONDS seconds, as lines a log keeps; without it, a progress line is "
             "redrawn on a terminal twice a second, and written every minute anywhere else",
     .range = integer_range{1, 86400}},
};
constinit const std::span<const option_def> generate_options = generate_option_table;

namespace {

std::atomic<int> caught_signal{0};

extern "C" void on_stop_signal(int signo) { caught_signal.store(signo); }

struct generate_request {
    run_plan plan;
    bool first_seed_drawn = false;  // not given: drawn for this run (or taken from its journal)
    // Neither --method nor an option that makes a climb (--layouts, --givens, --pattern,
    // --solver ladder) given: the method, and a climb's layouts, of the run this one goes on with.
    bool method_given = false;
    unsigned threads = 1;
    std::string out;  // "-" for standard output
    puzzle_format format = puzzle_format::csv;
    bool quiet = false;
    int progress_seconds = 0;  // 0: redrawn on a terminal, else a line a minute
    std::string pattern_file;  // --pattern, read by read_pattern
};

constexpr enum_names<stream_method, 2> method_names{{"search", "climb"}};
constexpr enum_names<layout_mode, 2> layout_names{{"builder", "any"}};
constexpr enum_names<distinct_rule, 3> distinct_names{{"none", "exact", "equivalent"}};

// The names --kinds takes besides the numbers, in kind order.
constexpr const char* kind_names[] = {"left-right", "top-bottom", "half-turn", "both-mirrors"};

std::uint8_t parse_kinds(const std::string& text) {
    std::uint8_t mask = 0;
    std::size_t i = 0;
    while (i <= text.size()) {
        const std::size_t comma = std::min(text.find(',', i), text.size());
        const std::string item = text.substr(i, comma - i);
        int kind = find_name(item, kind_names);
        if (item.size() == 1 && item[0] >= '0' && item[0] <= '3') kind = item[0] - '0';
        if (kind < 0) {
            throw usage_error{"--kinds takes layout kinds 0 to 3 (or left-right, top-bottom, half-turn, both-mirrors) "
                              "separated by commas, not '" + text + "'"};
        }
        const unsigned bit = 1u << kind;
        if ((mask & bit) != 0) throw usage_error{"--kinds names kind " + item + " twice in '" + text + "'"};
        mask = static_cast<std::uint8_t>(mask | bit);
        i = comma + 1;
    }
    return mask;
}

void parse_shard(const std::string& text, generate_request& request) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) throw usage_error{"--shard takes I/K, not '" + text + "'"};
    request.plan.shards = parse_integer("--shard K", text.substr(slash + 1), 1, max_stream_count);
    request.plan.shard = parse_integer("--shard I", text.substr(0, slash), 0, request.plan.shards - 1);
}

// The climb's shape from --layouts, --givens and --pattern, any of which makes the run a
// climb when --method is not given. A climb without them is on any layout with 20 givens.
void read_shape(const parsed_args& args, generate_request& request) {
    const bool shaped = args.has("--layouts") || args.has("--givens") || args.has("--pattern");
    if (shaped && !args.has("--method")) request.plan.method = stream_method::climb;
    if (request.plan.method != stream_method::climb) {
        if (shaped) throw usage_error{"--layouts, --givens and --pattern shape a climb: give them with --method climb"};
        return;
    }
    climb_shape& shape = request.plan.filter.shape;
    shape.layouts = layout_mode::any;
    if (args.has("--pattern")) {
        if (args.has("--layouts") || args.has("--givens") || args.has("--kinds")) {
            throw usage_error{"--pattern sets the givens' cells, their count and their symmetry: give it without "
                              "--layouts, --givens and --kinds"};
        }
        request.pattern_file = args.values.at("--pattern");
        if (request.pattern_file.empty()) throw usage_error{"--pattern needs a file name"};
        shape.layouts = layout_mode::pattern;
        return;
    }
    if (args.has("--layouts") && !layout_names.parse(args.values.at("--layouts"), shape.layouts)) {
        throw usage_error{"--layouts takes any or builder, not '" + args.values.at("--layouts") + "'"};
    }
    shape.givens = static_cast<std::uint8_t>(integer_option(args, "--givens"));
    if (shape.layouts == layout_mode::builder && shape.givens != 20) {
        throw usage_error{"the builder's layouts hold 20 givens: give --layouts any for " +
                          std::to_string(shape.givens)};
    }
}

// Reads the --pattern file into the plan: its cells, and the one kind its records carry.
// False, with the reason on standard error, for a file that cannot be read, is malformed, or
// holds a pattern on which no puzzle can have one solution.
bool read_pattern(generate_request& request) {
    std::string bytes, error;
    constexpr std::size_t limit = 64 * 1024;
    const int failed = read_bounded(request.pattern_file, limit, bytes);
    if (failed != 0) {
        std::fprintf(stderr, "clue20-tool generate: cannot read %s: %s\n", printable(request.pattern_file).c_str(),
                     std::strerror(failed));
        return false;
    }
    if (bytes.size() > limit) {
        std::fprintf(stderr, "clue20-tool generate: %s: too large for a pattern\n",
                     printable(request.pattern_file).c_str());
        return false;
    }
    climb_shape& shape = request.plan.filter.shape;
    if (!read_climb_pattern(bytes, request.pattern_file, shape.cells, error)) {
        std::fprintf(stderr, "clue20-tool generate: %s\n", printable(error).c_str());
        return false;
    }
    shape.givens = static_cast<std::uint8_t>(pattern_cells(shape.cells));
    request.plan.filter.kinds = static_cast<std::uint8_t>(1u << pattern_kind(shape.cells));
    return true;
}

generate_request finish_request(const parsed_args& args, generate_request& request);

// The option that asked for the levels, as the command line gave it, for a refusal's words.
std::string asked_levels(const parsed_args& args) {
    for (const char* option : {"--difficulty", "--min-rating", "--max-rating"}) {
        if (args.has(option)) return std::string(option) + " " + printable(args.values.at(option));
    }
    return "";
}

// Refuses, with the reason and the way to such puzzles, ladder levels that the check does not
// reach: unfair and extreme never (every puzzle it completes falls to the ladder's hard
// techniques at most), and hard where the measured figures are too few to promise one
// (collection/collection_yield.h). Only the lowest level asked for matters: a range that
// reaches down to a level the check makes is served by it.
void refuse_unreachable(const parsed_args& args, const generate_request& request) {
    const stream_filter& f = request.plan.filter;
    const std::string asked = asked_levels(args);
    const std::string way = "; give --solver ladder to climb to puzzles the human technique ladder completes at that "
                            "level, with one solution, whether or not the check completes them";
    if (f.ladder_lo >= ladder_level::unfair) {
        throw usage_error{asked + ": the search's check completes only puzzles that a person finds easy or medium "
                          "(rarely hard) on the human technique ladder, since its techniques (singles, naked pairs "
                          "and triples, x-wing) are all among the ladder's hard ones or below, so no puzzle it "
                          "keeps is " + ladder_level_key(f.ladder_lo) + way};
    }
    if (f.ladder_lo != ladder_level::hard) return;
    const std::string why = hard_unreachable_reason(request.plan);
    if (!why.empty()) throw usage_error{asked + ": " + why + way};
}

// The levels of the human technique ladder (judges/techniques.h) that --difficulty,
// --min-rating and --max-rating name, as `level_of` reads one.
constexpr const char* ladder_levels_text = "easy, medium, hard, unfair or extreme";

// Where a level option's text names the check's older levels: a technique name of the check
// (singles, pairs, triples, x-wing) or an older word that is no ladder level (expert, beyond),
// into `old`; false for a ladder level's key or word, and for anything else.
bool older_level(const std::string& text, rating_level& old) {
    ladder_level level{};
    return !parse_ladder_level(text, level) && parse_difficulty(text, old);
}

// The levels of either solver on the ladder's words, into the filter, and true; false when no
// level option is given, or (the check only) when they name the check's older levels, which
// are left to difficulty_options so that a run made with them resumes and grows as before.
// With the check, a level it cannot reach is refused with the reason (reachable_words).
bool read_ladder_levels(const parsed_args& args, generate_request& request) {
    const bool ladder = args.has("--solver") && args.values.at("--solver") == "ladder";
    if (args.has("--solver") && !ladder && args.values.at("--solver") != "check") {
        throw usage_error{"--solver takes check or ladder, not '" + args.values.at("--solver") + "'"};
    }
    static const char* const options[] = {"--difficulty", "--min-rating", "--max-rating"};
    stream_filter& f = request.plan.filter;
    if (ladder) {
        if (args.has("--method") && request.plan.method != stream_method::climb) {
            throw usage_error{"--solver ladder judges a climb: give it with --method climb, or without --method"};
        }
        if (request.plan.method != stream_method::climb) {
            request.plan.method = stream_method::climb;
            request.plan.filter.shape.layouts = layout_mode::any;
        }
        f.ladder = true;
    } else {
        // The check's older levels, all or none: a run names its levels in one vocabulary.
        int older = 0, given = 0;
        for (const char* option : options) {
            rating_level old{};
            if (!args.has(option)) continue;
            ++given;
            if (older_level(args.values.at(option), old)) ++older;
        }
        if (given == 0) return false;
        if (older == given) return false;
        if (older != 0) {
            throw usage_error{"the level options mix the ladder's levels (" + std::string(ladder_levels_text) +
                              ") with the check's older ones (singles, pairs, triples, x-wing, expert): give "
                              "all of them in one"};
        }
    }
    const auto level_of = [&](const char* option) {
        ladder_level level{};
        const std::string& text = args.values.at(option);
        if (!parse_ladder_level(text, level) || level == ladder_level::guessing) {
            throw usage_error{std::string(option) + " takes " + ladder_levels_text +
                              (ladder ? " with --solver ladder" : "") + ", not '" + printable(text) + "'" +
                              did_you_mean(text, ladder_levels_text) +
                              (ladder || level != ladder_level::guessing
                                   ? ""
                                   : ": every puzzle the search's check keeps is completed without guessing")};
        }
        return level;
    };
    if (args.has("--difficulty")) {
        if (args.has("--min-rating") || args.has("--max-rating")) {
            throw usage_error{"--difficulty is one level: give it without --min-rating and --max-rating"};
        }
        f.ladder_lo = f.ladder_hi = level_of("--difficulty");
    }
    if (args.has("--min-rating")) f.ladder_lo = level_of("--min-rating");
    if (args.has("--max-rating")) f.ladder_hi = level_of("--max-rating");
    if (f.ladder_lo > f.ladder_hi) {
        throw usage_error{std::string("--min-rating ") + ladder_level_key(f.ladder_lo) + " is harder than --max-rating " +
                          ladder_level_key(f.ladder_hi) + ": no puzzle is both"};
    }
    if (!ladder) {
        f.ladder_levels = true;
        refuse_unreachable(args, request);
    }
    return true;
}

generate_request read_request(const parsed_args& args) {
    generate_request request;
    // Climbing is the default: it makes puzzles hundreds of times faster than the search.
    request.plan.method = stream_method::climb;
    request.method_given = args.has("--method") || args.has("--layouts") || args.has("--givens") ||
                           args.has("--pattern") || (args.has("--solver") && args.values.at("--solver") == "ladder");
    request.plan.count = integer_option(args, "--count");
    if (args.has("--first-seed")) {
        request.plan.first_seed = static_cast<std::int32_t>(integer_option(args, "--first-seed"));
    } else if (args.has("--shard")) {
        throw usage_error{"--shard needs --first-seed, the same for every shard, so that the shards make one run"};
    } else {
        request.plan.first_seed = fresh_seed();
        request.first_seed_drawn = true;
    }
    // A given count is within the table's range, at most slot_capacity.
    request.threads = std::min<unsigned>(threads_option(args), slot_capacity);
    request.out = args.has("--out") ? args.values.at("--out") : "-";
    if (request.out.empty()) throw usage_error{"--out needs a file name"};
    request.format = format_option(args, "--format", collection_formats, request.format, "takes");
    if (args.has("--kinds")) request.plan.filter.kinds = parse_kinds(args.values.at("--kinds"));
    if (args.has("--method") && !method_names.parse(args.values.at("--method"), request.plan.method)) {
        throw usage_error{"--method takes search or climb, not '" + args.values.at("--method") + "'"};
    }
    read_shape(args, request);
    if (args.has("--distinct") && !distinct_names.parse(args.values.at("--distinct"), request.plan.distinct)) {
        throw usage_error{"--distinct takes none, exact or equivalent, not '" + args.values.at("--distinct") + "'"};
    }
    if (read_ladder_levels(args, request)) return finish_request(args, request);
    const difficulty_range range = difficulty_options(args);
    request.plan.filter.min_rating = range.lo;
    request.plan.filter.max_rating = range.hi;
    if (request.plan.filter.min_rating == rating_level::beyond) {
        throw usage_error{"no generated puzzle is beyond these techniques, since the search keeps only puzzles "
                          "that its techniques complete: ask for x-wing at most, or for the human technique "
                          "ladder's levels (hard, unfair and extreme with --solver ladder)"};
    }
    return finish_request(args, request);
}

// The options read after the levels, whichever solver judges.
generate_request finish_request(const parsed_args& args, generate_request& request) {
    request.plan.filter.minimal_only = args.has("--minimal");
    if (args.has("--shard")) parse_shard(args.values.at("--shard"), request);
    if (request.plan.shards > 1 && request.plan.distinct != distinct_rule::none) {
        throw usage_error{"--distinct compares every stream with those before it, so it needs the whole run: "
                          "give it without --shard"};
    }
    request.quiet = args.has("--quiet");
    if (args.has("--progress")) request.progress_seconds = static_cast<int>(integer_option(args, "--progress"));
    return request;
}

std::string clock_text(double seconds) {
    const auto s = static_cast<long long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

// Said at the start and on every progress line of a climb for which no puzzle has ever been
// found: "in this kind" for one layout kind, "in any of these kinds" for several.
std::string never_found_words(const stream_filter& filter) {
    const bool one_kind = std::popcount(static_cast<unsigned>(filter.kinds)) == 1;
    return std::string("no puzzle with this count of givens ") + (one_kind ? "in this kind" : "in any of these kinds") +
           " has ever been found: the run may never end (stop it with Ctrl-C; it resumes like any run)";
}

// Seconds of a pattern's climb without a puzzle after which the progress line says
// that a pattern may have none.
constexpr double pattern_patience_seconds = 60;

// What a stream's steps are called: the search makes attempts, the climb checks.
const char* steps_word(const run_plan& plan) { return plan.method == stream_method::climb ? "checks" : "attempts"; }

// The time left, as the progress line says it: from the search's measured yield, or the
// climb's own so far, for the streams still to find, the last of them alone on its thread
// at the end (collection/collection_yield.h).
std::string time_left(const run_progress& p, std::size_t kept, const generate_request& request) {
    const double left = static_cast<double>(shard_size(request.plan) - static_cast<std::int64_t>(p.found));
    const double per_thread = p.busy_seconds > 0 ? static_cast<double>(p.attempts) / p.busy_seconds : 0;
    double per_stream = 0;
    const char* margin = "";
    if (request.plan.method == stream_method::climb) {
        if (climb_never_found(request.plan.filter)) return ", " + never_found_words(request.plan.filter);
        const double made = static_cast<double>(p.found - kept);
        if (made > 0) per_stream = static_cast<double>(p.attempts) / made;
        // A maker's pattern may have no puzzle at all, and a climb cannot tell.
        if (made == 0 && request.plan.filter.shape.layouts == layout_mode::pattern &&
            p.seconds >= pattern_patience_seconds) {
            return ", none found yet: some patterns have no puzzle at all";
        }
    } else {
        const int hits = measured_hits(request.plan.filter);
        if (hits == 0) return ", no puzzle of this filter ever found: may never end";
        per_stream = attempts_per_kept_puzzle(request.plan.filter);
        if (hits < rare_hits) margin = " (a rare filter: rough)";
    }
    if (per_stream <= 0 || per_thread <= 0) return "";
    return ", about " + clock_text(seconds_until_last_stream(left, request.threads, per_stream, per_thread)) +
           " left" + margin;
}

// The progress line: redrawn in place on a terminal, or a line of its own for a log.
void report_progress(const run_progress& p, std::size_t kept, const generate_request& request, bool redrawn) {
    const std::int64_t wanted = shard_size(request.plan);
    const double rate = p.seconds > 0 ? static_cast<double>(p.attempts) / p.seconds : 0;
    std::fprintf(stderr, "%spuzzles %zu of %lld, %s searching, %.0f %s/s, elapsed %s%s%s", redrawn ? "\r" : "",
                 p.found, static_cast<long long>(wanted), counted(p.searching, "stream", "streams").c_str(), rate,
                 steps_word(request.plan), clock_text(p.seconds).c_str(), time_left(p, kept, request).c_str(),
                 redrawn ? "\033[K" : "\n");
}

// "P puzzles (K from the journal), A attempts, S s, R attempts/s; D distinct; first seed F":
// the attempts (a climb's checks) and time are this process's own; after a resume, the
// collection's attempts over all its runs follow, from its records and the positions of its
// unfinished streams. A climb also says how many are distinct up to equivalence, since it
// meets puzzles in other forms more often.
void print_summary(collection_run& run, collection_journal& journal, const generate_request& request) {
    const run_progress p = run.progress();
    std::set<std::string> distinct, forms;
    for (const collection_record& r : run.found()) distinct.insert(puzzle_text(r.puzzle));
    std::string equivalent;
    if (request.plan.method == stream_method::climb) {
        for (const collection_record& r : run.found()) forms.insert(canonical_text(r.puzzle));
        equivalent = ", " + std::to_string(forms.size()) + " up to equivalence";
    }
    const char* steps = steps_word(request.plan);
    std::string all_runs;
    if (journal.resumed()) {
        std::uint64_t total = journal.unfinished_attempts();
        for (const collection_record& r : run.found()) total += r.attempts;
        all_runs = "; the collection so far, over all its runs: " + std::to_string(total) + " " + steps;
    }
    std::fprintf(stderr, "%s (%zu from the journal), %llu %s, %.1f s, %.0f %s/s%s; %zu distinct%s; "
                 "first seed %d\n",
                 counted(static_cast<long long>(p.found), "puzzle", "puzzles").c_str(), run.kept(),
                 static_cast<unsigned long long>(p.attempts), steps, p.seconds,
                 p.seconds > 0 ? static_cast<double>(p.attempts) / p.seconds : 0.0, steps, all_runs.c_str(),
                 distinct.size(), equivalent.c_str(), request.plan.first_seed);
}

void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// The first bytes of the journal at `path`, enough for its header line (run_identity); false
// when it cannot be opened.
bool journal_head(const std::string& path, std::string& head) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char bytes[512];
    head.assign(bytes, std::fread(bytes, 1, sizeof bytes, file));
    std::fclose(file);
    return true;
}

// A run without --first-seed whose journal stands beside its output resumes with the first
// seed that journal names, so that the same command picks up where it stopped.
void adopt_journal_seed(generate_request& request) {
    const std::string path = journal_path(request.plan, request.out);
    std::string head;
    std::int32_t seed = 0;
    if (journal_beside(path, request.out) && journal_head(path, head) && journal_first_seed(head, seed)) {
        request.plan.first_seed = seed;
    }
}

// Without --first-seed, the same command goes on with what it made before: its journal's
// run, or else the collection it wrote, which a larger count then grows.
void adopt_earlier_seed(generate_request& request) {
    const std::string path = journal_path(request.plan, request.out);
    struct stat info {};
    if (journal_beside(path, request.out) && ::lstat(path.c_str(), &info) == 0) {
        adopt_journal_seed(request);
        return;
    }
    std::int32_t seed = 0;
    if (collection_first_seed(request.out, seed)) request.plan.first_seed = seed;
}

// Without --method, a run goes on with the method of what it takes up: the journal at its
// journal's path (a search journal names no method; a climb's names its layouts when they are
// not the builder's), or else the collection at its output made from the same first seed (its
// records' method field). So a search-made collection grows and resumes by the search, and one
// climbed on the builder's layouts, as climbs were before there was a choice, on those.
void adopt_earlier_method(generate_request& request) {
    stream_method method = request.plan.method;
    climb_shape shape = request.plan.filter.shape;
    const std::string path = journal_path(request.plan, request.out);
    if (std::string head; journal_head(path, head)) {
        std::int32_t seed = 0;
        if (!journal_first_seed(head, seed) || seed != request.plan.first_seed) return;
        if (!identity_method(std::string_view(head).substr(0, head.find('\n')), method, shape)) return;
    } else if (!collection_method(request.out, request.plan.first_seed, method, shape)) {
        return;
    }
    // A pattern's cells come only from --pattern, which names the method itself.
    if (shape.layouts == layout_mode::pattern) return;
    request.plan.method = method;
    request.plan.filter.shape = method == stream_method::climb ? shape : climb_shape{};
}

// What the run takes up, as it starts: the collection it grows, or the journal it resumes.
void say_what_is_taken_up(const generate_request& request, const collection_journal& journal, const run_start& start) {
    if (start.grown) {
        const long long to_go = static_cast<long long>(shard_size(request.plan)) - static_cast<long long>(start.kept.size());
        if (to_go == 0) {
            std::fprintf(stderr, "%s holds every puzzle of this run already\n", printable(request.out).c_str());
        } else {
            std::fprintf(stderr, "growing %s: its %zu puzzles are kept, %lld streams to go\n",
                         printable(request.out).c_str(), start.kept.size(), to_go);
        }
    }
    if (journal.resumed()) {
        std::fprintf(stderr, "resuming from %s: %zu of %s found before", printable(journal.path()).c_str(),
                     start.kept.size(), counted(shard_size(request.plan), "puzzle", "puzzles").c_str());
        if (!start.positions.empty()) {
            std::fprintf(stderr, ", %s where %s",
                         counted(static_cast<long long>(start.positions.size()), "stream resumes", "streams resume").c_str(),
                         start.positions.size() == 1 ? "it stopped" : "they stopped");
        }
        if (start.dropped != 0) {
            std::fprintf(stderr, "; %s dropped",
                         counted(static_cast<long long>(start.dropped), "cut or damaged line", "cut or damaged lines").c_str());
        }
        std::fprintf(stderr, "\n");
    }

}

// Searches the run's streams until all are found or a signal stops it, with the progress
// line as the request asks for it. Returns the signal, or 0.
int search_with_progress(collection_run& run, const generate_request& request) {
    // For a person watching a terminal, the progress line is redrawn twice a second; a log
    // (nohup, cron, a file) gets a line of its own every minute, or every --progress seconds.
    const bool redrawn = ::isatty(STDERR_FILENO) == 1 && request.progress_seconds == 0;
    const auto every = redrawn ? std::chrono::milliseconds(500)
                               : std::chrono::milliseconds(1000 * (request.progress_seconds != 0 ? request.progress_seconds : 60));
    auto next_report = std::chrono::steady_clock::now() + (redrawn ? std::chrono::milliseconds(0) : every);
    const int signo = run.run(caught_signal, [&] {
        if (request.quiet || std::chrono::steady_clock::now() < next_report) return;
        next_report += every;
        report_progress(run.progress(), run.kept(), request, redrawn);
    });
    if (redrawn && !request.quiet) std::fprintf(stderr, "\r\033[K");
    return signo;
}

// What a stopped run kept, and how to resume it.
void say_stopped(int signo, collection_run& run, collection_journal& journal, const generate_request& request) {
    // A journal beside the output gives a drawn first seed back to the same command.
    const bool named = journal_beside(journal.path(), request.out);
    const std::string again = request.first_seed_drawn && !named
                                  ? "Run the same command with --first-seed " + std::to_string(request.plan.first_seed) +
                                        " to resume."
                                  : "Run the same command again to resume.";
    const char* by = signo == SIGINT ? "Ctrl-C (SIGINT)" : signo == SIGTERM ? "SIGTERM" : "a signal";
    std::fprintf(stderr,
                 "clue20-tool generate: stopped by %s; %zu of %s and the unfinished streams' "
                 "progress are kept in %s. %s\n",
                 by, run.found().size(), counted(shard_size(request.plan), "puzzle", "puzzles").c_str(),
                 printable(journal.path()).c_str(), again.c_str());
    if (!request.quiet) print_summary(run, journal, request);
}

// The end of a run whose journal is gone: says what was lost and how to start again, and
// gives the status for trouble.
int journal_lost(collection_run& run, collection_journal& journal, const generate_request& request) {
    const std::string why = run.error().empty() ? "the journal " + journal.path() + " is gone" : run.error();
    const std::size_t slash = journal.path().rfind('/');
    const std::string folder = slash == std::string::npos ? "" : journal.path().substr(0, slash + 1);
    // The journal held the drawn first seed too: without it, the same command draws another.
    const std::string again = request.first_seed_drawn
                                  ? "the same command with --first-seed " + std::to_string(request.plan.first_seed)
                                  : "the same command";
    std::fprintf(stderr,
                 "clue20-tool generate: %s; the %s found are lost with it, and %s was not written. %s%s to "
                 "start again.\n",
                 printable(why).c_str(), counted(static_cast<long long>(run.found().size()), "puzzle", "puzzles").c_str(),
                 printable(request.out).c_str(),
                 folder.empty() ? "Run " : ("Make the folder " + printable(folder) + " again and run ").c_str(),
                 again.c_str());
    return exit_trouble;
}

}  // namespace

int run_generate(const command_def&, const parsed_args& args) {
    // Before any file is made: a stop at any moment from here on ends with the stop message.
    catch_stop_signals();
    generate_request request = read_request(args);
    if (!request.pattern_file.empty() && !read_pattern(request)) return exit_trouble;
    struct stat info {};
    if (request.out != "-" && ::stat(request.out.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "clue20-tool generate: cannot write %s: it is a folder\n", printable(request.out).c_str());
        return exit_trouble;
    }
    // A search can take hours: an output it could not write is told now, before the journal
    // is made.
    output_target target;
    std::string error;
    if (!target.check(request.out, error)) {
        std::fprintf(stderr, "clue20-tool generate: %s\n", printable(error).c_str());
        return exit_trouble;
    }
    if (request.first_seed_drawn) adopt_earlier_seed(request);
    if (!request.method_given) adopt_earlier_method(request);
    if (!request.quiet) {
        if (request.first_seed_drawn) {
            std::fprintf(stderr, "first seed %d (give --first-seed %d to make this collection again)\n",
                         request.plan.first_seed, request.plan.first_seed);
        }
        const std::string notice =
            request.plan.method == stream_method::search ? rare_filter_notice(request.plan.filter) : "";
        if (!notice.empty()) std::fprintf(stderr, "clue20-tool generate: %s\n", notice.c_str());
        if (request.plan.method == stream_method::climb && climb_never_found(request.plan.filter)) {
            std::fprintf(stderr, "clue20-tool generate: %s\n", never_found_words(request.plan.filter).c_str());
        }
    }
    collection_journal journal;
    run_start start;
    if (!start_run(request.plan, request.out, journal, start, error)) {
        std::fprintf(stderr, "clue20-tool generate: %s\n", printable(error).c_str());
        return exit_trouble;
    }
    if (!request.quiet) say_what_is_taken_up(request, journal, start);
    collection_run run(request.plan, request.threads, journal, std::move(start.kept), std::move(start.positions));
    int signo = search_with_progress(run, request);
    // The journal went from under the run (its folder removed, most likely): what it held
    // is lost, and the run says so rather than go on into a file nobody can find.
    if (journal.gone()) return journal_lost(run, journal, request);
    if (!run.error().empty()) {
        std::fprintf(stderr, "clue20-tool generate: %s\n", printable(run.error()).c_str());
        return exit_trouble;
    }
    // Repeats are settled once every stream is found; the journal keeps the streams' first
    // puzzles, from which a stopped run settles again.
    const settle_result settled = signo == 0 ? run.settle_repeats(caught_signal) : settle_result{};
    if (settled.status == settle_status::stopped) signo = caught_signal.load();
    if (journal.gone()) return journal_lost(run, journal, request);
    if (settled.status == settle_status::gave_up) {
        std::fprintf(stderr, "clue20-tool generate: %s; the puzzles found are kept in %s\n",
                     printable(run.error()).c_str(), printable(journal.path()).c_str());
        return exit_trouble;
    }
    if (signo != 0) {
        say_stopped(signo, run, journal, request);
        return 128 + signo;
    }

    std::string warning;
    if (!finish_run(request.plan, run.found(), request.format, request.out, journal, error, warning)) {
        // A journal beside a file is named after it, and resumes under any output: renamed
        // for another file, it finishes the run there without a search.
        std::fprintf(stderr,
                     "clue20-tool generate: %s; the puzzles found are kept in %s. To write them to another file "
                     "FILE, rename %s to FILE.journal and run the same command with --out FILE\n",
                     printable(error).c_str(), printable(journal.path()).c_str(), printable(journal.path()).c_str());
        return exit_trouble;
    }
    if (!warning.empty()) std::fprintf(stderr, "clue20-tool generate: %s\n", printable(warning).c_str());
    const int replaced = settled.replaced;
    if (!request.quiet && replaced > 0) {
        std::fprintf(stderr, "%s on to %s next puzzle, since an earlier stream held %s\n",
                     counted(replaced, "stream went", "streams went").c_str(), replaced == 1 ? "its" : "their",
                     replaced == 1 ? "its" : "theirs");
    }
    if (!request.quiet) print_summary(run, journal, request);
    return exit_ok;
}
