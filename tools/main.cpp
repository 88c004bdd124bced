// clue20-tool: the companion of clue20 for people and tests. One table of commands; each
// command's options live in its own table, from which its --help is printed.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "tools/cli.h"
#include "tools/command_output.h"
#include "tools/commands.h"

namespace {

const command_def commands[] = {
    {"trace", "", "Print one line per attempt of one worker of a search cycle.\n"
                  "The worker runs alone; each line is N KIND OUTCOME REMAINING, the 20 givens\n"
                  "as r,c,d and the 81-digit grid. Stops after the first solved attempt.",
     trace_options, 0, run_trace},
    {"replay", "", "Write the first puzzle that one worker of a search cycle solves.\n"
                   "The worker runs alone until its first solved attempt, which is written as\n"
                   "clue20 writes its winner. A collection's record is found again with its seed,\n"
                   "worker 0 and --at its attempts; a climbed one with its --method field too.\n"
                   "A climbed puzzle that a result file cannot hold (not 20 givens in the\n"
                   "layout order of the search's builders) is written as its record, a csv\n"
                   "collection of one.",
     replay_options, 0, run_replay},
    {"bench", "", "Measure attempts per second and per CPU-second (all threads, user and system).\n"
                  "Either K attempts of one worker, or workers 0 to T-1 of a base seed running\n"
                  "concurrently for X seconds (nobody stops the others).",
     bench_options, 0, run_bench},
    {"show", "[FILE...]", "Show the puzzles of result files, collections or puzzle lines (default a.csv).\n"
                          "A drawn grid with the solution beside it, two 81-character lines, or an\n"
                          "SVG of the grid for a layout program. \"-\" reads standard input; several\n"
                          "inputs each get a header line. Each input is read up to 64 MiB; a bad line\n"
                          "is reported and skipped. With book's --order, --start, --distinct, --lang\n"
                          "or level options, --svg-folder holds the puzzles book would print, numbered\n"
                          "and captioned as it numbers and captions them.",
     show_options, SIZE_MAX, run_show},
    {"check", "[FILE...]", "Verify result files, collections or puzzle lines (default a.csv).\n"
                           "A result file gets format, ranges, symmetry, agreement, solution, logic\n"
                           "(what the search's check did) and uniqueness, one line per check, then its\n"
                           "difficulty (what a person needs, simplest technique first) and whether it is\n"
                           "minimal (else which givens can go). Other inputs get, per puzzle, the\n"
                           "checks that what they carry allows, and a summary line. \"-\" reads\n"
                           "standard input. Each input is read up to 64 MiB, a file of any size with\n"
                           "--brief; a bad line is reported and skipped.",
     check_options, SIZE_MAX, run_check},
    {"book", "IN...", "Write a printable PDF book of the puzzles of IN... (\"-\" reads standard input).\n"
                      "A page on how to play the levels it holds, then the puzzles a few to a page\n"
                      "(with --order easiest, a section a level), each captioned with its number\n"
                      "and level, then their solutions, then an index of the pages of each puzzle\n"
                      "and its solution. A puzzle without exactly one\n"
                      "solution is left out with a warning (exit status 1); a repeat of an earlier\n"
                      "puzzle is left out with a warning (see --distinct). No default input.\n"
                      "Each input is read up to 64 MiB; an input with a bad line makes no book.\n"
                      "With --format html (the default for an --out ending in .html or .htm) the\n"
                      "book is one web page instead, to play in a browser and to print.",
     book_options, SIZE_MAX, run_book},
    {"solve", "[FILE|-]...", "Solve every puzzle and say how hard it is.\n"
                             "Reads the files (default standard input): result files, collections (csv,\n"
                             "jsonl) and puzzles as text (81 cells on a line, or a grid of nine rows:\n"
                             "plain, spaced or boxed; 1-9, and . 0 * _ - or \u00b7 for an empty cell).\n"
                             "Prints each puzzle's solution and its difficulty with a score (easy, medium,\n"
                             "hard, expert, or beyond these techniques), or why it is invalid: how many\n"
                             "solutions it has (counted up to --limit), or that it has none, naming the\n"
                             "givens that clash. --format csv or jsonl gives the same for programs, with\n"
                             "the rating's steps (the README names every field).\n"
                             "--steps (text only) follows each puzzle with the deductions a person makes,\n"
                             "one a line, then the solution grid, or where these techniques stop and the\n"
                             "grid so far. With --min-rating, --max-rating or\n"
                             "--difficulty only the valid puzzles of those levels are printed; invalid ones\n"
                             "still count for the exit status. A summary line goes to stderr (not with\n"
                             "--quiet). An input of any size is read 64 MiB at a time; a bad line is\n"
                             "reported and skipped, and the other puzzles are solved.",
     solve_options, SIZE_MAX, run_solve},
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
     transform_options, SIZE_MAX, run_transform},
    {"generate", "", "Make a collection of puzzles, one a stream, on every core.\n"
                     "Stream j is worker 0 of a search cycle with base seed S + j, up to its first\n"
                     "solved attempt, so `replay --seed S+j --worker 0` reproduces each puzzle; with\n"
                     "--method climb it climbs from that seed instead, far faster. The\n"
                     "answer is the same for any thread count or sharding. Without --first-seed, S\n"
                     "is drawn afresh and printed, so each run makes new puzzles. Found puzzles and\n"
                     "where each unfinished stream stands are kept in a journal beside the output;\n"
                     "run the same command again to resume. Run it again with a larger --count and\n"
                     "the same --out to grow a finished collection.",
     generate_options, 0, run_generate,
     "  130  stopped by Ctrl-C (SIGINT)\n"
     "  143  stopped by SIGTERM\n"
     "     Stopped, it keeps what it found in its journal; the same command resumes.\n"},
    {"merge", "OUT PART...", "Merge the collections written by the shards of one run.\n"
                             "Checks every record (format, givens agree with the solution, exactly one\n"
                             "solution, symmetric for its kind), refuses repeated or missing streams, and\n"
                             "writes OUT in stream order, as one machine writes the whole run. Runs with\n"
                             "consecutive first seeds are joined as one; runs that overlap are refused.",
     merge_options, 1u << 20, run_merge},
};

