// clue20-tool check: verifies result files on their own terms, one line per check, and
// collections or puzzle lines on what they carry, with a summary line per input.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "collection/collection_parse.h"
#include "collection/collection_replay.h"
#include "collection/collection_stream.h"

#include "tools/command_output.h"
#include "puzzle/repeated_puzzles.h"
#include "tools/commands.h"
#include "tools/input_file.h"
#include "tools/parallel_work.h"
#include "search/engine.h"
#include "judges/puzzle_checks.h"
#include "judges/solution_counter.h"
#include "files/result_file.h"

const option_def check_option_table[] = {
    {"--brief", nullptr, "print one summary line an input instead of every check"},
    {"--replay", nullptr,
     "also replay each collection record from its seed and method on every core and compare it whole, attempts "
     "and the solve check's counts included, which the puzzle alone does not decide"},
    // Elsewhere --min-rating and the like keep puzzles; check keeps every puzzle, and one
    // outside the levels expected fails.
    {.name = "--expect-min-rating", .value_name = "LEVEL", .help = "a puzzle easier than this fails",
     .choices_text = shared_option::every_level},
    {.name = "--expect-max-rating", .value_name = "LEVEL", .help = "a puzzle harder than this fails",
     .choices_text = shared_option::every_level},
    {.name = "--expect-difficulty", .value_name = "LEVEL", .help = "a puzzle of another level fails",
     .choices_text = shared_option::every_level},
    shared_option::made(shared_option::input_format, input_format_help),
    // The output is the same on any number of threads.
    shared_option::defaulting_text(shared_option::ranged(shared_option::threads, 1, slot_capacity), "one a hardware thread"),
};
constinit const std::span<const option_def> check_options = check_option_table;

namespace {

std::string shown_name(const std::string& path) { return path == "-" ? "standard input" : path; }

// How many puzzles passed one check and how many it ran on; for the difficulty note, how
// many puzzles each level has.
struct tally {
    std::size_t passed = 0, ran = 0, failed = 0;
    std::size_t beyond_search = 0;  // logic notes: puzzles from elsewhere the search's check cannot finish
    std::size_t no_symmetry = 0;    // symmetry notes: puzzles that claim no symmetry to check
    std::size_t levels[std::size(ladder_level_table)] = {};
};

// The level a difficulty line names: its words up to the first comma or colon, or needs
// guessing.
ladder_level level_named(const std::string& detail) {
    ladder_level level = ladder_level::guessing;
    parse_ladder_level(detail.substr(0, detail.find_first_of(",:")), level);
    return level;
}

// "symmetry 48/50", "symmetry 3/4 (1 skipped)", "symmetry 5/7 (2 with no symmetry claimed)",
// "symmetry skipped", or for the difficulty "difficulty easy 30, hard 2" (without the levels
// no puzzle has; the levels by key).
std::string tally_text(const char* name, const tally& t, std::size_t puzzles) {
    std::string s = name;
    const bool difficulty = std::string_view(name) == "difficulty";
    if (t.ran == 0) return s + (difficulty ? " none (" + std::to_string(puzzles) + " invalid)" : " skipped");
    if (difficulty) {
        const char* sep = " ";
        for (const ladder_level_def& l : ladder_level_table) {
            const std::size_t n = t.levels[static_cast<std::size_t>(l.level)];
            if (n == 0) continue;
            s += sep + std::string(l.key) + " " + std::to_string(n);
            sep = ", ";
        }
        if (t.ran < puzzles) s += " (" + std::to_string(puzzles - t.ran) + " invalid)";
        if (t.failed != 0) s += " (" + std::to_string(t.failed) + " not as expected)";
        return s;
    }
    s += " " + std::to_string(t.passed) + "/" + std::to_string(t.ran);
    if (t.beyond_search != 0) s += " (" + std::to_string(t.beyond_search) + " beyond the search's techniques)";
    if (t.no_symmetry != 0) s += " (" + std::to_string(t.no_symmetry) + " with no symmetry claimed)";
    if (t.ran < puzzles) s += " (" + std::to_string(puzzles - t.ran) + " skipped)";
    // A note fails only where the input states otherwise (minimal).
    if (std::string_view(name) == "minimal" && t.failed != 0) {
        s += " (" + std::to_string(t.failed) + " not as the record states)";
    }
    return s;
}

// "FILE: result file; format ok, ranges ok, ..."
std::string result_summary(const std::string& path, const check_report& report) {
    std::string s = shown_name(path) + ": result file";
    const char* sep = "; ";
    for (const check_line& line : report.lines) {
        s += sep + std::string(line.name) + " ";
        if (std::string_view(line.name) == "difficulty" && line.status != check_status::skipped) {
            // The level itself says more than ok.
            s += ladder_level_key(level_named(line.detail));
            if (line.status == check_status::fail) s += " (FAIL)";
        } else if (line.status == check_status::note) {
            s += line.detail.substr(0, line.detail.find(','));
        } else {
            s += line.status == check_status::ok ? "ok" : line.status == check_status::fail ? "FAIL" : "skipped";
        }
        sep = ", ";
    }
    return s + "\n";
}


// A window of puzzles with what checking them gave, in input order.
struct checked_window {
    std::vector<puzzle_entry> puzzles;
    std::vector<check_report> reports;
    std::vector<repeat_keys> keys;
};

// The checks of the puzzles of a collection or of puzzle lines, taken a batch at a time: each
// one's report unless `brief`, and at the end the summary line.

class puzzle_checks_run {
public:
    puzzle_checks_run(const std::string& path, const check_request& request, std::FILE* err)
        : path_(path), brief_(request.brief), expected_(request.expected), err_(err), repeats_(only_solution),
          threads_(std::max(1u, std::min<unsigned>(request.threads, slot_capacity))) {}

