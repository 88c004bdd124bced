#include "puzzle/repeated_puzzles.h"

#include <algorithm>

#include "puzzle/canonical_form.h"

namespace {

// What every image of the puzzle under the grid's symmetries and a renaming of its digits has
// alike: for each given, the givens of its row and of its column (as a pair in either order,
// since the grid may be transposed), of its box, and of its digit; all of them sorted.
std::string form_invariant(const cell_grid& cells) {
    int row[9] = {}, col[9] = {}, box[9] = {}, digit[10] = {};
    for (int i = 0; i < 81; ++i) {
        if (cells[i] == 0) continue;
        ++row[i / 9];
        ++col[i % 9];
        ++box[i / 27 * 3 + i % 9 / 3];
        ++digit[cells[i]];
    }
    std::vector<std::uint16_t> codes;
    for (int i = 0; i < 81; ++i) {
        if (cells[i] == 0) continue;
        const int r = row[i / 9], c = col[i % 9];
        codes.push_back(static_cast<std::uint16_t>(((std::min(r, c) * 10 + std::max(r, c)) * 10 +
                                                    box[i / 27 * 3 + i % 9 / 3]) * 10 + digit[cells[i]]));
    }
    std::sort(codes.begin(), codes.end());
    return {reinterpret_cast<const char*>(codes.data()), codes.size() * sizeof(std::uint16_t)};
}

}  // namespace

repeat repeat_finder::note(const std::string& source, const puzzle_entry& e) {
    const place at{source, e.line, e.stream};
    const std::string here = source + ":" + std::to_string(e.line) + ": ";
    const auto there = [](const place& p) { return p.source + ":" + std::to_string(p.line); };
    const bool streams = e.stream >= 0;

    const std::string key(reinterpret_cast<const char*>(e.givens.data()), e.givens.size());
    const auto [it, fresh] = seen_.try_emplace(key, at);
    if (!fresh) {
        const place& first = it->second;
        if (streams && first.stream >= 0) {
            return {repeat_kind::same, here + "stream " + std::to_string(e.stream) + " repeats the puzzle of stream " +
                                           std::to_string(first.stream) + " (" + there(first) + ")"};
        }
        return {repeat_kind::same, here + "the puzzle repeats the one at " + there(first)};
    }

    std::vector<form_seen>& alike = forms_by_invariant_[form_invariant(e.givens)];
    form_seen mine{at, e.givens, false, {}};
    if (!alike.empty()) {
        canonical_form(e.givens, mine.form);
        mine.has_form = true;
        for (form_seen& other : alike) {
            if (!other.has_form) {
                canonical_form(other.givens, other.form);
                other.has_form = true;
            }
            if (other.form != mine.form) continue;
            const std::string how = " in another form (rows, columns or digits exchanged)";
            if (streams && other.first.stream >= 0) {
                return {repeat_kind::other_form, here + "stream " + std::to_string(e.stream) +
                                                     " is the puzzle of stream " + std::to_string(other.first.stream) +
                                                     " (" + there(other.first) + ")" + how};
            }
            return {repeat_kind::other_form, here + "the puzzle is the one at " + there(other.first) + how};
        }
    }
    alike.push_back(std::move(mine));
    ++forms_;
    return {};
}
