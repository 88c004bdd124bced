#include "judges/puzzle_checks.h"

#include <algorithm>
#include <array>
#include <span>

#include "search/engine.h"
#include "puzzle/puzzle.h"
#include "judges/layout_orders.h"
#include "judges/ladder.h"
#include "judges/ladder_words.h"
#include "judges/rating.h"
#include "judges/units.h"
#include "judges/solution_counter.h"
#include "judges/solve_steps.h"
#include "puzzle/layout_symmetry.h"

namespace {

constexpr std::uint8_t check_worker = 0;
// How the uniqueness line starts for a puzzle without a solution.
constexpr const char* no_solution_text = "the givens admit no solution";
constexpr std::size_t clue_count = result_clue_count;

std::string clue_text(std::size_t i, const clue& k) {
    return "given " + std::to_string(i + 1) + " at " + cell_name(k.row, k.col);
}

struct cell {
    int r, c;
    bool operator==(const cell&) const = default;
};

bool expect_image(const clue (&clues)[clue_count], std::size_t i, std::size_t j, cell want,
                  const char* what, std::string& reason) {
    if (clues[j].row == want.r && clues[j].col == want.c) return true;
    reason = "layout order: " + clue_text(j, clues[j]) + " should be " + what + " " +
             cell_name(want.r, want.c) + " of given " + std::to_string(i + 1);
    return false;
}

// Kinds 0 and 1: the walk cells on the near side of the axis, then the axis cells, then the
// partners in reverse walk order.
bool mirror_order(std::uint8_t kind, const clue (&clues)[clue_count], std::string& reason) {
    const bool by_column = kind == 0;
    const auto m = [&](const clue& k) { return by_column ? k.col : k.row; };
    const char* axis = by_column ? "column 5" : "row 5";
    const char* near_side = by_column ? "left of column 5" : "above row 5";
    std::size_t on_axis = 0;
    for (const clue& k : clues) on_axis += m(k) == 4;
    if (on_axis != 0 && on_axis != 2 && on_axis != 4) {
        reason = std::to_string(on_axis) + " givens lie on " + axis + ", where the layout puts 0, 2 or 4";
        return false;
    }
    const std::size_t pairs = (clue_count - on_axis) / 2;
    for (std::size_t i = 0; i < pairs; ++i) {
        if (m(clues[i]) >= 4) {
            reason = "layout order: " + clue_text(i, clues[i]) + " is not " + near_side +
                     ", where givens 1 to " + std::to_string(pairs) + " lie";
            return false;
        }
    }
    // With the walk on the near side and every partner in place, the positions between
    // them can only hold the axis cells.
    for (std::size_t i = 0; i < pairs; ++i) {
        const cell want = by_column ? cell{clues[i].row, 8 - clues[i].col} : cell{8 - clues[i].row, clues[i].col};
        if (!expect_image(clues, i, clue_count - 1 - i, want, "the mirror image", reason)) return false;
    }
    reason = std::string(layout_kind_name(kind)) + ", " + std::to_string(pairs) + " pairs and " +
             std::to_string(on_axis) + " cells on " + axis + " in layout order";
    return true;
}

// Kind 2: the walk cells in rows 0 to 3 or row 4 left of the centre, then their partners in
// reverse walk order.
bool half_turn_order(const clue (&clues)[clue_count], std::string& reason) {
    constexpr std::size_t pairs = clue_count / 2;
    for (std::size_t i = 0; i < pairs; ++i) {
        if (clues[i].row * 9 + clues[i].col >= 40) {
            reason = "layout order: " + clue_text(i, clues[i]) +
                     " is not above row 5 or left of the centre in row 5, where givens 1 to 10 lie";
            return false;
        }
    }
    for (std::size_t i = 0; i < pairs; ++i) {
        const cell want{8 - clues[i].row, 8 - clues[i].col};
        if (!expect_image(clues, i, clue_count - 1 - i, want, "the half-turn image", reason)) return false;
    }
    reason = "half turn, 10 pairs in layout order";
    return true;
}

// Kind 3: the walk cells in the top-left quadrant, then the top-right, bottom-left and
// bottom-right images, each block in reverse walk order.
bool double_mirror_order(const clue (&clues)[clue_count], std::string& reason) {
    constexpr std::size_t n = clue_count / 4;
    for (std::size_t j = 0; j < n; ++j) {
        if (clues[j].row >= 4 || clues[j].col >= 4) {
            reason = "layout order: " + clue_text(j, clues[j]) +
                     " is not in the top-left quadrant, where givens 1 to 5 lie";
            return false;
        }
    }
    for (std::size_t j = 0; j < n; ++j) {
        const int r = clues[j].row, c = clues[j].col;
        if (!expect_image(clues, j, 2 * n - 1 - j, {r, 8 - c}, "the left-right image", reason) ||
            !expect_image(clues, j, 3 * n - 1 - j, {8 - r, c}, "the top-bottom image", reason) ||
            !expect_image(clues, j, 4 * n - 1 - j, {8 - r, 8 - c}, "the half-turn image", reason)) {
            return false;
        }
    }
    reason = "both mirrors, 5 groups of four in layout order";
    return true;
}

// The first row, column or box that does not hold 1 to 9, described.
std::string first_bad_unit(const cell_grid& g) {
    for (int kind = 0; kind < 3; ++kind) {
        for (int u = 0; u < 9; ++u) {
            int seen[10] = {};
            for (const std::uint8_t cell : units.cell[kind * 9 + u]) ++seen[g[cell]];
            int missing = 0, twice = 0;
            for (int d = 9; d >= 1; --d) {
                if (seen[d] == 0) missing = d;
                if (seen[d] > 1) twice = d;
            }
            if (missing == 0) continue;
            return unit_name(kind * 9 + u) + " lacks " + std::to_string(missing) +
                   " and holds " + std::to_string(twice) + " twice";
        }
    }
    return "";
}

}  // namespace

