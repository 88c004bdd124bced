// The commands of clue20-tool. Each lives in a file of its own and returns the exit status.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/puzzle_input.h"
#include "tools/book_selection.h"
#include "tools/cli.h"
#include "tools/shared_options.h"

// Each command's option table (tools/cli.h), as long as the command file writes it.
int run_trace(const command_def& command, const parsed_args& args);
int run_replay(const command_def& command, const parsed_args& args);
int run_bench(const command_def& command, const parsed_args& args);

extern const std::span<const option_def> trace_options;
extern const std::span<const option_def> replay_options;
extern const std::span<const option_def> bench_options;

int run_generate(const command_def& command, const parsed_args& args);
int run_merge(const command_def& command, const parsed_args& args);

extern const std::span<const option_def> generate_options;
extern const std::span<const option_def> merge_options;

int run_show(const command_def& command, const parsed_args& args);
int run_check(const command_def& command, const parsed_args& args);

extern const std::span<const option_def> show_options;
extern const std::span<const option_def> check_options;

// What `show` is asked for: the drawn grid by default, or the two lines, or an SVG file.
struct show_request {
    bool line = false;
    std::string svg_path;   // empty: no SVG
    bool solution = false;  // SVG of the solution instead of the puzzle (beside it in a folder)
    std::string svg_folder;  // empty: no folder of SVGs, one a puzzle
    std::size_t number = 0;  // the puzzle drawn, from 1 in input order; 0: the input's only one
    bool caption = false;    // a caption under the grid
    puzzle_format format = puzzle_format::detect;
    // --svg-folder as `book` numbers: the puzzles it would print from the input, in its
    // order, numbered from `start`, captions in `language`.
    bool as_book = false;
    book_choice choice;
    std::size_t start = 1;
    book_language language = book_language::en;
    bool outlines = false;  // --svg-text paths: every character as an outline, no font needed
};

// What `check` is asked for: every check, or one summary line an input; and the levels the
// puzzles are expected to have (a puzzle of another level fails its difficulty check).
struct check_request {
    bool brief = false;
    bool replay = false;   // also replay every collection record from its seed and method
    ladder_range expected;
    puzzle_format format = puzzle_format::detect;
    unsigned threads = 1;  // threads to check on (the output is the same on any number)
};

// The commands without their command lines, writing to the given streams; each returns the
// exit status. `path` "-" reads standard input.
int show_file(const std::string& path, const show_request& request, std::FILE* out, std::FILE* err);
// The SVGs that `request` asks of one input (tools/show_svg.cpp).
int show_svg_file(const std::string& path, const show_request& request, std::FILE* out, std::FILE* err);
int check_file(const std::string& path, std::FILE* out, std::FILE* err);
int check_file(const std::string& path, const check_request& request, std::FILE* out, std::FILE* err);

// Several inputs in turn, each under a header line "# FILE" when there are several (show,
// and check without --brief). The exit status is the worst of them.
int show_files(const std::vector<std::string>& paths, const show_request& request, std::FILE* out, std::FILE* err);
int check_files(const std::vector<std::string>& paths, const check_request& request, std::FILE* out,
                std::FILE* err);

int run_book(const command_def& command, const parsed_args& args);
extern const std::span<const option_def> book_options;

int run_solve(const command_def& command, const parsed_args& args);
int run_transform(const command_def& command, const parsed_args& args);
extern const std::span<const option_def> transform_options;
extern const std::span<const option_def> solve_options;

// What `solve` is asked for.
struct solve_request {
    puzzle_format in = puzzle_format::detect;     // one of input_formats_or_detect
    puzzle_format format = puzzle_format::text;  // one of solve_output_formats
    int limit = 1000;             // solutions counted up to this; past it "more than"
    bool steps = false;           // the deductions under each puzzle (lines only)
    bool rate = true;             // the difficulty too; false: count and solve only (--no-rating)
    unsigned threads = 1;         // threads to solve on (the output is the same on any number)
    bool quiet = false;           // no summary on stderr
    bool filter = false;          // print only the valid puzzles whose level `range` holds
    ladder_range range;
};

// `solve` without its command line: every puzzle of every file ("-" is standard input) with
// its solution and difficulty, or why it is invalid (the number of its solutions, or no
// solution and which givens clash), then a summary line on `err`. Exit status 0 when every
// puzzle has exactly one solution, 1 when some has none or several (printed or not), 2 when
// an input cannot be read (the other inputs are still solved) or the output cannot be written.
int solve_files(const std::vector<std::string>& paths, const solve_request& request, std::FILE* out,
                std::FILE* err);
