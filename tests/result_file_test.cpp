// The result file (143 lines of "%d,\n": clue triplets in layout order, clue count, layout
// kind, the solved grid), its replacement of an existing file only on success, and the
// timing line's exact bytes.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "candidates/candidate_model.h"
#include "candidates/clue_digits.h"
#include "layouts/layouts.h"
#include "files/result_file.h"
#include "judges/solution_counter.h"
#include "state/shared_state.h"
#include "search/validate_solution.h"
#include "solver/solve_check.h"
#include "tests/slot_fixture.h"
#include "tests/child_process.h"
#include "tests/scratch_folder.h"
#include "search/engine_testing.h"

using fixture::tw;

namespace {

// The half-turn worked layout, over the solved fixture grid.
const int layout_cells[20][2] = {{4, 1}, {0, 8}, {2, 1}, {3, 3}, {0, 1}, {1, 3}, {2, 5},
                                 {3, 7}, {0, 5}, {1, 7}, {7, 1}, {8, 3}, {5, 1}, {6, 3},
                                 {7, 5}, {8, 7}, {5, 5}, {6, 7}, {8, 0}, {4, 7}};

void load_winner() {
    clue_total = 20;
    fixture::blank_slot();
    fixture::set_grid(fixture::solved_grid);
    for (int n = 0; n < 20; ++n) {
        slot[tw].clue_row[n] = static_cast<std::uint8_t>(layout_cells[n][0]);
        slot[tw].clue_col[n] = static_cast<std::uint8_t>(layout_cells[n][1]);
    }
    slot[tw].layout_kind = 2;
}

std::string expected_file() {
    std::string s;
    for (const auto& cell : layout_cells) {
        s += std::to_string(cell[0]) + ",\n" + std::to_string(cell[1]) + ",\n";
        s += std::string(1, fixture::solved_grid[static_cast<std::size_t>(cell[0] * 9 + cell[1])]) + ",\n";
    }
    s += "20,\n2,\n";
    for (char d : fixture::solved_grid) s += std::string(1, d) + ",\n";
    return s;
}

// Values of a result file; fails the test if a line is not "<number>,".
std::vector<int> parse_result(const std::string& text) {
    std::vector<int> values;
    for (const std::string& line : split_lines(text)) {
        EXPECT_GE(line.size(), 2u);
        EXPECT_EQ(line.back(), ',') << line;
        values.push_back(std::stoi(line.substr(0, line.size() - 1)));
    }
    EXPECT_EQ(text.back(), '\n');
    return values;
}

}  // namespace

