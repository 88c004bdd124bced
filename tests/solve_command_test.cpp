// `clue20-tool solve` run as a program: each output format, the results (a solution with its
// difficulty, the number of solutions, clashing givens), the filters, the steps, the summary
// on stderr, the exit statuses, several inputs at once and the faults of inputs, output and
// command line.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "judges/ladder_words.h"
#include "judges/solution_counter.h"
#include "tests/child_process.h"
#include "tests/result_file_fixture.h"
#include "tests/scratch_folder.h"

namespace {

cell_grid grid_of(const std::string& line) {
    cell_grid g;
    for (std::size_t i = 0; i < 81; ++i) g[i] = static_cast<std::uint8_t>(line[i] == '.' ? 0 : line[i] - '0');
    return g;
}

// What solve prints after a valid puzzle's solution: the ladder's verdict, then its counts.
std::string words_of(const std::string& line) {
    const ladder_result r = ladder_rate(grid_of(line));
    const std::string counts = ladder_counts_text(r);
    return " " + ladder_verdict_text(r) + (counts.empty() ? "" : " (" + counts + ")");
}

// The ladder's csv or jsonl fields of a valid puzzle, difficulty to the last count, from the table.
std::string ladder_fields(const std::string& line, bool json) {
    const ladder_result r = ladder_rate(grid_of(line));
    const auto key = [&](const char* name) { return json ? "\"" + std::string(name) + "\":" : std::string(); };
    const auto text = [&](const std::string& t) { return json ? "\"" + t + "\"" : t; };
    std::string out = key("difficulty") + text(ladder_level_key(r.level)) + "," + key("scale") +
                      scale_text(r.scale) + "," + key("hardest") + text(hardest_column(r));
    for (const technique_def& t : technique_table) out += "," + key(t.column) + std::to_string(r.counts[t.id]);
    return out;
}

// The same fields of an invalid puzzle: "invalid", then nothing (null).
std::string invalid_fields(bool json) {
    if (!json) return "invalid" + std::string(2 + std::size(technique_table), ',');
    std::string out = "\"difficulty\":\"invalid\",\"scale\":null,\"hardest\":null";
    for (const technique_def& t : technique_table) out += ",\"" + std::string(t.column) + "\":null";
    return out;
}

// The golden result file's puzzle and solution; it needs a pointing step.
const std::string puzzle = "9.3....1.1....2.9....6......4....8.6.........3.7....2......1....6.8....9.7....5.4";
const std::string solution = "923754618156382497784619253542193876698275341317468925839541762465827139271936584";
const std::string medium = words_of(puzzle);
const std::string empty_grid(81, '.');
const std::string clash = "11" + std::string(79, '.');
// A 20-clue puzzle that hidden singles finish, and its solution.
const std::string twenty = "8259..........476..........347.....................519..........895..........7641";
const std::string grid = "825976134193284765674315892347159286951628473268743519716432958489561327532897641";
// One solution, beyond the check's techniques and beyond singles, locked candidates and subsets.
const std::string beyond = "9..7.....864...3...71..2........59.....3...45...2.....1......97.87..1...5...6.83.";
const std::string beyond_solution = "952783416864159372371642589416875923298316745735294168143528697687931254529467831";
// Whether the ladder finishes it, which it does once it has the techniques it needs.
const bool beyond_rated = ladder_rate(grid_of(beyond)).level != ladder_level::guessing;
const std::string csv_header = [] {
    std::string h = "source,line,puzzle,result,difficulty,scale,hardest";
    for (const technique_def& t : technique_table) h += std::string(",") + t.column;
    return h + ",rating,score,solutions,solutions_capped,clashes\n";
}();

// The grid with the cells in `empty` taken out.
std::string without(std::initializer_list<int> empty, const std::string& full = grid) {
    std::string p = full;
    for (const int c : empty) p[static_cast<std::size_t>(c)] = '.';
    return p;
}

// The grid with its first n cells taken out.
std::string first_cells_open(std::size_t n) { return std::string(n, '.') + grid.substr(n); }

// Its solutions, counted by the library up to `limit`, so that no count is guessed.
int solutions_of(const std::string& line, int limit) { return count_solutions(grid_of(line), limit); }

struct solve_case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // name in the scratch folder, bytes
    std::vector<std::string> args;                           // "@name" stands for the file's path
    std::string in;                                          // standard input
    int status;
    std::string out;      // exactly, with "@" for the scratch folder
    std::string err;      // a part of stderr before the summary ("" : nothing but the summary)
    std::string summary;  // the summary line up to its time ("" : no summary line)
};

