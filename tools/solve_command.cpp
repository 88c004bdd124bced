// clue20-tool solve: every puzzle of the inputs with its solution (or how many there are, or
// why there is none) and its difficulty, as lines for people or as csv or jsonl for programs;
// with --steps, the deductions a person would make; a summary on stderr.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "judges/difficulty.h"
#include "judges/ladder.h"
#include "judges/ladder_words.h"
#include "puzzle/puzzle.h"
#include "puzzle/puzzle_input.h"
#include "judges/rating.h"
#include "puzzle/result_reader.h"
#include "judges/solution_counter.h"
#include "judges/solve_steps.h"
#include "tools/command_output.h"
#include "tools/commands.h"
#include "tools/input_file.h"
#include "tools/parallel_work.h"
#include "search/engine.h"
#include "text/text.h"

namespace {

// The formats of solve_output_formats (puzzle/formats.h) for people, then those for programs.
constexpr std::span<const puzzle_format> people_formats = std::span(solve_output_formats).first(1);
constexpr std::span<const puzzle_format> program_formats = std::span(solve_output_formats).subspan(1);

}  // namespace

const option_def solve_option_table[] = {
    {.name = "--format", .value_name = "FORMAT", .default_text = "text",
     .made_help = [] {
         return "output as " + format_list(people_formats) + " (for people), " + format_list(program_formats) +
                " (for programs)";
     }},
    shared_option::made(shared_option::input_format, [] { return "read the inputs as " + format_list(input_formats); }),
    {.name = "--limit", .value_name = "N",
     .help = "count the solutions of a puzzle up to N; past that it has 'more than N'",
     .range = integer_range{2, 1000000}, .default_value = 1000},
    {.name = "--no-rating", .value_name = nullptr,
     .help = "count and solve only, without the difficulty: the quickest answer to which puzzles have one solution"},
    {.name = "--steps", .value_name = nullptr,
     .help = "after each puzzle, the deductions a person makes, one a line, then the grid (text only)"},
    shared_option::noted(shared_option::quiet, "no summary line"),
    // The output is the same on any number of threads.
    shared_option::defaulting_text(shared_option::ranged(shared_option::threads, 1, slot_capacity), "one a hardware thread"),
    CLUE20_DIFFICULTY_OPTIONS,
};
constinit const std::span<const option_def> solve_options = solve_option_table;

namespace {

// Clashing pairs named in a puzzle's line; the rest are counted. A program's record lists
// them all: 81 cells with 20 peers each make at most 810 pairs.
constexpr int clashes_shown = 5;
constexpr int clashes_at_most = 810;

struct solved_puzzle {
    int solutions = 0;  // counted up to the limit + 1: more than the limit
    cell_grid first = {};
    ladder_result ladder;  // the difficulty: the human technique ladder's verdict
    puzzle_rating rating;  // the check's techniques, for the rating and score columns
    int score = 0;         // shown when that rating completes the puzzle
    int clash_total = 0;
    given_clash clashes[clashes_at_most];
    std::vector<ladder_step> steps;  // with --steps

