// Command-line plumbing of clue20-tool: each command declares its options in one table,
// from which both the parser and the command's --help are made.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "judges/difficulty.h"
#include "judges/ladder_words.h"
#include "puzzle/formats.h"

// The values an integer option accepts, both ends included.
struct integer_range {
    std::int64_t lo;
    std::int64_t hi;
};

// One option of a command. The fields after `help` may be left out; with them the parser
// checks the value and --help states the range and the default, so neither is written
// anywhere else:
//   {.name = "--worker", .value_name = "W", .help = "worker index",
//    .range = integer_range{0, worker_count - 1}, .default_value = 0}
struct option_def {
    const char* name;            // "--seed"
    const char* value_name;      // "SEED", or nullptr for a flag without value
    const char* help = nullptr;  // one line saying what the option does (or made_help below)
    // Integer options: the values accepted; any other value is refused while parsing.
    std::optional<integer_range> range = std::nullopt;
    // An integer option's value when it is not given.
    std::optional<std::int64_t> default_value = std::nullopt;
    // The default as --help shows it: a text option's value when it is not given, or words
    // for an integer default ("no limit").
    const char* default_text = nullptr;
    // Refused while parsing when it is missing.
    bool required = false;
    // An integer option that takes only some values of its range: those values as --help
    // shows them ("1, 2, 4 or 6"), in place of the range. The command refuses the others.
    const char* choices_text = nullptr;
    // The help text made when it is shown, in place of `help`: for an option whose values
    // are named in a table elsewhere (the formats of puzzle/formats.h), so that the help
    // names them from it rather than again.
    std::string (*made_help)() = nullptr;
    // An older name of the option, still taken in its place, so that stored command lines
    // keep working; --help names it after the help text.
    const char* alias = nullptr;
    // The command's own words after a shared option's help (tools/shared_options.h), where
    // the command takes more than the shared meaning says ("; or a climbed record's method").
    const char* note = nullptr;
};

// One example of a command's help: a command line that runs as written, in the order the
// help lists them (each may read what an earlier one wrote), and what it does.
struct command_example {
    const char* command;  // "clue20-tool generate --count 50 --out hard.csv"
    const char* says;     // "50 puzzles, climbed on every core"
};

struct command_def;

struct parsed_args {
    std::map<std::string, std::string> values;  // option name -> value ("" for flags)
    std::vector<std::string> positional;
    const command_def* command = nullptr;      // the table the values were parsed against

    bool has(const std::string& name) const { return values.count(name) != 0; }
};

// Error raised for a bad command line; main prints it as one line and exits with status 2.
struct usage_error {
    std::string message;
};

struct command_def {
    const char* name;
    const char* arguments;  // positional arguments as shown in the usage line, or ""
    const char* summary;
    std::span<const option_def> options;
    std::size_t max_positional;
    int (*run)(const command_def& command, const parsed_args& args);
    // Statuses of this command beyond the three every command has, as lines of --help.
    const char* more_statuses = nullptr;
    // The examples --help ends with, two or three.
    std::span<const command_example> examples = {};
    // Its arguments are inputs of puzzles: one that names no file and holds 81 cells is
    // read as a puzzle (text/text.h, is_puzzle_argument).
    bool reads_puzzles = false;
};

// The widest line of any help text, in character cells.
constexpr std::size_t help_width = 80;

// `text` wrapped at spaces into lines of at most `width` character cells (UTF-8 characters)
// after an indent of `indent` spaces: every line but the first gets the indent here, the
// first stands where the caller has put as much before it. A word longer than a line stands
// alone on its line.
std::string wrap_words(const std::string& text, std::size_t width, std::size_t indent);

// The name among `names` that `word` most likely meant: the nearest by edit distance (a
// letter added, dropped, changed, or two neighbours swapped), at most a third of the word's
// length away, the first in `names` order on a tie; or a name that starts with `word`.
// nullptr when none is near.
const char* nearest_name(const std::string& word, std::span<const char* const> names);

