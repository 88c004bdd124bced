// The validator accepts a grid only when every row, column and box holds 1..9 once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "search/engine.h"
#include "state/shared_state.h"
#include "search/validate_solution.h"
#include "tests/slot_fixture.h"

using fixture::tw;

TEST(Validator, AcceptsOnlyCompleteValidGrids) {
    std::string latin;  // rows and columns hold 1..9, boxes do not
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) latin += static_cast<char>('1' + (r + c) % 9);
    }
    std::string one_empty(fixture::solved_grid);
    one_empty[40] = '0';
    std::string repeated(fixture::solved_grid);
    repeated[4 * 9 + 2] = repeated[4 * 9 + 0];  // row 4 holds its first digit twice
    std::string swapped(fixture::solved_grid);  // two cells of a row exchanged: columns break
    std::swap(swapped[0], swapped[1]);
    const std::string blank(81, '0');

    struct grid_case {
        const char* name;
        std::string grid;
        bool valid;
    } cases[] = {
        {"solved grid", std::string(fixture::solved_grid), true},
        {"one empty cell", one_empty, false},
        {"Latin square whose boxes fail", latin, false},
        {"digit repeated in a row", repeated, false},
        {"rows fine, columns broken", swapped, false},
        {"empty grid", blank, false},
    };
    for (const grid_case& k : cases) {
        SCOPED_TRACE(k.name);
        fixture::blank_slot();
        fixture::set_grid(k.grid);
        worker_slot before;
        std::memcpy(&before, &slot[tw], sizeof before);
        EXPECT_EQ(validate_solution(tw), k.valid);
        EXPECT_EQ(std::memcmp(&before, &slot[tw], plain_slot_bytes), 0);
        // The same verdict on the grid as a value, which leaves every slot alone.
        cell_grid cells;
        for (int i = 0; i < 81; ++i) cells[i] = static_cast<std::uint8_t>(k.grid[static_cast<std::size_t>(i)] - '0');
        EXPECT_EQ(valid_solution(cells), k.valid);
        EXPECT_EQ(std::memcmp(&before, &slot[tw], plain_slot_bytes), 0);
    }
}
