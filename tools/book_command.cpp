// clue20-tool book: puzzles from any number of inputs as a printable PDF, solutions at the end.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "puzzle/book_pdf.h"
#include "puzzle/puzzle_checks.h"
#include "puzzle/puzzle_input.h"
#include "puzzle/rating.h"
#include "puzzle/repeated_puzzles.h"
#include "puzzle/solution_counter.h"
#include "search/replace_file.h"
#include "tools/command_output.h"
#include "tools/commands.h"
#include "tools/input_file.h"

const option_spec book_options[5] = {
    {.name = "--out", .value_name = "FILE", .help = "write the PDF to FILE", .required = true},
    {.name = "--paper", .value_name = "SIZE", .help = "a4 or letter", .default_text = "a4"},
    {.name = "--per-page", .value_name = "N", .help = "puzzles a page: 1, 2, 4 or 6",
     .range = integer_range{1, 6}, .default_value = 6},
    {.name = "--title", .value_name = "TEXT", .help = "open the book with a title page that reads TEXT"},
    {.name = "--format", .value_name = "FMT", .help = "read the inputs as result, csv, jsonl or lines",
     .default_text = "recognised from the content"},
};

namespace {


std::string where(const std::string& path, const puzzle_entry& e) {
    return path + ":" + std::to_string(e.line) + ": ";
}

// The page entry of one puzzle read from `path`; false with a reason when the puzzle has not
// exactly one solution or carries a solution other than that one.
bool make_book_puzzle(const std::string& path, const puzzle_entry& e, book_puzzle& out, std::string& error) {
    digit_grid givens, only;
    std::memcpy(givens, e.givens, sizeof givens);
    const int n = count_solutions(givens, 2, &only);
    if (n != 1) {
        error = where(path, e) + (n == 0 ? "the puzzle has no solution" : "the puzzle has more than one solution");
        return false;
    }
    const std::uint8_t* solved = &only[0][0];
    if (e.has_solution) {
        for (int i = 0; i < 81; ++i) {
            if (e.solution[i] != solved[i]) {
                error = where(path, e) + "the stored solution has " + std::to_string(e.solution[i]) +
                        " at (" + std::to_string(i / 9) + "," + std::to_string(i % 9) +
                        ") where the puzzle's only solution has " + std::to_string(solved[i]);
                return false;
            }
        }
    }
    std::memcpy(out.givens, e.givens, sizeof out.givens);
    std::memcpy(out.solution, solved, sizeof out.solution);
    out.kind = e.layout_kind >= 0 ? layout_kind_name(static_cast<std::uint8_t>(e.layout_kind)) : "";
    out.rating = rating_name(rate_puzzle(e.givens).level);
    return true;
}

// Reads every input, solves and rates each puzzle, and writes the book.
int make_book(const std::vector<std::string>& inputs, input_format format, const book_layout& layout,
              const std::string& out_path, std::FILE* err) {
    const auto complain = [&](const std::string& message, int status) {
        std::fprintf(err, "clue20-tool book: %s\n", printable(message).c_str());
        return status;
    };
    std::vector<book_puzzle> puzzles;
    repeat_finder repeats;
    for (const std::string& path : inputs) {
        if (path != "-" && same_file(path, out_path)) {
            return complain("--out " + out_path + " would overwrite the input " + path, 2);
        }
        std::vector<puzzle_entry> entries;
        input_error error;
        if (!load_puzzles(path, format, entries, error)) return complain(error.message, 2);
        for (const puzzle_entry& e : entries) {
            const std::string repeat = repeats.note(path, e);
            if (!repeat.empty()) std::fprintf(err, "clue20-tool book: warning: %s\n", printable(repeat).c_str());
            std::string reason;
            if (!make_book_puzzle(path, e, puzzles.emplace_back(), reason)) return complain(reason, 2);
        }
    }
    if (puzzles.empty()) return complain("no puzzles in the input, so no book", 2);

    std::string pdf, error;
    if (!render_book_pdf(puzzles, layout, pdf, error)) return complain(error, 1);
    if (!write_file_replacing(out_path, pdf, error)) return complain(error, 1);
    const std::size_t pages = book_page_count(puzzles.size(), layout);
    std::fprintf(err, "wrote %s: %zu puzzle%s on %zu page%s\n", printable(out_path).c_str(), puzzles.size(),
                 puzzles.size() == 1 ? "" : "s", pages, pages == 1 ? "" : "s");
    return 0;
}

}  // namespace

int run_book(const command_spec&, const parsed_args& args) {
    if (args.positional.empty()) throw usage_error{"name at least one input (\"-\" reads standard input)"};
    const std::string out_path = args.values.at("--out");
    if (out_path.empty()) throw usage_error{"--out needs a file name"};

    book_layout layout;
    const std::string paper = text_option(args, "--paper");
    if (paper == "letter") {
        layout.paper = paper_size::letter;
    } else if (paper != "a4") {
        throw usage_error{"--paper must be a4 or letter, not '" + paper + "'"};
    }
    layout.per_page = static_cast<int>(integer_option(args, "--per-page"));
    if (layout.per_page == 3 || layout.per_page == 5) {
        throw usage_error{"--per-page must be 1, 2, 4 or 6, not '" + args.values.at("--per-page") + "'"};
    }
    if (args.has("--title")) layout.title = args.values.at("--title");

    return make_book(args.positional, format_option(args), layout, out_path, stderr);
}
