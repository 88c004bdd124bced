/*
 * Replays a puzzle with the simplest-first solver, one deduction at a time, and turns the outcome
 * into text. explain_puzzle drives the solver and gathers the step records, the counts and the
 * final state; the text functions for steps and endings work afterwards from those results alone
 * and never touch the solver. Clashing givens have a path of their own: given_clashes finds the
 * pairs from the grid, and clash_text words them.
 */
#include "judges/solve_steps.h"

#include <algorithm>

#include "judges/simplest_first_solver.h"
#include "judges/units.h"
#include "text/text.h"

namespace {

// "2,7" for the digits of a mask, from 1 up.
std::string digits_text(std::uint16_t digits) {
    std::string text;
    for (int d = 1; d <= 9; ++d) {
        if ((digits & (1u << (d - 1))) == 0) continue;
        if (!text.empty()) text += ',';
        text += static_cast<char>('0' + d);
    }
    return text;
}

// "removes 2 from r5c3 and r5c8; 7 from r5c8": each digit some cell lost, with those cells
// in row order; digits that the same cells lost go together ("removes 3,6 from r6c3").
std::string removals_text(const solve_step& step) {
    // A copy to sort, since the step is const. Capping n at the array's size keeps the copy in
    // bounds and keeps every index k below 16, so that it fits as a bit of lost_by.
    step_removal removed[14];
    const int n = std::min<int>(step.removed_count, 14);
    std::copy(step.removed, step.removed + n, removed);
    // In row order; at most 14, so an insertion sort does.
    for (int i = 1; i < n; ++i) {
        const step_removal next = removed[i];
        int j = i;
        for (; j > 0 && removed[j - 1].cell > next.cell; --j) removed[j] = removed[j - 1];
        removed[j] = next;
    }
    // For each digit, the removals (bit k: removed[k]) that took it out.
    std::uint16_t lost_by[10] = {};
    for (int d = 1; d <= 9; ++d) {
        for (int k = 0; k < n; ++k) {
            // With r5c3 losing 2 and r5c8 losing 2 and 7, lost_by[2] becomes 0b11 and lost_by[7]
            // 0b10. The bits are indexes into the sorted array, so the sort has to come first.
            if ((removed[k].digits & (1u << (d - 1))) != 0) lost_by[d] = static_cast<std::uint16_t>(lost_by[d] | (1u << k));
        }
    }
    std::string text;
    std::uint16_t told = 0;  // digits already in the text
    for (int d = 1; d <= 9; ++d) {
        if (lost_by[d] == 0 || (told & (1u << (d - 1))) != 0) continue;
        std::uint16_t digits = 0;
        // Equal masks mean exactly the same cells, so those digits share one entry. Starting at d
        // is enough: a smaller digit with this mask would already have put d into told. If a
        // single cell lost 3 and 6, both masks are 1, d = 3 collects both and d = 6 is skipped.
        for (int e = d; e <= 9; ++e) {
            if (lost_by[e] == lost_by[d]) digits = static_cast<std::uint16_t>(digits | (1u << (e - 1)));
        }
        told = static_cast<std::uint16_t>(told | digits);
        std::vector<std::string> cells;
        for (int k = 0; k < n; ++k) {
            if ((lost_by[d] & (1u << k)) != 0) cells.push_back(cell_name(removed[k].cell));
        }
        text += (text.empty() ? "removes " : "; ") + digits_text(digits) + " from " + word_list(cells);
    }
    return text;
}

}  // namespace

// Steps are appended, so whatever the caller's vector already holds stays in front. With a null
// pointer the same solve runs and path_steps is still counted; only the records are left out.
explained_puzzle explain_puzzle(const cell_grid& givens, std::vector<solve_step>* steps) {
    explained_puzzle explained;
    // The rating counts in rounds of its own; the explanation below reaches the same level.
    explained.rating = rate_puzzle(givens);
    simplest_first_solver solver;
    const bool started = solver.start(givens);
    // Taken before the check, so that the early return for a clash carries a grid too.
    explained.filled = solver.grid();
    if (!started) {
        explained.end = explain_end::clash;
        return explained;
    }
    solve_step record;
    if (steps != nullptr) solver.record_to(&record);
    // Always the simplest technique that makes progress, then back to the simplest.
    while (!solver.solved() && !solver.contradiction()) {
        // The solver holds this object's address, so it is cleared in place before each step.
        // Otherwise fields set by an earlier technique, such as removed_count, could linger in the
        // next record.
        record = solve_step{};
        rating_step step = rating_step_count;
        // Each call both looks for its technique and applies it, and returns whether it made
        // progress, so the order of this chain is what makes the path simplest first. When all
        // five fail, the loop ends with the grid unsolved.
        if (solver.hidden_single()) {
            step = step_hidden_single;
        } else if (solver.naked_single()) {
            step = step_naked_single;
        } else if (solver.naked_pair()) {
            step = step_naked_pair;
        } else if (solver.naked_triple()) {
            step = step_naked_triple;
        } else if (solver.x_wing()) {
            step = step_x_wing;
        } else {
            break;
        }
        ++explained.path_steps[step];
        if (steps != nullptr) {
            record.technique = step;
            steps->push_back(record);
        }
    }
    explained.filled = solver.grid();
    if (!solver.solved()) {
        // The loop can get here through a contradiction or for lack of a technique that helps, so
        // this search decides between the two. It also fills in the fields from which end_text
        // names the dead cell, or the unit and digit.
        const bool dead = solver.find_contradiction(explained.dead_cell, explained.dead_unit, explained.missing_digit);
        explained.end = dead ? explain_end::contradiction : explain_end::stuck;
        return explained;
    }
    explained.end = explain_end::solved;
    return explained;
}

