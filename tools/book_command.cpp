// clue20-tool book: puzzles from any number of inputs as a printable PDF, solutions at the end,
// or as one web page to play them on.

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "render/book_html.h"
#include "render/book_pdf.h"
#include "judges/difficulty.h"
#include "puzzle/puzzle_input.h"
#include "judges/ladder.h"
#include "judges/ladder_words.h"
#include "puzzle/repeated_puzzles.h"
#include "judges/solution_counter.h"
#include "files/replace_file.h"
#include "tools/command_output.h"
#include "tools/commands.h"
#include "tools/input_file.h"
#include "tools/book_selection.h"
#include "tools/parallel_work.h"
#include "search/engine.h"
#include "text/text.h"

const option_def book_option_table[] = {
    shared_option::required(shared_option::out),
    shared_option::made(
        shared_option::defaulting_text(shared_option::format, "html for an --out ending in .html or .htm, otherwise pdf"),
        [] { return std::string("output as pdf, or html (one web page to play and print)"); }),
    {.name = "--paper", .value_name = "SIZE", .help = "a4, a5, letter, or WIDTHxHEIGHTmm (each side 100 to 600)",
     .default_text = "a4"},
    {.name = "--per-page", .value_name = "N", .help = "puzzles a page: 1, 2, 4 or 6",
     .default_text = "the most whose grids are at least 60 mm: 6 on A4 and Letter, 2 on A5"},
    {.name = "--solutions-per-page", .value_name = "N", .help = "solutions a page: 1, 2, 4, 6 or 12",
     .default_text = "the most whose digits are at least 3 mm high: 12 on A4, 6 on Letter, 4 on A5"},
    {.name = "--captions", .value_name = "LIST",
     .help = "what a caption shows: number, level and record, any of them split by commas, or none",
     .default_text = "number,level"},
    {.name = "--number-style", .value_name = "STYLE",
     .help = "how a caption writes the number: bare (7), plain (No. 7) or japanese (\u554f\u984c7)",
     .default_text = "japanese with --lang ja, otherwise bare"},
    {.name = "--records", .value_name = "FILE",
     .help = "also write the records the puzzles came from to FILE, a line a puzzle with its pages (PDF only)"},
    {.name = "--print", .value_name = "COLOUR",
     .help = "colour (as drawn, in RGB) or gray (every colour DeviceGray, black on the black plate only)",
     .default_text = "colour"},
    {.name = "--title", .value_name = "TEXT", .help = "open the book with a title page that reads TEXT (at most 200 characters)"},
    {"--no-rules", nullptr, "leave out the page on how to play"},
    book_start_option,
    book_lang_option,
    shared_option::made(shared_option::input_format, input_format_help),
    CLUE20_DIFFICULTY_OPTIONS,
    book_order_option,
    shared_option::defaulting_text(shared_option::distinct, "exact: a book prints a puzzle once, repeats named"),
    // The output is the same on any number of threads.
    shared_option::defaulting_text(shared_option::ranged(shared_option::threads, 1, slot_capacity), "one a hardware thread"),
};
constinit const std::span<const option_def> book_options = book_option_table;
static_assert(free_text_limit == 200, "--title's help states the limit");

namespace {

std::string where(const std::string& path, const puzzle_entry& e) {
    return path + ":" + std::to_string(e.line) + ": ";
}

// The page entry of one puzzle: false, with the reason, when the puzzle has not exactly one
// solution or carries a solution other than that one.
bool make_book_entry(const puzzle_entry& e, book_entry& out, ladder_result& rating, std::string& reason) {
    cell_grid solved;
    const int n = count_solutions(e.givens, 2, &solved);
    if (n != 1) {
        reason = n == 0 ? "the puzzle has no solution" : "the puzzle has 2 or more solutions";
        return false;
    }
    if (e.has_solution) {
        for (int i = 0; i < 81; ++i) {
            if (e.solution[i] != solved[i]) {
                reason = "the stored solution has " + std::to_string(e.solution[i]) + " at " + cell_name(i) +
                         " where the puzzle's only solution has " + std::to_string(solved[i]);
                return false;
            }
        }
    }
    out.puzzle = e;
    out.puzzle.solution = solved;
    out.puzzle.has_solution = true;
    rating = ladder_rate(e.givens);
    out.level = rating.level;
    out.scale = rating.scale;
    out.cells_left = rating.left;
    return true;
}

}  // namespace