    bool valid() const { return solutions == 1; }
    bool by_ladder() const { return valid() && ladder.level != ladder_level::guessing; }
    bool scored() const { return valid() && rating.level != rating_level::beyond; }
};

void solve_one(const puzzle_entry& p, const solve_request& request, solved_puzzle& s) {
    s.solutions = count_solutions(p.givens, request.limit + 1, &s.first);
    s.steps.clear();
    // Without the rating (--no-rating), counted and solved only.
    s.ladder = request.rate ? ladder_rate(p.givens, request.steps ? &s.steps : nullptr) : ladder_result{};
    s.rating = request.rate ? rate_puzzle(p.givens) : puzzle_rating{};
    s.score = request.rate ? difficulty_score(s.rating) : 0;
    s.clash_total = s.solutions == 0 ? given_clashes(p.givens, s.clashes, clashes_at_most) : 0;
}

// What a person reads after the puzzle's name: its solution and difficulty, or why it is
// invalid.
std::string result_words(const solved_puzzle& s, int limit, bool rated) {
    if (s.valid() && !rated) return puzzle_text(s.first);
    if (s.valid()) {
        const std::string counts = ladder_counts_text(s.ladder);
        return puzzle_text(s.first) + " " + ladder_verdict_text(s.ladder) + (counts.empty() ? "" : " (" + counts + ")");
    }
    if (s.solutions > limit) return "invalid: more than " + std::to_string(limit) + " solutions";
    if (s.solutions > 1) return "invalid: " + std::to_string(s.solutions) + " solutions";
    if (s.clash_total == 0) return "invalid: no solution";
    return "invalid: no solution, " + clash_text(s.clashes, std::min(s.clash_total, clashes_shown), s.clash_total);
}

// The result column as it has always read: the solution, "no solution" or "several solutions".
std::string result_field(const solved_puzzle& s) {
    if (s.solutions == 0) return "no solution";
    if (s.solutions > 1) return "several solutions";
    return puzzle_text(s.first);
}

// The exact count, or the limit when there are more (solutions_capped says so).
std::string solutions_field(const solved_puzzle& s, int limit) { return std::to_string(std::min(s.solutions, limit)); }

// The clashing pairs as a JSON list of cell pairs: [["r1c2","r1c8"],["r3c4","r9c4"]].
std::string clash_list(const solved_puzzle& s) {
    std::string list = "[";
    for (int k = 0; k < std::min(s.clash_total, clashes_at_most); ++k) {
        list += std::string(k == 0 ? "" : ",") + "[\"" + cell_name(s.clashes[k].first) + "\",\"" +
                cell_name(s.clashes[k].second) + "\"]";
    }
    return list + "]";
}

// The steps under a puzzle's line, numbered, then how the solve ended and the grid: when
// solved, the puzzle and its solution side by side, row by row, which every reader takes back
// as the puzzle with its solution, so that this output fed to `solve` again is the same
// puzzle; when stuck, the grid so far.
std::string steps_block(const puzzle_entry& p, const solved_puzzle& s) {
    if (s.clash_total != 0) return "";
    std::string text;
    for (std::size_t k = 0; k < s.steps.size(); ++k) {
        text += "  " + std::to_string(k + 1) + ". " + s.steps[k].text + "\n";
    }
    const ladder_board_end end = replay_ladder_steps(p.givens, s.steps);
    text += "  " + ladder_end_text(s.ladder, end) + "\n";
    if (!s.ladder.solved()) return text + grid_block(end.filled, "  ");
    const std::string puzzle = puzzle_text(p.givens), solution = puzzle_text(end.filled);
    for (std::size_t r = 0; r < 9; ++r) text += "  " + puzzle.substr(r * 9, 9) + "  " + solution.substr(r * 9, 9) + "\n";
    return text;
}

std::string format_record(const solve_request& request, const std::string& source, const puzzle_entry& p,
                          const solved_puzzle& s) {
    std::string out;
    // The givens that clash, as the lines say them but every pair; empty when none do.
    const std::string clashes =
        s.clash_total == 0 ? "" : clash_text(s.clashes, std::min(s.clash_total, clashes_at_most), s.clash_total);
    const bool capped = s.solutions > request.limit;
    // Only a puzzle with one solution has a rating: an invalid one's fields are empty (null),
    // and so are a valid one's without the rating (--no-rating).
    const std::string none = request.format == puzzle_format::jsonl ? "null" : "";
    const bool rated = s.valid() && request.rate;
    if (request.format != puzzle_format::csv && request.format != puzzle_format::jsonl) {  // text
        out = escape_bytes(source, 4096) + ":" + std::to_string(p.line) + " " + result_words(s, request.limit, request.rate) + "\n";
        if (request.steps) out += steps_block(p, s);
        return out;
    }
    // The fields in order, each as csv writes it and as jsonl does; an invalid puzzle's
    // ladder, rating and score fields are empty (null), and so is the hardest technique of a
    // puzzle that took no step.
    const bool json = request.format == puzzle_format::jsonl;
    const auto text = [&](const std::string& value) { return json ? json_string(value) : csv_field(value); };
    const std::string hardest = hardest_column(s.ladder);
    std::vector<std::pair<const char*, std::string>> fields = {
        {"source", text(source)},
        {"line", std::to_string(p.line)},
        {"puzzle", text(puzzle_text(p.givens))},
        {"result", text(result_field(s))},
        {"difficulty", rated      ? text(ladder_level_key(s.ladder.level))
                       : s.valid() ? none
                       : json      ? "\"invalid\""
                                   : "invalid"},
        {"scale", rated && ladder_step_total(s.ladder) > 0 ? scale_text(s.ladder.scale) : none},
        {"hardest", rated && !hardest.empty() ? text(hardest) : none},
    };
    for (const technique_def& t : technique_table) {
        fields.emplace_back(t.column, rated ? std::to_string(s.ladder.counts[t.id]) : none);
    }
    fields.emplace_back("rating", rated ? text(rating_name(s.rating.level)) : none);
    fields.emplace_back("score", rated && s.scored() ? std::to_string(s.score) : none);
    fields.emplace_back("solutions", solutions_field(s, request.limit));
    fields.emplace_back("solutions_capped", json ? (capped ? "true" : "false") : (capped ? "yes" : "no"));
    fields.emplace_back("clashes", json ? clash_list(s) : csv_field(clashes));
    out = json ? "{" : "";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ',';
        if (json) out += json_string(fields[i].first) + ":";
        out += fields[i].second;
    }
    return out + (json ? "}" : "") + "\n";
}