// The summary's words before " in 0.12 s, 34 puzzles/s", from the last line of stderr; ""
// when that line is no summary. The rest of stderr goes to `before`.
std::string summary_words(const std::string& err, std::string& before) {
    static const std::regex line("clue20-tool solve: (.*) in [0-9]+\\.[0-9][0-9] s(, [0-9]+ puzzles/s)?\n$");
    std::smatch m;
    const std::size_t last = err.rfind('\n', err.size() >= 2 ? err.size() - 2 : 0);
    const std::string tail = last == std::string::npos ? err : err.substr(last + 1);
    if (!std::regex_match(tail, m, line)) {
        before = err;
        return "";
    }
    before = err.substr(0, err.size() - tail.size());
    return m[1];
}

void run_cases(const std::vector<solve_case>& cases) {
    for (const solve_case& c : cases) {
        SCOPED_TRACE(c.what);
        scratch_folder dir;
        for (const auto& [name, bytes] : c.files) write_file(dir / name, bytes);
        std::vector<std::string> args = {"solve"};
        for (const std::string& a : c.args) args.push_back(a[0] == '@' ? dir / a.substr(1) : a);
        write_file(dir / "stdin", c.in);
        const child_result r = run_program(CLUE20_TOOL_PATH, args, [&] {
            const int fd = ::open((dir / "stdin").c_str(), O_RDONLY);
            ::dup2(fd, STDIN_FILENO);
        });
        std::string out = c.out;
        for (std::size_t at = out.find('@'); at != std::string::npos; at = out.find('@', at + 1)) {
            out.replace(at, 1, dir.path());
        }
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, out);
        std::string before;
        EXPECT_EQ(summary_words(r.err, before), c.summary) << r.err;
        if (c.err.empty()) {
            EXPECT_EQ(before, "");
        } else {
            EXPECT_NE(before.find(c.err), std::string::npos) << r.err;
        }
    }
}

const std::string one_valid = "1 puzzle, 1 valid (1 solved without guessing), 0 invalid";

// The words themselves, fixed here once: the golden puzzle is medium, its hardest technique
// named from the table; the 20-clue puzzle is easy.
TEST(SolveCommand, SpeaksTheLaddersWords) {
    const ladder_result golden = ladder_rate(grid_of(puzzle));
    EXPECT_EQ(medium.rfind(" medium, scale " + scale_text(golden.scale) + ", hardest " +
                               technique_table[golden.hardest].name + " (",
                           0),
              0u)
        << medium;
    EXPECT_EQ(words_of(twenty).rfind(" easy, scale ", 0), 0u) << words_of(twenty);
    EXPECT_EQ(words_of(grid), " easy, no step taken");
    scratch_folder dir;
    write_file(dir / "p.txt", puzzle + "\n");
    const child_result r = run_program(CLUE20_TOOL_PATH, {"solve", "--steps", "--quiet", dir / "p.txt"});
    // A step that rules a digit out, in the usual words: "pointing: the 3s of box 9 lie in
    // column 8: removes 3 from r4c8" (its direct form then places the single it leaves).
    EXPECT_NE(r.out.find("pointing: the 3s of box 9 lie in column 8: removes 3 from r4c8"), std::string::npos) << r.out;
}
const std::string nothing = "0 puzzles, 0 valid, 0 invalid";

