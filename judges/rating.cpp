#include "judges/rating.h"

#include "judges/solve_steps.h"

puzzle_rating rate_puzzle(const cell_grid& givens) { return explain_puzzle(givens, nullptr).rating; }

puzzle_rating rate_puzzle(const cell_grid& givens, cell_grid& filled) {
    const explained_puzzle explained = explain_puzzle(givens, nullptr);
    filled = explained.filled;
    return explained.rating;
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
