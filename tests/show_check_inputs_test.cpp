// `show` and `check` on puzzle lines and several inputs: the checks a bare puzzle can have,
// the summary lines, a header per input, standard input, puzzles without one solution, and
// puzzles met again.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "judges/ladder_words.h"
#include "judges/puzzle_checks.h"
#include "puzzle/puzzle_input.h"
#include "puzzle/result_reader.h"
#include "tests/child_process.h"
#include "tests/scratch_folder.h"

namespace {

const std::string data = CLUE20_TEST_DATA;

// The tool with standard input read from a file, or left as the test kit gives it.
child_result tool(const std::vector<std::string>& args, const std::string& stdin_path = "") {
    return run_tool(args, [&] {
        if (stdin_path.empty()) return;
        const int fd = ::open(stdin_path.c_str(), O_RDONLY);
        ::dup2(fd, 0);
    });
}

// The golden puzzle as a collection would carry it: givens, solution and layout kind 2.
puzzle_entry golden_entry() {
    result_puzzle p;
    read_error error;
    EXPECT_TRUE(read_result(read_file(data + "/good.csv"), p, error)) << error.message;
    puzzle_entry e;
    e.line = 1;
    for (const clue& k : p.clues) e.givens[k.row * 9 + k.col] = k.digit;
    for (int i = 0; i < 81; ++i) e.solution[i] = p.solution[i];
    e.has_solution = true;
    e.layout_kind = 2;
    return e;
}

// One letter per check (symmetry, agreement, solution, logic, uniqueness, difficulty,
// minimal): o ok, F FAIL, - skipped, n a note.
std::string statuses(const check_report& report) {
    std::string s;
    for (const check_line& line : report.lines) {
        s += line.status == check_status::ok     ? 'o'
             : line.status == check_status::fail ? 'F'
             : line.status == check_status::note ? 'n'
                                                 : '-';
    }
    return s;
}

const std::string golden_line = "9.3....1.1....2.9....6......4....8.6.........3.7....2......1....6.8....9.7....5.4";

TEST(PuzzleChecks, CheckWhatThePuzzleCarries) {
    struct check_case {
        const char* what;
        void (*change)(puzzle_entry&);
        const char* want;
        const char* detail;  // part of the report: a line's name, status and detail
    };
    const check_case cases[] = {
        {"kind and solution given", [](puzzle_entry&) {}, "ooooonn", "symmetry    ok: half turn\n"},
        {"givens only", [](puzzle_entry& e) { e.has_solution = false, e.layout_kind = -1; }, "o--oonn",
         "symmetry    ok: half turn (kind 2), from the givens\n"},
        // A given on the centre: the half turn still, but no layout of the search has it.
        {"givens only, centre filled", [](puzzle_entry& e) { e.givens[40] = 7, e.has_solution = false, e.layout_kind = -1; },
         "o--oonn",
         "symmetry    ok: half turn (kind 2), from the givens; no layout of the search has it: the half turn "
         "never puts a given on the centre\n"},
        {"givens only, no symmetry", [](puzzle_entry& e) { e.givens[7] = 0, e.has_solution = false, e.layout_kind = -1; },
         "n--FF--",
         "symmetry    none of the four kinds (left-right, top-bottom, half turn, both mirrors), from the givens\n"},
        {"givens not symmetric for the kind", [](puzzle_entry& e) { e.layout_kind = 0; }, "Foooonn",
         "symmetry    FAIL: the given at r1c1 breaks the left-right mirror pattern of kind 0: its image r1c9 holds no "
         "given"},
        // (0,1) and (0,3) exchanged in the solution; neither is a given.
        {"solution not valid", [](puzzle_entry& e) { std::swap(e.solution[1], e.solution[3]); }, "ooFFonn",
         "solution    FAIL: column 2 lacks 2 and holds 7 twice"},
        // (0,0) and (0,1) exchanged: the given 9 at (0,0) now disagrees.
        {"given disagrees with solution", [](puzzle_entry& e) { std::swap(e.solution[0], e.solution[1]); }, "oFFFonn",
         "agreement   FAIL: the given at r1c1 is 9, the solution has 2 there"},
        // Without the pair (3,6) and (5,2) the pattern stays symmetric but two grids fit.
        {"several solutions",
         [](puzzle_entry& e) { e.givens[33] = e.givens[47] = 0, e.has_solution = false; }, "o--FF--",
         "logic       FAIL: the solve check stops"},
        {"clashing givens",
         [](puzzle_entry& e) { e.givens[8] = 9, e.has_solution = false, e.layout_kind = -1; }, "n--FF--",
         "uniqueness  FAIL: the givens admit no solution: r1c1 and r1c9 both hold 9; r1c9 and r2c8 both hold 9; "
         "r1c9 and r8c9 both hold 9\n"},
    };
    for (const check_case& c : cases) {
        SCOPED_TRACE(c.what);
        puzzle_entry e = golden_entry();
        c.change(e);
        const check_report report = run_puzzle_checks(e);
        EXPECT_EQ(statuses(report), c.want) << format_report(report);
        EXPECT_EQ(report.exit_status, std::strchr(c.want, 'F') != nullptr ? 1 : 0);
        EXPECT_NE(format_report(report).find(c.detail), std::string::npos) << format_report(report);
    }
}

// A puzzle with one solution that the search's check cannot finish is beyond its techniques
// when it comes from elsewhere (a note, status 0), and a failure when the search made it (a
// collection's, with a stream). When the rating finishes it, the line says why the check
// did not.
TEST(PuzzleChecks, AUniquePuzzleFromElsewhereMayBeBeyondTheSearch) {
    // Beyond the rating's techniques too (hard_puzzles.txt:4).
    const std::string beyond = "...3.8.4........3.7...4.8.......2..63.4..9.8..12..4.........2..........58.9.65.7.";
    // Expert for the rating, with X-wings the search's check does not take.
    const std::string expert = "...5.4..6......2..7....9....46.2..8...3.1.....5.....4....9..6.59.....8.......6...";
    const std::string why = "(the rating finishes it: the search's check takes an X-wing only when exactly two lines "
                            "qualify for its digit, where the rating takes any two, and ends at the first pass that "
                            "places no digit); ";
    const struct {
        const std::string& puzzle;
        std::int64_t stream;
        char logic;          // the logic line's status letter
        std::string detail;  // how the logic line starts
    } cases[] = {
        {beyond, -1, 'n', "beyond the search's techniques: the solve check stops with 51 cells empty; 3 passes"},
        {beyond, 7, 'F', "the solve check stops with 51 cells empty; 3 passes"},
        {expert, -1, 'n', "beyond the search's techniques: the solve check stops with 26 cells empty " + why},
        {expert, 7, 'F', "the solve check stops with 26 cells empty " + why},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.puzzle + " stream " + std::to_string(c.stream));
        puzzle_entry e;
        for (std::size_t i = 0; i < 81; ++i) e.givens[i] = static_cast<std::uint8_t>(c.puzzle[i] == '.' ? 0 : c.puzzle[i] - '0');
        e.stream = c.stream;
        const check_report report = run_puzzle_checks(e);
        // Neither pattern has one of the four symmetries: a note.
        EXPECT_EQ(statuses(report), std::string("n--") + c.logic + "onn") << format_report(report);
        EXPECT_EQ(report.exit_status, c.logic == 'F' ? 1 : 0);
        EXPECT_EQ(report.lines[3].detail.rfind(c.detail, 0), 0u) << report.lines[3].detail;
    }
    // From the command: the status follows the uniqueness answer, and the summary counts them.
    scratch_folder dir;
    write_file(dir / "p.txt", beyond + "\n" + expert + "\n" + golden_line + "\n");
    const child_result run = tool({"check", "--brief", dir / "p.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("logic 1/3 (2 beyond the search's techniques), uniqueness 3/3"), std::string::npos)
        << run.out;
}

// Givens placed in row order instead of layout order: for the golden puzzle the solve check
// takes the very same steps, so the setup from a bare grid is the search's own.
TEST(PuzzleChecks, LogicFromBareGivensMatchesTheResultFile) {
    puzzle_entry e = golden_entry();
    e.has_solution = false;
    const check_report bare = run_puzzle_checks(e);
    const check_report stored = run_checks(read_file(data + "/good.csv"));
    EXPECT_EQ(bare.lines[3].detail, stored.lines[5].detail);
    EXPECT_EQ(std::string(stored.lines[5].name), "logic");
}

TEST(CheckInputs, SeveralInputsEachUnderAHeaderWithACollectionSummary) {
    const child_result run = tool({"check", data + "/good.csv", data + "/book.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string golden = tool({"check", data + "/good.csv"}).out;
    ASSERT_EQ(run.out.rfind("# " + data + "/good.csv\n" + golden + "\n# " + data + "/book.txt\npuzzle 1 (line 3)\n", 0),
              0u)
        << run.out;
    const std::vector<std::string> lines = split_lines(run.out);
    EXPECT_EQ(lines.back(), data + "/book.txt: 12 puzzles; symmetry 12/12, agreement skipped, solution skipped, "
                                   "logic 12/12, uniqueness 12/12, difficulty easy 7, medium 5, minimal 12/12");
}

TEST(CheckInputs, BriefGivesOneLineAnInputAndTheWorstStatus) {
    scratch_folder dir;
    std::string two = golden_line;
    two[33] = two[47] = '.';
    write_file(dir / "two.txt", golden_line + "\n# a second puzzle with two solutions\n" + two + "\n");

    const child_result run = tool({"check", "--brief", data + "/good.csv", dir / "two.txt", dir / "none.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, data + "/good.csv: result file; format ok, ranges ok, symmetry ok, agreement ok, solution ok, "
                              "logic ok, uniqueness ok, difficulty medium, minimal yes\n" +
                           dir / "two.txt" + ": 2 puzzles; symmetry 2/2, agreement skipped, solution skipped, "
                                             "logic 1/2, uniqueness 1/2, difficulty medium 1 (1 invalid), minimal 1/1 "
                                             "(1 skipped)\n");
    EXPECT_EQ(run.err, "clue20-tool check: cannot read '" + dir / "none.txt" + "': No such file or directory\n");

    const child_result failing = tool({"check", "--brief", dir / "two.txt"});
    EXPECT_EQ(failing.status, 1);
    const child_result from_stdin = tool({"check", "--brief", "-"}, data + "/book.txt");
    EXPECT_EQ(from_stdin.status, 0);
    EXPECT_EQ(from_stdin.out.rfind("standard input: 12 puzzles;", 0), 0u) << from_stdin.out;
}

// A file past the size that is held whole is read a piece at a time by `check --brief`, which
// needs one puzzle at a time, and refused by the full report, which would hold it all.
TEST(CheckInputs, BriefReadsAFileOfAnySize) {
    scratch_folder dir;
    const std::string comment = "# " + std::string(98, 'x') + "\n";
    std::string big = golden_line + "\n";
    big.reserve(puzzle_input_max_bytes + 4096);
    while (big.size() <= puzzle_input_max_bytes) big += comment;
    big += "12345\n" + golden_line + "\n";
    write_file(dir / "big.txt", big);
    const std::size_t bad_line = static_cast<std::size_t>(std::count(big.begin(), big.end(), '\n')) - 1;

    const child_result brief = tool({"check", "--brief", dir / "big.txt"});
    EXPECT_EQ(brief.status, 2);
    EXPECT_EQ(brief.out, dir / "big.txt" + ": 2 puzzles (1 distinct); symmetry 2/2, agreement skipped, "
                                           "solution skipped, logic 2/2, uniqueness 2/2, difficulty medium 2, minimal 2/2\n");
    EXPECT_NE(brief.err.find("big.txt:" + std::to_string(bad_line) + ": '12345'"), std::string::npos)
        << brief.err;
    const child_result full = tool({"check", dir / "big.txt"});
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("larger than 64 MiB"), std::string::npos) << full.err;
}

// The same puzzle again, and again in another form (two both-mirrors puzzles found apart,
// one the other turned and relabelled): warnings naming both lines, the status untouched.
TEST(CheckInputs, NamesAPuzzleMetAgainAsItIsOrInAnotherForm) {
    scratch_folder dir;
    const std::string first = "...3.1.....5...3...6.....2.3..4.9..7.........8..5.7..4.7.....5...6...2.....6.3...";
    const std::string other_form = "...2.9...9.......6.5.....1...37.64.............78.39...6.....7.5.......1...9.1...";
    write_file(dir / "p.txt", first + "\n" + golden_line + "\n" + other_form + "\n" + first + "\n");
    const child_result run = tool({"check", "--brief", dir / "p.txt"});
    EXPECT_EQ(run.status, 0);
    const std::string in = dir / "p.txt";
    EXPECT_EQ(run.err, "clue20-tool check: warning: " + in + ":3: the puzzle is the one at " + in +
                           ":1 in another form (rows, columns or digits exchanged)\n"
                           "clue20-tool check: warning: " + in + ":4: the puzzle repeats the one at " + in + ":1\n");
    EXPECT_EQ(run.out.rfind(in + ": 4 puzzles (3 distinct, 2 up to equivalence); ", 0), 0u) << run.out;
}

// Repeat warnings stop at a screenful, as bad lines do, and one more line counts the rest;
// `book` leaving the repeats out still names as many.
TEST(CheckInputs, RepeatWarningsStopAtAScreenfulAndCountTheRest) {
    scratch_folder dir;
    std::string copies;
    for (int i = 0; i < 31; ++i) copies += golden_line + "\n";
    write_file(dir / "p.txt", copies);
    const std::string in = dir / "p.txt";
    const struct {
        const char* command;
        std::vector<std::string> args;
        const char* last;  // the line after the warnings
    } cases[] = {
        {"check", {"check", "--brief", in}, nullptr},
        {"book", {"book", in, "--distinct", "exact", "--out", dir / "b.pdf"}, " pages, 30 repeats left out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const child_result run = tool(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = split_lines(run.err);
        ASSERT_EQ(lines.size(), c.last == nullptr ? 21u : 22u) << run.err;
        const std::string warning = std::string("clue20-tool ") + c.command + ": warning: ";
        for (std::size_t i = 0; i < 20; ++i) {
            EXPECT_EQ(lines[i], warning + in + ":" + std::to_string(i + 2) + ": the puzzle repeats the one at " + in + ":1");
        }
        EXPECT_EQ(lines[20], warning + "... and 10 more repeated puzzles (30 in all)");
        if (c.last != nullptr) {
            EXPECT_EQ(lines[21].rfind("wrote " + dir / "b.pdf" + ": 1 puzzle on ", 0), 0u) << lines[21];
            EXPECT_NE(lines[21].find(c.last), std::string::npos) << lines[21];
        }
    }
}

TEST(ShowInputs, PuzzleLinesAreDrawnWithTheirSolutions) {
    scratch_folder dir;
    std::string two = golden_line;
    two[33] = two[47] = '.';
    write_file(dir / "in.txt", "# golden\n" + golden_line + "\n" + two + "\n");

    // A puzzle without a single solution is shown, and fails as in solve and check.
    const child_result drawn = tool({"show", dir / "in.txt"});
    EXPECT_EQ(drawn.status, 1) << drawn.err;
    const std::vector<std::string> lines = split_lines(drawn.out);
    ASSERT_EQ(lines.size(), 2 * 22u + 1);
    // The ladder's verdict: the level word, then the scale and the hardest technique.
    cell_grid givens;
    for (std::size_t i = 0; i < 81; ++i) givens[i] = static_cast<std::uint8_t>(cell_value(golden_line[i]));
    const ladder_result rated = ladder_rate(givens);
    EXPECT_EQ(lines[0], "puzzle 1 (line 2): 20 givens, " + ladder_verdict_text(rated));
    EXPECT_EQ(lines[0].rfind("puzzle 1 (line 2): 20 givens, medium, scale ", 0), 0u) << lines[0];
    // The golden grid beside its solution, as for the result file (whose header differs).
    const std::vector<std::string> golden = split_lines(read_file(data + "/good.txt"));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 22),
              std::vector<std::string>(golden.begin() + 1, golden.end()));
    // Two solutions: the puzzle alone, and the header says why.
    EXPECT_EQ(lines[23], "puzzle 2 (line 3): 18 givens, invalid: several solutions");
    EXPECT_EQ(lines[25], "Puzzle");
    EXPECT_EQ(lines[26].size(), golden[3].find("   ")) << "one grid only";

    const child_result as_lines = tool({"show", "--line", "-"}, dir / "in.txt");
    EXPECT_EQ(as_lines.status, 1);
    // Two lines a puzzle, always: "-" where it has no single solution.
    EXPECT_EQ(as_lines.out, read_file(data + "/good.line") + two + "\n-\n");
}

TEST(ShowInputs, SeveralInputsEachUnderAHeader) {
    const child_result run = tool({"show", "--line", data + "/good.csv", data + "/good.csv"});
    EXPECT_EQ(run.status, 0);
    const std::string line = read_file(data + "/good.line");
    EXPECT_EQ(run.out, "# " + data + "/good.csv\n" + line + "# " + data + "/good.csv\n" + line);
}

TEST(ShowInputs, SvgOfOnePuzzleLineAndNotOfSeveral) {
    scratch_folder dir;
    write_file(dir / "one.txt", golden_line + "\n");
    const child_result one = tool({"show", dir / "one.txt", "--svg", dir / "one.svg", "--solution"});
    EXPECT_EQ(one.status, 0) << one.err;
    const std::string svg = read_file(dir / "one.svg");
    // Same drawing as the result file's; only the title line differs.
    ASSERT_EQ(tool({"show", data + "/good.csv", "--svg", dir / "golden.svg", "--solution"}).status, 0);
    const std::string golden = read_file(dir / "golden.svg");
    EXPECT_EQ(svg.substr(svg.find("<path")), golden.substr(golden.find("<path")));

    const child_result several = tool({"show", data + "/book.txt", "--svg", dir / "many.svg"});
    EXPECT_EQ(several.status, 2);
    EXPECT_NE(several.err.find("--svg draws one puzzle, and " + data + "/book.txt holds 12"), std::string::npos)
        << several.err;
    EXPECT_EQ(snapshot(dir.path()).size(), 3u) << "nothing but one.txt, one.svg and golden.svg";
}

// check and show name the givens that clash, as solve does; check finds the kind of a plain
// puzzle's pattern from its givens.
TEST(CheckInputs, NamesClashesAndTheSymmetryOfPlainGivens) {
    scratch_folder dir;
    std::string clash = golden_line;
    clash[8] = '9';
    write_file(dir / "in.txt", golden_line + "\n" + clash + "\n");
    const child_result check = tool({"check", dir / "in.txt"});
    EXPECT_EQ(check.status, 1) << check.err;
    const std::vector<std::string> lines = split_lines(check.out);
    ASSERT_GE(lines.size(), 14u) << check.out;
    EXPECT_EQ(lines[1], "symmetry    ok: half turn (kind 2), from the givens");
    EXPECT_EQ(lines[10], "symmetry    none of the four kinds (left-right, top-bottom, half turn, both mirrors), from "
                         "the givens");
    EXPECT_EQ(lines[14], "uniqueness  FAIL: the givens admit no solution: r1c1 and r1c9 both hold 9; r1c9 and r2c8 "
                         "both hold 9; r1c9 and r8c9 both hold 9");
    EXPECT_NE(check.out.find(": 2 puzzles; symmetry 1/2 (1 with no symmetry claimed), "), std::string::npos) << check.out;

    const child_result show = tool({"show", dir / "in.txt"});
    EXPECT_EQ(show.status, 1);
    EXPECT_NE(show.out.find("puzzle 2 (line 2): 21 givens, invalid: no solution, r1c1 and r1c9 both hold 9; r1c9 and "
                            "r2c8 both hold 9; r1c9 and r8c9 both hold 9\n"),
              std::string::npos)
        << show.out;
}

}  // namespace
