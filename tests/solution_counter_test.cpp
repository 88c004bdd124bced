// The solution counter: known counts, the two solutions it copies, the kept hard puzzles,
// and its counts against a plain backtracking reference on random partial grids.
#include "judges/solution_counter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "judges/difficulty.h"
#include "puzzle/puzzle_input.h"
#include "tests/reference/legacy_counter.h"
#include "tests/result_file_fixture.h"

namespace {

// A complete grid, row by row, from which the tests below make their puzzles by opening or
// changing cells.
const std::string solved = "923754618156382497784619253542193876698275341317468925839541762465827139271936584";

// Takes '.' or '0' as empty and needs at least 81 characters; cell (r,c) is at index r * 9 + c.
void grid_of(const std::string& line, cell_grid& g) {
    for (int i = 0; i < 81; ++i) {
        const char ch = line[static_cast<std::size_t>(i)];
        g[i] = static_cast<std::uint8_t>(ch == '.' ? 0 : ch - '0');
    }
}

// Leaves out the cell itself, so it can be asked about a digit already standing at (r,c) as well
// as about one to be tried there.
bool clashes(const cell_grid& g, int r, int c, std::uint8_t d) {
    for (int k = 0; k < 9; ++k) {
        const int br = r / 3 * 3 + k / 3, bc = c / 3 * 3 + k % 3;
        if ((k != c && g[r * 9 + k] == d) || (k != r && g[k * 9 + c] == d) ||
            ((br != r || bc != c) && g[br * 9 + bc] == d)) {
            return true;
        }
    }
    return false;
}

// The plainest counter there is: first empty cell, every digit its peers allow.
int reference_count(cell_grid& g, int limit) {
    for (int i = 0; i < 81; ++i) {
        const int r = i / 9, c = i % 9;
        if (g[r * 9 + c] != 0) continue;
        int found = 0;
        for (std::uint8_t d = 1; d <= 9 && found < limit; ++d) {
            if (clashes(g, r, c, d)) continue;
            g[r * 9 + c] = d;
            // The deeper call gets just what is left of the limit, so the sum cannot exceed it.
            found += reference_count(g, limit - found);
            // The cell is emptied again, so the caller gets its grid back unchanged.
            g[r * 9 + c] = 0;
        }
        // Returning here keeps the branching to the first empty cell. Going on to later ones would
        // count the same solution more than once.
        return found;
    }
    // No empty cell is left, so the grid is one solution. Digits were checked as they were placed,
    // but the givens were not checked against each other; the caller has to do that first.
    return 1;
}

struct count_case {
    const char* what;
    std::string grid;
    int limit;
    int expected;
};

TEST(SolutionCounter, CountsUpToTheLimit) {
    std::string open_rectangle = solved;
    // Rows 0 and 1 hold 9 and 1 crosswise in columns 0 and 7, two boxes: both fillings fit.
    for (int i : {0, 7, 9, 16}) open_rectangle[static_cast<std::size_t>(i)] = '.';
    // The expected value is the number of solutions cut off at the limit, which is why the empty
    // grid gives 2 and then 7.
    const count_case cases[] = {
        {"complete grid", solved, 2, 1},
        {"open rectangle", open_rectangle, 5, 2},
        {"empty grid, limit 2", std::string(81, '.'), 2, 2},
        {"empty grid, limit 7", std::string(81, '.'), 7, 7},
        {"limit 0", solved, 0, 0},
        {"clashing givens", "4....4" + std::string(75, '.'), 2, 0},
        // Row 0 holds 1 to 8 and needs 9 at (0,8), but box 2 has its 9 at (1,8).
        {"no solution, no clash", "12345678.........9" + std::string(63, '.'), 2, 0},
    };
    for (const count_case& c : cases) {
        SCOPED_TRACE(c.what);
        cell_grid g;
        grid_of(c.grid, g);
        EXPECT_EQ(count_solutions(g, c.limit), c.expected);
    }
    cell_grid g;
    grid_of(solved, g);
    // A value above 9 in an otherwise complete grid must give no solution.
    g[0] = 10;
    EXPECT_EQ(count_solutions(g, 2), 0);
}

TEST(SolutionCounter, CopiesTheFirstTwoSolutions) {
    std::string grid = solved;
    for (int i : {0, 7, 9, 16}) grid[static_cast<std::size_t>(i)] = '.';
    cell_grid g, a, b, full;
    grid_of(grid, g);
    grid_of(solved, full);
    // The limit of 2 lets the counter reach both fillings; the checks below need a and b to have
    // been written.
    ASSERT_EQ(count_solutions(g, 2, &a, &b), 2);
    EXPECT_TRUE(valid_solution(a));
    EXPECT_TRUE(valid_solution(b));
    EXPECT_NE(a, b);
    // Either copy may be the original grid, since the order in which the two are found is not
    // fixed here.
    EXPECT_TRUE(a == full || b == full);
    for (int i = 0; i < 81; ++i) {
        if (g[i] == 0) continue;
        EXPECT_EQ(a[i], g[i]);
        EXPECT_EQ(b[i], g[i]);
    }
}

TEST(SolutionCounter, SolvesTheKeptHardPuzzles) {
    std::vector<puzzle_entry> puzzles;
    input_error error;
    ASSERT_TRUE(load_puzzles(std::string(CLUE20_TEST_DATA) + "/hard_puzzles.txt", puzzle_format::detect, puzzles,
                             error))
        << error.message;
    // Without this, a file with few or no puzzles would let the loop below pass while checking
    // next to nothing.
    ASSERT_GE(puzzles.size(), 5u);
    for (const puzzle_entry& p : puzzles) {
        SCOPED_TRACE("line " + std::to_string(p.line));
        cell_grid g, s;
        for (int i = 0; i < 81; ++i) g[i] = p.givens[i];
        std::uint64_t nodes = 0;
        // With a limit of 2, a count of 1 shows that the solution is unique; a limit of 1 could
        // not tell it from the first of several.
        ASSERT_EQ(count_solutions(g, 2, &s, nullptr, &nodes), 1);
        EXPECT_TRUE(valid_solution(s));
        EXPECT_GT(nodes, 1u);
        for (int i = 0; i < 81; ++i) {
            if (g[i] != 0) {
                EXPECT_EQ(s[i], g[i]);
            }
        }
    }
}

// Random partial grids of one solution (one, several or no solutions when a given is
// changed) give the reference's count.
TEST(SolutionCounter, AgreesWithAPlainBacktracker) {
    // The fixed seed repeats the same cases from run to run, though another standard library may
    // draw other numbers from the distributions.
    std::mt19937 rng(5);
    cell_grid full;
    grid_of(solved, full);
    int seen[4] = {};
    for (int n = 0; n < 300; ++n) {
        cell_grid g = {};
        const int keep = std::uniform_int_distribution<int>(34, 50)(rng);
        // Cells can be drawn more than once, so keep is an upper bound for the number of givens,
        // not the exact number.
        for (int k = 0; k < keep; ++k) {
            const int i = std::uniform_int_distribution<int>(0, 80)(rng);
            g[i] = full[i];
        }
        // One case in three gets a random digit in a random cell. It may clash, rule out a
        // solution without a clash, or happen to be the right digit.
        if (n % 3 == 0) {
            const int i = std::uniform_int_distribution<int>(0, 80)(rng);
            g[i] = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 9)(rng));
        }
        cell_grid copy = g;
        bool clash = false;
        // Clashing givens are sorted out first, because reference_count would not notice them and
        // could count fillings around them.
        for (int i = 0; i < 81; ++i) clash = clash || (g[i] != 0 && clashes(g, i / 9, i % 9, g[i]));
        // With a limit of 3 the result is 0 to 3, which fits the four counters in seen; 3 stands
        // for three or more solutions.
        const int expected = clash ? 0 : reference_count(copy, 3);
        ASSERT_EQ(count_solutions(g, 3), expected) << "case " << n;
        ++seen[expected];
    }
    // Makes sure that the sample covered none, one, two and at least three solutions, so that the
    // agreement above means something for each.
    for (int k = 0; k < 4; ++k) EXPECT_GT(seen[k], 0) << k << " solutions never seen";
}