void print_tool_help(std::FILE* out) {
    std::fprintf(out, "Usage: clue20-tool COMMAND [options]\n\nCommands:\n");
    for (const command_def& c : commands) {
        const char* end = std::strchr(c.summary, '\n');
        const int len = end ? static_cast<int>(end - c.summary) : static_cast<int>(std::strlen(c.summary));
        std::fprintf(out, "  %-9s %.*s\n", c.name, len, c.summary);
    }
    std::fprintf(out, "\nRun 'clue20-tool COMMAND --help' for the options of a command,\n"
                      "'clue20-tool --version' for the version.\n");
}

// Ends a run that only prints: all well when what it printed reached standard output,
// else trouble, said on stderr in the name of `who`.
int printed(const std::string& who, const char* what) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return exit_ok;
    const int err = errno;
    std::fprintf(stderr, "%s: cannot write the %s to standard output%s%s\n", who.c_str(), what, err != 0 ? ": " : "",
                 err != 0 ? std::strerror(err) : "");
    return exit_trouble;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        print_tool_help(stderr);
        return exit_trouble;
    }
    const std::string name = argv[1];
    // errno from here on tells why standard output could not be written, if it could not.
    errno = 0;
    if (name == "--help" || name == "-h" || name == "help") {
        print_tool_help(stdout);
        return printed("clue20-tool", "help");
    }
    if (name == "--version") {
        std::printf("clue20-tool %s\n", CLUE20_VERSION);
        return printed("clue20-tool", "version");
    }
    for (const command_def& c : commands) {
        if (name != c.name) continue;
        for (int i = 2; i < argc; ++i) {
            if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
                print_command_help(c, stdout);
                return printed(std::string("clue20-tool ") + c.name, "help");
            }
        }
        try {
            const int status = c.run(c, parse_command_line(c, argc, argv, 2));
            // Whatever a command printed must have reached standard output; if it did not
            // (a full disk, a closed pipe), that is trouble, whatever the command concluded.
            if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
                if (status != exit_trouble) {
                    std::fprintf(stderr, "clue20-tool %s: cannot write to standard output\n", c.name);
                }
                return exit_trouble;
            }
            return status;
        } catch (const usage_error& e) {
            std::fprintf(stderr, "clue20-tool %s: %s (see 'clue20-tool %s --help')\n", c.name,
                         printable(e.message).c_str(), c.name);
            return exit_trouble;
        }
    }
    std::fprintf(stderr, "clue20-tool: unknown command '%s' (see 'clue20-tool --help')\n",
                 printable(name).c_str());
    return exit_trouble;
}