    puzzle_checks_run(const puzzle_checks_run&) = delete;
    puzzle_checks_run& operator=(const puzzle_checks_run&) = delete;
    ~puzzle_checks_run() { wait_for_checking(); }

    // Checks the puzzles; their reports go to `text` unless brief. The puzzles are checked in
    // windows on every thread, by a thread of their own and its helpers, and taken in input
    // order: while one window is checked, the one before it is taken, and when add returns
    // the last window is still being checked, so that the next piece of a streamed input is
    // read meanwhile. The next add, or finish, takes it.
    // A window is 2048 puzzles a thread, so that the threads seldom wait for the last puzzle
    // of one, and at most 8192, since its reports are held whole (about 0.7 KB a puzzle).
    void add(const std::vector<puzzle_entry>& puzzles, std::string& text) {
        const std::size_t window = std::min<std::size_t>(2048 * threads_, 8192);
        for (std::size_t from = 0; from < puzzles.size(); from += window) {
            const std::size_t to = std::min(puzzles.size(), from + window);
            wait_for_checking();
            checked_window& fresh = windows_[last_ ^ 1];
            fresh.puzzles.assign(puzzles.begin() + static_cast<std::ptrdiff_t>(from),
                                 puzzles.begin() + static_cast<std::ptrdiff_t>(to));
            checking_ = std::thread([this, &fresh] { check_window(fresh); });
            take_window(windows_[last_], text);
            last_ ^= 1;
        }
    }

    // The summary line, after the count of the repeats not named; the status: 1 when a
    // check failed for some puzzle, else 0.
    int finish(std::string& text) {
        wait_for_checking();
        take_window(windows_[last_], text);
        if (const std::string more = repeats_.unshown_repeats_text(); !more.empty()) {
            std::fprintf(err_, "clue20-tool check: warning: %s\n", more.c_str());
        }
        text += shown_name(path_) + ": " + std::to_string(count_) + (count_ == 1 ? " puzzle" : " puzzles");
        const std::size_t distinct = repeats_.distinct(), forms = repeats_.distinct_forms();
        if (distinct != count_ || forms != distinct) {
            text += " (" + std::to_string(distinct) + " distinct";
            if (forms != distinct) text += ", " + std::to_string(forms) + " up to equivalence";
            text += ")";
        }
        const char* sep = "; ";
        for (std::size_t k = 0; k < tallies_.size(); ++k) {
            text += sep + tally_text(names_[k], tallies_[k], count_);
            sep = ", ";
        }
        text += "\n";
        return status_;
    }

private:
    // Checks a window's puzzles into its reports and repeat keys, a given count at a time: the
    // engine's clue count is shared by its slots, so the first puzzle of a count is checked
    // alone (which sets it) and the rest of that count on every thread, each on a slot of its
    // own.
    void check_window(checked_window& w) const {
        const std::vector<puzzle_entry>& puzzles = w.puzzles;
        w.reports.assign(puzzles.size(), check_report{});
        w.keys.assign(puzzles.size(), repeat_keys{});
        std::vector<std::size_t> order[cell_count + 1];
        for (std::size_t i = 0; i < puzzles.size(); ++i) {
            const auto givens = std::count_if(puzzles[i].givens.begin(), puzzles[i].givens.end(),
                                              [](std::uint8_t d) { return d != 0; });
            order[givens].push_back(i);
        }
        const auto check_one = [&](std::size_t i, unsigned slot) {
            cell_grid only;
            w.reports[i] = run_puzzle_checks(puzzles[i], expected_, static_cast<std::uint8_t>(slot), &only);
            w.keys[i] = repeat_keys_of(puzzles[i].givens, only[0] != 0 ? &only : nullptr);
            if (brief_) keep_what_is_counted(w.reports[i]);
        };
        for (const std::vector<std::size_t>& same : order) {
            if (same.empty()) continue;
            check_one(same[0], 0);
            parallel_for(same.size() - 1, threads_, [&](std::size_t k, unsigned t) { check_one(same[k + 1], t); });
        }
    }

