// clue20-tool show: puzzles as people want to see them: a drawn grid, the two lines that
// puzzle programs exchange, or a printable SVG page.

#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/command_output.h"
#include "tools/commands.h"
#include "tools/input_file.h"
#include "files/replace_file.h"
#include "files/result_file.h"
#include "judges/puzzle_checks.h"
#include "render/puzzle_render.h"
#include "judges/difficulty.h"
#include "judges/ladder_words.h"
#include "puzzle/result_reader.h"
#include "judges/solution_counter.h"
#include "judges/solve_steps.h"
#include "puzzle/layout_symmetry.h"

const option_def show_option_table[] = {
    {"--line", nullptr, "print two lines a puzzle: the puzzle ('.' = empty) and its solution ('-' without a single one)"},
    {"--svg", "OUT", "write an SVG of the grid to OUT instead, for a layout program ('-': standard output)"},
    {"--svg-folder", "DIR", "write an SVG of each puzzle into DIR instead: puzzle-001.svg, ..."},
    {.name = "--number", .value_name = "N", .help = "with --svg: draw the input's puzzle N (from 1)",
     .range = integer_range{1, 1'000'000'000}},
    {"--solution", nullptr, "with --svg: draw the solution, the givens in bold; with --svg-folder: beside each puzzle"},
    {"--caption", nullptr, "with --svg or --svg-folder: the difficulty and symmetry in words under the grid"},
    {.name = "--svg-text", .value_name = "HOW",
     .help = "with --svg or --svg-folder: text (live text in a common face) or paths (every character as an outline)",
     .default_text = "text"},
    // With --svg-folder, any of these numbers the files as book numbers its puzzles.
    book_order_option,
    book_start_option,
    shared_option::defaulting_text(shared_option::distinct, "exact: a book prints a puzzle once, repeats named"),
    book_lang_option,
    CLUE20_DIFFICULTY_OPTIONS,
    shared_option::made(shared_option::input_format, input_format_help),
};
constinit const std::span<const option_def> show_options = show_option_table;

namespace {

// Clashing pairs named in a header; the rest are counted.
constexpr int clashes_named = 5;

// A puzzle read from a collection or puzzle lines, with the solution that is shown: the
// stored one, else the only one when there is exactly one.
struct shown_puzzle {
    const puzzle_entry& entry;
    int solutions = 1;  // 0, 1 or 2 (two or more)
    cell_grid solved = {};
    // What is wrong with the stored solution, which is then not shown; "" when it holds.
    std::string fault;

    explicit shown_puzzle(const puzzle_entry& e) : entry(e) {
        if (e.has_solution) {
            solved = e.solution;
            fault = stored_solution_fault(e.givens, e.solution);
            return;
        }
        solutions = count_solutions(e.givens, 2, &solved);
    }
    const cell_grid* solution() const { return solutions == 1 && fault.empty() ? &solved : nullptr; }

    // "24 givens, half turn (layout kind 2), medium, score 84" ("22 givens, a pattern of its
    // own, easy, ..." for a pattern's record or kind 4), or for a puzzle that keeps
    // a solution from being shown, "..., invalid: several solutions".
    std::string header() const {
        std::size_t givens = 0;
        for (const std::uint8_t d : entry.givens) givens += d != 0;
        std::string s = std::to_string(givens) + " givens";
        if (entry.maker_pattern || entry.layout_kind == no_symmetry_kind) {
            // The kind a pattern's record states is no claim: the cells say what they have.
            const int kind = symmetry_kind_of(entry);
            s += ", a pattern of its own";
            if (kind >= 0) s += std::string(" of ") + layout_kind_name(static_cast<std::uint8_t>(kind)) + " symmetry";
        } else if (entry.layout_kind >= 0) {
            s += std::string(", ") + layout_kind_name(static_cast<std::uint8_t>(entry.layout_kind)) +
                 " (layout kind " + std::to_string(entry.layout_kind) + ")";
        }
        // A valid puzzle's difficulty is the human technique ladder's verdict.
        if (solutions == 1) {
            s += ", " + ladder_verdict_text(ladder_rate(entry.givens));
        } else {
            s += solutions == 0 ? ", invalid: no solution" : ", invalid: several solutions";
        }
        // Givens that break the rules are why there is no solution: named as solve names them.
        given_clash clashes[clashes_named];
        const int clash_total = solutions == 0 ? given_clashes(entry.givens, clashes, clashes_named) : 0;
        if (clash_total > 0) s += ", " + clash_text(clashes, std::min(clash_total, clashes_named), clash_total);
        if (!fault.empty()) s += "; " + fault + ", so it is not shown";
        return s;
    }
};

// Shows every puzzle of `puzzles` on `out`, each as soon as it is rendered, so that the output
// of a large input is never held whole. `status` becomes exit_puzzle_failed when a puzzle has
// no solution or several. False as soon as a write fails: nothing more is rendered then.
bool show_puzzles(const std::vector<puzzle_entry>& puzzles, const std::string& source, bool line, std::FILE* out,
                  std::FILE* err, int& status) {
    std::string text;
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const shown_puzzle p(puzzles[i]);
        if (p.solutions != 1) status = exit_puzzle_failed;
        if (!p.fault.empty()) {
            // Said on standard error too, since --line has no header to say it in.
            std::fprintf(err, "clue20-tool show: %s:%zu: %s, so it is not shown\n", printable(source).c_str(),
                         p.entry.line, p.fault.c_str());
            status = exit_puzzle_failed;
        }
        if (line) {
            text = render_line(p.entry.givens, p.solution());
        } else {
            text = i > 0 ? "\n" : "";
            text += render_text("puzzle " + std::to_string(i + 1) + " (line " + std::to_string(p.entry.line) +
                                    "): " + p.header(),
                                p.entry.givens, p.solution());
        }
        if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) return false;
    }
    return std::fflush(out) == 0;
}

}  // namespace

