// clue20-tool transform: equivalent copies of puzzles (digits renamed, the grid turned,
// mirrored and its lines reordered) with their solutions moved alike, and easier puzzles made
// by giving more of the solution in whole symmetric orbits.
#include <cstdio>
#include <string>
#include <vector>

#include <pcg_random.hpp>

#include "files/replace_file.h"
#include "judges/easier_puzzle.h"
#include "judges/ladder.h"
#include "judges/ladder_words.h"
#include "judges/solution_counter.h"
#include "puzzle/grid_transform.h"
#include "puzzle/layout_symmetry.h"
#include "puzzle/puzzle_input.h"
#include "text/text.h"
#include "tools/command_output.h"
#include "tools/commands.h"
#include "tools/input_file.h"
#include "tools/parallel_work.h"
#include "search/engine.h"

namespace {

constexpr puzzle_format transform_formats[] = {puzzle_format::csv, puzzle_format::jsonl, puzzle_format::lines};

}  // namespace

const option_def transform_option_table[] = {
    {.name = "--copies", .value_name = "K", .help = "transformed copies of each puzzle",
     .range = integer_range{0, 1000}, .default_value = 1, .default_text = "1; 0 with --add-givens"},
    shared_option::defaulting_text(shared_option::seed, "drawn afresh and printed"),
    {.name = "--keep-symmetry", .value_name = nullptr,
     .help = "draw only transformations that keep each puzzle's layout kind"},
    {.name = "--add-givens", .value_name = "N",
     .help = "first make each puzzle easier: N givens, adding whole symmetric orbits of its solution "
             "(single cells for a puzzle of no symmetry)",
     .range = integer_range{1, 81}},
    shared_option::made(shared_option::defaulting_text(shared_option::format, "csv"),
                        [] { return "output as " + format_list(transform_formats); }),
    shared_option::made(shared_option::input_format, [] { return "read the inputs as " + format_list(input_formats); }),
    shared_option::defaulting_text(shared_option::out, "-"),
    shared_option::noted(shared_option::quiet, "no seed line, no summary"),
    // The output is the same on any number of threads.
    shared_option::defaulting_text(shared_option::ranged(shared_option::threads, 1, slot_capacity), "one a hardware thread"),
};
constinit const std::span<const option_def> transform_options = transform_option_table;

