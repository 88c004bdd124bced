// Memory that follows what a command keeps, not the size of its input or of its output: each
// command runs with its address space capped well below what a record per input line, or an
// output held whole, would take, and must do its work as it does without the cap.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/scratch_folder.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CLUE20_CAPPED_ADDRESS_SPACE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define CLUE20_CAPPED_ADDRESS_SPACE 0
#endif
#endif
#ifndef CLUE20_CAPPED_ADDRESS_SPACE
#define CLUE20_CAPPED_ADDRESS_SPACE 1
#endif

#if CLUE20_CAPPED_ADDRESS_SPACE

constexpr rlim_t mib = rlim_t{1} << 20;

// clue20-tool with its address space capped at `cap` bytes.
child_result run_capped(const std::vector<std::string>& args, rlim_t cap) {
    return run_tool(args, [cap] {
        const rlimit limit{cap, cap};
        ::setrlimit(RLIMIT_AS, &limit);
    });
}

// Empty lines up to a byte short of the 64 MiB input limit, and no puzzle in them. A record
// for each line took 1.6 GB; a read buffer left to double its room as it grew took over 200
// MiB of address space, copying a piece just under 64 MiB into a room of 128. 160 MiB holds
// the input once, with room to spare.
TEST(InputMemory, BlankLinesCostNoMemoryEach) {
    scratch_folder dir;
    const std::string path = dir.add_file("blank.txt", std::string(64 * mib - 1, '\n'));
    const std::vector<std::string> commands[] = {{"solve"}, {"check", "--brief"}, {"show"}};
    for (std::vector<std::string> args : commands) {
        const std::string command = args.front();
        args.push_back(path);
        const child_result run = run_capped(args, 160 * mib);
        SCOPED_TRACE(command);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(split_lines(run.err).front(), "clue20-tool " + command + ": " + path +
                                                    ": no puzzle in it (empty, or only blank and '#' lines)");
    }
}

// 60 MiB of header lines before one grid: words between puzzles are passed over and kept
// nowhere, and the grid after them is read.
TEST(InputMemory, WordsBetweenPuzzlesCostNoMemoryEach) {
    scratch_folder dir;
    std::string text;
    text.reserve(60 * mib + 200);
    while (text.size() < 60 * mib) text += "Grid 01\n";
    const std::string puzzle = "9.3....1.1....2.9....6......4....8.6.........3.7....2......1....6.8....9.7....5.4";
    for (std::size_t r = 0; r < 9; ++r) text += puzzle.substr(r * 9, 9) + "\n";
    const std::string path = dir.add_file("words.txt", text);
    const std::vector<std::string> commands[] = {{"solve"}, {"check", "--brief"}, {"show", "--line"}};
    for (std::vector<std::string> args : commands) {
        const std::string command = args.front();
        args.push_back(path);
        const child_result run = run_capped(args, 400 * mib);
        SCOPED_TRACE(command);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(command == "check" ? "1 puzzle;" : "923754618156382497784619253542193876698275341317468925839541762465827139271936584"),
                  std::string::npos)
            << run.out;
    }
}

// 40,000 empty grids, each drawn in 1.8 KB: 72 MB of output, which show held whole before it
// wrote any, and which now goes out puzzle by puzzle.
TEST(InputMemory, ShowWritesAsItGoes) {
    scratch_folder dir;
    const std::string grid(81, '.');
    std::string puzzles;
    for (int i = 0; i < 40000; ++i) puzzles += grid + "\n";
    const child_result run = run_capped({"show", dir.add_file("grids.txt", puzzles)}, 128 * mib);
    EXPECT_EQ(run.status, 1) << run.err;  // every grid has several solutions
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_NE(run.out.find("puzzle 40000 (line 40000): 0 givens, invalid: several solutions"), std::string::npos);
}

#else

TEST(InputMemory, BlankLinesCostNoMemoryEach) {
    GTEST_SKIP() << "sanitizer runtimes reserve more address space than the cap allows";
}

TEST(InputMemory, WordsBetweenPuzzlesCostNoMemoryEach) {
    GTEST_SKIP() << "sanitizer runtimes reserve more address space than the cap allows";
}

TEST(InputMemory, ShowWritesAsItGoes) {
    GTEST_SKIP() << "sanitizer runtimes reserve more address space than the cap allows";
}

#endif

}  // namespace