// The puzzles of the tests' data, and of the list CLUE20_COUNTER_FILE names.
std::vector<cell_grid> data_puzzles() {
    std::vector<cell_grid> grids;
    std::vector<std::string> files = {"sudoku17_slice.txt", "hard_puzzles.txt", "rated_puzzles.txt", "good.txt",
                                      "book.txt"};
    for (std::string& f : files) f = std::string(CLUE20_TEST_DATA) + "/" + f;
    if (const char* more = std::getenv("CLUE20_COUNTER_FILE")) files.push_back(more);
    for (const std::string& f : files) {
        std::vector<puzzle_entry> puzzles;
        input_error error;
        EXPECT_TRUE(load_puzzles(f, puzzle_format::detect, puzzles, error)) << error.message;
        for (const puzzle_entry& p : puzzles) grids.push_back(p.givens);
    }
    return grids;
}

// The bit-board counter against the mask-per-cell one it replaced: the same count, the same
// first two solutions and the same number of nodes, on every puzzle of the tests' data (a
// slice of the 17-given list among them), on each of them less one given (where most have
// several solutions and the order they are found in shows), and on random partial grids up
// to several limits. CLUE20_COUNTER_FILE names another list (one puzzle a line) to run too.
TEST(SolutionCounter, FindsWhatTheMaskCounterFound) {
    std::vector<cell_grid> grids;
    for (const cell_grid& givens : data_puzzles()) {
        grids.push_back(givens);
        for (int i = 0; i < 81; ++i) {
            if (givens[i] == 0) continue;
            cell_grid fewer = givens;
            fewer[i] = 0;
            grids.push_back(fewer);
        }
    }
    std::mt19937 rng(38);
    cell_grid full;
    grid_of(solved, full);
    for (int n = 0; n < 2000; ++n) {
        cell_grid g = {};
        const int keep = std::uniform_int_distribution<int>(0, 40)(rng);
        for (int k = 0; k < keep; ++k) {
            const int i = std::uniform_int_distribution<int>(0, 80)(rng);
            g[i] = n % 2 ? full[i] : static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 9)(rng));
        }
        grids.push_back(g);
    }
    ASSERT_GT(grids.size(), 10000u);
    int limit = 0;
    for (const cell_grid& g : grids) {
        limit = limit % 4 + 1;
        cell_grid a{}, b{}, ra{}, rb{};
        std::uint64_t nodes = 0, ref_nodes = 0;
        const int n = count_solutions(g, limit, &a, &b, &nodes);
        const int expected = legacy_count_solutions(g, limit, &ra, &rb, &ref_nodes);
        ASSERT_EQ(n, expected) << "limit " << limit;
        ASSERT_EQ(nodes, ref_nodes);
        if (n >= 1) {
            ASSERT_EQ(a, ra);
        }
        if (n >= 2) {
            ASSERT_EQ(b, rb);
        }
    }
}