int select_book_puzzles(const std::vector<std::string>& inputs, const book_choice& choice, const char* command,
                        std::FILE* err, book_selection& out) {
    const std::string prefix = std::string("clue20-tool ") + command + ": ";
    const auto complain = [&](const std::string& message, int status) {
        std::fprintf(err, "%s%s\n", prefix.c_str(), printable(message).c_str());
        return status;
    };
    const auto warn = [&](const std::string& message) {
        std::fprintf(err, "%swarning: %s\n", prefix.c_str(), printable(message).c_str());
    };
    // Each kept puzzle with the key by which --order easiest sorts them.
    struct kept_puzzle {
        std::uint32_t easiest;
        book_entry page;
    };
    std::vector<kept_puzzle> kept;
    repeat_finder repeats(only_solution);
    std::size_t valid = 0;
    out = book_selection{};
    for (const std::string& path : inputs) {
        std::vector<puzzle_entry> entries;
        input_error error;
        if (!load_puzzles(path, choice.format, entries, error)) {
            // Every bad line is named, but then nothing is made: a book without the puzzles
            // of lines that could not be read would replace an older one that had them.
            std::fputs(input_error_text(error, prefix.c_str()).c_str(), err);
            return exit_trouble;
        }
        // Each puzzle solved and rated on every thread, a window at a time, then taken in
        // input order (a repeat left out is judged too, and its verdict dropped).
        struct judged_entry {
            book_entry page;
            ladder_result rating;
            std::string reason;
            bool valid = false;
        };
        const unsigned threads = choice.threads;
        const std::size_t window = 256 * std::max(1u, threads);
        std::vector<judged_entry> judged(std::min(2 * window, entries.size()));
        windowed_for(entries.size(), window, threads,
            [&](std::size_t i, unsigned) {
                judged_entry& j = judged[i % (2 * window)];
                j.page = book_entry{};
                j.reason.clear();
                j.valid = make_book_entry(entries[i], j.page, j.rating, j.reason);
            },
            [&](std::size_t i) {
                const puzzle_entry& e = entries[i];
                judged_entry& j = judged[i % (2 * window)];
                const repeat again = repeats.note(path, e);
                if (again.kind != repeat_kind::none) {
                    if (again.shown) warn(again.warning);
                    // A repeat left out was judged as the puzzle it repeats.
                    if (choice.repeats == leave_out::equivalent ||
                        (choice.repeats == leave_out::same && again.kind == repeat_kind::same)) {
                        ++out.left_out;
                        return true;
                    }
                }
                // An invalid puzzle is left out with a warning: it can never have been in a
                // book, so leaving it out loses nothing, and the rest are still worth printing.
                if (!j.valid) {
                    warn(where(path, e) + "skipped: " + j.reason);
                    ++out.skipped;
                    return true;
                }
                j.page.source = path;
                ++valid;
                if (choice.wanted.holds(j.rating.level)) {
                    kept.push_back({ladder_easiest_key(j.rating), std::move(j.page)});
                }
                return true;
            });
    }
    if (const std::string more = repeats.unshown_repeats_text(); !more.empty()) warn(more);
    const std::string nothing = std::string(", so no ") + (std::string(command) == "book" ? "book" : "file");
    if (valid == 0) return complain("no valid puzzle in the input" + nothing, exit_puzzle_failed);
    if (choice.easiest_first) {
        // Stable: equal keys keep the inputs' order.
        std::stable_sort(kept.begin(), kept.end(), [](const kept_puzzle& a, const kept_puzzle& b) {
            return a.easiest < b.easiest;
        });
    }
    for (kept_puzzle& k : kept) out.puzzles.push_back(std::move(k.page));
    if (out.puzzles.empty()) {
        const std::string range = ladder_range_text(choice.wanted);
        return complain((valid == 1 ? "the one valid puzzle is not " + range
                                    : "none of the " + std::to_string(valid) + " valid puzzles is " + range) +
                            nothing,
                        exit_puzzle_failed);
    }
    return exit_ok;
}

