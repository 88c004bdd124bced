// --threads for solve, check, book and transform: the same bytes in the same order on any
// number of threads, on inputs of many puzzles with every kind of verdict (a slice of the
// 17-given list, rated puzzles of several given counts, repeats, and invalid lines), and
// Ctrl-C ending a run of many threads at once. Also solve --no-rating.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/scratch_folder.h"

namespace {

const std::string data = CLUE20_TEST_DATA;

// The first 300 lines of the 17-given slice, the rated puzzles (20 to 30 givens) twice, a
// puzzle with several solutions and one whose givens clash.
std::string mixed_input() {
    const std::string slice = read_file(data + "/sudoku17_slice.txt");
    std::size_t end = 0;
    for (int line = 0; line < 300 && end != std::string::npos; ++line) end = slice.find('\n', end + 1);
    return (end == std::string::npos ? slice : slice.substr(0, end + 1)) + read_file(data + "/rated_puzzles.txt") +
           read_file(data + "/rated_puzzles.txt") + std::string(81, '.') + "\n11" + std::string(79, '.') + "\n";
}

TEST(Threads, EveryCommandWritesTheSameBytesOnAnyNumber) {
    scratch_folder folder;
    const std::string input = folder.add_file("in.txt", mixed_input());
    const std::vector<std::vector<std::string>> commands = {
        {"solve", "--quiet", input},
        {"solve", "--format", "csv", "--no-rating", "--quiet", input},
        {"check", input},
        {"check", "--brief", input},
        {"transform", "--copies", "2", "--seed", "3", input},
        {"transform", "--add-givens", "30", "--seed", "4", "--format", "jsonl", input},
        {"book", "--format", "html", "--distinct", "equivalent", "--out", folder / "book.html", input},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[0] + " " + command[1]);
        std::string first_out, first_err, first_book;
        for (const char* threads : {"1", "2", "7"}) {
            std::vector<std::string> args = command;
            args.insert(args.begin() + 1, {"--threads", threads});
            const child_result r = run_tool(args);
            const std::string book = command[0] == "book" ? read_file(folder / "book.html") : "";
            if (std::string(threads) == "1") {
                EXPECT_NE(r.status, 2) << r.err;
                first_out = r.out, first_err = r.err, first_book = book;
                continue;
            }
            EXPECT_EQ(r.out, first_out) << threads << " threads";
            EXPECT_EQ(r.err, first_err) << threads << " threads";
            EXPECT_EQ(book, first_book) << threads << " threads";
        }
    }
}

// check --brief reads a long file a piece at a time and files each puzzle for repeats on one
// thread while the next piece is checked on the others: repeats across pieces, exact and in
// another form, are named as on one thread, and the summary counts them the same.
TEST(Threads, CheckNamesRepeatsAcrossPiecesOfALongFile) {
    const std::string puzzle = split_lines(read_file(data + "/sudoku17_slice.txt"))[2];  // after two comment lines
    ASSERT_EQ(puzzle.size(), 81u);
    std::string turned(81, '.');
    for (std::size_t i = 0; i < 81; ++i) turned[i % 9 * 9 + i / 9] = puzzle[i];
    // Random lines of 22 givens, cheap to check, to fill more than one piece of a megabyte.
    std::string input = puzzle + "\n";
    std::uint32_t state = 12345;
    for (int line = 0; line < 14000; ++line) {
        std::string cells(81, '.');
        for (int k = 0; k < 22; ++k) {
            state = state * 1664525u + 1013904223u;
            cells[(state >> 8) % 81] = static_cast<char>('1' + (state >> 20) % 9);
        }
        input += cells + "\n";
        if (line == 13000) input += turned + "\n" + puzzle + "\n";
    }
    scratch_folder folder;
    const std::string path = folder.add_file("long.txt", input);
    const child_result one = run_tool({"check", "--brief", "--threads", "1", path});
    EXPECT_NE(one.err.find(":13003: the puzzle is the one at " + path + ":1 in another form"), std::string::npos) << one.err;
    EXPECT_NE(one.err.find(":13004: the puzzle repeats the one at " + path + ":1"), std::string::npos) << one.err;
    EXPECT_NE(one.out.find(": 14003 puzzles (14002 distinct, 14001 up to equivalence);"), std::string::npos) << one.out;
    for (const char* threads : {"3", "8"}) {
        const child_result many = run_tool({"check", "--brief", "--threads", threads, path});
        EXPECT_EQ(many.out, one.out) << threads << " threads";
        EXPECT_EQ(many.err, one.err) << threads << " threads";
        EXPECT_EQ(many.status, one.status) << threads << " threads";
    }
}

// Ctrl-C while many threads solve a long input: the tool ends by the signal, without the rest.
TEST(Threads, CtrlCStopsARunAtOnce) {
    scratch_folder folder;
    std::string many;
    const std::string slice = read_file(data + "/sudoku17_slice.txt");
    for (int k = 0; k < 100; ++k) many += slice;
    const std::string input = folder.add_file("many.txt", many);
    const child_result r = run_tool_until({"solve", "--threads", "4", "--quiet", input}, SIGINT,
                                          [](const child_result& so_far) { return !so_far.out.empty(); });
    EXPECT_EQ(r.status, 128 + SIGINT);
    EXPECT_LT(split_lines(r.out).size(), 100u * 1490u);
}

// --no-rating: the solution or the verdict, as the rated run gives it, without the difficulty.
TEST(Threads, SolveWithoutRating) {
    scratch_folder folder;
    const std::string input = folder.add_file("in.txt", mixed_input());
    const child_result rated = run_tool({"solve", "--quiet", input});
    const child_result bare = run_tool({"solve", "--no-rating", "--quiet", input});
    EXPECT_EQ(bare.status, rated.status);
    const std::vector<std::string> a = split_lines(rated.out), b = split_lines(bare.out);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // "file:line SOLUTION level, score ..." or "file:line invalid: ..."
        const bool valid = a[i].find(" invalid: ") == std::string::npos;
        EXPECT_EQ(b[i], valid ? a[i].substr(0, a[i].find(' ', a[i].find(' ') + 1)) : a[i]) << a[i];
    }
    const std::vector<std::vector<std::string>> refused_args = {
        {"solve", "--no-rating", "--steps", input},
        {"solve", "--no-rating", "--max-rating", "hard", input},
    };
    for (const std::vector<std::string>& args : refused_args) {
        const child_result refused = run_tool(args);
        EXPECT_EQ(refused.status, 2) << args[2];
        EXPECT_NE(refused.err.find("--no-rating"), std::string::npos) << refused.err;
    }
}

}  // namespace
