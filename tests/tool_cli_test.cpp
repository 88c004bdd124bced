// clue20-tool's command line: help, and one line on stderr with status 2 for every kind of
// bad argument.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/scratch_folder.h"

namespace {


}  // namespace

TEST(ToolCli, ArgumentErrorsGiveOneLineAndStatusTwo) {
    const struct {
        std::vector<std::string> args;
        const char* mentions;  // the offending word or option
    } cases[] = {
        {{"frobnicate"}, "frobnicate"},
        {{"trace", "--seed", "1", "--worker", "0", "--bogus"}, "--bogus"},
        {{"trace", "--worker", "0", "--seed"}, "--seed"},
        {{"trace", "--seed", "12x", "--worker", "0"}, "12x"},
        {{"trace", "--seed", "", "--worker", "0"}, "--seed"},
        {{"trace", "--seed", "1", "--worker", "0", "--attempts", "1.5"}, "1.5"},
        {{"trace", "--seed", "1", "--worker", "36"}, "36"},
        {{"trace", "--seed", "1", "--worker", "-1"}, "-1"},
        {{"trace", "--seed", "2147483648", "--worker", "0"}, "2147483648"},
        {{"trace", "--seed", "-2147483649", "--worker", "0"}, "-2147483649"},
        {{"trace", "--seed", "99999999999999999999999", "--worker", "0"}, "--seed"},
        {{"trace", "--seed", "1", "--worker", "0", "--attempts", "0"}, "--attempts"},
        {{"trace", "--seed", "1", "--worker", "0", "extra"}, "extra"},
        {{"trace", "--worker", "0"}, "--seed"},
        {{"trace", "--seed", "1", "--seed", "2", "--worker", "0"}, "--seed"},
        {{"replay", "--seed", "1"}, "--worker"},
        {{"replay", "--seed", "1", "--worker", "0", "--max-attempts", "-3"}, "--max-attempts"},
        {{"replay", "--seed", "1", "--worker", "0", "--out", ""}, "--out"},
    };
    for (const auto& k : cases) {
        std::string shown;
        for (const std::string& a : k.args) shown += " '" + a + "'";
        SCOPED_TRACE(shown);
        const child_result run = run_tool(k.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_NE(run.err.find(k.mentions), std::string::npos) << run.err;
    }
}

TEST(ToolCli, HelpGoesToStandardOutput) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"trace", "--help"}, {"replay", "--help"}}) {
        const child_result run = run_tool(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("Usage: clue20-tool", 0), 0u) << run.out;
    }
    // Ranges and defaults as the option tables hold them.
    const std::string trace_help = run_tool({"trace", "--help"}).out;
    EXPECT_NE(trace_help.find("  --worker W             worker index (0 to 35, required)\n"), std::string::npos)
        << trace_help;
    EXPECT_NE(trace_help.find("(at least 1, default 1000)\n"), std::string::npos) << trace_help;
    const std::string replay_help = run_tool({"replay", "--help"}).out;
    EXPECT_NE(replay_help.find("  --out FILE             result file to write, '-' for standard output (default a.csv)\n"), std::string::npos)
        << replay_help;
    EXPECT_NE(replay_help.find("give up after K attempts (at least 1, default no limit)\n"), std::string::npos)
        << replay_help;
}

TEST(ToolCli, ReplayGivesUpAfterItsAttemptLimit) {
    scratch_folder dir;
    const child_result run = run_tool({"replay", "--seed", "9241", "--worker", "0",
                                          "--max-attempts", "93", "--out",
                                          dir / "a.csv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("93"), std::string::npos) << run.err;
    EXPECT_TRUE(dir.entries().empty());
}

TEST(ToolCli, ReplayThatCannotWriteItsFileFailsWithStatusTwo) {
    scratch_folder dir;
    std::filesystem::create_directory(dir / "a.csv");
    const std::string out = dir / "a.csv";
    const child_result run =
        run_tool({"replay", "--seed", "9241", "--worker", "0", "--max-attempts", "200", "--out", out});
    EXPECT_EQ(run.status, 2);
    const std::vector<std::string> lines = split_lines(run.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(out), std::string::npos) << run.err;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.csv"});
    EXPECT_TRUE(std::filesystem::is_empty(dir / "a.csv"));

    // With the limit one higher, the same replay succeeds.
    const child_result ok = run_tool({"replay", "--seed", "9241", "--worker", "0",
                                         "--max-attempts", "94", "--out",
                                         dir / "b.csv"});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(split_lines(read_file(dir / "b.csv")).size(), 143u);
}

// A puzzle that replay writes passes every check, read by name or from standard input.
TEST(ToolCli, ReplayedPuzzlePassesCheckAlsoFromStandardInput) {
    scratch_folder dir;
    const std::string file = dir / "a.csv";
    const child_result replay = run_tool({"replay", "--seed", "9241", "--worker", "0", "--out", file});
    ASSERT_EQ(replay.status, 0) << replay.err;

    const child_result by_name = run_tool({"check", file});
    EXPECT_EQ(by_name.status, 0) << by_name.out;
    EXPECT_EQ(by_name.err, "");
    const std::vector<std::string> lines = split_lines(by_name.out);
    ASSERT_EQ(lines.size(), 9u);
    // The last two say what the puzzle is: its difficulty and whether it is minimal.
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(lines[i].substr(12, 2), "ok") << lines[i];
    EXPECT_EQ(lines[7].rfind("difficulty  easy, score 61", 0), 0u) << lines[7];
    EXPECT_EQ(lines[8], "minimal     yes");

    const child_result piped = run_program(CLUE20_TOOL_PATH, {"check", "-"}, {}, read_file(file));
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, by_name.out);
}

// "-" reads standard input and answers exactly as the file's name would; an empty input is
// no result file, said in words.
TEST(ToolCli, ShowAndCheckReadStandardInput) {
    const std::string good = std::string(CLUE20_TEST_DATA) + "/good.csv";
    const std::vector<std::vector<std::string>> commands = {{"show"}, {"show", "--line"}, {"check"}};
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command.back());
        std::vector<std::string> by_name = command, piped = command;
        by_name.push_back(good);
        piped.push_back("-");
        const child_result want = run_tool(by_name);
        const child_result got = run_program(CLUE20_TOOL_PATH, piped, {}, read_file(good));
        EXPECT_EQ(want.status, 0);
        EXPECT_EQ(got.status, 0);
        EXPECT_EQ(got.out, want.out);
        EXPECT_EQ(got.err, "");
    }
    const child_result show_empty = run_tool({"show", "-"});
    EXPECT_EQ(show_empty.status, 2);
    EXPECT_EQ(show_empty.err, "clue20-tool show: standard input is not a result file: the file is empty\n");
    const child_result check_empty = run_tool({"check", "-"});
    EXPECT_EQ(check_empty.status, 2);
    EXPECT_EQ(split_lines(check_empty.out).at(0), "format      FAIL: the file is empty");
}
