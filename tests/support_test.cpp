// The solution counter is the oracle for the uniqueness checks, so it is checked itself.
#include <gtest/gtest.h>

#include <string>

#include "tests/slot_fixture.h"
#include "tests/support.h"

TEST(SolutionCounter, CountsCompletionsOfKnownGrids) {
    std::string grid(fixture::solved_grid);
    EXPECT_EQ(support::count_solutions(grid), 1);
    grid[0] = '0';
    grid[40] = '0';
    EXPECT_EQ(support::count_solutions(grid), 1);

    EXPECT_EQ(support::count_solutions(std::string(81, '0')), 2);
    EXPECT_EQ(support::count_solutions(std::string(81, '0'), 5), 5);

    std::string clash(81, '0');
    clash[0] = '4';
    clash[5] = '4';
    EXPECT_EQ(support::count_solutions(clash), 0);
}

TEST(SolutionCounter, SeesBothFillingsOfAnOpenRectangle) {
    // Rows 3 and 4 of the solved grid hold 1 and 3 crosswise in columns 5 and 8, two boxes:
    // with those four cells open, both fillings complete the grid.
    std::string grid(fixture::solved_grid);
    for (int i : {3 * 9 + 5, 3 * 9 + 8, 4 * 9 + 5, 4 * 9 + 8}) grid[i] = '0';
    EXPECT_EQ(support::count_solutions(grid), 2);
}