// The csv header row: the names of format_record's fields, in its order.
std::string csv_header() {
    std::string header = "source,line,puzzle,result,difficulty,scale,hardest";
    for (const technique_def& t : technique_table) header += std::string(",") + t.column;
    return header + ",rating,score,solutions,solutions_capped,clashes\n";
}

// What the summary counts.
struct solve_tally {
    long long puzzles = 0;
    long long valid = 0;
    long long by_ladder = 0;  // valid, and completed by the ladder without guessing
    long long several = 0;
    long long none = 0;
    long long printed = 0;
};

// "43 puzzles, 28 valid (26 solved without guessing), 15 invalid (13 with several solutions,
// 2 with no solution), 12 printed (medium to hard) in 0.21 s, 205 puzzles/s".
std::string summary_text(const solve_tally& t, const solve_request& request, double seconds) {
    std::string text = counted(t.puzzles, "puzzle", "puzzles") + ", " + std::to_string(t.valid) + " valid";
    if (t.valid > 0 && request.rate) text += " (" + std::to_string(t.by_ladder) + " solved without guessing)";
    text += ", " + std::to_string(t.several + t.none) + " invalid";
    if (t.several + t.none > 0) {
        text += " (" + std::to_string(t.several) + " with several solutions, " + std::to_string(t.none) +
                " with no solution)";
    }
    if (request.filter) {
        text += ", " + std::to_string(t.printed) + " printed (" + ladder_range_text(request.range) + ")";
    }
    char timing[64];
    std::snprintf(timing, sizeof timing, " in %.2f s", seconds);
    text += timing;
    if (t.puzzles > 0 && seconds > 0) {
        std::snprintf(timing, sizeof timing, ", %.0f puzzles/s", static_cast<double>(t.puzzles) / seconds);
        text += timing;
    }
    return text;
}

}  // namespace

