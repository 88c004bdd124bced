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
#include "puzzle/solution_counter.h"
#include "search/attempt_loop.h"
#include "search/shared_state.h"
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
    // Seed 1, worker 0, attempt 1, checked by hand: the draws 41, 18467, 6334, 26500,
    // 19169, 15724 give kind 1 (41 mod 4), two axis cells (18467 mod 5 = 2), stride 37
    // (6334 mod 11 = 9), axis start 4, walk start 17 and axis stride 4 (15724 mod 6): walk
    // codes 17, 18, ..., 25 are (1,8) (2,0) ... (2,7), their partners (7,8) (6,0) ... stand
    // at 19 down to 11, the axis cells (4,4) (4,8) at 9 and 10. The clue draws 11478 mod 9 = 3,
    // 29358 mod 9 = 0, 26962 mod 8 = 2 and 24464 mod 7 = 6 give 4, 1, 4 and 9. The solve
    // check then places (2,8) and (6,8) and is stuck: outcome 0, 59 empty.
    EXPECT_EQ(trace(1, 0, 3),
              "1 1 0 59 1,8,4 2,0,1 2,1,4 2,2,9 2,3,8 2,4,2 2,5,5 2,6,3 2,7,7 4,4,5 4,8,9 6,7,8 "
              "6,6,6 6,5,1 6,4,9 6,3,7 6,2,4 6,1,2 6,0,3 7,8,3 "
              "000000000000000004149825376000000000000050009000000000324791685000000003000000000\n"
              "2 1 0 57 1,2,1 3,7,7 2,3,5 0,8,9 3,4,4 2,0,7 0,5,4 3,1,5 1,6,6 4,5,3 4,1,4 7,6,2 "
              "5,1,3 8,5,1 6,0,9 5,4,2 8,8,7 6,3,8 5,7,5 7,2,7 "
              "000004709001000605700500000050040070040753000030020050900800000007000200000001007\n"
              "3 1 0 54 2,3,5 3,5,3 0,7,6 2,0,3 3,2,1 0,4,9 1,6,1 2,8,7 0,1,7 4,2,2 4,6,9 8,1,6 "
              "6,8,3 7,6,6 8,4,4 5,2,9 6,0,8 8,7,7 5,5,7 6,3,7 "
              "070090060000070100300500007001903700702000900009007000800700003007030600063040070\n");

    // Seed -7, worker 17 (seeded -349): attempt 1 is a half turn (stride 29, start 2: codes
    // 2, 31, 20, 9, ...), attempt 2 ends in a contradiction.
    EXPECT_EQ(trace(-7, 17, 2),
              "1 2 0 58 0,2,4 3,4,4 2,2,1 1,0,9 4,2,3 3,0,2 1,7,1 0,5,1 3,7,6 2,5,5 6,3,8 5,1,8 "
              "8,3,9 7,1,2 5,8,1 4,6,5 7,8,4 6,6,6 5,4,5 8,6,2 "
              "004001000902000010001005000200040060003000500080050001000800600020500104000900200\n"
              "2 0 2 55 0,3,3 5,1,5 1,0,4 6,2,2 2,1,2 7,3,1 3,2,6 8,0,6 4,3,9 0,2,9 0,6,7 4,5,2 "
              "8,8,4 3,6,2 7,5,5 2,7,8 6,6,3 1,8,2 5,7,4 0,5,1 "
              "809321700400000002020000480006000200000902000250000040002000300000105020600200004\n");

    // Seed 106, worker 0: the first solved attempt, and the trace ends there.
    const std::string solved = trace(106, 0, 3000);
    EXPECT_EQ(split_lines(solved).size(), 1171u);
    EXPECT_EQ(solved.substr(solved.rfind('\n', solved.size() - 2) + 1),
              "1171 2 1 0 4,3,2 0,6,8 1,4,4 2,2,9 3,0,6 3,7,5 0,1,1 0,8,9 1,6,6 2,4,5 6,4,7 "
              "7,2,5 8,0,3 8,7,2 5,1,7 5,8,3 6,6,9 7,4,8 8,2,4 4,5,6 "
              "516723849237948615849651372623897451451236798978514263162375984795482136384169527\n");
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
        // Seeds that differ only in bit 31 draw the same values.
        {-2147483647 - 1, 1, "seed_0_worker_1.txt"},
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

TEST(EndToEnd, Seed12345Worker1FirstSolvesAtAttempt38134) {
    start_solo_worker(12345, 1);
    int n = 1;
    while (!run_attempt(1) && n < 40000) ++n;
    EXPECT_EQ(n, 38134);
    EXPECT_EQ(slot[1].outcome, 1);
    EXPECT_EQ(slot[1].layout_kind, 2);
    EXPECT_TRUE(validate_solution(1));
    EXPECT_EQ(done[1], 1);
    EXPECT_EQ(searching.load(), 0);
    const std::string line = format_trace_line(38134, 1);

    // The tool's replay of the same worker writes that puzzle, and it has one solution.
    scratch_folder dir;
    const std::string out = dir / "puzzle.csv";
    const child_result run = run_program(
        CLUE20_TOOL_PATH, {"replay", "--seed", "12345", "--worker", "1", "--max-attempts", "40000", "--out", out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("38134"), std::string::npos) << run.err;
    result_puzzle p;
    read_error error;
    ASSERT_TRUE(read_result(read_file(out), p, error)) << error.message;
    EXPECT_EQ(p.layout_kind, 2);
    std::string clues, grid;
    digit_grid givens = {};
    for (const clue& k : p.clues) {
        givens[k.row][k.col] = k.digit;
        clues += " " + std::to_string(k.row) + "," + std::to_string(k.col) + "," + std::to_string(k.digit);
    }
    for (const auto& row : p.solution) {
        for (const std::uint8_t d : row) grid += static_cast<char>('0' + d);
    }
    // The file holds what the in-process run traced: the same clues and the same grid.
    EXPECT_EQ("38134 2 1 0" + clues + " " + grid, line);
    EXPECT_EQ(count_solutions(givens, 2), 1);
}