book_language book_language_option(const parsed_args& args) {
    const std::string lang = text_option(args, "--lang");
    book_language language{};
    if (!parse_book_language(lang, language)) throw usage_error{"--lang must be en or ja, not '" + lang + "'"};
    return language;
}

book_choice book_choice_options(const parsed_args& args) {
    book_choice choice;
    choice.format = input_format_option(args);
    choice.wanted = ladder_options(args);
    static const char* const orders[] = {"input", "easiest"};
    choice.easiest_first = choice_value("--order", text_option(args, "--order"), orders) == 1;
    choice.threads = threads_option(args);
    // A book holds a puzzle once: an exact repeat is left out unless asked to stay.
    static const char* const ways[] = {"none", "exact", "equivalent"};
    if (args.has("--distinct")) {
        choice.repeats = static_cast<leave_out>(choice_value("--distinct", args.values.at("--distinct"), ways));
    }
    return choice;
}

namespace {

// Reads every input, solves and rates each puzzle, and writes the book of the valid ones
// within the difficulty range.
int make_book(const std::vector<std::string>& inputs, const book_choice& choice, const book_layout& layout, bool html,
              const std::string& out_path, const std::string& records_path, std::FILE* err) {
    const auto complain = [&](const std::string& message, int status) {
        std::fprintf(err, "clue20-tool book: %s\n", printable(message).c_str());
        return status;
    };
    const auto warn = [&](const std::string& message) {
        std::fprintf(err, "clue20-tool book: warning: %s\n", printable(message).c_str());
    };
    // Before any work: an output that cannot take the book or the records list, or that is
    // one of the inputs under any name, is refused now.
    std::string error;
    output_target target;
    if (!target.check(out_path, error, inputs)) return complain("--out " + error, exit_trouble);
    output_target records_target;
    if (!records_path.empty() && !records_target.check(records_path, error, inputs)) {
        return complain("--records " + error, exit_trouble);
    }
    book_selection chosen;
    if (const int status = select_book_puzzles(inputs, choice, "book", err, chosen); status != exit_ok) return status;
    const std::vector<book_entry>& puzzles = chosen.puzzles;
    const std::size_t skipped = chosen.skipped, left_out = chosen.left_out;

    if (html) {
        // Written as it is made, a puzzle at a time: a page of many puzzles is never held whole.
        const content_producer page = [&](const std::function<bool(std::string_view)>& put) {
            return render_book_html(puzzles, layout, put);
        };
        if (!write_file_replacing(out_path, page, error)) return complain(error, exit_trouble);
    } else {
        std::string book;
        book_notes notes;
        if (!render_book_pdf(puzzles, layout, book, notes, error)) return complain(error, exit_trouble);
        if (notes.title_boxes > 0) warn("no installed font has glyphs for some characters of the title; they print as boxes");
        if (!write_file_replacing(out_path, book, error)) return complain(error, exit_trouble);
    }
    if (!records_path.empty() && !write_file_replacing(records_path, book_records_text(puzzles, layout), error)) {
        return complain(error, exit_trouble);
    }
    std::fprintf(err, "wrote %s: %zu puzzle%s", printable(out_path).c_str(), puzzles.size(),
                 puzzles.size() == 1 ? "" : "s");
    if (!html) {
        const std::size_t pages = plan_book(puzzles, layout).pages;
        std::fprintf(err, " on %zu page%s", pages, pages == 1 ? "" : "s");
    }
    if (left_out != 0) std::fprintf(err, ", %zu repeat%s left out", left_out, left_out == 1 ? "" : "s");
    std::fputs("\n", err);
    return skipped == 0 ? exit_ok : exit_puzzle_failed;
}

// Whether --out names a web page, which gets one unless --format says otherwise: a name
// that ends in .html or .htm, in any case.
bool names_web_page(const std::string& path) {
    const std::size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return false;
    static const char* const extensions[] = {"html", "htm"};
    return find_name(std::string_view(path).substr(dot + 1), extensions) >= 0;
}

}  // namespace

