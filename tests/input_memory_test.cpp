// Memory that follows what a command keeps, not the size of its input or of its output: each
// command runs with its address space capped well below what a record per input line, or an
// output held whole, would take, and must do its work as it does without the cap.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <sstream>
#include <utility>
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

// The peak resident memory of clue20-tool run with `args`, in KiB, and its status: measured in
// a child of its own, whose only child is the tool, so that nothing else counts. Resident
// memory, not an address-space cap: the threads of a command reserve address space of their
// own that says nothing of what it holds.
std::pair<int, long> peak_resident_kib(const std::vector<std::string>& args) {
    const child_result measured = run_in_child({}, [&] {
        const child_result run = run_tool(args);
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        std::cout << run.status << " " << usage.ru_maxrss << std::flush;
        return 0;
    });
    std::istringstream in(measured.out);
    int status = -1;
    long kib = -1;
    in >> status >> kib;
    return {status, kib};
}

// 60,000 puzzle lines (5 MB) of 22 givens each at cells and digits drawn by a fixed LCG,
// nearly all of them with several solutions. check --brief held every puzzle and 450 bytes
// of repeat records for each: 50 MB at its peak. Now it reads a megabyte at a time and keeps
// 60 bytes a puzzle: 27 MB, most of it the program itself.
TEST(InputMemory, CheckHoldsASmallRecordAPuzzle) {
    scratch_folder dir;
    std::string text;
    std::uint64_t state = 12345;
    const auto draw = [&](std::uint64_t n) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return (state >> 33) % n;
    };
    for (int line = 0; line < 60000; ++line) {
        std::string cells(81, '.');
        for (int k = 0; k < 22; ++k) cells[draw(81)] = static_cast<char>('1' + draw(9));
        text += cells + "\n";
    }
    const std::string path = dir.add_file("many.txt", text);
    const auto [status, kib] = peak_resident_kib({"check", "--brief", "--threads", "1", path});
    EXPECT_EQ(status, 1);
    EXPECT_LT(kib, 40 * 1024) << "peak resident memory in KiB";
}

// A web-page book of 3,000 puzzles (a 9 MB page): held whole, with its data and the puzzles,
// it took 39 MB at its peak; written as it is made, 15 MB.
TEST(InputMemory, TheWebPageBookIsWrittenAsItIsMade) {
    scratch_folder dir;
    const child_result copies =
        run_tool({"transform", std::string(CLUE20_TEST_DATA) + "/book.txt", "--copies", "250", "--format", "lines",
                  "--seed", "3", "--quiet", "--out", dir / "copies.txt"});
    ASSERT_EQ(copies.status, 0) << copies.err;
    const auto [status, kib] = peak_resident_kib(
        {"book", dir / "copies.txt", "--distinct", "none", "--threads", "1", "--out", dir / "b.html"});
    EXPECT_EQ(status, 0);
    EXPECT_LT(kib, 28 * 1024) << "peak resident memory in KiB";
    const std::string page = read_file(dir / "b.html");
    EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
}

#else

TEST(InputMemory, CheckHoldsASmallRecordAPuzzle) {
    GTEST_SKIP() << "sanitizer runtimes reserve more address space than the cap allows";
}

TEST(InputMemory, TheWebPageBookIsWrittenAsItIsMade) {
    GTEST_SKIP() << "sanitizer runtimes reserve more address space than the cap allows";
}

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