std::string stored_solution_fault(const cell_grid& givens, const cell_grid& solution) {
    // Row order: the first given that disagrees is the one named.
    for (int i = 0; i < cell_count; ++i) {
        if (givens[i] != 0 && givens[i] != solution[i]) {
            return "the stored solution has " + std::to_string(solution[i]) + " at " + cell_name(i) +
                   ", where the given is " + std::to_string(givens[i]);
        }
    }
    const std::string bad = first_bad_unit(solution);
    return bad.empty() ? "" : "the stored solution breaks the rules: " + bad;
}

namespace {

check_line check_agreement(const result_puzzle& p) {
    std::size_t wrong = 0, first = 0;
    for (std::size_t i = clue_count; i-- > 0;) {
        if (p.clues[i].digit != p.solution[p.clues[i].row * 9 + p.clues[i].col]) ++wrong, first = i;
    }
    if (wrong == 0) return {"agreement", check_status::ok, ""};
    const clue& k = p.clues[first];
    std::string detail = clue_text(first, k) + " is " + std::to_string(k.digit) +
                         ", the solution has " + std::to_string(p.solution[k.row * 9 + k.col]) + " there";
    if (wrong > 1) detail += " (" + std::to_string(wrong) + " givens disagree)";
    return {"agreement", check_status::fail, detail};
}

check_line check_solution(const cell_grid& solution) {
    const std::string bad = first_bad_unit(solution);
    if (bad.empty()) return {"solution", check_status::ok, ""};
    return {"solution", check_status::fail, bad};
}

std::string profile_text(const solve_profile& profile) {
    static const char* const names[technique_count] = {"hidden singles", "naked pairs", "naked triples",
                                                       "x-wing", "naked singles"};
    std::string placed, ruled_out;
    for (int t = 0; t < technique_count; ++t) {
        // Singles place digits (their ban marks only follow from the placements); the others
        // only rule digits out.
        const bool places = t == technique_hidden_singles || t == technique_naked_singles;
        std::string& to = places ? placed : ruled_out;
        if (!to.empty()) to += ", ";
        to += std::string(names[t]) + " " + std::to_string(places ? profile.placed[t] : profile.ruled_out[t]);
    }
    return std::to_string(profile.passes) + (profile.passes == 1 ? " pass" : " passes") +
           " of the search's check, every technique each pass; placed: " + placed + "; ruled out: " + ruled_out;
}

// Why the search's check can stop short of a puzzle that the rating finishes with the same
// techniques: it takes them in narrower forms.
constexpr const char* narrower_check =
    " (the rating finishes it: the search's check takes an X-wing only when exactly two lines qualify for its "
    "digit, where the rating takes any two, and ends at the first pass that places no digit)";

// The profile's counts in the columns' order (puzzle_entry::profile_columns).
std::array<std::int64_t, puzzle_entry::stated_profile_size> profile_columns_of(const solve_profile& p) {
    return {p.passes, p.placed[technique_hidden_singles], p.ruled_out[technique_naked_pairs],
            p.ruled_out[technique_naked_triples], p.ruled_out[technique_x_wing], p.placed[technique_naked_singles]};
}

// Where the profile a record states differs from the one the check makes: "" when every
// stated column agrees, else "the record states passes 5, x_wing 2".
std::string stated_profile_difference(const puzzle_entry& stated, const solve_profile& made) {
    const auto counts = profile_columns_of(made);
    std::string said;
    for (std::size_t k = 0; k < puzzle_entry::stated_profile_size; ++k) {
        if (stated.stated_profile[k] < 0 || stated.stated_profile[k] == counts[k]) continue;
        said += std::string(said.empty() ? "the record states " : ", ") + puzzle_entry::profile_columns[k] + " " +
                std::to_string(stated.stated_profile[k]);
    }
    return said;
}

// Whether every profile column is stated and some layout order of the givens makes them.
bool stated_profile_of_some_order(const puzzle_entry& stated, std::uint8_t kind, std::uint8_t slot) {
    const std::int32_t* c = stated.stated_profile;
    for (std::size_t k = 0; k < puzzle_entry::stated_profile_size; ++k) {
        if (c[k] < 0 || c[k] > 0xFFFF || (k == 0 && c[k] > 0xFF)) return false;
    }
    solve_profile p;
    p.passes = static_cast<std::uint8_t>(c[0]);
    p.placed[technique_hidden_singles] = static_cast<std::uint16_t>(c[1]);
    p.ruled_out[technique_naked_pairs] = static_cast<std::uint16_t>(c[2]);
    p.ruled_out[technique_naked_triples] = static_cast<std::uint16_t>(c[3]);
    p.ruled_out[technique_x_wing] = static_cast<std::uint16_t>(c[4]);
    p.placed[technique_naked_singles] = static_cast<std::uint16_t>(c[5]);
    return profile_of_some_layout_order(kind, stated.givens, p, slot);
}

// The engine's own solve check, started from the clues as the clue digit assignment leaves
// a slot: each clue cell keeps the candidates it had when its digit went in, so the clue
// order matters. A completed grid is compared with `solution` when there is one. When the
// check stops short and `beyond_is_a_note` (a puzzle from outside the search, with one
// solution), the line is a note that the puzzle is beyond the search's techniques, not a
// failure.
check_line check_logic(std::span<const clue> clues, std::uint8_t kind, const cell_grid* solution,
                       bool beyond_is_a_note = false, std::uint8_t slot = check_worker,
                       const puzzle_entry* stated = nullptr) {
    const solve_check_result s = check_from_clues(clues, kind, slot);
    const std::string how = profile_text(s.profile);
    // A record's profile columns are the solve check's counts in its layout order, which
    // the record does not keep: row order gives them for most records, and otherwise one of
    // the orders the layout builder can give its cells. A record whose counts no order gives
    // was edited.
    if (const std::string differs = stated != nullptr ? stated_profile_difference(*stated, s.profile) : "";
        !differs.empty() && !stated_profile_of_some_order(*stated, kind, slot)) {
        return {"logic", check_status::fail, "solved in " + how + "; " + differs};
    }
    if (s.outcome == outcome_contradiction) {
        return {"logic", check_status::fail, "the solve check meets an empty cell with no possible digit; " + how};
    }
    if (s.outcome != outcome_solved) {
        std::string detail = "the solve check stops with " + std::to_string(s.remaining) + " cells empty";
        if (rate_puzzle(givens_of(clues)).level != rating_level::beyond) detail += narrower_check;
        if (beyond_is_a_note) return {"logic", check_status::note, "beyond the search's techniques: " + detail + "; " + how};
        return {"logic", check_status::fail, detail + "; " + how};
    }
    // Without a solution to compare with, the grid must at least keep the rules: the solve
    // check trusts its clues and completes a grid from givens that clash.
    const cell_grid& grid = s.grid;
    if (solution == nullptr) {
        const std::string bad = first_bad_unit(grid);
        if (!bad.empty()) return {"logic", check_status::fail, "the solve check completes the grid, but " + bad + "; " + how};
    }
    for (int i = 0; solution != nullptr && i < cell_count; ++i) {
        if (grid[i] != (*solution)[i]) {
            return {"logic", check_status::fail,
                    "the solve check completes the grid, but with " + std::to_string(grid[i]) + " at " +
                        cell_name(i) + " where the solution has " + std::to_string((*solution)[i]) + "; " + how};
        }
    }
    return {"logic", check_status::ok, "solved in " + how};
}

// Where what a record states about its puzzle's worth differs from what is worked out here,
// through the same rating, ladder and score functions: "" when all it states agrees. A record
// that states a scale is of the ladder's form, and its difficulty a ladder level; one without
// is older, and its difficulty a level of the check's techniques.
std::string stated_difference(const puzzle_entry& stated, const puzzle_rating& rating, const ladder_result& ladder) {
    std::string said;
    const auto differs = [&](const char* column, const std::string& value) {
        said += std::string(said.empty() ? "" : ", ") + column + " " + value;
    };
    rating_level level{};
    if (stated.stated_rating[0] != '\0' &&
        (!parse_rating_name(stated.stated_rating, level) || level != rating.level)) {
        differs("rating", stated.stated_rating);
    }
    const bool ladder_form = stated.stated_scale >= 0;
    ladder_level rung{};
    if (stated.stated_difficulty[0] != '\0' &&
        (ladder_form ? !parse_ladder_level(stated.stated_difficulty, rung) || rung != ladder.level
                     : !parse_difficulty(stated.stated_difficulty, level) || level != rating.level)) {
        differs("difficulty", stated.stated_difficulty);
    }
    if (ladder_form && stated.stated_scale != ladder.scale) differs("scale", scale_text(stated.stated_scale));
    if (stated.stated_hardest[0] != '\0' && hardest_column(ladder) != stated.stated_hardest) {
        differs("hardest", stated.stated_hardest);
    }
    if (stated.stated_score >= 0 && stated.stated_score != difficulty_score(rating)) {
        differs("score", std::to_string(stated.stated_score));
    }
    return said;
}

// How hard a valid puzzle is for a person, and whether it is minimal. Both are notes,
// unless the difficulty is expected within a range and lies outside it, or the input states
// a difficulty, score or minimality that is not the puzzle's.
void check_person(const cell_grid& givens, int solutions, const ladder_range& expected,
                  std::vector<check_line>& lines, const puzzle_entry* stated = nullptr) {
    if (solutions != 1) {
        lines.push_back({"difficulty", check_status::skipped,
                         solutions == 0 ? "invalid: no solution" : "invalid: several solutions"});
        lines.push_back({"minimal", check_status::skipped, "needs exactly one solution"});
        return;
    }
    const ladder_result ladder = ladder_rate(givens);
    const std::string steps = ladder_counts_text(ladder);
    std::string detail = ladder_verdict_text(ladder) + " (a person taking the simplest technique first: " +
                         (steps.empty() ? "no step" : steps) + ")";
    check_status status = check_status::note;
    if (!expected.all()) {
        status = expected.holds(ladder.level) ? check_status::ok : check_status::fail;
        if (status == check_status::fail) detail += "; expected " + ladder_range_text(expected);
    }
    const std::string differs = stated != nullptr ? stated_difference(*stated, rate_puzzle(givens), ladder) : "";
    if (!differs.empty()) {
        status = check_status::fail;
        detail += "; the record states " + differs;
    }
    lines.push_back({"difficulty", status, detail});
    int removable[cell_count];
    const int count = removable_clues(givens, removable);
    std::string minimal = minimal_text(removable, count);
    check_status minimal_status = check_status::note;
    if (stated != nullptr && stated->stated_minimal >= 0 && (stated->stated_minimal == 1) != (count == 0)) {
        minimal_status = check_status::fail;
        minimal += std::string("; the record states minimal ") + (stated->stated_minimal == 1 ? "yes" : "no");
    }
    lines.push_back({"minimal", minimal_status, minimal});
}

// Counts the solutions of `givens`; the only one goes to `a` when there is exactly one.
check_line check_uniqueness(const cell_grid& givens, cell_grid& a) {
    cell_grid b;
    const int n = count_solutions(givens, 2, &a, &b);
    if (n == 1) return {"uniqueness", check_status::ok, "exactly one solution"};
    if (n == 0) {
        // Givens that break the rules are the plainest reason, named as `solve` names them.
        constexpr int shown = 5;
        given_clash clashes[shown];
        const int total = given_clashes(givens, clashes, shown);
        return {"uniqueness", check_status::fail,
                std::string(no_solution_text) + (total == 0 ? "" : ": " + clash_text(clashes, std::min(total, shown), total))};
    }
    for (int i = 0; i < cell_count; ++i) {
        if (a[i] != b[i]) {
            return {"uniqueness", check_status::fail,
                    "more than one solution: two of them differ at " + cell_name(i) + " (" + std::to_string(a[i]) +
                        " or " + std::to_string(b[i]) + ")"};
        }
    }
    return {"uniqueness", check_status::fail, "more than one solution"};
}

// 0, 1 or 2 (two or more), as the uniqueness line found them.
int solutions_of(const check_line& uniqueness) {
    if (uniqueness.status == check_status::ok) return 1;
    return uniqueness.detail.rfind(no_solution_text, 0) == 0 ? 0 : 2;
}

check_line check_given_symmetry(std::uint8_t kind, const cell_grid& cells) {
    const std::string fault = symmetry_fault(kind, cells);
    if (!fault.empty()) return {"symmetry", check_status::fail, fault};
    return {"symmetry", check_status::ok, layout_kind_name(kind)};
}

check_line check_given_agreement(const cell_grid& g, const cell_grid& solution) {
    std::size_t wrong = 0;
    int first = -1;
    for (int i = 0; i < cell_count; ++i) {
        if (g[i] == 0 || g[i] == solution[i]) continue;
        if (wrong++ == 0) first = i;
    }
    if (wrong == 0) return {"agreement", check_status::ok, ""};
    std::string detail = "the given at " + cell_name(first) + " is " + std::to_string(g[first]) +
                         ", the solution has " + std::to_string(solution[first]) + " there";
    if (wrong > 1) detail += " (" + std::to_string(wrong) + " givens disagree)";
    return {"agreement", check_status::fail, detail};
}

// For givens that come without a layout kind: the kind their cells show, told apart from a
// kind the search's layouts make. A pattern with none of the four is no fault, only a note.
check_line check_found_symmetry(const cell_grid& givens) {
    const int kind = layout_kind_of(givens);
    if (kind < 0) {
        return {"symmetry", check_status::note,
                "none of the four kinds (left-right, top-bottom, half turn, both mirrors), from the givens"};
    }
    const auto k = static_cast<std::uint8_t>(kind);
    std::string detail = std::string(layout_kind_name(k)) + " (kind " + std::to_string(kind) + "), from the givens";
    const std::string fault = builder_shape_fault(k, givens);
    if (!fault.empty()) detail += "; no layout of the search has it: " + fault.substr(fault.find(": ") + 2);
    return {"symmetry", check_status::ok, detail};
}

// For a pattern of its own (kind 4, or a record of a climb on a maker's pattern), which claims
// no symmetry to be checked: a note of the symmetry its cells have, if any.
check_line check_pattern_symmetry(const cell_grid& givens) {
    const int kind = layout_kind_of(givens);
    return {"symmetry", check_status::note,
            std::string("a pattern of its own, ") +
                (kind < 0 ? "of no symmetry" : std::string("of ") + layout_kind_name(static_cast<std::uint8_t>(kind)) +
                                                   " symmetry (kind " + std::to_string(kind) + ")") +
                ", from the givens"};
}

// The symmetry rule of symmetry_fault, scanning the givens in row order and naming the first
// cell that breaks it; with `builder_shapes`, the rule of the search's layouts too (no given
// on the centre for the half turn, none in row 5 or column 5 for both mirrors), checked at
// each cell as the scan reaches it, so that the first fault in row order is the one named.
std::string layout_fault(std::uint8_t kind, const cell_grid& cells, bool builder_shapes) {
    if (kind > no_symmetry_kind || (builder_shapes && kind == no_symmetry_kind)) {
        return "no layout kind " + std::to_string(kind);
    }
    if (kind == no_symmetry_kind) return "";
    const std::string pattern = std::string("the ") + layout_kind_name(kind) + " pattern of kind " +
                                std::to_string(kind);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            if (cells[r * 9 + c] == 0) continue;
            if (builder_shapes && kind == 2 && r == 4 && c == 4) {
                return "the given at r5c5 breaks " + pattern + ": the half turn never puts a given on the centre";
            }
            if (builder_shapes && kind == 3 && (r == 4 || c == 4)) {
                return "the given at " + cell_name(r, c) + " breaks " + pattern +
                       ": both mirrors put no given in row 5 or column 5";
            }
            // The cell's orbit under the kind's symmetry, the cell itself first.
            int orbit[4];
            const int n = orbit_of(r * 9 + c, kind, orbit);
            for (int k = 1; k < n; ++k) {
                if (cells[orbit[k]] == 0) {
                    return "the given at " + cell_name(r, c) + " breaks " + pattern + ": its image " +
                           cell_name(orbit[k]) + " holds no given";
                }
            }
        }
    }
    return "";
}

}  // namespace