// The givens that can go, by one search for another solution a given, are those whose
// removal leaves one solution by the mask counter's count to two; on puzzles with one
// solution, and on some with none or several (a given changed or dropped).
TEST(SolutionCounter, RemovableGivensAsByCountingToTwo) {
    std::vector<cell_grid> grids = data_puzzles();
    const std::size_t whole = grids.size();
    for (std::size_t k = 0; k < whole; k += 7) {
        cell_grid g = grids[k];
        for (int i = 0; i < 81; ++i) {
            if (g[i] == 0) continue;
            if (k % 2 == 0) g[i] = 0;
            else g[i] = static_cast<std::uint8_t>(g[i] % 9 + 1);
            break;
        }
        grids.push_back(g);
    }
    int some_removable = 0;
    for (const cell_grid& g : grids) {
        int cells[81];
        const int n = removable_clues(g, cells);
        int expected[81], m = 0;
        cell_grid fewer = g;
        for (int i = 0; i < 81; ++i) {
            if (g[i] == 0) continue;
            fewer[i] = 0;
            if (legacy_count_solutions(fewer, 2) == 1) expected[m++] = i;
            fewer[i] = g[i];
        }
        ASSERT_EQ(std::vector<int>(cells, cells + n), std::vector<int>(expected, expected + m)) << puzzle_text(g);
        some_removable += n > 0;
    }
    EXPECT_GT(some_removable, 0);
}

}  // namespace