TEST(ResultFile, WritesCluesCountKindAndGridOneValuePerLine) {
    load_winner();
    scratch_folder dir;
    std::string error;
    ASSERT_TRUE(write_result_file(dir / "a.csv", format_result_file(tw), error)) << error;
    const std::string text = read_file(dir / "a.csv");
    EXPECT_EQ(text.substr(0, 15), "4,\n1,\n2,\n0,\n8,\n");  // clue 0 (4,1)=2, clue 1 (0,8)...
    EXPECT_EQ(text, expected_file());
    EXPECT_EQ(split_lines(text).size(), 143u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.csv"});
}

TEST(ResultFile, ReplacesAnExistingFileKeepingItsPermissions) {
    load_winner();
    scratch_folder dir;
    write_file(dir / "a.csv", std::string(5000, 'x'));
    ASSERT_EQ(::chmod((dir / "a.csv").c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(write_result_file(dir / "a.csv", format_result_file(tw), error)) << error;
    EXPECT_EQ(read_file(dir / "a.csv"), expected_file());
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.csv"});
    struct stat st {};
    ASSERT_EQ(::stat((dir / "a.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(ResultFile, FailureLeavesEverythingAsItWasAndNamesTheFile) {
    load_winner();
    // a.csv is a folder (with a file in it); the folder of the file is missing.
    scratch_folder dir;
    std::filesystem::create_directory(dir / "a.csv");
    write_file(dir / "a.csv/keep", "kept");
    const std::string cases[] = {dir / "a.csv", dir / "missing/a.csv"};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(write_result_file(path, format_result_file(tw), error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
        EXPECT_GT(error.size(), path.size() + 10) << "no reason given: " << error;
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.csv"}) << "a temporary file was left";
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a.csv"));
    EXPECT_EQ(read_file(dir / "a.csv/keep"), "kept");
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(ResultFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    // A child process whose file size limit is 100 bytes cannot write the 300-odd bytes of
    // the result; it reports back whether the writer noticed and what it said.
    load_winner();
    scratch_folder dir;
    const std::string old_content = "an earlier puzzle\n";
    write_file(dir / "a.csv", old_content);
    const std::string path = dir / "a.csv";
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipe_fds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool ok = write_result_file(path, format_result_file(tw), error);
        const std::string report = (ok ? "ok " : "failed ") + error;
        (void)!::write(pipe_fds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    std::string report;
    char buf[512];
    for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);

    EXPECT_EQ(report.rfind("failed ", 0), 0u) << report;
    EXPECT_NE(report.find(path), std::string::npos) << report;
    EXPECT_EQ(read_file(dir / "a.csv"), old_content);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.csv"});
}

TEST(ResultFile, WritesTheSearchsOwnDigitsAndTheSolvedGrid) {
    // Worker 0 with base seed 9241 solves its attempt 94. The stages are run here one by
    // one so that the digits the assignment gave can be kept before the solve check runs.
    start_solo_worker(9241, 0);
    std::vector<int> assigned;
    int attempt = 0;
    do {
        ++attempt;
        play_attempt_clues(0);
        assigned.clear();
        for (int n = 0; n < 20; ++n) assigned.push_back(slot[0].grid[slot[0].clue_row[n]][slot[0].clue_col[n]]);
        run_solve_check(0);
    } while (slot[0].outcome != 1 && attempt < 5000);
    ASSERT_EQ(attempt, 94);
    ASSERT_TRUE(validate_solution(0));

    scratch_folder dir;
    std::string error;
    ASSERT_TRUE(write_result_file(dir / "a.csv", format_result_file(0), error)) << error;
    const std::vector<int> values = parse_result(read_file(dir / "a.csv"));
    ASSERT_EQ(values.size(), 143u);

    cell_grid puzzle = {};
    for (std::size_t n = 0; n < 20; ++n) {
        const int r = values[3 * n], c = values[3 * n + 1], d = values[3 * n + 2];
        EXPECT_EQ(r, slot[0].clue_row[n]);
        EXPECT_EQ(c, slot[0].clue_col[n]);
        EXPECT_EQ(d, assigned[n]) << "clue " << n;
        puzzle[r * 9 + c] = static_cast<std::uint8_t>(d);
    }
    EXPECT_EQ(values[60], 20);
    EXPECT_EQ(values[61], slot[0].layout_kind);
    std::string grid;
    for (std::size_t i = 0; i < 81; ++i) grid += static_cast<char>('0' + values[62 + i]);
    EXPECT_EQ(grid, fixture::grid_text(0));
    EXPECT_EQ(count_solutions(puzzle, 2), 1);
}

TEST(TimingLine, ShiftJisTextAroundTheSecondsInDefaultFormat) {
    const std::string prefix = "\x8C\x76\x8E\x5A\x8E\x9E\x8A\xD4\x82\xCD";
    const std::string suffix = "\x95\x62\x82\xC5\x82\xB7\x81\x42\n";
    // Start points far enough back that the milliseconds spent here cannot show in six
    // significant digits.
    const struct {
        std::int64_t ms_ago;
        const char* seconds;
    } cases[] = {{123456789, "123457"}, {1234567000, "1.23457e+06"}};
    for (const auto& k : cases) {
        std::ostringstream out;
        print_timing_line(out, elapsed_clock_ms() - k.ms_ago);
        EXPECT_EQ(out.str(), prefix + k.seconds + suffix);
    }
}
