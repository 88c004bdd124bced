#include "judges/difficulty.h"

#include "judges/solution_counter.h"
#include "text/text.h"

int difficulty_score(const puzzle_rating& rating) {
    int score = 0;
    // For example, 50 hidden singles and 11 naked ones give 50 * 1 + 11 * 2 = 72.
    for (int t = 0; t < rating_step_count; ++t) score += step_table[t].weight * rating.steps[t];
    return score;
}

std::string rating_text(const puzzle_rating& rating) {
    if (rating.level != rating_level::beyond) {
        return std::string(difficulty_name(rating.level)) + ", score " + std::to_string(difficulty_score(rating));
    }
    const int placed = rating.placed();
    return std::string(difficulty_name(rating.level)) + ", " + std::to_string(placed) +
           (placed == 1 ? " cell" : " cells") + " placed, " + std::to_string(rating.left) + " left";
}

puzzle_difficulty judge_puzzle(const cell_grid& givens) {
    puzzle_difficulty judged;
    judged.solutions = count_solutions(givens, 2);
    // Rating and score keep their defaults here, so a score of 0 says nothing until valid() is
    // checked.
    if (!judged.valid()) return judged;
    judged.rating = rate_puzzle(givens);
    judged.score = difficulty_score(judged.rating);
    return judged;
}

std::string difficulty_text(const puzzle_difficulty& judged) {
    if (judged.solutions == 0) return "invalid: no solution";
    if (!judged.valid()) return "invalid: several solutions";
    return rating_text(judged.rating);
}

// With one solution S, the puzzle less a given g has S and perhaps others, and any other T
// differs from S at g (a T that agrees at g meets every given, so it is S). So g can go
// exactly when no solution has another digit than S's at g: one search for one solution a
// given, not a count to two. A puzzle without exactly one solution is counted given by given.
int removable_clues(const cell_grid& givens, int (&cells)[cell_count]) {
    cell_grid fewer = givens;
    cell_grid solution;
    const bool unique = count_solutions(givens, 2, &solution) == 1;
    int count = 0;
    for (int i = 0; i < cell_count; ++i) {
        if (givens[i] == 0) continue;
        fewer[i] = 0;
        const bool goes = unique ? !has_solution_other_than(fewer, i, solution) : count_solutions(fewer, 2) == 1;
        if (goes) cells[count++] = i;
        fewer[i] = givens[i];
    }
    return count;
}

std::string minimal_text(const int* cells, int count) {
    if (count == 0) return "yes";
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k) names.push_back(cell_name(cells[k]));
    return "no, " + word_list(names) + (count == 1 ? " can be removed" : " can each be removed");
}
