#include "judges/rating.h"

#include <algorithm>

#include "judges/simplest_first_solver.h"

puzzle_rating rate_puzzle(const cell_grid& givens) {
    cell_grid filled;
    return rate_puzzle(givens, filled);
}

puzzle_rating rate_puzzle(const cell_grid& givens, cell_grid& filled) {
    puzzle_rating rating;
    simplest_first_solver solver;
    const bool started = solver.start(givens);
    // Always the simplest technique that has something to do, then back to the simplest.
    while (started && !solver.solved() && !solver.contradiction()) {
        int n = 0;
        rating_step step = step_hidden_single;
        if ((n = solver.hidden_single_round()) > 0) {
            step = step_hidden_single;
        } else if ((n = solver.naked_single_round()) > 0) {
            step = step_naked_single;
        } else if ((n = solver.naked_pair_round()) > 0) {
            step = step_naked_pair;
        } else if ((n = solver.naked_triple_round()) > 0) {
            step = step_naked_triple;
        } else if ((n = solver.x_wing_round()) > 0) {
            step = step_x_wing;
        } else {
            break;
        }
        // A cell placed is a step; for the others, one round is one step however many
        // findings it holds, as a person who turns to a technique once uses what it shows.
        const int steps = step == step_hidden_single || step == step_naked_single ? n : 1;
        rating.steps[step] = static_cast<std::uint16_t>(rating.steps[step] + steps);
    }
    filled = solver.grid();
    // Givens that clash leave the grid half set up: what is left is then every empty cell.
    const cell_grid& last = started ? filled : givens;
    rating.left = static_cast<std::uint8_t>(std::count(last.begin(), last.end(), 0));
    if (!started || !solver.solved() || solver.contradiction()) return rating;
    // The level of the hardest step taken.
    rating.level = rating_level::singles;
    for (const step_def& s : step_table) {
        if (rating.steps[s.step] > 0) rating.level = std::max(rating.level, s.level);
    }
    return rating;
}

std::string describe_steps(const puzzle_rating& rating) {
    std::string steps;
    for (int t = 0; t < rating_step_count; ++t) {
        const int n = rating.steps[t];
        if (n == 0) continue;
        if (!steps.empty()) steps += ", ";
        steps += std::to_string(n) + " " + step_table[t].name + (n == 1 ? "" : "s");
    }
    return steps;
}
