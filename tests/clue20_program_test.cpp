// clue20 as a user runs it: its arguments, the refusal of an a.csv that cannot be written
// before any search, a whole run checked by clue20-tool and reproduced by the replay line that
// --verbose prints, and a timing line that cannot be written. Whole runs use the test build
// whose cycles all take the base seed 9241: its worker 0 solves its attempt 94, so a cycle
// ends within about 36 x 94 attempts whichever worker wins.
#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "clue20_version.h"

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/scratch_folder.h"

namespace {

constexpr uid_t nobody = 65534;
const std::string timing_prefix = "\x8C\x76\x8E\x5A\x8E\x9E\x8A\xD4\x82\xCD";
const std::string timing_suffix = "\x95\x62\x82\xC5\x82\xB7\x81\x42";

// Runs `program` with `args` in `folder`, after `setup`.
child_result run_in(const std::string& folder, const std::string& program,
                    const std::vector<std::string>& args, const std::function<void()>& setup = {}) {
    return run_program(program, args, [&] {
        if (::chdir(folder.c_str()) != 0) ::_exit(98);
        if (setup) setup();
    });
}

void become_nobody() {
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(99);
}

// The timing line as clue20 prints it: the seconds in the default format of a double (up to
// six significant digits, no trailing zeros) between the two Shift-JIS texts.
void expect_timing_line(const std::string& out) {
    ASSERT_GT(out.size(), timing_prefix.size() + timing_suffix.size()) << out;
    EXPECT_EQ(out.substr(0, timing_prefix.size()), timing_prefix);
    EXPECT_EQ(out.substr(out.size() - timing_suffix.size() - 1), timing_suffix + "\n");
    const std::string seconds =
        out.substr(timing_prefix.size(), out.size() - timing_prefix.size() - timing_suffix.size() - 1);
    EXPECT_TRUE(std::regex_match(seconds, std::regex("0|[1-9][0-9]*|[0-9]+\\.[0-9]*[1-9]"))) << seconds;
}

TEST(Clue20Program, ArgumentsAreAnsweredWithoutASearch) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out;  // the start of standard output
        std::string err;
    } cases[] = {
        {{"--version"}, 0, "clue20 " CLUE20_VERSION "\n", ""},
        {{"--help"}, 0, "Usage: clue20 [--verbose]\n", ""},
        {{"--verbose", "--help"}, 0, "Usage: clue20 [--verbose]\n", ""},
        {{"-h"}, 0, "Usage: clue20 [--verbose]\n", ""},
        {{"-v"}, 2, "", "clue20: unknown argument '-v' (see 'clue20 --help')\n"},
        {{"--verbose", "a.csv"}, 2, "", "clue20: unknown argument 'a.csv' (see 'clue20 --help')\n"},
        {{""}, 2, "", "clue20: unknown argument '' (see 'clue20 --help')\n"},
        {{"--help\n\xFF"}, 2, "", "clue20: unknown argument '--help\\x0A\\xFF' (see 'clue20 --help')\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        scratch_folder dir;
        const child_result run = run_in(dir.path(), CLUE20_PATH, c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
        if (c.out.empty()) {
            EXPECT_EQ(run.out, "");
        }
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(snapshot(dir.path()).empty()) << "a search ran";
        // The help names the exit statuses, as every command's help does.
        if (c.status == 0 && c.out.rfind("Usage", 0) == 0) {
            EXPECT_NE(run.out.find("Exit status:\n  0 "), std::string::npos) << run.out;
            EXPECT_NE(run.out.find("\n  2 "), std::string::npos) << run.out;
        }
    }
    const child_result tool = run_program(CLUE20_TOOL_PATH, {"--version"});
    EXPECT_EQ(tool.status, 0);
    EXPECT_EQ(tool.out, "clue20-tool " CLUE20_VERSION "\n");
}

TEST(Clue20Program, AnUnwritableResultFileStopsItBeforeTheSearch) {
    const struct {
        const char* what;
        std::function<void(const scratch_folder&)> prepare;
        bool as_nobody;
        std::string err;
    } cases[] = {
        {"a.csv is a folder", [](const scratch_folder& d) { ::mkdir((d / "a.csv").c_str(), 0755); },
         false, "clue20: cannot write 'a.csv': Is a directory\n"},
        {"a.csv links into a missing folder",
         [](const scratch_folder& d) { ::symlink("gone/a.csv", (d / "a.csv").c_str()); }, false,
         "clue20: cannot write 'a.csv': No such file or directory\n"},
        {"a read-only folder without a.csv",
         [](const scratch_folder& d) { ::chmod(d.path().c_str(), 0555); }, true,
         "clue20: cannot write 'a.csv': Permission denied\n"},
        {"a read-only a.csv in a read-only folder",
         [](const scratch_folder& d) {
             write_file(d / "a.csv", "kept\n");
             ::chmod((d / "a.csv").c_str(), 0444);
             ::chmod(d.path().c_str(), 0555);
         },
         true, "clue20: cannot write 'a.csv': Permission denied\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.as_nobody && ::geteuid() != 0) continue;  // the folder's mode binds us already
        scratch_folder dir;
        if (c.as_nobody) {
            ASSERT_EQ(::chown(dir.path().c_str(), nobody, nobody), 0);
        }
        c.prepare(dir);
        const auto before = snapshot(dir.path());
        const child_result run =
            run_in(dir.path(), CLUE20_FIXED_SEED_PATH, {}, c.as_nobody ? become_nobody : nullptr);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "") << "a search ran";
        EXPECT_EQ(snapshot(dir.path()), before);
        ::chmod(dir.path().c_str(), 0700);
    }
}

// The run as it has always been: a.csv that clue20-tool check accepts, one timing line, and
// nothing on stderr.
TEST(Clue20Program, ARunWritesACheckedPuzzleAndTheTimingLine) {
    scratch_folder dir;
    write_file(dir / "a.csv", "an older result\n");
    const child_result run = run_in(dir.path(), CLUE20_FIXED_SEED_PATH, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    expect_timing_line(run.out);
    const child_result check = run_in(dir.path(), CLUE20_TOOL_PATH, {"check", "a.csv"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(split_lines(read_file(dir / "a.csv")).size(), 143u);
}

// An a.csv that can be written though its folder takes no new file: the run rewrites it in
// place and says so.
TEST(Clue20Program, AWritableResultFileInAReadOnlyFolderIsWrittenInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run clue20 as another user";
    scratch_folder dir;
    ASSERT_EQ(::chown(dir.path().c_str(), nobody, nobody), 0);
    write_file(dir / "a.csv", "an older result\n");
    ASSERT_EQ(::chown((dir / "a.csv").c_str(), nobody, nobody), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const child_result run = run_in(dir.path(), CLUE20_FIXED_SEED_PATH, {}, become_nobody);
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "clue20: wrote 'a.csv' in place, not atomically: its folder takes no new file "
              "(Permission denied)\n");
    expect_timing_line(run.out);
    EXPECT_EQ(split_lines(read_file(dir / "a.csv")).size(), 143u);
    EXPECT_EQ(snapshot(dir.path()).size(), 1u);
}

// --verbose names the winner and the command that writes the same a.csv again.
TEST(Clue20Program, VerboseReportReproducesThePuzzle) {
    scratch_folder dir;
    const child_result run = run_in(dir.path(), CLUE20_FIXED_SEED_PATH, {"--verbose"});
    ASSERT_EQ(run.status, 0) << run.err;
    expect_timing_line(run.out);
    const std::vector<std::string> lines = split_lines(run.err);
    ASSERT_EQ(lines.size(), 5u) << run.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[0], m, std::regex(R"(base seed 9241, 1 search cycle in \d+\.\d{3} s)")))
        << lines[0];
    ASSERT_TRUE(std::regex_match(lines[1], m, std::regex(R"(winner: worker (\d+), at its attempt (\d+))")))
        << lines[1];
    const std::string worker = m[1], attempts = m[2];
    ASSERT_TRUE(std::regex_match(lines[2], m, std::regex(R"(attempts of all workers: (\d+), \d+ per second)")))
        << lines[2];
    EXPECT_GE(std::stoull(m[1]), std::stoull(attempts));
    EXPECT_EQ(lines[3], "the puzzle again:");
    EXPECT_EQ(lines[4], "clue20-tool replay --seed 9241 --worker " + worker + " --out a.csv");

    std::istringstream words(lines[4]);
    std::vector<std::string> args;
    for (std::string word; words >> word;) args.push_back(word);
    args.erase(args.begin());
    scratch_folder again;
    const child_result replay = run_in(again.path(), CLUE20_TOOL_PATH, args);
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.err.rfind("solved at attempt " + attempts + " ", 0), 0u) << replay.err;
    EXPECT_EQ(read_file(again / "a.csv"), read_file(dir / "a.csv"));
}

// The puzzle is written all the same; the run says the line was lost and fails.
TEST(Clue20Program, ATimingLineThatCannotBeWrittenFailsTheRun) {
    scratch_folder dir;
    if (::mknod((dir / "full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) {
        GTEST_SKIP() << "mknod is not permitted here";
    }
    const std::string full = dir / "full";
    const child_result run = run_in(dir.path(), CLUE20_FIXED_SEED_PATH, {}, [&] {
        const int fd = ::open(full.c_str(), O_WRONLY);
        if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) ::_exit(97);
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "clue20: cannot write the timing line to standard output\n");
    EXPECT_EQ(split_lines(read_file(dir / "a.csv")).size(), 143u);
}

// On a terminal the line is for a person: UTF-8 where the terminal's locale is UTF-8, the
// program's own Shift-JIS bytes elsewhere (and always into a file or a pipe, as above).
TEST(Clue20Program, ATerminalThatShowsUtf8GetsTheTimingLineInUtf8) {
    const struct {
        const char* locale;
        std::string prefix;
    } cases[] = {
        {"C.UTF-8", "\u8A08\u7B97\u6642\u9593\u306F"},
        {"C", timing_prefix},
    };
    for (const auto& c : cases) {
        scratch_folder dir;
        int terminal = -1;
        const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (::chdir(dir.path().c_str()) != 0) ::_exit(98);
            ::setenv("LC_ALL", c.locale, 1);
            ::execl(CLUE20_FIXED_SEED_PATH, CLUE20_FIXED_SEED_PATH, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::string shown;
        char buffer[256];
        for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<std::size_t>(n));
        ::close(terminal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
        EXPECT_EQ(shown.rfind(c.prefix, 0), 0u) << c.locale << ": " << shown;
    }
}

}  // namespace