int solve_files(const std::vector<std::string>& paths, const solve_request& request, std::FILE* out,
                std::FILE* err) {
    const auto started = std::chrono::steady_clock::now();
    const auto cannot_write = [&] {
        std::fprintf(err, "clue20-tool solve: cannot write to standard output\n");
        return exit_trouble;
    };
    if (request.format == puzzle_format::csv && !write_all(csv_header(), out)) return cannot_write();
    int status = exit_ok;
    bool write_failed = false;
    solve_tally tally;
    // A thread's scratch, and what the calling thread needs of each puzzle of a window to
    // count it and write it, in input order.
    std::vector<std::unique_ptr<solved_puzzle>> scratch;
    for (unsigned t = 0; t < std::max(1u, request.threads); ++t) scratch.push_back(std::make_unique<solved_puzzle>());
    struct outcome {
        std::string text;  // the record when printed
        int solutions = 0;
        bool by_ladder = false;
        bool printed = false;
    };
    std::vector<outcome> outcomes;
    for (const std::string& path : paths) {
        // Read a piece at a time, so that an input of any size is solved, puzzle by puzzle.
        input_error error;
        const bool read = stream_puzzles(path, request.in, stream_piece_bytes, [&](const std::vector<puzzle_entry>& puzzles) {
            if (write_failed) return;
            // Windows of some thousands of puzzles a thread: solved on every thread, then
            // counted and written in order.
            const std::size_t window = 4096 * std::max(1u, request.threads);
            outcomes.resize(std::min(2 * window, puzzles.size()));
            std::string text;
            write_failed = !windowed_for(puzzles.size(), window, request.threads,
                [&](std::size_t i, unsigned t) {
                    solved_puzzle& s = *scratch[t];
                    outcome& o = outcomes[i % (2 * window)];
                    solve_one(puzzles[i], request, s);
                    o.solutions = s.solutions;
                    o.by_ladder = s.by_ladder();
                    // A filter keeps the valid puzzles of its levels; the invalid still count.
                    o.printed = !request.filter || (s.valid() && request.range.holds(s.ladder.level));
                    o.text = o.printed ? format_record(request, path, puzzles[i], s) : std::string();
                },
                [&](std::size_t i) {
                    const outcome& o = outcomes[i % (2 * window)];
                    ++tally.puzzles;
                    if (o.solutions == 1) {
                        ++tally.valid;
                        if (o.by_ladder) ++tally.by_ladder;
                    } else {
                        ++(o.solutions == 0 ? tally.none : tally.several);
                        if (status == exit_ok) status = exit_puzzle_failed;
                    }
                    if (!o.printed) return true;
                    ++tally.printed;
                    text += o.text;
                    if (text.size() >= (1u << 16)) {
                        if (!write_all(text, out)) return false;
                        text.clear();
                    }
                    return true;
                });
            if (!write_failed) write_failed = !write_all(text, out);
        }, error);
        if (write_failed) return cannot_write();
        if (!read) {
            std::fputs(input_error_text(error, "clue20-tool solve: ").c_str(), err);
            status = exit_trouble;
        }
    }
    if (std::fflush(out) != 0) return cannot_write();
    if (!request.quiet) {
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
        std::fprintf(err, "clue20-tool solve: %s\n", summary_text(tally, request, seconds.count()).c_str());
    }
    return status;
}

int run_solve(const command_def&, const parsed_args& args) {
    solve_request request;
    // `lines` names one 81-character puzzle a line wherever else a format is named.
    static constexpr const char* lines_name[] = {"lines"};
    if (args.has("--format") && find_name(args.values.at("--format"), lines_name) == 0) {
        throw usage_error{"solve writes its lines for people as --format text; lines is a puzzle a line, "
                          "as generate writes it"};
    }
    request.format = format_option(args, "--format", solve_output_formats, request.format);
    request.in = format_option(args, "--input-format", input_formats_or_detect, request.in);
    request.limit = static_cast<int>(integer_option(args, "--limit"));
    request.steps = args.has("--steps");
    if (request.steps && request.format != puzzle_format::text) {
        throw usage_error{"--steps prints lines for people: give it without --format " + format_list(program_formats)};
    }
    request.rate = !args.has("--no-rating");
    if (!request.rate && request.steps) throw usage_error{"--no-rating leaves out the deductions: give it without --steps"};
    request.quiet = args.has("--quiet");
    request.threads = threads_option(args);
    request.range = ladder_options(args);
    request.filter = args.has("--min-rating") || args.has("--max-rating") || args.has("--difficulty");
    if (!request.rate && request.filter) {
        throw usage_error{"--no-rating leaves out the difficulty, which a level filter needs: give one or the other"};
    }
    std::vector<std::string> paths = args.positional;
    if (paths.empty()) paths.push_back("-");
    return solve_files(paths, request, stdout, stderr);
}