int run_book(const command_def&, const parsed_args& args) {
    if (args.positional.empty()) throw usage_error{"name at least one input (\"-\" reads standard input)"};
    const std::string out_path = args.values.at("--out");
    if (out_path.empty()) throw usage_error{"--out needs a file name"};

    book_layout layout;
    std::string paper_error;
    if (!parse_paper(text_option(args, "--paper"), layout, paper_error)) throw usage_error{paper_error};
    // A count a page from a fixed list: 0 when not given, for the paper's own.
    const auto page_count = [&](const char* option, std::initializer_list<int> allowed, const char* names) {
        if (!args.has(option)) return 0;
        const std::string text = args.values.at(option);
        for (const int n : allowed) {
            if (text == std::to_string(n)) return n;
        }
        throw usage_error{std::string(option) + " must be " + names + ", not '" + text + "'"};
    };
    layout.per_page = page_count("--per-page", {1, 2, 4, 6}, "1, 2, 4 or 6");
    layout.solutions_per_page = page_count("--solutions-per-page", {1, 2, 4, 6, 12}, "1, 2, 4, 6 or 12");
    layout.title = free_text_option(args, "--title");
    layout.rules = !args.has("--no-rules");
    layout.start = static_cast<std::size_t>(integer_option(args, "--start"));
    layout.language = book_language_option(args);
    // --captions: the parts named, in any order; "none" for bare grids.
    const std::string captions = text_option(args, "--captions");
    layout.captions = 0;
    if (captions != "none") {
        static const char* const parts[] = {"number", "level", "record"};
        std::size_t at = 0;
        while (at <= captions.size()) {
            const std::size_t comma = std::min(captions.find(',', at), captions.size());
            const int part = find_name(std::string_view(captions).substr(at, comma - at), parts);
            if (part < 0) {
                throw usage_error{"--captions must be none or a list of number, level and record split by commas, not '" +
                                  captions + "'"};
            }
            layout.captions |= static_cast<std::uint8_t>(1u << part);
            at = comma + 1;
        }
    }
    layout.numbers = layout.language == book_language::ja ? number_style::japanese : number_style::bare;
    static const char* const styles[] = {"bare", "plain", "japanese"};
    if (args.has("--number-style")) {
        const std::string& style = args.values.at("--number-style");
        layout.numbers = static_cast<number_style>(choice_value("--number-style", style, styles));
    }
    static const char* const colours[] = {"colour", "gray"};
    layout.colour = static_cast<print_colour>(choice_value("--print", text_option(args, "--print"), colours));
    const book_choice choice = book_choice_options(args);
    // A book from easiest to hardest is a book of levels: each has a section of its own.
    layout.sections = choice.easiest_first;

    bool html = names_web_page(out_path);
    static const char* const kinds[] = {"pdf", "html"};
    if (args.has("--format")) html = choice_value("--format", args.values.at("--format"), kinds) == 1;
    const std::string records_path = args.has("--records") ? args.values.at("--records") : "";
    if (args.has("--records") && records_path.empty()) throw usage_error{"--records needs a file name"};
    if (args.has("--records") && html) throw usage_error{"--records goes with a PDF book, whose pages it lists"};
    if (!records_path.empty() && records_path == out_path) throw usage_error{"--records and --out name the same file"};
    if (layout.colour == print_colour::gray && html) throw usage_error{"--print gray goes with a PDF book"};

    return make_book(args.positional, choice, layout, html, out_path, records_path, stderr);
}
