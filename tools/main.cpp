// clue20-tool: the companion of clue20 for people and tests. One table of commands; each
// command's options live in its own table, from which its --help is printed.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "clue20_version.h"
#include "tools/cli.h"
#include "tools/command_output.h"
#include "tools/commands.h"
#include "tools/manual.h"
#include "text/text.h"

namespace {

// Each command's examples, run in this order by tests/help_test.cpp in one empty folder, each
// reading what the ones before it wrote: generate and merge first, then replay (a.csv), then
// the commands that read them.
constexpr command_example generate_examples[] = {
    {"clue20-tool generate --count 50 --solver ladder --difficulty hard > hard.csv",
     "50 puzzles hard for a person, climbed on every core in a few seconds"},
    {"clue20-tool generate --count 40 --out c.csv",
     "40 puzzles the search's check completes; run it again with a larger --count to grow c.csv"},
    {"clue20-tool generate --count 20 --first-seed 7 --shard 0/2 --out part-0.csv",
     "shard 0 of a run in two shards (another machine runs --shard 1/2)"},
};
// The second command reads part-0.csv, which the third generate example leaves in the same folder,
// so all three must agree on --count 20 and --first-seed 7. With --count 20 merge wants streams 0
// to 19 all present and refuses the run if one is absent. OUT comes before the parts on the
// command line.
constexpr command_example merge_examples[] = {
    {"clue20-tool generate --count 20 --first-seed 7 --shard 1/2 --out part-1.csv",
     "the other shard of the run that generate's example began"},
    {"clue20-tool merge --count 20 whole.csv part-0.csv part-1.csv",
     "the two shards as one collection, as one machine would have written it"},
};
// The first command names no --out and so leaves a.csv, which the show, check and solve examples
// read. The second sends the same text to standard output and adds no file.
constexpr command_example replay_examples[] = {
    {"clue20-tool replay --seed 9241 --worker 0", "worker 0's puzzle of base seed 9241 into a.csv, as clue20 writes it"},
    {"clue20-tool replay --seed 9241 --worker 0 --out -", "the same result file on standard output"},
};
// The number 94 belongs to seed 9241 and worker 0. A change to the search that moves the first
// solved attempt makes this text wrong without any compile error.
constexpr command_example trace_examples[] = {
    {"clue20-tool trace --seed 9241 --worker 0 --max-attempts 3", "the first three attempts of worker 0, a line each"},
    {"clue20-tool trace --seed 9241 --worker 0", "every attempt up to the first solved one (the 94th)"},
};
// One example for each of the two ways to measure: a fixed number of attempts by one worker, or a
// fixed time with several workers at once.
constexpr command_example bench_examples[] = {
    {"clue20-tool bench --attempts 20000", "20000 attempts of worker 0 of seed 1, timed"},
    {"clue20-tool bench --threads 2 --seconds 1", "workers 0 and 1 at once for a second"},
};
// The first and third commands name no input and so fall back on a.csv, written by replay's first
// example. The second needs hard.csv from generate.
constexpr command_example show_examples[] = {
    {"clue20-tool show", "a.csv's puzzle drawn beside its solution"},
    {"clue20-tool show --line hard.csv", "each puzzle of a collection and its solution, a line each"},
    {"clue20-tool show --svg grid.svg --caption", "a.csv's grid as an SVG picture, captioned"},
};
// The bare command checks replay's a.csv. The other reads whole.csv from merge and part-0.csv from
// generate, so both must have run before it.
constexpr command_example check_examples[] = {
    {"clue20-tool check", "every check of a.csv, one a line, its difficulty and whether it is minimal"},
    {"clue20-tool check --brief whole.csv part-0.csv", "one line per collection: how many puzzles pass"},
};
// Here a.csv has to be named, because solve without a file reads standard input, unlike show and
// check.
constexpr command_example solve_examples[] = {
    {"clue20-tool solve hard.csv", "each puzzle's solution and difficulty"},
    {"clue20-tool solve --steps a.csv", "a.csv's puzzle solved step by step, as a person would"},
    {"clue20-tool solve --format jsonl --quiet whole.csv", "the same for programs, with the rating's steps"},
};
// From the 50 puzzles of hard.csv, --copies 3 makes 150 records, as long as none is skipped for
// lack of exactly one solution.
constexpr command_example transform_examples[] = {
    {"clue20-tool transform --copies 3 --seed 1 --out copies.csv hard.csv",
     "three equivalent copies of every puzzle, drawn from seed 1"},
    {"clue20-tool transform --add-givens 26 --format lines hard.csv", "easier puzzles: 26 givens each, one a line"},
};
// The two commands differ only in the ending of --out: .html selects the web page, so no --format
// is needed.
constexpr command_example book_examples[] = {
    {"clue20-tool book --out hard.pdf hard.csv", "a printable PDF book of the puzzles, with solutions and index"},
    {"clue20-tool book --out hard.html hard.csv", "the same as one web page, to play in a browser and to print"},
};

// The one place where a command is declared: main dispatches from this table, and the help, the
// manual page and both shell completions walk it in this order. The first line of a summary must
// make sense alone, since the command list and zsh show nothing more of it. An empty arguments
// string means none; it must not be null, because the manual reads its first character. The
// closing true marks commands whose arguments may be puzzles typed on the command line; merge
// lacks it, as its arguments are files.
const command_def commands[] = {
    {"trace", "", "Print one line per attempt of one worker of a search cycle.\n"
                  "The worker runs alone; each line is N KIND OUTCOME REMAINING, the 20 givens\n"
                  "as r,c,d and the 81-digit grid. Stops after the first solved attempt.",
     trace_options, 0, run_trace, nullptr, trace_examples},
    {"replay", "", "Write the first puzzle that one worker of a search cycle solves.\n"
                   "The worker runs alone until its first solved attempt, which is written as\n"
                   "clue20 writes its winner. A collection's record is found again with its seed,\n"
                   "worker 0 and --at its attempts; a climbed one with its --method field too.\n"
                   "A climbed puzzle that a result file cannot hold (not 20 givens in the\n"
                   "layout order of the search's builders) is written as its record, a csv\n"
                   "collection of one.",
     replay_options, 0, run_replay, nullptr, replay_examples},
    {"bench", "", "Measure attempts per second and per CPU-second (all threads, user and system).\n"
                  "Either K attempts of one worker, or workers 0 to T-1 of a base seed running\n"
                  "concurrently for X seconds (nobody stops the others).",
     bench_options, 0, run_bench, nullptr, bench_examples},
    {"show", "[FILE...]", "Show the puzzles of result files, collections or puzzle lines (default a.csv).\n"
                          "A drawn grid with the solution beside it, two 81-character lines, or an\n"
                          "SVG of the grid for a layout program. \"-\" reads standard input; several\n"
                          "inputs each get a header line. Each input is read up to 64 MiB; a bad line\n"
                          "is reported and skipped. With book's --order, --start, --distinct, --lang\n"
                          "or level options, --svg-folder holds the puzzles book would print, numbered\n"
                          "and captioned as it numbers and captions them.",
     show_options, SIZE_MAX, run_show, nullptr, show_examples, true},
    {"check", "[FILE...]", "Verify result files, collections or puzzle lines (default a.csv).\n"
                           "A result file gets format, ranges, symmetry, agreement, solution, logic\n"
                           "(what the search's check did) and uniqueness, one line per check, then its\n"
                           "difficulty (what a person needs, simplest technique first) and whether it is\n"
                           "minimal (else which givens can go). Other inputs get, per puzzle, the\n"
                           "checks that what they carry allows, and a summary line. \"-\" reads\n"
                           "standard input. Each input is read up to 64 MiB, a file of any size with\n"
                           "--brief; a bad line is reported and skipped.",
     check_options, SIZE_MAX, run_check, nullptr, check_examples, true},
    {"book", "IN...", "Write a printable PDF book of the puzzles of IN... (\"-\" reads standard input).\n"
                      "A page on how to play the levels it holds, then the puzzles a few to a page\n"
                      "(with --order easiest, a section a level), each captioned with its number\n"
                      "and level, then their solutions, then an index of the pages of each puzzle\n"
                      "and its solution. A puzzle without exactly one solution is left out with a\n"
                      "warning (exit status 1); a repeat of an earlier puzzle is left out with a\n"
                      "warning (see --distinct). No default input.\n"
                      "Each input is read up to 64 MiB; an input with a bad line makes no book.\n"
                      "With --format html (the default for an --out ending in .html or .htm) the\n"
                      "book is one web page instead, to play in a browser and to print.",
     book_options, SIZE_MAX, run_book, nullptr, book_examples, true},
    {"solve", "[FILE|-]...", "Solve every puzzle and say how hard it is.\n"
                             "Reads the files (default standard input): result files, collections (csv,\n"
                             "jsonl) and puzzles as text (81 cells on a line, or a grid of nine rows:\n"
                             "plain, spaced or boxed; 1-9, and . 0 * _ - or \u00b7 for an empty cell).\n"
                             "Prints each puzzle's solution and its difficulty with a score (easy, medium,\n"
                             "hard, expert, or beyond these techniques), or why it is invalid: how many\n"
                             "solutions it has (counted up to --limit), or that it has none, naming the\n"
                             "givens that clash. --format csv or jsonl gives the same for programs, with\n"
                             "the rating's steps (doc/GUIDE.md, \"Solve and rate any puzzle\", names every\n"
                             "field).\n"
                             "--steps (text only) follows each puzzle with the deductions a person makes,\n"
                             "one a line, then the solution grid, or where these techniques stop and the\n"
                             "grid so far. With --min-rating, --max-rating or\n"
                             "--difficulty only the valid puzzles of those levels are printed; invalid ones\n"
                             "still count for the exit status. A summary line goes to stderr (not with\n"
                             "--quiet). An input of any size is read 64 MiB at a time; a bad line is\n"
                             "reported and skipped, and the other puzzles are solved.",
     solve_options, SIZE_MAX, run_solve, nullptr, solve_examples, true},
    {"transform", "[FILE|-]...", "Write equivalent copies of puzzles, or easier ones with more givens.\n"
                                 "Each copy has its digits renamed and its grid transposed, its bands, stacks,\n"
                                 "rows and columns reordered (turns and mirrors among them), drawn from --seed;\n"
                                 "its solution is moved alike and its difficulty is the puzzle's. With\n"
                                 "--keep-symmetry each copy keeps its puzzle's layout kind. --add-givens N first\n"
                                 "gives N givens from the solution, whole symmetric orbits at a time (single\n"
                                 "cells for a puzzle of no symmetry), each the orbit that leaves the puzzle\n"
                                 "easiest. Writes csv (puzzle, solution, kind, difficulty, score, source,\n"
                                 "line, copy, transform), jsonl or lines.\n"
                                 "A puzzle without exactly one solution is skipped (status 1).",
     transform_options, SIZE_MAX, run_transform, nullptr, transform_examples, true},
    {"generate", "", "Make a collection of puzzles, one a stream, on every core.\n"
                     "Stream j climbs from seed S + j to its first puzzle: given digits change while\n"
                     "the check gets further (--method climb, the default). --method search runs\n"
                     "worker 0 of a search cycle with base seed S + j instead, as clue20 searches,\n"
                     "hundreds of times slower; `replay --seed S+j --worker 0` reproduces each. The\n"
                     "answer is the same for any thread count or sharding. Without --first-seed, S\n"
                     "is drawn afresh and printed, so each run makes new puzzles. Found puzzles and\n"
                     "where each unfinished stream stands are kept in a journal beside the output;\n"
                     "run the same command again to resume. Run it again with a larger --count and\n"
                     "the same --out to grow a finished collection, by the method that made it.",
     generate_options, 0, run_generate,
     "  130  stopped by Ctrl-C (SIGINT)\n"
     "  143  stopped by SIGTERM\n"
     "     Stopped, it keeps what it found in its journal; the same command resumes.\n",
     generate_examples},
    {"merge", "OUT PART...", "Merge the collections written by the shards of one run.\n"
                             "Checks every record (format, givens agree with the solution, exactly one\n"
                             "solution, symmetric for its kind), refuses repeated or missing streams, and\n"
                             "writes OUT in stream order, as one machine writes the whole run. Runs with\n"
                             "consecutive first seeds are joined as one; runs that overlap are refused.",
     merge_options, 1u << 20, run_merge, nullptr, merge_examples},
};

// The caller picks the stream: stdout when help was asked for, stderr when the command was left
// out and the list serves as an error message.
void print_tool_help(std::FILE* out) {
    std::fprintf(out, "Usage: clue20-tool COMMAND [options]\n\nCommands:\n");
    for (const command_def& c : commands) {
        // A summary of a single line has no newline, so strchr gives nullptr and the whole text is
        // taken. For trace the cut falls after "search cycle." and drops the details.
        const char* end = std::strchr(c.summary, '\n');
        // The indent of 12 in the print below is the width of what stands before the text: two
        // spaces, the name padded to nine, one space. "transform" fills the nine exactly, so a
        // longer name needs both numbers raised.
        const std::string first = end ? std::string(c.summary, end) : std::string(c.summary);
        // The first line of the summary, wrapped beside the name.
        std::fprintf(out, "  %-9s %s\n", c.name, wrap_words(first, help_width, 12).c_str());
    }
    std::fprintf(out, "\nRun 'clue20-tool help COMMAND' or 'clue20-tool COMMAND --help' for a command's\n"
                      "options and examples, 'clue20-tool --version' for the version.\n");
}

// The command named `name`, or nullptr.
const command_def* find_command(const std::string& name) {
    // A plain scan is enough for a table this short. The pointer returned is to an entry of the
    // static table, so it stays valid for the whole run and nobody frees it.
    for (const command_def& c : commands) {
        // The name is a std::string, so this compares characters, not pointers. The match is
        // exact: case counts and a shortened name finds nothing.
        if (name == c.name) return &c;
    }
    return nullptr;
}

// An unknown command told on stderr, with the command it most likely meant; status 2.
int unknown_command(const std::string& name) {
    // Only pointers to the table's own strings are gathered, taken afresh from the table so that a
    // new command can be suggested without a second list to maintain.
    std::vector<const char*> names;
    for (const command_def& c : commands) names.push_back(c.name);
    // The typed name goes through printable because it can hold any bytes. The suggestion follows
    // the closing quote directly, so whatever separates the two has to come from did_you_mean
    // itself.
    std::fprintf(stderr, "clue20-tool: unknown command '%s'%s (see 'clue20-tool --help')\n", printable(name).c_str(),
                 did_you_mean(name, names).c_str());
    return exit_trouble;
}

// The arguments of a command that reads puzzles that name no file but hold 81 cells: each is
// taken as a puzzle of its own, as if a file held it on one line.
void take_puzzle_arguments(const parsed_args& args) {
    // errno is left as it was: main reads it to tell why standard output failed.
    const int saved_errno = errno;
    // The arguments themselves stay unchanged; what is registered here is found again by the
    // argument's text when the command reads its inputs. This therefore has to happen before the
    // command runs.
    for (const std::string& a : args.positional) {
        std::string cells;
        struct stat info {};
        // The order of the tests matters. "-" means standard input and is never looked up. A file
        // that exists wins even if its name looks like a puzzle. errno is read only after stat has
        // failed, and only ENOENT counts: with another error, such as a folder that may not be
        // searched, the argument stays a file name. is_puzzle_argument comes last and fills cells.
        if (a != "-" && ::stat(a.c_str(), &info) != 0 && errno == ENOENT && is_puzzle_argument(a, cells)) {
            // The newline turns the cells into one complete line, as a file of a single puzzle
            // would have it.
            take_argument_as_input(a, cells + "\n");
        }
    }
    errno = saved_errno;
}

// Ends a run that only prints: all well when what it printed reached standard output,
// else trouble, said on stderr in the name of `who`.
int printed(const std::string& who, const char* what) {
    // Both tests are needed. fflush reports a failure in what was still buffered, while ferror
    // remembers one from an earlier write, after which the flush may have nothing left to fail on.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return exit_ok;
    // Kept at once, since the fprintf below may itself change errno.
    const int err = errno;
    // main sets errno to 0 before anything is printed, so 0 here means that no reason is known,
    // and the message then ends after "standard output". On a full disk it goes on with ": " and
    // the system's text.
    std::fprintf(stderr, "%s: cannot write the %s to standard output%s%s\n", who.c_str(), what, err != 0 ? ": " : "",
                 err != 0 ? std::strerror(err) : "");
    // Help or a version that never arrived counts as trouble, so a script that captures it can
    // tell an empty answer from a good one.
    return exit_trouble;
}

}  // namespace

