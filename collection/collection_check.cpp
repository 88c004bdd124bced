#include "collection/collection_check.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "puzzle/puzzle.h"
#include "judges/puzzle_checks.h"
#include "judges/solution_counter.h"
#include "judges/solve_steps.h"
#include "judges/layout_orders.h"
#include "search/engine.h"

namespace {

constexpr int clue_count = 20;

// The score of the steps taken one at a time, as the explanations take them: what
// collections written before the rating counted in rounds hold.
int one_at_a_time_score(const cell_grid& puzzle) {
    const explained_puzzle explained = explain_puzzle(puzzle, nullptr);
    puzzle_rating older;
    std::copy(std::begin(explained.path_steps), std::end(explained.path_steps), older.steps);
    return difficulty_score(older);
}

}  // namespace

bool check_collection_record(const collection_record& record, std::string& reason) {
    int clues = 0;
    for (const std::uint8_t d : record.puzzle) clues += d != 0;
    if (clues != clue_count) {
        reason = "the puzzle has " + std::to_string(clues) + " givens, not " + std::to_string(clue_count);
        return false;
    }
    reason = symmetry_fault(record.kind, record.puzzle);
    if (!reason.empty()) return false;
    for (int i = 0; i < 81; ++i) {
        if (record.puzzle[i] != 0 && record.puzzle[i] != record.solution[i]) {
            reason = "the given at " + cell_name(i) + " is " + std::to_string(record.puzzle[i]) +
                     ", the solution has " + std::to_string(record.solution[i]) + " there";
            return false;
        }
    }
    cell_grid found;
    const int n = count_solutions(record.puzzle, 2, &found);
    if (n == 0) {
        reason = "the givens admit no solution";
        return false;
    }
    if (n > 1) {
        reason = "the givens admit more than one solution";
        return false;
    }
    for (int i = 0; i < 81; ++i) {
        if (found[i] != record.solution[i]) {
            reason = "the solution is not the givens' only solution: it differs at " + cell_name(i);
            return false;
        }
    }
    // The profile columns are the solve check's counts from the givens (in row order, which
    // gives the counts of the record's own clue order on every record generate has made).
    clue in_rows[cell_count];
    std::size_t given = 0;
    for (std::uint8_t i = 0; i < cell_count; ++i) {
        if (record.puzzle[i] == 0) continue;
        in_rows[given++] = {static_cast<std::uint8_t>(i / 9), static_cast<std::uint8_t>(i % 9), record.puzzle[i]};
    }
    const solve_profile made = check_from_clues(std::span<const clue>(in_rows, given), record.kind, 0).profile;
    const solve_profile& stated = record.profile;
    // Most records' counts are those of row order; the rest those of an order their layout
    // builder gives the cells (judges/layout_orders.h).
    const bool some_order = same_profile(made, stated) || profile_of_some_layout_order(record.kind, record.puzzle, stated, 0);
    const struct {
        const char* column;
        int stated, made;
    } counts[] = {
        {"passes", stated.passes, made.passes},
        {"hidden_singles", stated.placed[technique_hidden_singles], made.placed[technique_hidden_singles]},
        {"naked_pairs", stated.ruled_out[technique_naked_pairs], made.ruled_out[technique_naked_pairs]},
        {"naked_triples", stated.ruled_out[technique_naked_triples], made.ruled_out[technique_naked_triples]},
        {"x_wing", stated.ruled_out[technique_x_wing], made.ruled_out[technique_x_wing]},
        {"naked_singles", stated.placed[technique_naked_singles], made.placed[technique_naked_singles]},
    };
    for (const auto& c : counts) {
        if (!some_order && c.stated != c.made) {
            reason = std::string("the solve check makes ") + c.column + " " + std::to_string(c.made) + ", not " +
                     std::to_string(c.stated) + ", in any order the layout gives its givens";
            return false;
        }
    }
    const puzzle_rating rating = rate_puzzle(record.puzzle);
    const rating_level rated = rating.level;
    if (rated != record.rating) {
        reason = std::string("the puzzle rates ") + rating_name(rated) + ", not " + rating_name(record.rating);
        return false;
    }
    if (record.stated_difficulty && *record.stated_difficulty != rated) {
        reason = std::string("the puzzle is ") + difficulty_key(rated) + ", not " +
                 difficulty_key(*record.stated_difficulty) + " as its difficulty says";
        return false;
    }
    if (difficulty_score(rating) != record.score && one_at_a_time_score(record.puzzle) != record.score) {
        reason = "the puzzle scores " + std::to_string(difficulty_score(rating)) + ", not " + std::to_string(record.score);
        return false;
    }
    int removable[cell_count];
    const int can_go = removable_clues(record.puzzle, removable);
    if ((can_go == 0) != record.minimal) {
        reason = record.minimal ? "the puzzle is not minimal: " + minimal_text(removable, can_go).substr(4)
                                : std::string("the puzzle is minimal, not as the record says");
        return false;
    }
    return true;
}

void update_score(collection_record& record) {
    record.score = static_cast<std::uint16_t>(difficulty_score(rate_puzzle(record.puzzle)));
}
