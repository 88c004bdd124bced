// One table of exit statuses for every command of clue20-tool, as grep has them: 0 done and
// all well, 1 done and a puzzle failed, 2 trouble (command line, input, output).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/result_file_fixture.h"
#include "tests/scratch_folder.h"

namespace {

// This grid has to have exactly one solution: the cases that feed it through p.txt to solve and
// book expect status 0, and a grid with none or several would turn them into status 1.
const std::string puzzle = "9.3....1.1....2.9....6......4....8.6.........3.7....2......1....6.8....9.7....5.4";
// A blank grid is a well-formed puzzle line with far more than one solution, so it reaches the
// solver and ends in status 1. A malformed line would stop at status 2 instead.
const std::string several = std::string(81, '.');

// Where standard output goes.
enum class stdout_to { pipe, full };

struct status_case {
    // Names the case in failure messages through SCOPED_TRACE, so a failing row can be found
    // without counting.
    const char* what;
    // Only a leading '@' is replaced: "@b.pdf" becomes b.pdf inside the scratch folder, while "-",
    // "/dev/null" and option names pass through unchanged.
    std::vector<std::string> args;  // "@name" stands for a file of the scratch folder
    // With full, standard output is /dev/full, where writes fail with ENOSPC. That is the source
    // of the "No space left on device" texts expected below.
    stdout_to out;
    int status;
    // Matched with std::string::find, which finds "" at position 0 in any text, so an empty string
    // accepts every stderr. It must not be null.
    const char* err;  // a part of stderr ("" : anything)
};

TEST(ExitStatus, EveryCommandUsesTheSameThreeStatuses) {
    scratch_folder dir;
    write_file(dir / "a.csv", read_data("good.csv"));
    write_file(dir / "p.txt", puzzle + "\n");
    write_file(dir / "several.txt", several + "\n");
    // The valid puzzle comes first so that the refused line is the second one, and the cases can
    // expect "bad_line.txt:2: " with lines counted from 1.
    write_file(dir / "bad_line.txt", puzzle + "\nnot a puzzle\n");
    write_file(dir / "empty.csv", "");
    // Serves both as an input that cannot be read as a file and as an output path that cannot be
    // written as one. ASSERT stops the test here, since those cases mean nothing without the
    // folder.
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
    // A result file whose clue digit disagrees with its solution: well formed, a check fails.
    write_file(dir / "disagrees.csv", good_with_line(3, "1,"));
    // A part of a one-stream run from the first seed 9241, whose stream 0 is solved at its attempt 94.
    const child_result part = run_tool({"generate", "--method", "search", "--count", "1", "--first-seed", "9241",
                                                             "--threads", "1", "--quiet", "--out", dir / "part.csv"});
    // The merge cases read part.csv. Without it the good merge would fail, and several of the
    // status 2 cases could get their status for the wrong reason.
    ASSERT_EQ(part.status, 0) << part.err;

    // The rows share one scratch folder and run from top to bottom, so output names matter. The
    // good merge writes merged.csv, while refused merges name m.csv, and the refused book names
    // b.pdf rather than book.pdf. The checks after the loop can therefore read a leftover m.csv or
    // b.pdf as output from a run that should have written none.
    const status_case cases[] = {
        // 0: done, and all well.
        {"check", {"check", "@a.csv"}, stdout_to::pipe, 0, ""},
        {"show", {"show", "@a.csv"}, stdout_to::pipe, 0, ""},
        {"solve", {"solve", "@p.txt"}, stdout_to::pipe, 0, ""},
        {"book", {"book", "@p.txt", "--out", "@book.pdf"}, stdout_to::pipe, 0, ""},
        {"trace", {"trace", "--seed", "1", "--worker", "0", "--attempts", "2"}, stdout_to::pipe, 0, ""},
        {"replay", {"replay", "--seed", "9241", "--worker", "0", "--out", "@r.csv"}, stdout_to::pipe, 0, ""},
        {"bench", {"bench", "--seed", "1", "--worker", "0", "--attempts", "2"}, stdout_to::pipe, 0, ""},
        {"merge", {"merge", "@merged.csv", "@part.csv"}, stdout_to::pipe, 0, ""},
        // 1: done, and a puzzle failed.
        {"check, a check fails", {"check", "@disagrees.csv"}, stdout_to::pipe, 1, ""},
        {"check, several solutions", {"check", "@several.txt"}, stdout_to::pipe, 1, ""},
        {"solve, several solutions", {"solve", "@several.txt"}, stdout_to::pipe, 1, ""},
        {"show, several solutions", {"show", "@several.txt"}, stdout_to::pipe, 1, ""},
        {"book, several solutions", {"book", "@several.txt", "--out", "@b.pdf"}, stdout_to::pipe, 1,
         "2 or more solutions"},
        {"replay runs out of attempts", {"replay", "--seed", "1", "--worker", "0", "--max-attempts", "2"},
         stdout_to::pipe, 1, "no solved attempt within 2 attempts"},
        // 2: trouble with the command line.
        {"unknown command", {"frobnicate"}, stdout_to::pipe, 2, "frobnicate"},
        {"check, unknown option", {"check", "--frob"}, stdout_to::pipe, 2, "--frob"},
        {"merge without parts", {"merge", "@m.csv"}, stdout_to::pipe, 2, "at least one part"},
        // 2: trouble with an input.
        {"check, missing file", {"check", "@missing.csv"}, stdout_to::pipe, 2, "missing.csv"},
        {"show, missing file", {"show", "@missing.csv"}, stdout_to::pipe, 2, "missing.csv"},
        {"solve, a bad line", {"solve", "@bad_line.txt"}, stdout_to::pipe, 2, "bad_line.txt:2: "},
        {"check, a bad line", {"check", "@bad_line.txt"}, stdout_to::pipe, 2, "bad_line.txt:2: "},
        {"show, a bad line", {"show", "@bad_line.txt"}, stdout_to::pipe, 2, "bad_line.txt:2: "},
        {"book, a bad line", {"book", "@bad_line.txt", "--out", "@c.pdf"}, stdout_to::pipe, 2, "bad_line.txt:2: "},
        {"merge, a folder as a part", {"merge", "@m.csv", "@part.csv", "@folder"}, stdout_to::pipe, 2,
         "folder: Is a directory"},
        {"merge, an empty part", {"merge", "@m.csv", "@part.csv", "@empty.csv"}, stdout_to::pipe, 2,
         "empty.csv is empty"},
        {"merge, /dev/null as a part", {"merge", "@m.csv", "@part.csv", "/dev/null"}, stdout_to::pipe, 2,
         "/dev/null is empty"},
        {"merge, a missing part", {"merge", "@m.csv", "@part.csv", "@missing.csv"}, stdout_to::pipe, 2,
         "missing.csv"},
        {"merge into one of its parts", {"merge", "@part.csv", "@part.csv"}, stdout_to::pipe, 2,
         "would overwrite the input"},
        // 2: trouble with the output.
        {"check, stdout full", {"check", "@a.csv"}, stdout_to::full, 2, "cannot write"},
        {"show, stdout full", {"show", "@a.csv"}, stdout_to::full, 2, "cannot write"},
        {"solve, stdout full", {"solve", "@p.txt"}, stdout_to::full, 2, "cannot write"},
        {"trace, stdout full", {"trace", "--seed", "1", "--worker", "0", "--attempts", "2"}, stdout_to::full, 2,
         "cannot write"},
        {"replay, stdout full", {"replay", "--seed", "9241", "--worker", "0", "--out", "-"}, stdout_to::full, 2,
         ""},
        {"bench, stdout full", {"bench", "--seed", "1", "--worker", "0", "--attempts", "2"}, stdout_to::full, 2,
         "cannot write"},
        {"version, stdout full", {"--version"}, stdout_to::full, 2,
         "clue20-tool: cannot write the version to standard output: No space left on device\n"},
        {"help, stdout full", {"--help"}, stdout_to::full, 2,
         "clue20-tool: cannot write the help to standard output: No space left on device\n"},
        {"a command's help, stdout full", {"check", "--help"}, stdout_to::full, 2,
         "clue20-tool check: cannot write the help to standard output: No space left on device\n"},
        {"book into a folder", {"book", "@p.txt", "--out", "@folder"}, stdout_to::pipe, 2, "folder"},
        {"show --svg into a folder", {"show", "@a.csv", "--svg", "@folder"}, stdout_to::pipe, 2, "folder"},
        {"merge into a folder", {"merge", "@folder", "@part.csv"}, stdout_to::pipe, 2, "folder"},
        {"generate into a folder", {"generate", "--method", "search", "--count", "1", "--first-seed", "9241", "--quiet", "--out", "@folder"},
         stdout_to::pipe, 2, "folder"},
        {"generate, a kind named twice", {"generate", "--method", "search", "--count", "1", "--kinds", "0,0"}, stdout_to::pipe, 2,
         "twice"},
    };
    // The checks inside are EXPECTs, so one wrong status does not hide the results of the later
    // rows.
    for (const status_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args;
        // For "@a.csv" the first character is dropped and a.csv is looked up in the folder.
        for (const std::string& a : c.args) args.push_back(a[0] == '@' ? dir / a.substr(1) : a);
        // The callback points descriptor 1 at /dev/full for the full cases and leaves it alone
        // otherwise. It has to act on the tool's process, because in the test's own it would
        // redirect the test's output.
        const child_result r = run_tool(args, [&] {
            if (c.out != stdout_to::full) return;
            const int fd = ::open("/dev/full", O_WRONLY);
            ::dup2(fd, STDOUT_FILENO);
        });
        EXPECT_EQ(r.status, c.status) << r.err;
        // Checks the message as well as the status, since status 2 alone cannot tell a missing
        // file from a bad option.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // The refused merges wrote nothing, and the part that was named as the output is intact.
    EXPECT_EQ(read_file(dir / "part.csv").substr(0, 7), "stream,");
    // Seven characters are the length of "stream,", the start of the header. A truncated or
    // emptied file gives a shorter string and fails the comparison.
    for (const char* name : {"m.csv", "b.pdf"}) {
        // access returns 0 when the path exists, so a nonzero result means that no file was left,
        // not even an empty or partial one.
        EXPECT_NE(::access((dir / name).c_str(), F_OK), 0) << name;
    }
}

}  // namespace
