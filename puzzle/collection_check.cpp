/*
 * Tests a stored record against everything it claims: clue count, symmetry, solution and rating.
 * The checks run in a fixed order and the first failure ends them, leaving its explanation in
 * reason; on success reason is not touched. The plain comparisons come before the solution search,
 * and the rating is computed only for a puzzle already shown to have exactly one solution.
 */
#include "puzzle/collection_check.h"

#include "puzzle/puzzle_checks.h"
#include "puzzle/solution_counter.h"

namespace {

constexpr int clue_count = 20;

// Row and column count from 0 here, so cell 40, the centre, reads "(4,4)".
std::string cell_text(int cell) {
    return "(" + std::to_string(cell / 9) + "," + std::to_string(cell % 9) + ")";
}

// The clue set is mapped onto itself by the kind's symmetry (kind 3 by both mirrors), and
// avoids the cells its layout never uses: the centre for the half turn, row 4 and column 4
// for both mirrors.
bool symmetric(const collection_record& record, std::string& reason) {
    // Only the presence of a clue matters for the pattern, not its digit.
    const auto clue_at = [&](int r, int c) { return record.puzzle[r * 9 + c] != 0; };
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            if (!clue_at(r, c)) continue;
            const bool lr = clue_at(r, 8 - c), tb = clue_at(8 - r, c), ht = clue_at(8 - r, 8 - c);
            // A clue on the mirror axis is its own partner and passes for kinds 0 and 1. The
            // centre is likewise its own partner under the half turn, so kind 2 has to exclude it
            // explicitly. Any kind other than 0, 1 or 2 is held to the rule for both mirrors.
            const bool held = record.kind == 0   ? lr
                              : record.kind == 1 ? tb
                              : record.kind == 2 ? ht && !(r == 4 && c == 4)
                                                 : lr && tb && ht && r != 4 && c != 4;
            if (!held) {
                reason = std::string("the clue at ") + cell_text(r * 9 + c) + " breaks the " +
                         layout_kind_name(record.kind) + " pattern of kind " + std::to_string(record.kind);
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool check_collection_record(const collection_record& record, std::string& reason) {
    int clues = 0;
    for (const std::uint8_t d : record.puzzle) clues += d != 0;
    if (clues != clue_count) {
        reason = "the puzzle has " + std::to_string(clues) + " clues, not " + std::to_string(clue_count);
        return false;
    }
    if (!symmetric(record, reason)) return false;
    for (int i = 0; i < 81; ++i) {
        // Only the clues are compared at this point; the remaining cells of the solution are
        // judged after the search.
        if (record.puzzle[i] != 0 && record.puzzle[i] != record.solution[i]) {
            reason = "the clue at " + cell_text(i) + " is " + std::to_string(record.puzzle[i]) +
                     ", the solution has " + std::to_string(record.solution[i]) + " there";
            return false;
        }
    }
    digit_grid givens = {};
    for (int i = 0; i < 81; ++i) givens[i / 9][i % 9] = record.puzzle[i];
    digit_grid found;
    // A limit of 2 is enough to tell none, one and several apart without counting further. The
    // grid in found is used only when n is 1.
    const int n = count_solutions(givens, 2, &found);
    if (n == 0) {
        reason = "the clues admit no solution";
        return false;
    }
    if (n > 1) {
        reason = "the clues admit more than one solution";
        return false;
    }
    for (int i = 0; i < 81; ++i) {
        if (found[i / 9][i % 9] != record.solution[i]) {
            reason = "the solution is not the clues' only solution: it differs at " + cell_text(i);
            return false;
        }
    }
    // Rated afresh from the clues, so the stored level is compared and never relied on.
    const rating_level rated = rate_puzzle(record.puzzle).level;
    if (rated != record.rating) {
        reason = std::string("the puzzle rates ") + rating_name(rated) + ", not " + rating_name(record.rating);
        return false;
    }
    return true;
}