std::string symmetry_fault(std::uint8_t kind, const cell_grid& cells) { return layout_fault(kind, cells, false); }

std::string builder_shape_fault(std::uint8_t kind, const cell_grid& cells) { return layout_fault(kind, cells, true); }

bool check_layout(std::uint8_t kind, const clue (&clues)[result_clue_count], std::string& reason) {
    reason = builder_shape_fault(kind, givens_of(clues));
    if (!reason.empty()) return false;
    switch (kind) {
        case 0:
        case 1: return mirror_order(kind, clues, reason);
        case 2: return half_turn_order(clues, reason);
        default: return double_mirror_order(clues, reason);
    }
}

check_report run_checks(std::string_view bytes, const ladder_range& expected) {
    static const char* const later[] = {"ranges",     "symmetry",   "agreement", "solution", "logic",
                                        "uniqueness", "difficulty", "minimal"};
    check_report report{{}, 0};
    const auto skip_rest = [&](std::size_t from, const char* because) {
        for (std::size_t i = from; i < std::size(later); ++i) {
            report.lines.push_back({later[i], check_status::skipped, because});
        }
    };
    result_values values;
    read_error error;
    if (!parse_result(bytes, values, error)) {
        report.lines.push_back({"format", check_status::fail, error.message});
        skip_rest(0, "needs format");
        report.exit_status = 2;
        return report;
    }
    report.lines.push_back({"format", check_status::ok, std::to_string(result_line_count) + " lines"});
    result_puzzle p;
    if (!check_result_ranges(values, p, error)) {
        report.lines.push_back({"ranges", check_status::fail, error.message});
        skip_rest(1, "needs ranges");
        report.exit_status = 1;
        return report;
    }
    report.lines.push_back({"ranges", check_status::ok, ""});

    std::string reason;
    const bool symmetric = check_layout(p.layout_kind, p.clues, reason);
    report.lines.push_back({"symmetry", symmetric ? check_status::ok : check_status::fail, reason});
    report.lines.push_back(check_agreement(p));
    report.lines.push_back(check_solution(p.solution));
    report.lines.push_back(check_logic(p.clues, p.layout_kind, &p.solution));
    const cell_grid givens = givens_of(p.clues);
    cell_grid only;
    const check_line unique = check_uniqueness(givens, only);
    report.lines.push_back(unique);
    check_person(givens, solutions_of(unique), expected, report.lines);
    for (const check_line& line : report.lines) {
        if (line.status == check_status::fail || line.status == check_status::skipped) report.exit_status = 1;
    }
    return report;
}

