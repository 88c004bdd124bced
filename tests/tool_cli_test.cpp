// clue20-tool's command line: help, and one line on stderr with status 2 for every kind of
// bad argument.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/scratch_folder.h"

namespace {

// A help text with its wrapping undone: every run of blanks and line ends as one space.
std::string unwrapped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == ' ' || c == '\n') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// Each case has one thing wrong, and the message must name it. The numbers sit just outside their
// ranges: 36 is one past the last worker, and 2147483648 and -2147483649 are one past either end
// of a 32-bit seed.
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
        {{"trace", "--seed", "1", "--worker", "0", "--max-attempts", "0"}, "--max-attempts"},
        {{"trace", "--seed", "1", "--worker", "0", "extra"}, "extra"},
        {{"trace", "--worker", "0"}, "--seed"},
        {{"trace", "--seed", "1", "--seed", "2", "--worker", "0"}, "--seed"},
        {{"replay", "--seed", "1"}, "--worker"},
        {{"replay", "--seed", "1", "--worker", "0", "--max-attempts", "-3"}, "--max-attempts"},
        {{"replay", "--seed", "1", "--worker", "0", "--out", ""}, "--out"},
    };
    for (const auto& k : cases) {
        std::string shown;
        // The quotes make an empty argument visible in the trace.
        for (const std::string& a : k.args) shown += " '" + a + "'";
        SCOPED_TRACE(shown);
        const child_result run = run_tool(k.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // This has to come before the next check: with an empty text, find gives npos and size() -
        // 1 wraps round to the same value, so the comparison would pass.
        ASSERT_FALSE(run.err.empty());
        // The first newline is also the last character, which means exactly one complete line.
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
    EXPECT_NE(trace_help.find("\n  --worker W                worker of the search cycle"), std::string::npos) << trace_help;
    EXPECT_NE(unwrapped(trace_help).find(" --worker W worker of the search cycle (a collection's streams are worker "
                                         "0) (0 to 35, required) "),
              std::string::npos)
        << trace_help;
    EXPECT_NE(unwrapped(trace_help).find("(at least 1, default 1000); also --attempts "), std::string::npos) << trace_help;
    const std::string replay_help = unwrapped(run_tool({"replay", "--help"}).out);
    EXPECT_NE(replay_help.find(" --out FILE the file to write, '-' for standard output (default a.csv) "),
              std::string::npos)
        << replay_help;
    EXPECT_NE(replay_help.find("stop early at the first solved one (at least 1, default no limit)"), std::string::npos)
        << replay_help;
}

// What a new user reads first: each command's line in the list is a whole sentence, and a
// command's help names every status it can end with, and no value it refuses.
TEST(ToolCli, HelpTextsSayWholeThings) {
    const std::string help = run_tool({"--help"}).out;
    std::size_t listed = 0;
    // A command's line, and the lines it is wrapped onto (indented further).
    std::vector<std::string> entries;
    for (const std::string& line : split_lines(help)) {
        if (line.rfind("            ", 0) == 0 && !entries.empty()) {
            entries.back() += " " + line.substr(12);
        } else if (line.rfind("  ", 0) == 0) {
            entries.push_back(line);
        }
    }
    for (const std::string& line : entries) {
        ++listed;
        EXPECT_EQ(line.back(), '.') << "cut: " << line;
    }
    EXPECT_GE(listed, 9u) << help;
    const std::string generate = run_tool({"generate", "--help"}).out;
    EXPECT_NE(generate.find("\n  130  stopped by Ctrl-C (SIGINT)\n  143  stopped by SIGTERM\n"), std::string::npos)
        << generate;
    EXPECT_EQ(generate.find("beyond"), std::string::npos) << "generate refuses beyond:\n" << generate;
    for (const char* command : {"generate", "solve", "merge"}) {
        EXPECT_NE(run_tool({command, "--help"}).out.find("  --quiet "), std::string::npos) << command;
    }
}

// One meaning per name: trace took --attempts for what replay calls --max-attempts, and still
// takes it; check's expected levels have names of their own, and solve's lines for people
// are text, since lines is a puzzle a line everywhere else.
TEST(ToolCli, RenamedOptionsAreTakenOrPointedAt) {
    const child_result old_name = run_tool({"trace", "--seed", "9241", "--worker", "0", "--attempts", "2"});
    EXPECT_EQ(old_name.status, 0) << old_name.err;
    // trace prints one line per attempt here, so a limit of 2 taken under the old name shows as
    // two lines.
    EXPECT_EQ(split_lines(old_name.out).size(), 2u) << old_name.out;
    const child_result new_name = run_tool({"trace", "--seed", "9241", "--worker", "0", "--max-attempts", "2"});
    EXPECT_EQ(new_name.out, old_name.out);
    // Both names set the same option, so giving each once counts as giving it twice, and the
    // message uses the new name though the old one came second.
    const child_result both = run_tool({"trace", "--seed", "1", "--worker", "0", "--max-attempts", "2", "--attempts", "3"});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("--max-attempts given twice"), std::string::npos) << both.err;

    const child_result check = run_tool({"check", "--difficulty", "hard", "-"});
    EXPECT_EQ(check.status, 2);
    EXPECT_NE(check.err.find("unknown option '--difficulty' (here it is --expect-difficulty)"), std::string::npos)
        << check.err;
    const std::string puzzle = "8259..........476..........347.....................519..........895..........7641\n";
    // Status 1 means that the check ran and the puzzle did not meet the expected level, unlike
    // status 2 above for an option that was not understood.
    const child_result expect = run_tool({"check", "--brief", "--expect-difficulty", "hard", "-"}, {}, puzzle);
    EXPECT_EQ(expect.status, 1) << expect.out << expect.err;

    // The refusal has to name the format to use in its place.
    const child_result lines = run_tool({"solve", "--format", "lines"}, {}, puzzle);
    EXPECT_EQ(lines.status, 2);
    EXPECT_NE(lines.err.find("--format text"), std::string::npos) << lines.err;
    const child_result text = run_tool({"solve", "--format", "text", "--quiet"}, {}, puzzle);
    EXPECT_EQ(text.status, 0) << text.err;
    // text is the default format, so naming it must change nothing in the output.
    EXPECT_EQ(text.out, run_tool({"solve", "--quiet"}, {}, puzzle).out);
}

