// Whole attempts, compared byte for byte with traces of the engine as it was recorded. A
// trace line is "N KIND OUTCOME REMAINING r,c,d x20 GRID81"; any change in a draw, a layout,
// a clue digit or a technique shows up here, and a failure names the first attempt and the
// field that changed.
//
// The golden files in tests/data/traces are the output of
//   clue20-tool trace --seed S --worker W --attempts 3000 > seed_S_worker_W.txt
// A change that is meant to alter the search is recorded by running that again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "puzzle/result_reader.h"
#include "search/engine.h"
#include "judges/solution_counter.h"
#include "search/attempt_loop.h"
#include "state/shared_state.h"
#include "search/validate_solution.h"
#include "tests/child_process.h"
#include "tests/scratch_folder.h"

namespace {

// The trace of worker w alone in a cycle with base seed `base`: up to `attempts` lines,
// ending early after the first solved attempt, as `clue20-tool trace` prints it.
std::string trace(std::int32_t base, std::uint8_t w, int attempts) {
    start_solo_worker(base, w);
    std::string out;
    for (int n = 1; n <= attempts; ++n) {
        run_attempt(w);
        out += format_trace_line(static_cast<std::uint64_t>(n), w) + "\n";
        if (slot[w].outcome == 1) break;
    }
    return out;
}

std::string golden(const std::string& name) {
    return read_file(std::string(CLUE20_TEST_DATA) + "/traces/" + name);
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at <= line.size();) {
        std::size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        out.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// What tells two trace lines apart, in words: the first field that differs.
std::string field_difference(const std::string& want, const std::string& got) {
    const std::vector<std::string> a = words(want), b = words(got);
    static const char* const heads[4] = {"attempt number", "layout kind", "outcome", "remaining"};
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        std::string field;
        if (i < 4) {
            field = heads[i];
        } else if (i < 24) {
            field = "clue " + std::to_string(i - 3) + " (r,c,d)";
        } else {
            std::size_t cell = 0;
            while (cell < a[i].size() && cell < b[i].size() && a[i][cell] == b[i][cell]) ++cell;
            field = "grid cell (" + std::to_string(cell / 9) + "," + std::to_string(cell % 9) + ")";
        }
        return field + ": expected " + a[i] + ", got " + b[i];
    }
    return "the number of fields: expected " + std::to_string(a.size()) + ", got " + std::to_string(b.size());
}

// "" when the traces are equal; otherwise the first line that differs, with the field that
// differs and both lines in full.
std::string trace_difference(const std::string& want, const std::string& got) {
    if (want == got) return "";
    const std::vector<std::string> a = split_lines(want), b = split_lines(got);
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        return "line " + std::to_string(i + 1) + " differs in the " + field_difference(a[i], b[i]) +
               "\n  expected: " + a[i] + "\n  got:      " + b[i];
    }
    if (a.size() != b.size()) {
        return "the trace has " + std::to_string(b.size()) + " lines, the golden one " +
               std::to_string(a.size());
    }
    return "the traces differ in their line ends";
}

}  // namespace

TEST(Trace, GoldenLines) {
    // Seed 1, worker 0, attempt 1, checked by hand: the draws 3782599470, 3233780266 and
    // 336329249 give kind 2 (mod 4), stride 11 (mod 11 = 2) and walk start 9 (mod 40): walk
    // codes 9, 20, 31, 2, 13, ... are (1,0) (2,2) (3,4) (0,2) (1,4) ..., their half-turn
    // partners stand at 19 down to 10. The clue draws 3320613836 mod 9 = 8, 1306062108
    // mod 8 = 4, 3384801833 mod 9 = 5 and 983603876 mod 7 = 3 give 9, 5, 6 and 4. The solve
    // check places nothing: outcome 0 (stuck), 61 empty.
    EXPECT_EQ(trace(1, 0, 3),
              "1 2 0 61 1,0,9 2,2,5 3,4,6 0,2,4 1,4,8 2,6,9 3,8,2 0,6,3 1,8,5 3,1,7 5,7,6 7,0,2 8,2,9 "
              "5,0,4 6,2,1 7,4,9 8,6,4 5,4,7 6,6,2 7,8,3 "
              "004000300900080005005000900070060002000000000400070060001000200200090003009000400\n"
              "2 1 0 60 1,0,2 2,2,3 3,4,6 0,6,5 1,8,8 3,1,9 0,3,2 1,5,1 2,7,6 4,5,3 4,1,7 6,7,3 7,5,7 "
              "8,3,8 5,1,8 7,8,2 8,6,9 5,4,7 6,2,2 7,0,9 "
              "000200500200001008003000260090060000070003000080070000002000030900007002000800900\n"
              "3 3 2 56 3,0,1 1,3,5 0,2,1 3,1,8 2,0,5 2,8,3 3,7,3 0,6,9 1,5,4 3,8,4 6,0,4 5,1,4 8,2,8 "
              "7,3,4 5,0,9 6,8,5 5,7,6 8,6,1 7,5,9 5,8,8 "
              "001000940000504000504000003180000034000040051940000068400000005000409000008000100\n");

    // Seed -7, worker 17 (seeded -349): the first two attempts.
    EXPECT_EQ(trace(-7, 17, 2),
              "1 0 0 57 0,0,4 4,1,4 8,2,6 3,0,2 7,1,7 2,3,4 6,0,5 1,2,7 5,3,8 0,1,8 0,7,1 5,5,4 1,6,5 "
              "6,8,6 2,5,8 7,7,3 3,8,4 8,6,9 4,7,7 0,8,3 "
              "480000013007000548000408000200000004040000070700804000500000006070000030006040900\n"
              "2 0 0 60 3,2,4 5,3,3 7,0,1 0,2,6 2,3,4 4,0,6 6,1,8 8,2,2 1,0,2 2,4,8 6,4,2 1,8,5 8,6,7 "
              "6,7,3 4,8,2 2,5,6 0,6,9 7,8,8 5,5,5 3,6,8 "
              "006000900200000005000486000004000800600000002020305000080020030100000008002000700\n");

    // Seed 9241, worker 0: the first solved attempt, and the trace ends there.
    const std::string solved = trace(9241, 0, 3000);
    EXPECT_EQ(split_lines(solved).size(), 94u);
    EXPECT_EQ(solved.substr(solved.rfind('\n', solved.size() - 2) + 1),
              "94 1 1 0 2,6,5 0,7,3 2,8,6 1,0,4 3,1,9 1,2,7 3,3,4 1,4,8 3,5,6 4,2,1 4,6,9 5,5,3 7,4,6 "
              "5,3,7 7,2,8 5,1,6 7,0,2 6,8,7 8,7,4 6,6,3 "
              "625971438437685219189234576892416753371528964564793821956142387248367195713859642\n");
}