namespace {

struct transform_request {
    int copies = 1;
    int add_givens = 0;  // 0: none
    bool keep_symmetry = false;
    std::int32_t seed = 0;
    bool seed_drawn = false;
    puzzle_format format = puzzle_format::csv;
    puzzle_format in = puzzle_format::detect;
    std::string out = "-";
    bool quiet = false;
    unsigned threads = 1;
};

// One puzzle written: its givens, solution and where it came from.
struct made_puzzle {
    // Always a matching pair: whatever moves the givens must move the solution too, and givens
    // added to a puzzle come from this solution.
    cell_grid givens, solution;
    std::string source;
    std::size_t line = 0;
    int copy = 0;             // 0: the puzzle itself (made easier), else the copy's number
    std::string transform;    // how it was made from the input's puzzle
};

std::string csv_header() { return "puzzle,solution,kind,difficulty,scale,hardest,source,line,copy,transform\n"; }

// A made puzzle as a line: its difficulty is the human technique ladder's (judges/ladder.h),
// as solve gives it: the level's key, the scale with one decimal and the hardest technique's
// column, those two empty (null) when the ladder took no step.
std::string format_made(const made_puzzle& m, puzzle_format format) {
    if (format == puzzle_format::lines) return puzzle_text(m.givens) + "\n";
    const ladder_result judged = ladder_rate(m.givens);
    const int kind = layout_kind_of(m.givens);
    const std::string kind_text = kind < 0 ? "" : std::to_string(kind);
    const std::string level = ladder_level_key(judged.level);
    const bool stepped = ladder_step_total(judged) > 0;
    const std::string scale = stepped ? scale_text(judged.scale) : "";
    const std::string hardest = hardest_column(judged);
    if (format == puzzle_format::csv) {
        return puzzle_text(m.givens) + "," + puzzle_text(m.solution) + "," + kind_text + "," + level + "," + scale +
               "," + hardest + "," + csv_field(m.source) + "," + std::to_string(m.line) + "," +
               std::to_string(m.copy) + "," + csv_field(m.transform) + "\n";
    }
    return "{\"puzzle\":\"" + puzzle_text(m.givens) + "\",\"solution\":\"" + puzzle_text(m.solution) +
           "\",\"kind\":" + (kind < 0 ? "null" : kind_text) + ",\"difficulty\":\"" + level +
           "\",\"scale\":" + (stepped ? scale : "null") + ",\"hardest\":" +
           (stepped ? json_string(hardest) : "null") + ",\"source\":" + json_string(m.source) +
           ",\"line\":" + std::to_string(m.line) + ",\"copy\":" + std::to_string(m.copy) +
           ",\"transform\":" + json_string(m.transform) + "}\n";
}

transform_request read_request(const parsed_args& args) {
    transform_request r;
    r.add_givens = args.has("--add-givens") ? static_cast<int>(integer_option(args, "--add-givens")) : 0;
    r.copies = args.has("--copies") || r.add_givens == 0 ? static_cast<int>(integer_option(args, "--copies")) : 0;
    if (r.copies == 0 && r.add_givens == 0) throw usage_error{"--copies 0 makes nothing without --add-givens"};
    r.keep_symmetry = args.has("--keep-symmetry");
    r.seed_drawn = !args.has("--seed");
    r.seed = r.seed_drawn ? fresh_seed() : static_cast<std::int32_t>(integer_option(args, "--seed"));
    r.format = format_option(args, "--format", transform_formats, puzzle_format::csv, "takes");
    r.in = input_format_option(args);
    r.out = text_option(args, "--out");
    r.quiet = args.has("--quiet");
    r.threads = threads_option(args);
    return r;
}

// What a puzzle needs before its copies are drawn, none of it drawn at random.
struct prepared {
    cell_grid solution;
    std::string failure;  // why it is skipped; "" when it is not
    easier_puzzle easier;
    ladder_result before;  // the ladder's verdict before givens were added
};

// The puzzle's only solution and, with --add-givens, the easier puzzle and how hard it was
// before; or, in `failure`, why it is skipped instead.
void prepare_puzzle(const puzzle_entry& e, const transform_request& request, prepared& r) {
    r.failure.clear();
    const int solutions = count_solutions(e.givens, 2, &r.solution);
    if (solutions != 1) {
        r.failure = solutions == 0 ? "it has no solution" : "it has more than one solution";
        return;
    }
    if (e.has_solution && e.solution != r.solution) {
        r.failure = "the solution it carries is not its only solution";
        return;
    }
    if (request.add_givens == 0) return;
    // A pattern of its own is judged by its cells, as a puzzle without a kind is; givens of
    // no symmetry have none to keep: they gain cells one at a time.
    const int kind = symmetry_kind_of(e);
    std::string why;
    if (!add_givens(e.givens, r.solution, kind < 0 ? no_symmetry_kind : kind, request.add_givens, r.easier, why)) {
        r.failure = why;
        return;
    }
    r.before = ladder_rate(e.givens);
}

}  // namespace

