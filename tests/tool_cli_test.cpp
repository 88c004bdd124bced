// clue20-tool's command line: help, and one line on stderr with status 2 for every kind of
// bad argument.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support.h"

namespace {

support::run_result tool(const std::vector<std::string>& args) {
    return support::run_program(CLUE20_TOOL_PATH, args);
}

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
        const support::run_result run = tool(k.args);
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
        const support::run_result run = tool(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("Usage: clue20-tool", 0), 0u) << run.out;
    }
    EXPECT_NE(tool({"trace", "--help"}).out.find("--attempts"), std::string::npos);
    EXPECT_NE(tool({"replay", "--help"}).out.find("--max-attempts"), std::string::npos);
}

TEST(ToolCli, ReplayGivesUpAfterItsAttemptLimit) {
    support::scratch_dir dir;
    const support::run_result run = tool({"replay", "--seed", "106", "--worker", "0",
                                          "--max-attempts", "1170", "--out",
                                          (dir / "a.csv").string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("1170"), std::string::npos) << run.err;
    EXPECT_TRUE(dir.entries().empty());
}

TEST(ToolCli, ReplayThatCannotWriteItsFileFailsWithStatusOne) {
    support::scratch_dir dir;
    std::filesystem::create_directory(dir / "a.csv");
    const std::string out = (dir / "a.csv").string();
    const support::run_result run =
        tool({"replay", "--seed", "106", "--worker", "0", "--max-attempts", "2000", "--out", out});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = support::split_lines(run.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(out), std::string::npos) << run.err;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.csv"});
    EXPECT_TRUE(std::filesystem::is_empty(dir / "a.csv"));

    // With the limit one higher, the same replay succeeds.
    const support::run_result ok = tool({"replay", "--seed", "106", "--worker", "0",
                                         "--max-attempts", "1171", "--out",
                                         (dir / "b.csv").string()});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(support::split_lines(support::read_file(dir / "b.csv")).size(), 143u);
}
