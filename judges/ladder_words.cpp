#include "judges/ladder_words.h"

#include <algorithm>
#include <iterator>

#include "judges/solution_counter.h"
#include "judges/units.h"

std::string ladder_range_text(const ladder_range& range) {
    const std::string lo = ladder_level_word(range.lo), hi = ladder_level_word(range.hi);
    if (range.lo == range.hi) return lo;
    if (range.all()) return "any level";
    if (range.hi == ladder_level::guessing) return "at least " + lo;
    if (range.lo == ladder_level::easy) return "at most " + hi;
    return lo + " to " + hi;
}

std::string ladder_level_choices() {
    std::string text;
    for (std::size_t i = 0; i < std::size(ladder_level_table); ++i) {
        if (i > 0) text += i + 1 == std::size(ladder_level_table) ? " or " : ", ";
        text += ladder_level_table[i].word;
    }
    return text;
}

int ladder_step_total(const ladder_result& result) {
    int total = 0;
    for (const std::uint16_t n : result.counts) total += n;
    return total;
}

std::string hardest_column(const ladder_result& result) {
    return ladder_step_total(result) == 0 ? "" : technique_table[result.hardest].column;
}

std::string ladder_verdict_text(const ladder_result& result) {
    const bool any = ladder_step_total(result) > 0;
    const char* hardest = technique_table[result.hardest].name;
    if (result.level != ladder_level::guessing) {
        if (!any) return std::string(ladder_level_word(result.level)) + ", no step taken";
        return std::string(ladder_level_word(result.level)) + ", scale " + scale_text(result.scale) + ", hardest " +
               hardest;
    }
    std::string text = std::string(ladder_level_word(result.level)) + ": the ladder stops with " +
                       std::to_string(result.left) + (result.left == 1 ? " cell" : " cells") + " empty, ";
    if (!any) return text + "no step taken";
    return text + "hardest step so far " + hardest + " (" + scale_text(result.scale) + ")";
}

std::string ladder_counts_text(const ladder_result& result) {
    std::string text;
    for (const technique_def& t : technique_table) {
        const int n = result.counts[t.id];
        if (n == 0) continue;
        if (!text.empty()) text += ", ";
        text += std::string(t.name) + " " + std::to_string(n);
    }
    return text;
}

bool parse_scale_text(std::string_view text, int& tenths) {
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 3 || dot + 2 != text.size()) return false;
    int whole = 0;
    for (std::size_t i = 0; i < dot; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        whole = whole * 10 + (text[i] - '0');
    }
    // One way to write each value: no leading zero but the one before the point.
    if (dot > 1 && text[0] == '0') return false;
    const char last = text[dot + 1];
    if (last < '0' || last > '9') return false;
    tenths = whole * 10 + (last - '0');
    return true;
}

bool parse_technique_column(std::string_view text, ladder_technique& out) {
    for (const technique_def& t : technique_table) {
        if (text == t.column) {
            out = t.id;
            return true;
        }
    }
    return false;
}

std::uint32_t ladder_easiest_key(const ladder_result& result) {
    const bool guessing = result.level == ladder_level::guessing;
    const std::uint32_t within = guessing ? result.left : result.scale;
    return static_cast<std::uint32_t>(result.level) << 16 | within;
}

namespace {

// How many cells of unit u hold d as a candidate.
int places_of(const ladder_board& b, int u, int d) {
    int n = 0;
    for (const std::uint8_t c : units.cell[u]) n += (b.candidates[c] & digit_bit(d)) != 0;
    return n;
}

// The unit a placement works in, on the board before it: a full house's unit with that one
// empty cell, or a hidden single's unit where the digit has that one place, the box first,
// then the row, then the column (a direct technique's single, likewise, after its removals);
// -1 for a naked single.
int placement_unit(const ladder_board& b, const ladder_step& s) {
    const int c = s.cell;
    const int unit_of[3] = {18 + c / 27 * 3 + c % 9 / 3, c / 9, 9 + c % 9};
    if (s.tech == tech_full_house) {
        for (const int u : unit_of) {
            int empty = 0;
            for (const std::uint8_t x : units.cell[u]) empty += b.values[x] == 0;
            if (empty == 1) return u;
        }
        return -1;
    }
    if (s.tech == tech_hidden_single_box) return unit_of[0];
    if (s.tech == tech_naked_single) return -1;
    // A hidden single in a line, or the single a direct technique's removals leave (on the
    // board after them): the first of box, row and column where the digit has that one place.
    ladder_board after = b;
    for (const ladder_removal& r : s.removals) after.candidates[r.cell] = static_cast<std::uint16_t>(after.candidates[r.cell] & ~r.digits);
    for (int k = s.tech == tech_hidden_single_line ? 1 : 0; k < 3; ++k) {
        if (places_of(after, unit_of[k], s.digit) == 1) return unit_of[k];
    }
    return -1;
}

}  // namespace

ladder_board_end replay_ladder_steps(const cell_grid& givens, const std::vector<ladder_step>& steps,
                                     std::vector<int>* step_units) {
    ladder_board b = ladder_start(givens);
    if (step_units != nullptr) step_units->clear();
    for (const ladder_step& s : steps) {
        const bool placement = s.cell >= 0 && s.digit >= 1 && s.digit <= 9;
        if (step_units != nullptr) step_units->push_back(placement ? placement_unit(b, s) : -1);
        ladder_apply(b, s);
    }
    ladder_board_end end;
    end.filled = b.values;
    for (int c = 0; c < cell_count && end.dead_cell < 0; ++c) {
        if (b.values[static_cast<std::size_t>(c)] == 0 && b.candidates[c] == 0) end.dead_cell = c;
    }
    // Units in their numbering, digits from 1 up: the first digit a unit can no longer hold.
    for (int u = 0; u < 27 && end.dead_cell < 0 && end.dead_unit < 0; ++u) {
        unsigned seen = 0;
        for (const std::uint8_t c : units.cell[u]) seen |= b.candidates[c] | (b.values[c] ? digit_bit(b.values[c]) : 0u);
        for (int d = 1; d <= 9; ++d) {
            if ((seen & digit_bit(d)) == 0) {
                end.dead_unit = u;
                end.missing_digit = d;
                break;
            }
        }
    }
    return end;
}

std::string ladder_difficulty_text(const cell_grid& givens) {
    const int n = count_solutions(givens, 2);
    if (n == 0) return "invalid: no solution";
    if (n > 1) return "invalid: several solutions";
    return ladder_verdict_text(ladder_rate(givens));
}

std::string ladder_end_text(const ladder_result& result, const ladder_board_end& end) {
    if (result.solved()) return "solved";
    if (end.dead_cell >= 0) return "contradiction: " + cell_name(end.dead_cell) + " has no digit left, so there is no solution";
    if (end.dead_unit >= 0) {
        return "contradiction: no cell of " + unit_name(end.dead_unit) + " can hold " +
               std::to_string(end.missing_digit) + ", so there is no solution";
    }
    return "stuck: " + std::to_string(result.left) + (result.left == 1 ? " cell" : " cells") +
           " still empty; the ladder goes no further (" + ladder_level_word(ladder_level::guessing) + ")";
}