std::string step_text(const solve_step& step) {
    switch (step.technique) {
        case step_hidden_single:
            return cell_name(step.cell) + " = " + std::to_string(step.digit) + ": hidden single in " +
                   unit_name(step.unit);
        case step_naked_single:
            return cell_name(step.cell) + " = " + std::to_string(step.digit) + ": naked single";
        case step_naked_pair:
        case step_naked_triple: {
            std::vector<std::string> cells;
            // The cap keeps the reads inside cells, which has room for three.
            for (int k = 0; k < std::min<int>(step.cell_count, 3); ++k) cells.push_back(cell_name(step.cells[k]));
            return std::string(step.technique == step_naked_pair ? "naked pair " : "naked triple ") +
                   digits_text(step.digits) + " in " + word_list(cells) + " (" + unit_name(step.unit) +
                   "): " + removals_text(step);
        }
        case step_x_wing: {
            // Both lines are rows or both columns, and the cover the other kind.
            const bool rows = step.lines[0] < 9;
            // Units 0-8 are rows and 9-17 columns, so % 9 + 1 gives the printed number for either
            // kind: rows 2 and 7 are units 1 and 6, columns 3 and 8 are units 11 and 16.
            return "x-wing " + std::to_string(step.digit) + " in " + (rows ? "rows " : "columns ") +
                   std::to_string(step.lines[0] % 9 + 1) + " and " + std::to_string(step.lines[1] % 9 + 1) + ", " +
                   (rows ? "columns " : "rows ") + std::to_string(step.cover[0] % 9 + 1) + " and " +
                   std::to_string(step.cover[1] % 9 + 1) + ": " + removals_text(step);
        }
        case rating_step_count:
            break;
    }
    return "?";
}

std::string end_text(const explained_puzzle& explained) {
    switch (explained.end) {
        case explain_end::solved:
            return "solved";
        case explain_end::stuck: {
            const auto empty = std::count(explained.filled.begin(), explained.filled.end(), 0);
            return "stuck: " + std::to_string(empty) + (empty == 1 ? " cell" : " cells") +
                   " still empty; these techniques go no further";
        }
        case explain_end::contradiction:
            if (explained.dead_cell >= 0) {
                return "contradiction: " + cell_name(explained.dead_cell) +
                       " has no digit left, so there is no solution";
            }
            return "contradiction: no cell of " + unit_name(explained.dead_unit) + " can hold " +
                   std::to_string(explained.missing_digit) + ", so there is no solution";
        case explain_end::clash:
            break;
    }
    return "the givens clash";
}

std::string grid_block(const cell_grid& cells, const std::string& indent) {
    const std::string line = puzzle_text(cells);
    std::string text;
    // Row r starts at character r * 9 of the 81, so row index 2 takes characters 18 to 26.
    for (int r = 0; r < 9; ++r) text += indent + line.substr(static_cast<std::size_t>(r) * 9, 9) + "\n";
    return text;
}

int given_clashes(const cell_grid& givens, given_clash* out, int capacity) {
    int total = 0;
    for (int a = 0; a < cell_count; ++a) {
        if (givens[a] == 0) continue;
        // Each peer once, in index order; only the later ones, so that each pair counts once.
        for (const std::uint8_t b : units.peer[a]) {
            // Empty cells were skipped above, so two blanks never match here. Three equal givens
            // in one row count as three pairs.
            if (b <= a || givens[b] != givens[a]) continue;
            if (total < capacity) out[total] = {static_cast<std::uint8_t>(a), b, givens[a]};
            // Counted even when out is full, so a caller with a short buffer still learns the
            // total; with capacity 0, out is not written at all.
            ++total;
        }
    }
    return total;
}

std::string clash_text(const given_clash* clashes, int shown, int total) {
    std::string text;
    for (int k = 0; k < shown; ++k) {
        if (k > 0) text += "; ";
        text += cell_name(clashes[k].first) + " and " + cell_name(clashes[k].second) + " both hold " +
                std::to_string(clashes[k].digit);
    }
    if (total > shown) text += "; and " + std::to_string(total - shown) + " more";
    return text;
}