int run_transform(const command_def&, const parsed_args& args) {
    const transform_request request = read_request(args);
    std::vector<std::string> inputs = args.positional;
    if (inputs.empty()) inputs.push_back("-");
    // Before any work: an output that cannot take the puzzles, or that is one of the inputs
    // under any name, is refused now.
    output_target target;
    std::string error;
    if (!target.check(request.out, error, inputs)) {
        std::fprintf(stderr, "clue20-tool transform: --out %s\n", printable(error).c_str());
        return exit_trouble;
    }
    if (!request.quiet && request.seed_drawn && request.copies > 0) {
        std::fprintf(stderr, "seed %d (give --seed %d to make these copies again)\n", request.seed, request.seed);
    }
    // Seeded as a worker is: with the 32-bit value of the seed.
    pcg64 g(static_cast<std::uint32_t>(request.seed));
    int status = exit_ok;
    std::string text = request.format == puzzle_format::csv ? csv_header() : "";
    std::size_t read = 0, made = 0;
    for (const std::string& path : inputs) {
        std::vector<puzzle_entry> entries;
        input_error bad;
        if (!load_puzzles(path, request.in, entries, bad)) {
            // The bad lines are named; the good puzzles are still transformed.
            std::fputs(input_error_text(bad, "clue20-tool transform: ").c_str(), stderr);
            status = exit_trouble;
        }
        const std::string source = path == "-" ? "standard input" : path;
        // A window of puzzles at a time: each solved (and made easier) on every thread, then
        // taken in input order, which draws the copies' transformations from the one
        // generator in that order; then every puzzle made is rated on every thread and
        // written in order.
        const std::size_t window = 256 * std::max(1u, request.threads);
        std::vector<prepared> ready(std::min(window, entries.size()));
        std::vector<made_puzzle> made_here;
        std::vector<std::string> texts;
        for (std::size_t from = 0; from < entries.size(); from += window) {
            const std::size_t to = std::min(entries.size(), from + window);
            parallel_for(to - from, request.threads, [&](std::size_t k, unsigned) {
                prepare_puzzle(entries[from + k], request, ready[k]);
            });
            made_here.clear();
            for (std::size_t i = from; i < to; ++i) {
                const puzzle_entry& e = entries[i];
                const prepared& r = ready[i - from];
                ++read;
                if (!r.failure.empty()) {
                    std::fprintf(stderr, "clue20-tool transform: %s:%zu: skipped: %s\n", printable(source).c_str(),
                                 e.line, r.failure.c_str());
                    if (status == exit_ok) status = exit_puzzle_failed;
                    continue;
                }
                // A pattern of its own is judged by its cells, as a puzzle without a kind is.
                const int kind = symmetry_kind_of(e);
                made_puzzle base{e.givens, r.solution, source, e.line, 0, "none"};
                if (request.add_givens != 0) {
                    if (!request.quiet) {
                        std::fprintf(stderr, "%s:%zu: %d givens, %s (was %s)\n", printable(source).c_str(), e.line,
                                     request.add_givens, ladder_verdict_text(r.easier.judged).c_str(),
                                     ladder_verdict_text(r.before).c_str());
                    }
                    base.givens = r.easier.givens;
                    base.transform = std::to_string(request.add_givens) + " givens";
                    if (request.copies == 0) made_here.push_back(base);
                }
                for (int c = 1; c <= request.copies; ++c) {
                    const grid_transform t = draw_transform(g, request.keep_symmetry ? kind : -1);
                    made_here.push_back({apply_transform(t, base.givens), apply_transform(t, base.solution), source,
                                         e.line, c,
                                         (request.add_givens != 0 ? base.transform + " / " : "") + transform_text(t)});
                }
            }
            texts.assign(made_here.size(), std::string());
            parallel_for(made_here.size(), request.threads,
                         [&](std::size_t k, unsigned) { texts[k] = format_made(made_here[k], request.format); });
            for (const std::string& t : texts) text += t;
            made += made_here.size();
        }
    }
    if (!write_file_replacing(request.out, text, error)) {
        std::fprintf(stderr, "clue20-tool transform: %s\n", printable(error).c_str());
        return exit_trouble;
    }
    if (!request.quiet) {
        const std::string seed = request.copies > 0 ? "; seed " + std::to_string(request.seed) : "";
        std::fprintf(stderr, "%zu puzzle%s read, %zu written%s\n", read, read == 1 ? "" : "s", made, seed.c_str());
    }
    return status;
}