// " (did you mean N?)" for the name N among `names` nearest to `word`, as nearest_name finds
// it; "" when none is near.
std::string did_you_mean(const std::string& word, std::span<const char* const> names);

// " (did you mean W?)" for the word W of `choices` (a list as help gives it: "easy, medium
// or hard") nearest to `word`, as nearest_name finds it; "" when none is near.
std::string did_you_mean(const std::string& word, const std::string& choices);

// `text` escaped as every message escapes bytes (escape_bytes in text/text.h, uncut), so that
// a message quoting an argument stays one readable line whatever bytes the argument holds
// (line ends, terminal escapes, bytes that are not UTF-8).
std::string printable(const std::string& text);

// Parses argv[first..argc) against the command's table: unknown, repeated and missing
// required options, integer values outside their range, and surplus arguments are refused
// with a usage_error.
parsed_args parse_command_line(const command_def& command, int argc, char** argv, int first);

// An option's help line after its name: the help text, then its range and its default (or
// that it is required) in parentheses, as the table states them.
std::string option_help(const option_def& option);

// The command's help: usage, summary, option table, exit statuses, then its examples; no
// line wider than help_width.
std::string command_help(const command_def& command);

// Prints command_help.
void print_command_help(const command_def& command, std::FILE* out);

// Strict decimal integer in [lo, hi]: optional minus sign, digits only, nothing else.
// Throws usage_error naming the option and the accepted range.
std::int64_t parse_integer(const std::string& option, const std::string& text, std::int64_t lo,
                           std::int64_t hi);

// The value of an integer option whose range the command's table holds, or its default when
// it is absent. Asking for an option that the table does not give a range, or for an absent
// one without default, is a mistake in the command (std::logic_error).
std::int64_t integer_option(const parsed_args& args, const std::string& option);

// The value of a text option, or the table's default_text ("" without one) when it is absent.
std::string text_option(const parsed_args& args, const std::string& option);

// The most characters a free-text option (book's --title) takes. Text set on a page takes
// time that grows faster than its length; a title has no use for more than a few lines.
constexpr std::size_t free_text_limit = 200;

// The value of a free-text option ("" when absent). A value of more than free_text_limit
// characters, one that is not UTF-8, or one that holds a control character (U+0000 to
// U+001F, U+007F to U+009F) is a usage_error that says which.
std::string free_text_option(const parsed_args& args, const std::string& option);

// The value of a format option: one of `accepted` (puzzle/formats.h), or `fallback` when the
// option is absent. Any other value is a usage_error "OPTION VERB LIST, not 'VALUE'", where
// LIST names `accepted` in its order ("--format takes csv, jsonl or lines, not 'xml'").
puzzle_format format_option(const parsed_args& args, const std::string& option,
                            std::span<const puzzle_format> accepted, puzzle_format fallback,
                            const char* verb = "must be");

// The index in `names` of `text`, the value of `option`, compared case-blind (find_name in
// text/text.h). Any other value is a usage_error "OPTION must be LIST, not 'TEXT'", where LIST
// names `names` in their order ("--print must be colour or gray, not 'red'").
int choice_value(const std::string& option, const std::string& text, std::span<const char* const> names);

// The three options' lines for a command's table, in this order (tools/shared_options.h).
#define CLUE20_DIFFICULTY_OPTIONS shared_option::min_rating, shared_option::max_rating, shared_option::difficulty

// The levels of the human technique ladder a command keeps (judges/ladder_words.h), from
// --min-rating, --max-rating and --difficulty: each takes a level's key or word ("unfair",
// "needs-guessing", "needs guessing"), and --difficulty W is exactly one level. Reads the three
// options; a word that is no level, an empty range, or --difficulty with either of the others
// is a usage_error. `prefix` "--expect-" reads --expect-min-rating and so on in their place
// (check).
ladder_range ladder_options(const parsed_args& args, const std::string& prefix = "--");

// The same on the levels of the check's techniques (judges/levels.h: easy, medium, hard, expert,
// beyond, or a technique name), which generate still takes by the technique names, for runs
// made before the ladder.
difficulty_range difficulty_options(const parsed_args& args, const std::string& prefix = "--");