std::string format_report(const check_report& report) {
    std::string out;
    for (const check_line& line : report.lines) {
        std::string name = line.name;
        name.resize(12, ' ');
        out += name;
        switch (line.status) {
            case check_status::ok: out += "ok"; break;
            case check_status::fail: out += "FAIL"; break;
            case check_status::skipped: out += "skipped"; break;
            case check_status::note: out += line.detail; break;
        }
        if (line.status != check_status::note && !line.detail.empty()) {
            out += (line.status == check_status::skipped ? " (" : ": ") + line.detail +
                   (line.status == check_status::skipped ? ")" : "");
        }
        out += '\n';
    }
    return out;
}

check_report run_puzzle_checks(const puzzle_entry& puzzle, const ladder_range& expected, std::uint8_t slot,
                               cell_grid* only_out) {
    check_report report{{}, 0};
    const cell_grid& givens = puzzle.givens;
    const cell_grid& stored = puzzle.solution;
    cell_grid only;
    if (puzzle.layout_kind == no_symmetry_kind || puzzle.maker_pattern) {
        report.lines.push_back(check_pattern_symmetry(puzzle.givens));
    } else if (puzzle.layout_kind >= 0 && puzzle.layout_kind <= 3) {
        report.lines.push_back(check_given_symmetry(static_cast<std::uint8_t>(puzzle.layout_kind), puzzle.givens));
    } else {
        report.lines.push_back(check_found_symmetry(puzzle.givens));
    }
    if (puzzle.has_solution) {
        report.lines.push_back(check_given_agreement(givens, stored));
        report.lines.push_back(check_solution(stored));
    } else {
        report.lines.push_back({"agreement", check_status::skipped, "no solution given"});
        report.lines.push_back({"solution", check_status::skipped, "no solution given"});
    }
    const check_line unique = check_uniqueness(givens, only);
    // Row order stands in for the layout order, which a grid of givens does not keep.
    clue clues[cell_count];
    std::size_t count = 0;
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) {
            if (givens[r * 9 + c] != 0) clues[count++] = {r, c, givens[r * 9 + c]};
        }
    }
    const cell_grid* reference = puzzle.has_solution                   ? &stored
                                 : unique.status == check_status::ok ? &only
                                                                       : nullptr;
    // The check stores the kind and reads none of it; a pattern with no symmetry passes 0.
    const std::uint8_t kind =
        puzzle.layout_kind >= 0 && puzzle.layout_kind <= 3 ? static_cast<std::uint8_t>(puzzle.layout_kind) : 0;
    // A puzzle the search made (a collection's, with its stream) was completed by its check,
    // so stopping short is a fault; one from elsewhere, or one the ladder accepted, may simply
    // need more.
    const bool from_elsewhere =
        (puzzle.stream < 0 || puzzle.ladder_accepted) && unique.status == check_status::ok;
    report.lines.push_back(check_logic(std::span<const clue>(clues, count), kind, reference, from_elsewhere, slot,
                                       puzzle.stream >= 0 ? &puzzle : nullptr));
    report.lines.push_back(unique);
    // A collection's record states the puzzle's worth in this tool's own words; a file from
    // elsewhere may have columns of those names in words of its own, which are not compared.
    check_person(givens, solutions_of(unique), expected, report.lines, puzzle.stream >= 0 ? &puzzle : nullptr);
    for (const check_line& line : report.lines) {
        if (line.status == check_status::fail) report.exit_status = 1;
    }
    if (only_out != nullptr) *only_out = unique.status == check_status::ok ? only : cell_grid{};
    return report;
}