int show_file(const std::string& path, const show_request& request, std::FILE* out, std::FILE* err) {
    if (!request.svg_path.empty() || !request.svg_folder.empty()) return show_svg_file(path, request, out, err);
    const auto complain = [&](const std::string& message, int status) {
        std::fprintf(err, "clue20-tool show: %s\n", printable(message).c_str());
        return status;
    };
    input_file input;
    std::string error;
    if (!load_input_file(path, request.format, input, error)) return complain(error, exit_trouble);

    std::string text;
    int status = exit_ok;  // exit_puzzle_failed once a puzzle has no solution or several
    if (input.result) {
        result_values values;
        read_error e;
        const std::string source = path == "-" ? "standard input" : path;
        if (!parse_result(input.bytes, values, e)) {
            return complain(source + " is not a result file: " + e.message, exit_trouble);
        }
        result_puzzle puzzle;
        if (!check_result_ranges(values, puzzle, e)) {
            return complain(source + " holds no puzzle that can be shown: " + e.message, exit_puzzle_failed);
        }
        // A stored solution that breaks the rules or disagrees with the givens is not the
        // puzzle's: the puzzle is shown without it, and the status says so, as check's does.
        const std::string fault = stored_solution_fault(givens_of(puzzle.clues), puzzle.solution);
        if (!fault.empty()) {
            complain(source + ": " + fault + ", so it is not shown", exit_puzzle_failed);
            status = exit_puzzle_failed;
        }
        text = request.line ? render_line(puzzle, fault.empty()) : render_text(puzzle, fault.empty());
    } else if (!show_puzzles(input.puzzles, path == "-" ? "standard input" : path, request.line, out, err, status)) {
        return complain("cannot write to standard output", exit_trouble);
    }

    if (!write_all(text, out)) return complain("cannot write to standard output", exit_trouble);
    if (input.bad_lines.bad_line_count != 0) {
        std::fputs(input_error_text(input.bad_lines, "clue20-tool show: ").c_str(), err);
        return exit_trouble;
    }
    return status;
}

int show_files(const std::vector<std::string>& paths, const show_request& request, std::FILE* out, std::FILE* err) {
    // Lines stay lines: no blank line between the inputs' pairs.
    return for_each_input(paths, request.line ? input_headers::lines : input_headers::blank_between, "show", out, err,
                          [&](const std::string& path) { return show_file(path, request, out, err); });
}

int run_show(const command_def&, const parsed_args& args) {
    show_request request;
    request.line = args.has("--line");
    request.solution = args.has("--solution");
    request.format = input_format_option(args);
    request.caption = args.has("--caption");
    if (args.has("--number")) request.number = static_cast<std::size_t>(integer_option(args, "--number"));
    if (args.has("--svg-folder")) {
        request.svg_folder = args.values.at("--svg-folder");
        if (request.svg_folder.empty()) throw usage_error{"--svg-folder needs a folder name"};
        if (args.has("--svg")) throw usage_error{"--svg and --svg-folder cannot be used together"};
        if (request.number != 0) throw usage_error{"--number picks the puzzle for --svg; --svg-folder draws each"};
    }
    if (args.has("--svg")) {
        request.svg_path = args.values.at("--svg");
        if (request.svg_path.empty()) throw usage_error{"--svg needs a file name"};
    }
    const bool svg = args.has("--svg") || args.has("--svg-folder");
    if (svg) {
        const std::string svg_option = args.has("--svg") ? "--svg" : "--svg-folder";
        if (request.line) throw usage_error{"--line and " + svg_option + " cannot be used together"};
        if (args.positional.size() > 1) {
            throw usage_error{args.has("--svg") ? "--svg draws one puzzle: name one input"
                                                : "--svg-folder draws the puzzles of one input: name one"};
        }
    } else {
        if (request.number != 0) throw usage_error{"--number goes with --svg"};
        for (const char* option : {"--solution", "--caption"}) {
            if (args.has(option)) throw usage_error{std::string(option) + " goes with --svg or --svg-folder"};
        }
    }
    // Any of book's options: the folder holds the book's puzzles, numbered as it numbers them.
    bool book_option = false;
    for (const char* option : {"--order", "--start", "--distinct", "--lang", "--min-rating", "--max-rating", "--difficulty"}) {
        if (!args.has(option)) continue;
        if (!args.has("--svg-folder")) throw usage_error{std::string(option) + " goes with --svg-folder"};
        book_option = true;
    }
    if (book_option) {
        request.as_book = true;
        request.choice = book_choice_options(args);
        request.start = static_cast<std::size_t>(integer_option(args, "--start"));
        request.language = book_language_option(args);
    }
    static const char* const ways[] = {"text", "paths"};
    const int way = choice_value("--svg-text", text_option(args, "--svg-text"), ways);
    if (args.has("--svg-text") && !svg) throw usage_error{"--svg-text goes with --svg or --svg-folder"};
    request.outlines = way == 1;
    const std::vector<std::string> paths =
        args.positional.empty() ? std::vector<std::string>{result_file_name} : args.positional;
    return show_files(paths, request, stdout, stderr);
}