TEST(SolveCommand, PrintsEachPuzzleWithItsResultAndDifficulty) {
    run_cases({
        {"one puzzle line", {{"p.txt", puzzle + "\n"}}, {"@p.txt"}, "", 0, "@/p.txt:1 " + solution + medium + "\n", "",
         one_valid},
        {"several solutions and no solution",
         {{"p.txt", "# three\n" + puzzle + "\n" + empty_grid + "\r\n" + clash}}, {"@p.txt"}, "", 1,
         "@/p.txt:2 " + solution + medium + "\n@/p.txt:3 invalid: more than 1000 solutions\n" +
             "@/p.txt:4 invalid: no solution, r1c1 and r1c2 both hold 1\n",
         "",
         "3 puzzles, 1 valid (1 solved without guessing), 2 invalid (1 with several solutions, 1 with no "
         "solution)"},
        {"singles alone, and beyond these techniques", {{"p.txt", twenty + "\n" + beyond + "\n"}}, {"@p.txt"}, "", 0,
         "@/p.txt:1 " + grid + words_of(twenty) + "\n@/p.txt:2 " + beyond_solution + words_of(beyond) + "\n",
         "", "2 puzzles, 2 valid (" + std::string(beyond_rated ? "2" : "1") + " solved without guessing), 0 invalid"},
        {"a complete grid took no step", {{"p.txt", grid + "\n"}}, {"@p.txt"}, "", 0,
         "@/p.txt:1 " + grid + words_of(grid) + "\n", "", one_valid},
        {"result file and collection, csv out",
         {{"a.csv", read_data("good.csv")}, {"c.jsonl", "{\"puzzle\":\"" + empty_grid + "\"}\n"}},
         {"--format", "csv", "@a.csv", "@c.jsonl"}, "", 1,
         csv_header + "@/a.csv,1," + puzzle + "," + solution + "," + ladder_fields(puzzle, false) + ",pairs,69,1,no,\n@/c.jsonl,1," +
             empty_grid + ",several solutions," + invalid_fields(false) + ",,,1000,yes,\n",
         "",
         "2 puzzles, 1 valid (1 solved without guessing), 1 invalid (1 with several solutions, 0 with no "
         "solution)"},
        {"a name with a comma and a quote, csv", {{"a,\"b\".txt", puzzle + "\n"}}, {"--format=csv", "@a,\"b\".txt"},
         "", 0, csv_header + "\"@/a,\"\"b\"\".txt\",1," + puzzle + "," + solution + "," + ladder_fields(puzzle, false) + ",pairs,69,1,no,\n",
         "", one_valid},
        {"standard input, jsonl", {}, {"--format", "jsonl"}, puzzle + "\n", 0,
         "{\"source\":\"-\",\"line\":1,\"puzzle\":\"" + puzzle + "\",\"result\":\"" + solution + "\"," +
             ladder_fields(puzzle, true) + ",\"rating\":\"pairs\",\"score\":69,\"solutions\":1,"
             "\"solutions_capped\":false,\"clashes\":[]}\n",
         "", one_valid},
        {"a name with a quote and a line end, jsonl", {{"q\"\n.txt", clash + "\n"}}, {"--format", "jsonl", "@q\"\n.txt"},
         "", 1,
         "{\"source\":\"@/q\\\"\\u000a.txt\",\"line\":1,\"puzzle\":\"" + clash +
             "\",\"result\":\"no solution\"," + invalid_fields(true) +
             ",\"rating\":null,\"score\":null,\"solutions\":0,\"solutions_capped\":false,\"clashes\":[[\"r1c1\",\"r1c2\"]]}\n",
         "", "1 puzzle, 0 valid, 1 invalid (0 with several solutions, 1 with no solution)"},
        {"empty collection", {{"c.csv", "stream,puzzle\n"}}, {"@c.csv"}, "", 0, "", "", nothing},
        {"a missing file among good ones", {{"p.txt", puzzle + "\n"}}, {"@missing.txt", "@p.txt"}, "", 2,
         "@/p.txt:1 " + solution + medium + "\n", "missing.txt: cannot read: No such file or directory", one_valid},
        {"a bad line costs that line alone", {{"p.txt", clash + "\n"}, {"bad.txt", puzzle + "\n12\n" + puzzle + "\n"}},
         {"@p.txt", "@bad.txt"}, "", 2,
         "@/p.txt:1 invalid: no solution, r1c1 and r1c2 both hold 1\n@/bad.txt:1 " + solution + medium +
             "\n@/bad.txt:3 " + solution + medium + "\n",
         "bad.txt:2: '12': 2 characters, a puzzle has 81",
         "3 puzzles, 2 valid (2 solved without guessing), 1 invalid (0 with several solutions, 1 with no "
         "solution)"},
        {"forced input format", {{"a.csv", read_data("good.csv")}}, {"--input-format", "lines", "@a.csv"}, "", 2,
         "", "a.csv:1: '3,': 2 characters", nothing},
        {"standard input empty", {}, {"-"}, "", 2, "", "solve: standard input: no puzzle in it", nothing},
        {"--quiet: no summary", {{"p.txt", puzzle + "\n"}}, {"--quiet", "@p.txt"}, "", 0,
         "@/p.txt:1 " + solution + medium + "\n", "", ""},
        {"unknown output format", {}, {"--format", "xml"}, "", 2, "",
         "--format must be text, csv or jsonl, not 'xml'", ""},
        {"unknown input format", {}, {"--input-format", "json"}, "", 2, "", "--input-format must be detect, result",
         ""},
    });
}

