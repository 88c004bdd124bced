// clue20-tool show: puzzles as people want to see them: a drawn grid, the two lines that
// puzzle programs exchange, or a printable SVG page.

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
#include "puzzle/result_reader.h"
#include "judges/solution_counter.h"

const option_def show_option_table[] = {
    {"--line", nullptr, "print two lines a puzzle: the puzzle ('.' = empty) and its solution ('-' without a single one)"},
    {"--svg", "OUT", "write a printable A4 SVG of the puzzle to OUT instead ('-': standard output)"},
    {"--solution", nullptr, "with --svg: draw the solution, the givens in bold"},
    shared_option::made(shared_option::input_format, input_format_help),
};
constinit const std::span<const option_def> show_options = show_option_table;

namespace {

// A puzzle read from a collection or puzzle lines, with the solution that is shown: the
// stored one, else the only one when there is exactly one.
struct shown_puzzle {
    const puzzle_entry& entry;
    int solutions = 1;  // 0, 1 or 2 (two or more)
    cell_grid solved = {};

    explicit shown_puzzle(const puzzle_entry& e) : entry(e) {
        if (e.has_solution) {
            solved = e.solution;
            return;
        }
        solutions = count_solutions(e.givens, 2, &solved);
    }
    const cell_grid* solution() const { return solutions == 1 ? &solved : nullptr; }

    // "24 givens, half turn (layout kind 2), medium, score 84", or for a puzzle that keeps
    // a solution from being shown, "..., invalid: several solutions".
    std::string header() const {
        std::size_t givens = 0;
        for (const std::uint8_t d : entry.givens) givens += d != 0;
        std::string s = std::to_string(givens) + " givens";
        if (entry.layout_kind >= 0) {
            s += std::string(", ") + layout_kind_name(static_cast<std::uint8_t>(entry.layout_kind)) +
                 " (layout kind " + std::to_string(entry.layout_kind) + ")";
        }
        puzzle_difficulty judged;
        judged.solutions = solutions;
        if (judged.valid()) {
            judged.rating = rate_puzzle(entry.givens);
            judged.score = difficulty_score(judged.rating);
        }
        return s + ", " + difficulty_text(judged);
    }
};

// Shows every puzzle of `puzzles` on `out`, each as soon as it is rendered, so that the output
// of a large input is never held whole. `status` becomes exit_puzzle_failed when a puzzle has
// no solution or several. False as soon as a write fails: nothing more is rendered then.
bool show_puzzles(const std::vector<puzzle_entry>& puzzles, bool line, std::FILE* out, int& status) {
    std::string text;
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const shown_puzzle p(puzzles[i]);
        if (p.solutions != 1) status = exit_puzzle_failed;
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
    const auto complain = [&](const std::string& message, int status) {
        std::fprintf(err, "clue20-tool show: %s\n", printable(message).c_str());
        return status;
    };
    input_file input;
    std::string error;
    if (!load_input_file(path, request.format, input, error)) return complain(error, exit_trouble);

    std::string svg, text;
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
        if (!request.svg_path.empty()) {
            svg = render_svg(puzzle, request.solution);
        } else {
            text = request.line ? render_line(puzzle) : render_text(puzzle);
        }
    } else if (!request.svg_path.empty()) {
        if (input.puzzles.size() != 1) {
            return complain("--svg draws one puzzle, and " + path + " holds " + std::to_string(input.puzzles.size()) +
                                " (clue20-tool book prints many)",
                            2);
        }
        const shown_puzzle p(input.puzzles[0]);
        if (request.solution && p.solution() == nullptr) {
            return complain(path + ": the puzzle has " + (p.solutions == 0 ? "no solution" : "more than one solution") +
                                " to draw",
                            1);
        }
        svg = render_svg(p.header(), p.entry.givens, p.solution(), request.solution);
    } else if (!show_puzzles(input.puzzles, request.line, out, status)) {
        return complain("cannot write to standard output", exit_trouble);
    }

    // An SVG for "-" goes where the other renderings go.
    const bool svg_file = !request.svg_path.empty() && request.svg_path != "-";
    if (svg_file) {
        if (path != "-" && same_file(path, request.svg_path)) {
            return complain("--svg " + request.svg_path + " would overwrite the " +
                                (input.result ? "result file" : "input") + " itself",
                            2);
        }
        std::string write_error, notice;
        if (!write_file_replacing(request.svg_path, svg, write_error, &notice)) return complain(write_error, exit_trouble);
        if (!notice.empty()) complain(notice, exit_ok);
        std::fprintf(err, "wrote %s\n", printable(request.svg_path).c_str());
        return exit_ok;
    }
    if (!request.svg_path.empty()) text = svg;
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
    if (args.has("--svg")) {
        request.svg_path = args.values.at("--svg");
        if (request.svg_path.empty()) throw usage_error{"--svg needs a file name"};
        if (request.line) throw usage_error{"--line and --svg cannot be used together"};
        if (args.positional.size() > 1) throw usage_error{"--svg draws one puzzle: name one input"};
    } else if (request.solution) {
        throw usage_error{"--solution goes with --svg"};
    }
    const std::vector<std::string> paths =
        args.positional.empty() ? std::vector<std::string>{result_file_name} : args.positional;
    return show_files(paths, request, stdout, stderr);
}