TEST(Trace, ThreeThousandAttemptsMatchTheGoldenTraces) {
    const struct {
        std::int32_t base;
        std::uint8_t worker;
        const char* file;
    } cases[] = {
        {1, 0, "seed_1_worker_0.txt"},
        {1, 35, "seed_1_worker_35.txt"},
        {-7, 17, "seed_-7_worker_17.txt"},
        {12345, 1, "seed_12345_worker_1.txt"},
        {2147483647, 0, "seed_2147483647_worker_0.txt"},
        {0, 1, "seed_0_worker_1.txt"},
        {99, 35, "seed_99_worker_35.txt"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("seed " + std::to_string(k.base) + " worker " + std::to_string(k.worker));
        const std::string want = golden(k.file);
        ASSERT_EQ(split_lines(want).size(), 3000u);
        EXPECT_EQ(trace_difference(want, trace(k.base, k.worker, 3000)), "");
    }
}

TEST(Trace, ToolPrintsTheSameTrace) {
    const child_result run = run_program(
        CLUE20_TOOL_PATH, {"trace", "--seed", "1", "--worker", "0", "--attempts", "3000"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(trace_difference(golden("seed_1_worker_0.txt"), run.out), "");
    // The default is 1000 attempts.
    const child_result short_run = run_program(CLUE20_TOOL_PATH, {"trace", "--seed=-7", "--worker=17"});
    EXPECT_EQ(short_run.status, 0);
    EXPECT_EQ(short_run.out, trace(-7, 17, 1000));
}

// The comparison itself: silent on equal traces, and pointing at what changed otherwise.
TEST(Trace, DifferenceNamesTheFirstChangedField) {
    const std::string want = golden("seed_-7_worker_17.txt").substr(0, 2000);
    const std::string cut = want.substr(0, want.rfind('\n') + 1);
    EXPECT_EQ(trace_difference(cut, cut), "");

    const std::vector<std::string> lines = split_lines(cut);
    ASSERT_GE(lines.size(), 3u);
    const auto with_line_2 = [&](const std::string& line) {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) text += (i == 1 ? line : lines[i]) + "\n";
        return text;
    };
    std::string kind = lines[1];
    kind[2] = kind[2] == '3' ? '0' : static_cast<char>(kind[2] + 1);
    std::string cell = lines[1];
    cell[cell.size() - 3] = cell[cell.size() - 3] == '9' ? '1' : static_cast<char>(cell[cell.size() - 3] + 1);
    const struct {
        std::string got;
        std::string names;
    } cases[] = {
        {with_line_2(kind), "line 2 differs in the layout kind"},
        {with_line_2(cell), "line 2 differs in the grid cell (8,6)"},
        {cut.substr(0, cut.size() - lines.back().size() - 1), "the golden one " + std::to_string(lines.size())},
    };
    for (const auto& k : cases) {
        const std::string diff = trace_difference(cut, k.got);
        EXPECT_NE(diff.find(k.names), std::string::npos) << diff;
    }
}

TEST(EndToEnd, Seed8315Worker1FirstSolvesAtAttempt298) {
    start_solo_worker(8315, 1);
    int n = 1;
    while (!run_attempt(1) && n < 4000) ++n;
    EXPECT_EQ(n, 298);
    EXPECT_EQ(slot[1].outcome, 1);
    EXPECT_EQ(slot[1].layout_kind, 2);
    EXPECT_TRUE(validate_solution(1));
    EXPECT_EQ(done[1], 1);
    EXPECT_EQ(searching.load(), 0);
    const std::string line = format_trace_line(298, 1);

    // The tool's replay of the same worker writes that puzzle, and it has one solution.
    scratch_folder dir;
    const std::string out = dir / "puzzle.csv";
    const child_result run = run_program(
        CLUE20_TOOL_PATH, {"replay", "--seed", "8315", "--worker", "1", "--max-attempts", "4000", "--out", out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("298"), std::string::npos) << run.err;
    result_puzzle p;
    read_error error;
    ASSERT_TRUE(read_result(read_file(out), p, error)) << error.message;
    EXPECT_EQ(p.layout_kind, 2);
    std::string clues, grid;
    cell_grid givens = {};
    for (const clue& k : p.clues) {
        givens[k.row * 9 + k.col] = k.digit;
        clues += " " + std::to_string(k.row) + "," + std::to_string(k.col) + "," + std::to_string(k.digit);
    }
    for (const std::uint8_t d : p.solution) grid += static_cast<char>('0' + d);
    // The file holds what the in-process run traced: the same clues and the same grid.
    EXPECT_EQ("298 2 1 0" + clues + " " + grid, line);
    EXPECT_EQ(count_solutions(givens, 2), 1);
}