// Several solutions are counted exactly up to the limit; past it the output says so.
TEST(SolveCommand, CountsTheSolutionsUpToTheLimit) {
    // Two cells of each of two rows whose digits can swap (r1c2 r1c4 r2c2 r2c4 hold 2 9 / 9 2,
    // in two boxes): exactly two solutions. More cells open: more solutions.
    const std::string two = without({1, 3, 10, 12});
    const std::string some = first_cells_open(18), more = first_cells_open(27);
    ASSERT_EQ(solutions_of(two, 3), 2);
    const int some_count = solutions_of(some, 1001), more_count = solutions_of(more, 1001);
    ASSERT_GT(some_count, 2);
    ASSERT_GT(more_count, 100);
    ASSERT_LE(more_count, 1000);
    const std::string several = "with several solutions, 0 with no solution)";
    run_cases({
        {"exact counts", {{"p.txt", two + "\n" + some + "\n" + more + "\n"}}, {"@p.txt"}, "", 1,
         "@/p.txt:1 invalid: 2 solutions\n@/p.txt:2 invalid: " + std::to_string(some_count) +
             " solutions\n@/p.txt:3 invalid: " + std::to_string(more_count) + " solutions\n",
         "", "3 puzzles, 0 valid, 3 invalid (3 " + several},
        {"past a smaller limit", {{"p.txt", more + "\n" + two + "\n"}}, {"--limit", "100", "@p.txt"}, "", 1,
         "@/p.txt:1 invalid: more than 100 solutions\n@/p.txt:2 invalid: 2 solutions\n", "",
         "2 puzzles, 0 valid, 2 invalid (2 " + several},
        {"the limit itself is counted exactly", {{"p.txt", two + "\n"}}, {"--limit", "2", "@p.txt"}, "", 1,
         "@/p.txt:1 invalid: 2 solutions\n", "", "1 puzzle, 0 valid, 1 invalid (1 " + several},
        {"csv", {{"p.txt", more + "\n" + some + "\n"}}, {"--format", "csv", "--limit", "100", "@p.txt"}, "", 1,
         csv_header + "@/p.txt,1," + more + ",several solutions," + invalid_fields(false) + ",,,100,yes,\n@/p.txt,2," + some +
             ",several solutions," + invalid_fields(false) + ",,," + std::to_string(some_count) + ",no,\n",
         "", "2 puzzles, 0 valid, 2 invalid (2 " + several},
        {"jsonl: a number, and past the limit the limit and solutions_capped", {{"p.txt", more + "\n"}},
         {"--format", "jsonl", "--limit", "100", "@p.txt"}, "", 1,
         "{\"source\":\"@/p.txt\",\"line\":1,\"puzzle\":\"" + more +
             "\",\"result\":\"several solutions\"," + invalid_fields(true) +
             ",\"rating\":null,\"score\":null,\"solutions\":100,\"solutions_capped\":true,\"clashes\":[]}\n",
         "", "1 puzzle, 0 valid, 1 invalid (1 " + several},
        {"a limit below 2", {}, {"--limit", "1"}, "", 2, "", "--limit must be an integer from 2 to 1000000", ""},
        {"a limit past a million", {}, {"--limit", "1000001"}, "", 2, "", "--limit must be an integer from 2", ""},
    });
}

