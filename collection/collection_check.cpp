#include "collection/collection_check.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "puzzle/layout_symmetry.h"
#include "puzzle/puzzle.h"
#include "judges/ladder.h"
#include "judges/puzzle_checks.h"
#include "judges/solution_counter.h"
#include "judges/solve_steps.h"
#include "judges/layout_orders.h"
#include "search/engine.h"

namespace {

// The givens of a searched puzzle, and of one climbed on the builders' layouts.
constexpr int searched_givens = 20;

// The score of the steps taken one at a time, as the explanations take them: what
// collections written before the rating counted in rounds hold.
int one_at_a_time_score(const cell_grid& puzzle) {
    const explained_puzzle explained = explain_puzzle(puzzle, nullptr);
    puzzle_rating older;
    std::copy(std::begin(explained.path_steps), std::end(explained.path_steps), older.steps);
    return difficulty_score(older);
}

// Where a climb off the builder's layouts may put givens: whole orbits of the record's kind
// (centre and axes included), or exactly a pattern's cells. "" when the givens keep to it.
std::string climbed_layout_fault(const collection_record& record) {
    for (int i = 0; i < 81; ++i) {
        const bool given = record.puzzle[static_cast<std::size_t>(i)] != 0;
        if (record.aim.shape.layouts == layout_mode::pattern) {
            if (given != pattern_has(record.aim.shape.cells, i)) {
                return "the cell " + cell_name(i) + (given ? " holds a given outside" : " is empty in") +
                       " the record's pattern";
            }
            continue;
        }
        int orbit[4];
        const int n = orbit_of(i, record.kind, orbit);
        for (int k = 1; given && k < n; ++k) {
            if (record.puzzle[static_cast<std::size_t>(orbit[k])] == 0) {
                return "the given at " + cell_name(i) + " breaks the symmetry of kind " + std::to_string(record.kind) +
                       ": its image " + cell_name(orbit[k]) + " holds no given";
            }
        }
    }
    return "";
}

}  // namespace

bool check_collection_record(const collection_record& record, std::string& reason) {
    // A climb off the builder's layouts names its count and layout in its method; a searched
    // record, or one climbed on the builders' layouts, has the search's count.
    const bool free_layout = record.method == stream_method::climb && record.aim.shape.layouts != layout_mode::builder;
    const int wanted = free_layout ? record.aim.shape.givens : searched_givens;
    int clues = 0;
    for (const std::uint8_t d : record.puzzle) clues += d != 0;
    if (clues != wanted) {
        reason = "the puzzle has " + std::to_string(clues) + " givens, not " + std::to_string(wanted);
        return false;
    }
    reason = free_layout ? climbed_layout_fault(record) : symmetry_fault(record.kind, record.puzzle);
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
    const solve_profile made = check_in_row_order(record.puzzle, record.kind, 0).profile;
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
    const ladder_result ladder = ladder_rate(record.puzzle);
    if (ladder.level != record.level) {
        reason = std::string("the ladder rates the puzzle ") + ladder_level_key(ladder.level) + ", not " +
                 ladder_level_key(record.level) + " as its difficulty says";
        return false;
    }
    if (ladder.scale != record.scale) {
        reason = "the puzzle's scale is " + scale_text(ladder.scale) + ", not " + scale_text(record.scale);
        return false;
    }
    if (ladder.hardest != record.hardest) {
        reason = std::string("the puzzle's hardest step is ") + technique_table[ladder.hardest].column + ", not " +
                 technique_table[record.hardest].column;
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

solve_check_result check_in_row_order(const cell_grid& puzzle, std::uint8_t kind, std::uint8_t w) {
    clue in_rows[cell_count];
    std::size_t given = 0;
    for (std::uint8_t i = 0; i < cell_count; ++i) {
        if (puzzle[i] != 0) in_rows[given++] = {static_cast<std::uint8_t>(i / 9), static_cast<std::uint8_t>(i % 9), puzzle[i]};
    }
    return check_from_clues(std::span<const clue>(in_rows, given), kind, w);
}