    void wait_for_checking() {
        if (checking_.joinable()) checking_.join();
    }

    // Takes a checked window's puzzles, if they are not taken yet.
    void take_window(checked_window& w, std::string& text) {
        for (std::size_t i = 0; i < w.puzzles.size(); ++i) take(w.puzzles[i], w.reports[i], w.keys[i], text);
        w.puzzles.clear();
    }

    // A brief run only counts its reports: of each line's detail, only what take reads is kept
    // (the difficulty's level word, and whether it starts "yes"), short enough to need no
    // memory of its own, so that a window of reports stays small.
    static void keep_what_is_counted(check_report& report) {
        for (check_line& line : report.lines) {
            if (std::string_view(line.name) == "difficulty") {
                line.detail.resize(std::min(line.detail.size(), line.detail.find_first_of(",:")));
            } else {
                line.detail = line.detail.rfind("yes", 0) == 0 ? "yes" : "";
            }
            line.detail.shrink_to_fit();
        }
    }

    // Counts one checked puzzle, in input order.
    void take(const puzzle_entry& p, const check_report& report, const repeat_keys& keys, std::string& text) {
        const repeat again = repeats_.note(shown_name(path_), p, keys);
        if (again.shown) std::fprintf(err_, "clue20-tool check: warning: %s\n", printable(again.warning).c_str());
        if (report.exit_status > status_) status_ = report.exit_status;
        ++count_;
        if (!brief_) {
            text += "puzzle " + std::to_string(count_) + " (line " + std::to_string(p.line) + ")\n" +
                    format_report(report) + "\n";
        }
        tallies_.resize(report.lines.size());
        names_.resize(report.lines.size());
        for (std::size_t k = 0; k < report.lines.size(); ++k) {
            names_[k] = report.lines[k].name;
            const check_line& line = report.lines[k];
            if (line.status == check_status::skipped) continue;
            ++tallies_[k].ran;
            // A minimal line says "yes" for a minimal puzzle, also when the record states no.
            if (line.status == check_status::ok || line.detail.rfind("yes", 0) == 0) ++tallies_[k].passed;
            if (line.status == check_status::fail) ++tallies_[k].failed;
            if (line.status == check_status::note && std::string_view(line.name) == "logic") ++tallies_[k].beyond_search;
            if (line.status == check_status::note && std::string_view(line.name) == "symmetry") ++tallies_[k].no_symmetry;
            if (std::string_view(line.name) == "difficulty") ++tallies_[k].levels[static_cast<int>(level_named(line.detail))];
        }
    }