// Givens that break the rules are named, pair by pair; a puzzle that merely has no solution
// says just that.
TEST(SolveCommand, NamesTheGivensThatClash) {
    std::string three(81, '.');
    three[1] = three[7] = '5';     // r1c2, r1c8: row 1
    three[21] = three[75] = '7';   // r3c4, r9c4: column 4
    three[40] = three[50] = '2';   // r5c5, r6c6: box 5
    const std::string row_of_ones = std::string(9, '1') + std::string(72, '.');
    const std::string no_place = "12345678.........9" + std::string(63, '.');  // r1c9 can only be 9
    const std::string none = "1 puzzle, 0 valid, 1 invalid (0 with several solutions, 1 with no solution)";
    run_cases({
        {"in a row, a column and a box", {{"p.txt", three + "\n"}}, {"@p.txt"}, "", 1,
         "@/p.txt:1 invalid: no solution, r1c2 and r1c8 both hold 5; r3c4 and r9c4 both hold 7; r5c5 and r6c6 "
         "both hold 2\n",
         "", none},
        {"the first five, then how many more", {{"p.txt", row_of_ones + "\n"}}, {"@p.txt"}, "", 1,
         "@/p.txt:1 invalid: no solution, r1c1 and r1c2 both hold 1; r1c1 and r1c3 both hold 1; r1c1 and r1c4 "
         "both hold 1; r1c1 and r1c5 both hold 1; r1c1 and r1c6 both hold 1; and 31 more\n",
         "", none},
        {"no clash, no solution", {{"p.txt", no_place + "\n"}}, {"@p.txt"}, "", 1,
         "@/p.txt:1 invalid: no solution\n", "", none},
    });
}

// A filter prints the valid puzzles of its levels; the invalid are left out but still fail.
TEST(SolveCommand, PrintsOnlyTheLevelsAsked) {
    const std::vector<std::pair<std::string, std::string>> mixed = {
        {"p.txt", twenty + "\n" + puzzle + "\n" + empty_grid + "\n" + beyond + "\n"}};
    const std::string counts = "4 puzzles, 3 valid (" + std::string(beyond_rated ? "3" : "2") +
                               " solved without guessing), 1 invalid (1 with several solutions, 0 with no solution), ";
    const std::string easy_line = "@/p.txt:1 " + grid + words_of(twenty) + "\n";
    const std::vector<std::pair<std::string, std::string>> below_hard = {
        {"p.txt", twenty + "\n" + puzzle + "\n" + empty_grid + "\n"}};
    run_cases({
        {"one level", mixed, {"--difficulty", "medium", "@p.txt"}, "", 1, "@/p.txt:2 " + solution + medium + "\n",
         "", counts + "1 printed (medium)"},
        {"a range, by key in any case", mixed, {"--min-rating", "easy", "--max-rating", "Medium", "@p.txt"},
         "", 1, easy_line + "@/p.txt:2 " + solution + medium + "\n", "", counts + "2 printed (at most medium)"},
        {"every level still leaves the invalid out", mixed,
         {"--min-rating", "easy", "--max-rating", "needs guessing", "--format", "csv", "@p.txt"}, "", 1,
         csv_header + "@/p.txt,1," + twenty + "," + grid + "," + ladder_fields(twenty, false) +
             ",singles,61,1,no,\n@/p.txt,2," + puzzle + "," + solution + "," + ladder_fields(puzzle, false) +
             ",pairs,69,1,no,\n@/p.txt,4," + beyond + "," + beyond_solution + "," + ladder_fields(beyond, false) +
             ",beyond,,1,no,\n",
         "", counts + "3 printed (any level)"},
        {"above medium, by the word of the last level", mixed, {"--min-rating", "hard", "--max-rating", "needs-guessing", "@p.txt"},
         "", 1, "@/p.txt:4 " + beyond_solution + words_of(beyond) + "\n", "", counts + "1 printed (at least hard)"},
        {"none in range", below_hard, {"--difficulty", "hard", "@p.txt"}, "", 1, "", "",
         "3 puzzles, 2 valid (2 solved without guessing), 1 invalid (1 with several solutions, 0 with no solution), "
         "0 printed (hard)"},
        {"all valid and in range", {{"p.txt", twenty + "\n"}}, {"--max-rating", "easy", "@p.txt"}, "", 0, easy_line,
         "", one_valid + ", 1 printed (easy)"},
        {"no such level", {}, {"--difficulty", "nope"}, "", 2, "", "--difficulty takes easy, medium", ""},
        {"an empty range", {}, {"--min-rating", "hard", "--max-rating", "easy"}, "", 2, "",
         "--min-rating hard is harder than --max-rating easy", ""},
        {"--difficulty with a bound", {}, {"--difficulty", "hard", "--min-rating", "easy"}, "", 2, "",
         "--difficulty is one level", ""},
    });
}

