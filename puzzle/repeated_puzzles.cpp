#include "puzzle/repeated_puzzles.h"
#include "text/text.h"

#include <algorithm>

#include "puzzle/canonical_form.h"

namespace {

// What every image of the puzzle under the grid's symmetries and a renaming of its digits has
// alike: for each given, the givens of its row and of its column (as a pair in either order,
// since the grid may be transposed), of its box, and of its digit, and the givens of its digit
// in its band and in its stack (a pair again); all of them sorted. Lists of puzzles that
// differ by a given or two share the counts of rows and columns often; the digits by band and
// stack tell most of them apart, so that few canonical forms are made.
std::string form_invariant(const cell_grid& cells) {
    int row[9] = {}, col[9] = {}, box[9] = {}, digit[10] = {}, in_band[3][10] = {}, in_stack[3][10] = {};
    for (int i = 0; i < 81; ++i) {
        if (cells[i] == 0) continue;
        ++row[i / 9];
        ++col[i % 9];
        ++box[i / 27 * 3 + i % 9 / 3];
        ++digit[cells[i]];
        ++in_band[i / 27][cells[i]];
        ++in_stack[i % 9 / 3][cells[i]];
    }
    std::vector<std::uint32_t> codes;
    for (int i = 0; i < 81; ++i) {
        if (cells[i] == 0) continue;
        const int r = row[i / 9], c = col[i % 9];
        const int b = in_band[i / 27][cells[i]], s = in_stack[i % 9 / 3][cells[i]];
        codes.push_back(static_cast<std::uint32_t>(
            ((((std::min(r, c) * 10 + std::max(r, c)) * 10 + box[i / 27 * 3 + i % 9 / 3]) * 10 + digit[cells[i]]) * 10 +
             std::min(b, s)) * 10 + std::max(b, s)));
    }
    std::sort(codes.begin(), codes.end());
    return {reinterpret_cast<const char*>(codes.data()), codes.size() * sizeof(std::uint32_t)};
}

// What every image of a puzzle with one solution has alike, beyond form_invariant: for each
// cell of the solution, how many of its rectangles it is a corner of (two rows, two columns
// and two boxes whose four cells hold two digits crosswise, a b / b a); those counts at the
// givens and at all cells, each sorted. Rows, columns, bands and stacks exchanged, the grid
// turned over and digits renamed take rectangles to rectangles and givens to givens. Two
// puzzles of one cheap invariant that differ by a given or two mostly differ here.
std::string solution_invariant(const cell_grid& givens, const cell_grid& solution) {
    std::uint8_t corners[81] = {};
    for (int r1 = 0; r1 < 9; ++r1) {
        for (int r2 = r1 + 1; r2 < 9; ++r2) {
            const bool one_band = r1 / 3 == r2 / 3;
            for (int c1 = 0; c1 < 9; ++c1) {
                for (int c2 = c1 + 1; c2 < 9; ++c2) {
                    // Two boxes: the rows share a band or the columns a stack, not both.
                    if (one_band == (c1 / 3 == c2 / 3)) continue;
                    const int a = r1 * 9 + c1, b = r1 * 9 + c2, c = r2 * 9 + c1, d = r2 * 9 + c2;
                    if (solution[a] != solution[d] || solution[b] != solution[c]) continue;
                    ++corners[a], ++corners[b], ++corners[c], ++corners[d];
                }
            }
        }
    }
    std::string at_givens, everywhere(corners, corners + 81);
    for (int i = 0; i < 81; ++i) {
        if (givens[i] != 0) at_givens += static_cast<char>(corners[i]);
    }
    std::sort(at_givens.begin(), at_givens.end());
    std::sort(everywhere.begin(), everywhere.end());
    return at_givens + '|' + everywhere;
}

cell_grid canonical_form_of(const cell_grid& cells) {
    cell_grid form;
    canonical_form(cells, form);
    return form;
}

// The givens a key of seen_ holds, one byte a cell.
cell_grid givens_of_key(const std::string& key) {
    cell_grid cells;
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<std::uint8_t>(key[i]);
    return cells;
}

// The warning for the puzzle at `here`, a repeat of the kind given of the one at `first`.
std::string repeat_warning(const repeat_finder::place& here, const repeat_finder::place& first, repeat_kind kind) {
    const std::string there = first.source + ":" + std::to_string(first.line);
    std::string s = here.source + ":" + std::to_string(here.line) + ": ";
    const bool streams = here.stream >= 0 && first.stream >= 0;
    if (kind == repeat_kind::same) {
        if (streams) {
            return s + "stream " + std::to_string(here.stream) + " repeats the puzzle of stream " +
                   std::to_string(first.stream) + " (" + there + ")";
        }
        return s + "the puzzle repeats the one at " + there;
    }
    if (streams) {
        s += "stream " + std::to_string(here.stream) + " is the puzzle of stream " + std::to_string(first.stream) +
             " (" + there + ")";
    } else {
        s += "the puzzle is the one at " + there;
    }
    return s + " in another form (rows, columns or digits exchanged)";
}

}  // namespace

repeat repeat_finder::note(const std::string& source, const puzzle_entry& e) {
    const place here{source, e.line, e.stream};
    const std::string key(reinterpret_cast<const char*>(e.givens.data()), e.givens.size());
    const auto [it, fresh] = seen_.try_emplace(key, here);
    if (!fresh) {
        ++repeats_;
        return {repeat_kind::same, repeat_warning(here, it->second, repeat_kind::same),
                repeats_ <= repeat_warnings_shown};
    }

    std::vector<form_seen>& alike = forms_by_invariant_[form_invariant(e.givens)];
    form_seen mine{&*it, std::nullopt, std::nullopt};
    const auto deep_of = [&](const cell_grid& givens) {
        cell_grid solution;
        return only_solution_ != nullptr && only_solution_(givens, solution) ? solution_invariant(givens, solution)
                                                                              : std::string();
    };
    if (!alike.empty()) {
        mine.deep = deep_of(e.givens);
        for (form_seen& other : alike) {
            if (!other.deep) other.deep = deep_of(givens_of_key(other.first->first));
            // Both with one solution, and their solutions unlike: not equivalent.
            if (!mine.deep->empty() && !other.deep->empty() && *mine.deep != *other.deep) continue;
            if (!mine.form) mine.form = canonical_form_of(e.givens);
            if (!other.form) other.form = canonical_form_of(givens_of_key(other.first->first));
            if (*other.form == *mine.form) {
                ++repeats_;
                return {repeat_kind::other_form, repeat_warning(here, other.first->second, repeat_kind::other_form),
                        repeats_ <= repeat_warnings_shown};
            }
        }
    }
    alike.push_back(mine);
    ++forms_;
    return {};
}

std::string repeat_finder::unshown_repeats_text() const {
    if (repeats_ <= repeat_warnings_shown) return "";
    return "... and " +
           counted(static_cast<long long>(repeats_ - repeat_warnings_shown), "more repeated puzzle",
                   "more repeated puzzles") +
           " (" + std::to_string(repeats_) + " in all)";
}