// Worker 0 of seed 9241 finds its puzzle at attempt 94, so a limit of 93 stops just one short.
// That is status 1, no result, and not an error in the arguments.
TEST(ToolCli, ReplayGivesUpAfterItsAttemptLimit) {
    scratch_folder dir;
    const child_result run = run_tool({"replay", "--seed", "9241", "--worker", "0",
                                          "--max-attempts", "93", "--out",
                                          dir / "a.csv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("93"), std::string::npos) << run.err;
    // Giving up must leave neither an output file nor a temporary one behind.
    EXPECT_TRUE(dir.entries().empty());
}

TEST(ToolCli, ReplayThatCannotWriteItsFileFailsWithStatusTwo) {
    scratch_folder dir;
    // A directory under the output's name makes the write fail. The limit of 200 is well above the
    // 94 attempts needed, so the search itself succeeds and only the writing can fail.
    std::filesystem::create_directory(dir / "a.csv");
    const std::string out = dir / "a.csv";
    const child_result run =
        run_tool({"replay", "--seed", "9241", "--worker", "0", "--max-attempts", "200", "--out", out});
    EXPECT_EQ(run.status, 2);
    const std::vector<std::string> lines = split_lines(run.err);
    ASSERT_FALSE(lines.empty());
    // Only the last line is looked at, as progress or other messages may come before it; it must
    // name the path that could not be written.
    EXPECT_NE(lines.back().find(out), std::string::npos) << run.err;
    // The directory is still there and still empty, and no half-written file lies beside it.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.csv"});
    EXPECT_TRUE(std::filesystem::is_empty(dir / "a.csv"));

    // With the limit one higher, the same replay succeeds.
    const child_result ok = run_tool({"replay", "--seed", "9241", "--worker", "0",
                                         "--max-attempts", "94", "--out",
                                         dir / "b.csv"});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(split_lines(read_file(dir / "b.csv")).size(), 143u);
}

// Ctrl-C or SIGTERM stops a long replay, a search or a climb, between two attempts: a line
// says where it stood, nothing is written, and the status is a signal's. The signal is sent
// at once, while the child still blocks it, so that it waits for replay to catch it.
TEST(ToolCli, ReplayStopsCleanlyOnASignal) {
    const struct {
        std::vector<std::string> how;
        int signo;
        const char* said;
    } cases[] = {
        {{"--worker", "0"}, SIGINT, "clue20-tool replay: stopped by Ctrl-C (SIGINT) at attempt "},
        {{"--method", "climb/0123/easy-beyond"}, SIGTERM, "clue20-tool replay: stopped by SIGTERM at check "},
    };
    for (const auto& c : cases) {
        scratch_folder dir;
        std::vector<std::string> args = {"replay", "--seed", "5", "--at", "4294967296", "--out", dir / "a.csv"};
        args.insert(args.end(), c.how.begin(), c.how.end());
        // Blocked here, so that the child starts with it blocked; this process is not sent it.
        sigset_t blocked, before;
        sigemptyset(&blocked);
        sigaddset(&blocked, c.signo);
        sigprocmask(SIG_BLOCK, &blocked, &before);
        const child_result run = run_program(CLUE20_TOOL_PATH, args, {}, "", [&](pid_t child, const child_result&) {
            return ::kill(child, c.signo) == 0;
        });
        sigprocmask(SIG_SETMASK, &before, nullptr);
        EXPECT_EQ(run.status, 128 + c.signo) << run.err;
        EXPECT_EQ(run.err.rfind(c.said, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("; nothing written\n"), std::string::npos) << run.err;
        EXPECT_TRUE(dir.entries().empty());
    }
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
    EXPECT_EQ(lines[7].rfind("difficulty  easy, scale ", 0), 0u) << lines[7];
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
        // The last word is enough to tell the three commands apart: show, --line and check.
        SCOPED_TRACE(command.back());
        std::vector<std::string> by_name = command, piped = command;
        by_name.push_back(good);
        piped.push_back("-");
        const child_result want = run_tool(by_name);
        // The same command with "-" in place of the name. Its output is compared with the other
        // run and not with a fixed text, so the test holds whatever good.csv contains.
        const child_result got = run_program(CLUE20_TOOL_PATH, piped, {}, read_file(good));
        EXPECT_EQ(want.status, 0);
        EXPECT_EQ(got.status, 0);
        EXPECT_EQ(got.out, want.out);
        EXPECT_EQ(got.err, "");
    }
    // No input is passed, so the program reads an empty one.
    const child_result show_empty = run_tool({"show", "-"});
    EXPECT_EQ(show_empty.status, 2);
    // show has nothing to print and puts its complaint on standard error, while check reports the
    // same fault as a failed check on standard output. Both end with status 2.
    EXPECT_EQ(show_empty.err, "clue20-tool show: standard input is not a result file: the file is empty\n");
    const child_result check_empty = run_tool({"check", "-"});
    EXPECT_EQ(check_empty.status, 2);
    // at() throws when there is no line at all, where [] would read past the end.
    EXPECT_EQ(split_lines(check_empty.out).at(0), "format      FAIL: the file is empty");
}