// --steps: the deductions one a line under the puzzle, then the solution; or where they stop.
TEST(SolveCommand, StepsEndInTheSolutionOrWhereTheTechniquesStop) {
    scratch_folder dir;
    write_file(dir / "p.txt", twenty + "\n" + beyond + "\n" + clash + "\n");
    const child_result r = run_program(CLUE20_TOOL_PATH, {"solve", "--steps", "--quiet", dir / "p.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = split_lines(r.out);
    // 20 clues: a step a placement (61), "solved", the grid; beyond: its steps, "stuck" (or
    // "solved"), the grid; the clash: its line alone. Every step's words are the ladder's.
    std::vector<ladder_step> twenty_steps, beyond_steps;
    ladder_rate(grid_of(twenty), &twenty_steps);
    const ladder_result beyond_result = ladder_rate(grid_of(beyond), &beyond_steps);
    ASSERT_EQ(twenty_steps.size(), 61u);
    const std::size_t b = 1 + 61 + 1 + 9, nb = beyond_steps.size();
    ASSERT_EQ(lines.size(), b + 1 + nb + 1 + 9 + 1u) << r.out;
    EXPECT_EQ(lines[0], dir / "p.txt:1 " + grid + words_of(twenty));
    for (std::size_t k = 0; k < 61; ++k) EXPECT_EQ(lines[1 + k], "  " + std::to_string(k + 1) + ". " + twenty_steps[k].text);
    EXPECT_EQ(lines[1], "  1. r1c5 = 7: hidden single in row 1");
    EXPECT_EQ(lines[62], "  solved");
    for (std::size_t r9 = 0; r9 < 9; ++r9) {
        EXPECT_EQ(lines[63 + r9], "  " + twenty.substr(r9 * 9, 9) + "  " + grid.substr(r9 * 9, 9));
    }

    EXPECT_EQ(lines[b], dir / "p.txt:2 " + beyond_solution + words_of(beyond));
    for (std::size_t k = 0; k < nb; ++k) EXPECT_EQ(lines[b + 1 + k], "  " + std::to_string(k + 1) + ". " + beyond_steps[k].text);
    const int left = beyond_result.left;
    EXPECT_EQ(lines[b + nb + 1], beyond_rated ? "  solved"
                                              : "  stuck: " + std::to_string(left) +
                                                    " cells still empty; the ladder goes no further (needs guessing)");
    std::string so_far;
    for (std::size_t r9 = 0; r9 < 9; ++r9) {
        ASSERT_EQ(lines[b + nb + 2 + r9].substr(0, 2), "  ");
        so_far += lines[b + nb + 2 + r9].substr(beyond_rated ? 13 : 2, 9);
    }
    ASSERT_EQ(so_far.size(), 81u);
    EXPECT_EQ(std::count(so_far.begin(), so_far.end(), '.'), left);
    for (std::size_t i = 0; i < 81; ++i) {
        if (so_far[i] != '.') {
            EXPECT_EQ(so_far[i], beyond_solution[i]) << i;
        }
    }
    EXPECT_EQ(lines.back(), dir / "p.txt:3 invalid: no solution, r1c1 and r1c2 both hold 1");

    // No solution, though no givens clash: the steps end where the candidates run out.
    const std::string no_place = "12345678.........9" + std::string(63, '.');  // r1c9 can only be 9
    write_file(dir / "none.txt", no_place + "\n");
    const child_result none = run_program(CLUE20_TOOL_PATH, {"solve", "--steps", "--quiet", dir / "none.txt"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find("\n  contradiction: r1c9 has no digit left, so there is no solution\n"), std::string::npos)
        << none.out;

    const child_result csv = run_program(CLUE20_TOOL_PATH, {"solve", "--steps", "--format", "csv", dir / "p.txt"});
    EXPECT_EQ(csv.status, 2);
    EXPECT_EQ(csv.out, "");
    EXPECT_NE(csv.err.find("--steps prints lines"), std::string::npos) << csv.err;
}

// What people write around their puzzles is read; what cannot be read is one error line each,
// and everything else is still solved.
TEST(SolveCommand, ServesTheGoodPuzzlesOfAMessyFile) {
    std::string stars = puzzle, dashes = puzzle;
    for (char& ch : stars) ch = ch == '.' ? '*' : ch;
    for (char& ch : dashes) ch = ch == '.' ? '-' : ch;
    scratch_folder dir;
    write_file(dir / "p.txt", "\xef\xbb\xbf" + stars + "\n\t" + dashes + "   # from the paper\n" +
                                  puzzle.substr(0, 80) + "\xc3\xa9\n  \n" + puzzle + "\r\n");
    const child_result r = run_program(CLUE20_TOOL_PATH, {"solve", dir / "p.txt"});
    EXPECT_EQ(r.status, 2);
    const std::string answer = " " + solution + medium + "\n";
    EXPECT_EQ(r.out, dir / "p.txt:1" + answer + dir / "p.txt:2" + answer + dir / "p.txt:5" + answer);
    // One line, and the accented letter is one character, not two bytes.
    EXPECT_EQ(split_lines(r.err).size(), 2u) << r.err;  // and the summary
    EXPECT_NE(r.err.find("p.txt:3: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("character 81 is '\\xc3\\xa9'"), std::string::npos) << r.err;
}

// The puzzle and result columns of `solve --format csv` on `path`, one "puzzle result" a puzzle.
std::vector<std::string> puzzles_and_results(const std::string& path) {
    const child_result r = run_program(CLUE20_TOOL_PATH, {"solve", "--quiet", "--format", "csv", path});
    EXPECT_EQ(r.err, "");
    std::vector<std::string> got;
    for (const std::string& line : split_lines(r.out)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t end; (end = line.find(',', start)) != std::string::npos; start = end + 1) {
            fields.push_back(line.substr(start, end - start));
        }
        if (fields.size() > 3 && fields[2] != "puzzle") got.push_back(fields[2] + " " + fields[3]);
    }
    return got;
}

// One file mixes a grid on nine lines, a boxed grid, 81 spaced cells and one-line puzzles,
// with headers and blank lines between them; each is answered, under the line it starts on.
TEST(SolveCommand, AnswersEveryGridFormInOneFile) {
    std::string nine, boxed, spaced;
    for (std::size_t r = 0; r < 9; ++r) {
        nine += twenty.substr(r * 9, 9) + "\n";
        if (r == 3 || r == 6) boxed += "------+-------+------\n";
        for (std::size_t c = 0; c < 9; ++c) {
            boxed += beyond.substr(r * 9 + c, 1) + (c == 8 ? "\n" : c % 3 == 2 ? " | " : " ");
        }
    }
    for (const char ch : puzzle) spaced += std::string(spaced.empty() ? "" : " ") + ch;
    scratch_folder dir;
    write_file(dir / "p.txt", "Puzzle 1\n" + nine + "\nPuzzle 2\n" + boxed + "\nPuzzle 3\n" + spaced + "\n" + clash +
                                  "\n" + puzzle + "\n");
    const child_result r = run_program(CLUE20_TOOL_PATH, {"solve", dir / "p.txt"});
    EXPECT_EQ(r.status, 1) << r.err;  // the clash
    const std::string at = dir / "p.txt:";
    EXPECT_EQ(r.out, at + "2 " + grid + words_of(twenty) + "\n" +  //
                         at + "13 " + beyond_solution + words_of(beyond) + "\n" +
                         at + "26 " + solution + medium + "\n" +  //
                         at + "27 invalid: no solution, r1c1 and r1c2 both hold 1\n" +  //
                         at + "28 " + solution + medium + "\n");
    EXPECT_NE(r.err.find("5 puzzles, 4 valid"), std::string::npos) << r.err;
}

// What the tool prints is read back: the grids of `solve --steps` (each as printed, with the
// solution of the puzzle it came from), `show`'s drawings (the puzzle, with the solution drawn
// beside it, which check finds in agreement) and `show --line`'s pairs (each puzzle once).
TEST(SolveCommand, ReadsBackTheGridsTheToolPrints) {
    scratch_folder dir;
    write_file(dir / "p.txt", twenty + "\n" + beyond + "\n" + puzzle + "\n");
    const std::vector<std::string> original = puzzles_and_results(dir / "p.txt");
    ASSERT_EQ(original.size(), 3u);

    const child_result steps = run_program(CLUE20_TOOL_PATH, {"solve", "--steps", "--quiet", dir / "p.txt"});
    write_file(dir / "steps.txt", steps.out);
    const std::vector<std::string> grids = puzzles_and_results(dir / "steps.txt");
    ASSERT_EQ(grids.size(), 3u) << steps.out;
    // Each puzzle's block: its line, its steps, and the grid on the last nine lines: a solved
    // puzzle with its solution beside it, which reads back as the same puzzle; a stuck one as
    // the grid where the techniques stopped.
    std::vector<std::vector<std::string>> blocks;
    for (const std::string& line : split_lines(steps.out)) {
        if (line.rfind(dir / "p.txt:", 0) == 0) blocks.emplace_back();
        blocks.back().push_back(line);
    }
    ASSERT_EQ(blocks.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        std::string printed;
        for (std::size_t k = blocks[i].size() - 9; k < blocks[i].size(); ++k) printed += blocks[i][k].substr(2, 9);
        EXPECT_EQ(grids[i].substr(0, 81), printed);
        EXPECT_EQ(grids[i].substr(82), original[i].substr(82));
    }
    EXPECT_EQ(grids[0].substr(0, 81), twenty);
    EXPECT_EQ(grids[2].substr(0, 81), puzzle);
    if (!beyond_rated) {
        EXPECT_NE(grids[1].substr(0, 81).find('.'), std::string::npos) << "where the ladder stops";
    }

    const child_result shown = run_program(CLUE20_TOOL_PATH, {"show", dir / "p.txt"});
    write_file(dir / "shown.txt", shown.out);
    EXPECT_EQ(puzzles_and_results(dir / "shown.txt"), original);
    const child_result check = run_program(CLUE20_TOOL_PATH, {"check", "--brief", dir / "shown.txt"});
    EXPECT_EQ(check.status, 0) << check.err;  // the beyond puzzle is no failure from elsewhere
    EXPECT_NE(check.out.find(", agreement 3/3, solution 3/3, "), std::string::npos)
        << check.out;

    const child_result lines = run_program(CLUE20_TOOL_PATH, {"show", "--line", dir / "p.txt"});
    write_file(dir / "lines.txt", lines.out);
    EXPECT_EQ(puzzles_and_results(dir / "lines.txt"), original);
}

// A file of many bad lines is reported a screenful at a time, then counted.
TEST(SolveCommand, ReportsAScreenfulOfBadLinesThenCounts) {
    scratch_folder dir;
    std::string text = puzzle + "\n";
    for (int i = 0; i < 50; ++i) text += "12\n";
    write_file(dir / "p.txt", text);
    const child_result r = run_program(CLUE20_TOOL_PATH, {"solve", dir / "p.txt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(split_lines(r.out).size(), 1u);
    const std::vector<std::string> err = split_lines(r.err);
    ASSERT_EQ(err.size(), 22u) << r.err;  // and the summary
    EXPECT_NE(err[0].find("p.txt:2: "), std::string::npos) << err[0];
    EXPECT_NE(err[20].find("30 more bad lines (50 in all)"), std::string::npos) << err[20];
}

TEST(SolveCommand, OutputThatCannotBeWrittenFails) {
    scratch_folder dir;
    write_file(dir / "p.txt", puzzle + "\n");
    const child_result r = run_program(CLUE20_TOOL_PATH, {"solve", dir / "p.txt"}, [] {
        const int fd = ::open("/dev/full", O_WRONLY);
        ::dup2(fd, STDOUT_FILENO);
    });
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "clue20-tool solve: cannot write to standard output\n");
}

}  // namespace

// solve's records for programs carry JSON types, and read back as puzzles: a puzzle with more
// solutions than the limit has the limit and solutions_capped; the clashes are cell pairs.
TEST(SolveCommand, JsonlRecordsHoldJsonTypesAndReadBack) {
    const std::string open_grid(81, '.');
    const std::string clash = "11" + std::string(79, '.');
    const std::string input = open_grid + "\n" + clash + "\n";
    const child_result run = run_tool({"solve", "--format", "jsonl", "--quiet", "--limit", "5", "-"}, {}, input);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<std::string> lines = split_lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_NE(lines[0].find("\"rating\":null,"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"score\":null,\"solutions\":5,\"solutions_capped\":true,\"clashes\":[]}"),
              std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"solutions\":0,\"solutions_capped\":false,\"clashes\":[[\"r1c1\",\"r1c2\"]]}"),
              std::string::npos) << lines[1];
    // Fed back, every record is its puzzle again.
    const child_result again = run_tool({"show", "--line", "-"}, {}, run.out);
    EXPECT_EQ(again.status, 1) << again.err;
    EXPECT_EQ(again.err.find(":1:"), std::string::npos) << again.err;
    EXPECT_EQ(split_lines(again.out)[0], open_grid);
    EXPECT_EQ(split_lines(again.out)[2], clash);
}