// The words that are not commands are tested first, then the table, and a name that matches
// nothing ends in unknown_command. A table entry called help, --version or __manual would
// therefore never be reached.
int main(int argc, char** argv) {
    // Everything below reads argv[1], which exists only from an argc of 2 on.
    if (argc < 2) {
        // Sent to stderr with status 2, so that a program reading standard output does not take
        // the usage text for results.
        print_tool_help(stderr);
        return exit_trouble;
    }
    const std::string name = argv[1];
    // errno from here on tells why standard output could not be written, if it could not.
    errno = 0;
    // "help solve" lands here, while "help" alone and "help --help" fall through to the general
    // help. An empty third argument does not start with '-', so it is looked up and reported as an
    // unknown command.
    if (name == "help" && argc >= 3 && argv[2][0] != '-') {
        const command_def* c = find_command(argv[2]);
        // The command that was asked about is reported, not "help", so the suggestion fits the
        // word that was mistyped.
        if (c == nullptr) return unknown_command(argv[2]);
        print_command_help(*c, stdout);
        return printed(std::string("clue20-tool ") + c->name, "help");
    }
    // "help" gets this far only without a command name after it. Further arguments after --help or
    // -h are ignored.
    if (name == "--help" || name == "-h" || name == "help") {
        print_tool_help(stdout);
        return printed("clue20-tool", "help");
    }
    // The manual pages and shell completion, made from the tables when the programs are
    // built (tools/manual.h); not a command for people, so no help lists it.
    if (name == "__manual") return write_manual(commands, argc, argv);
    // Recognised only as the first argument; after a command name, --version is left to that
    // command's own parser.
    if (name == "--version") {
        std::printf("clue20-tool %s\n", CLUE20_VERSION);
        return printed("clue20-tool", "version");
    }
    // Once a name matches, each way through the body returns, whether by help, a finished run or a
    // usage error, so the loop never goes on to a second entry.
    for (const command_def& c : commands) {
        if (name != c.name) continue;
        // Looks for help before anything is parsed, so "solve --no-such-option --help" shows the
        // help instead of complaining. The scan starts at 2, past the program and the command
        // name.
        for (int i = 2; i < argc; ++i) {
            if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
                print_command_help(c, stdout);
                return printed(std::string("clue20-tool ") + c.name, "help");
            }
        }
        // The run is inside the try as well as the parsing, because commands throw usage_error
        // too: run_merge does so when it gets fewer than two arguments.
        try {
            const parsed_args args = parse_command_line(c, argc, argv, 2);
            // Must come before the run, which is when the command opens its inputs and would look
            // for a file named like the puzzle.
            if (c.reads_puzzles) take_puzzle_arguments(args);
            // The status is held back until standard output has been flushed, since a failed write
            // overrides it. The command gets its own table entry, which run_merge, for one,
            // ignores.
            const int status = c.run(c, args);
            // Whatever a command printed must have reached standard output; if it did not
            // (a full disk, a closed pipe), that is trouble, whatever the command concluded.
            if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
                // A command that returns exit_trouble is taken to have said why on stderr, as
                // merge's refuse does, so a second message is left out.
                if (status != exit_trouble) {
                    std::fprintf(stderr, "clue20-tool %s: cannot write to standard output\n", c.name);
                }
                // This replaces a 0 and also a 1: a check that found a failing puzzle but could
                // not print it ends with 2, since its report is incomplete.
                return exit_trouble;
            }
            // Passed on unchanged, so that generate can also end with the 130 and 143 its table
            // entry lists.
            return status;
        } catch (const usage_error& e) {
            // The message may quote what the user typed, hence printable. For a merge without
            // parts the line reads: clue20-tool merge: needs the output file and at least one part
            // (see 'clue20-tool merge --help').
            std::fprintf(stderr, "clue20-tool %s: %s (see 'clue20-tool %s --help')\n", c.name,
                         printable(e.message).c_str(), c.name);
            // A wrong command line shares status 2 with unreadable input and failed output, which
            // leaves 1 to mean that a puzzle failed.
            return exit_trouble;
        }
    }
    // Reached only when no entry matched, as the loop returns for one that does.
    return unknown_command(name);
}