    std::string path_;
    bool brief_;
    ladder_range expected_;
    std::FILE* err_;
    std::vector<tally> tallies_;
    std::vector<const char*> names_;
    repeat_finder repeats_;
    std::size_t count_ = 0;
    int status_ = exit_ok;
    unsigned threads_;
    // Two neighbouring windows of puzzles: the one added last, being checked (by checking_)
    // or checked and not yet taken, and the one before it, taken meanwhile.
    checked_window windows_[2];
    unsigned last_ = 0;
    std::thread checking_;
};

// `check --brief` of a file too large to hold: read a piece at a time, one summary line.
int check_streamed(const std::string& path, const check_request& request, std::FILE* out, std::FILE* err) {
    check_request brief = request;
    brief.brief = true;
    puzzle_checks_run run(path, brief, err);
    std::string unused;
    input_error error;
    const bool read = stream_puzzles(path, request.format, stream_piece_bytes,
                                     [&](const std::vector<puzzle_entry>& puzzles) { run.add(puzzles, unused); }, error);
    if (!read && error.whole_input()) {
        std::fputs(input_error_text(error, "clue20-tool check: ").c_str(), err);
        return exit_trouble;
    }
    std::string text;
    const int status = run.finish(text);
    if (!write_all(text, out)) {
        std::fprintf(err, "clue20-tool check: cannot write to standard output\n");
        return exit_trouble;
    }
    if (!read) {
        std::fputs(input_error_text(error, "clue20-tool check: ").c_str(), err);
        return exit_trouble;
    }
    return status;
}

// `check --replay`: every record of the collection at `path` found again from its seed and
// method and compared whole; one line a record that differs, then a summary line. The
// status: 1 when a record differs, 2 when the input is no collection.
int check_replayed(const std::string& path, const check_request& request, std::FILE* out, std::FILE* err) {
    std::string bytes;
    read_error e;
    if (!load_input_bytes(path, puzzle_input_max_bytes, bytes, e)) {
        std::fprintf(err, "clue20-tool check: %s\n", printable(e.message).c_str());
        return exit_trouble;
    }
    std::vector<collection_record> records;
    puzzle_format format;
    std::string error;
    if (!read_collection(bytes, records, format, error)) {
        std::fprintf(err, "clue20-tool check: --replay: %s:%s\n", printable(shown_name(path)).c_str(),
                     printable(error).c_str());
        return exit_trouble;
    }
    prepare_stream_searches();
    const unsigned threads = std::max(1u, std::min<unsigned>(request.threads, slot_capacity));
    const std::vector<std::string> differences = replay_differences(records, threads);
    std::string text;
    std::size_t differ = 0;
    const std::size_t header_lines = format == puzzle_format::csv ? 1 : 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (differences[i].empty()) continue;
        ++differ;
        text += shown_name(path) + ":" + std::to_string(i + 1 + header_lines) + ": stream " +
                std::to_string(records[i].stream) + " (seed " + std::to_string(records[i].seed) + ", " +
                method_text(records[i].method, records[i].aim) + "): replay FAIL: " + differences[i] + "\n";
    }
    text += shown_name(path) + ": replay " + std::to_string(records.size() - differ) + "/" +
            std::to_string(records.size()) + " records found again whole from their seeds\n";
    if (!write_all(text, out)) {
        std::fprintf(err, "clue20-tool check: cannot write to standard output\n");
        return exit_trouble;
    }
    return differ == 0 ? exit_ok : exit_puzzle_failed;
}

}  // namespace

int check_file(const std::string& path, const check_request& request, std::FILE* out, std::FILE* err) {
    // One summary line needs no more than a piece at a time: a named file of puzzles is read
    // so, whatever its size, and never held whole.
    // (One that cannot be read is left to the whole-file reader, which says why.)
    struct stat st {};
    const bool readable = path != "-" && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                          ::access(path.c_str(), R_OK) == 0;
    if (request.brief && !request.replay && readable && request.format != puzzle_format::result &&
        (request.format != puzzle_format::detect || !file_looks_like_result_file(path))) {
        return check_streamed(path, request, out, err);
    }
    input_file input;
    std::string error;
    if (!load_input_file(path, request.format, input, error)) {
        // One summary line needs no more than a puzzle at a time: a file of any size will do.
        if (input.too_large && request.brief && path != "-") return check_streamed(path, request, out, err);
        std::fprintf(err, "clue20-tool check: %s\n", printable(error).c_str());
        return exit_trouble;
    }
    std::string text;
    int status = exit_ok;
    if (input.result) {
        const check_report report = run_checks(input.bytes, request.expected);
        text = request.brief ? result_summary(path, report) : format_report(report);
        status = report.exit_status;
    } else {
        puzzle_checks_run run(path, request, err);
        run.add(input.puzzles, text);
        status = run.finish(text);
    }
    if (!write_all(text, out)) {
        std::fprintf(err, "clue20-tool check: cannot write to standard output\n");
        return exit_trouble;
    }
    if (input.bad_lines.bad_line_count != 0) {
        std::fputs(input_error_text(input.bad_lines, "clue20-tool check: ").c_str(), err);
        return exit_trouble;
    }
    if (request.replay && !input.result) status = std::max(status, check_replayed(path, request, out, err));
    return status;
}

int check_file(const std::string& path, std::FILE* out, std::FILE* err) { return check_file(path, {}, out, err); }

int check_files(const std::vector<std::string>& paths, const check_request& request, std::FILE* out,
                std::FILE* err) {
    // Without --brief, several inputs are told apart by a header line each.
    return for_each_input(paths, request.brief ? input_headers::none : input_headers::blank_between, "check", out,
                          err, [&](const std::string& path) { return check_file(path, request, out, err); });
}

int run_check(const command_def&, const parsed_args& args) {
    check_request request;
    request.brief = args.has("--brief");
    request.replay = args.has("--replay");
    request.expected = ladder_options(args, "--expect-");
    request.format = input_format_option(args);
    request.threads = threads_option(args);
    const std::vector<std::string> paths =
        args.positional.empty() ? std::vector<std::string>{result_file_name} : args.positional;
    return check_files(paths, request, stdout, stderr);
}
