#include "puzzle/repeated_puzzles.h"
#include "text/text.h"

#include <algorithm>

#include "puzzle/canonical_form.h"

static_assert(sizeof(repeat_finder::record) == 60, "a record is kept in 60 bytes");

namespace {

// What every image of the puzzle under the grid's symmetries and a renaming of its digits has
// alike: for each given, the givens of its row and of its column (as a pair in either order,
// since the grid may be transposed), of its box, and of its digit, and the givens of its digit
// in its band and in its stack (a pair again); all of them sorted. Lists of puzzles that
// differ by a given or two share the counts of rows and columns often; the digits by band and
// stack tell most of them apart, so that few canonical forms are made.
// The codes are kept in a fixed array and digested in place: the one thread that files
// puzzles works this out for every probe of its table, so it allocates nothing.
struct invariant_codes {
    std::uint32_t codes[81];
    std::size_t size = 0;
};

invariant_codes form_invariant(const cell_grid& cells) {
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
    invariant_codes out;
    for (int i = 0; i < 81; ++i) {
        if (cells[i] == 0) continue;
        const int r = row[i / 9], c = col[i % 9];
        const int b = in_band[i / 27][cells[i]], s = in_stack[i % 9 / 3][cells[i]];
        out.codes[out.size++] = static_cast<std::uint32_t>(
            ((((std::min(r, c) * 10 + std::max(r, c)) * 10 + box[i / 27 * 3 + i % 9 / 3]) * 10 + digit[cells[i]]) * 10 +
             std::min(b, s)) * 10 + std::max(b, s));
    }
    std::sort(out.codes, out.codes + out.size);
    return out;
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

// FNV-1a, 64 bits: a digest to file puzzles by, compared whole where it matters.
std::uint64_t digest(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t h = 14695981039346656037u;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211u;
    }
    return h;
}

std::uint64_t invariant_digest(const cell_grid& cells) {
    const invariant_codes invariant = form_invariant(cells);
    return digest(reinterpret_cast<const std::uint8_t*>(invariant.codes), invariant.size * sizeof(std::uint32_t));
}

// The digest of solution_invariant for the puzzle's only solution, or 0 without one.
std::uint64_t deep_digest(const cell_grid& givens, const cell_grid* solution) {
    if (solution == nullptr) return 0;
    const std::string deep = solution_invariant(givens, *solution);
    // 0 stands for no single solution: a digest of 0 is taken as 1.
    return std::max<std::uint64_t>(1, digest(reinterpret_cast<const std::uint8_t*>(deep.data()), deep.size()));
}

// The 24 bits of an invariant's digest a record keeps: its top ones.
std::array<std::uint8_t, 3> invariant_tag(std::uint64_t invariant) {
    return {static_cast<std::uint8_t>(invariant >> 56), static_cast<std::uint8_t>(invariant >> 48),
            static_cast<std::uint8_t>(invariant >> 40)};
}

// Where an invariant is filed, from its tag alone, so that the table grows without working
// out its invariants again: the tag times an odd constant, whose low bits (which pick the
// slot) are spread as evenly as the tag's.
std::uint64_t tag_position(const std::array<std::uint8_t, 3>& tag) {
    const std::uint64_t t = std::uint64_t{tag[0]} << 16 | std::uint64_t{tag[1]} << 8 | tag[2];
    return t * 0x9E3779B97F4A7C15u;
}

// Two cells a byte: cell 2k in the low half, cell 2k + 1 in the high half.
std::array<std::uint8_t, 41> packed(const cell_grid& cells) {
    std::array<std::uint8_t, 41> out{};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        out[i / 2] = static_cast<std::uint8_t>(out[i / 2] | (cells[i] & 0x0F) << (i % 2 * 4));
    }
    return out;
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

repeat_keys repeat_keys_of(const cell_grid& givens, const cell_grid* solution) {
    return {invariant_digest(givens), deep_digest(givens, solution), true};
}

cell_grid repeat_finder::givens_of(const record& r) const {
    cell_grid cells;
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<std::uint8_t>(r.givens[i / 2] >> (i % 2 * 4) & 0x0F);
    return cells;
}

repeat_finder::place repeat_finder::place_of(const record& r) const {
    const auto stream = static_cast<std::int64_t>(std::uint64_t{r.stream_high} << 32 | r.stream_low);
    return {sources_[r.source], r.line, stream};
}

template <typename Same>
std::size_t repeat_finder::find_slot(const std::vector<std::uint32_t>& table, std::uint64_t hash, Same same) const {
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        if (table[i] == none || same(table[i])) return i;
    }
}

template <typename HashOf>
void repeat_finder::grow(std::vector<std::uint32_t>& table, HashOf hash_of) {
    std::vector<std::uint32_t> bigger(table.empty() ? 1024 : 2 * table.size(), none);
    const std::size_t mask = bigger.size() - 1;
    for (const std::uint32_t index : table) {
        if (index == none) continue;
        std::size_t i = hash_of(index) & mask;
        while (bigger[i] != none) i = (i + 1) & mask;
        bigger[i] = index;
    }
    table.swap(bigger);
}

std::uint64_t repeat_finder::form_of(std::uint32_t index) {
    const auto [it, fresh] = forms_of_.try_emplace(index, 0);
    if (fresh) {
        cell_grid form;
        canonical_form(givens_of(at(index)), form);
        it->second = digest(form.data(), form.size());
    }
    return it->second;
}

std::uint64_t repeat_finder::deep_of(std::uint32_t index) {
    if (only_solution_ == nullptr) return 0;
    const auto [it, fresh] = deep_of_.try_emplace(index, 0);
    if (fresh) {
        const cell_grid givens = givens_of(at(index));
        cell_grid solution;
        it->second = deep_digest(givens, only_solution_(givens, solution) ? &solution : nullptr);
    }
    return it->second;
}

repeat repeat_finder::note(const std::string& source, const puzzle_entry& e) {
    return note(source, e, {invariant_digest(e.givens), 0, false});
}

repeat repeat_finder::note(const std::string& source, const puzzle_entry& e, const repeat_keys& keys) {
    const std::array<std::uint8_t, 41> key = packed(e.givens);
    const auto givens_hash = [](const std::array<std::uint8_t, 41>& k) { return digest(k.data(), k.size()); };
    // The tables grow only as records are added: counted exactly when the record goes in.
    if (by_givens_.empty() || 2 * (count_ + 1) > by_givens_.size()) {
        grow(by_givens_, [&](std::uint32_t i) { return givens_hash(at(i).givens); });
    }
    const std::size_t slot =
        find_slot(by_givens_, givens_hash(key), [&](std::uint32_t i) { return at(i).givens == key; });
    if (by_givens_[slot] != none) {
        ++repeats_;
        const place first = place_of(at(by_givens_[slot]));
        return {repeat_kind::same, repeat_warning({source, e.line, e.stream}, first, repeat_kind::same),
                repeats_ <= repeat_warnings_shown};
    }

    // A new distinct puzzle. The inputs are few: their names are kept once each.
    std::uint32_t source_index = static_cast<std::uint32_t>(sources_.size());
    for (std::size_t k = sources_.size(); k-- > 0;) {
        if (sources_[k] == source) {
            source_index = static_cast<std::uint32_t>(k);
            break;
        }
    }
    if (source_index == sources_.size()) sources_.push_back(source);
    if (count_ % block_records == 0) blocks_.push_back(std::make_unique<record[]>(block_records));
    const auto index = static_cast<std::uint32_t>(count_++);
    const auto stream = static_cast<std::uint64_t>(e.stream);
    const std::uint64_t invariant = keys.invariant;
    const std::array<std::uint8_t, 3> tag = invariant_tag(invariant);
    at(index) = {key, tag, source_index, static_cast<std::uint32_t>(std::min<std::size_t>(e.line, none)),
                 static_cast<std::uint32_t>(stream), static_cast<std::uint32_t>(stream >> 32)};
    by_givens_[slot] = index;

    // Filed under its invariant: the first of one starts a new form; a later one is compared
    // with each of that invariant's forms in the order met.
    if (by_invariant_.empty() || 2 * (invariants_ + 1) > by_invariant_.size()) {
        grow(by_invariant_, [&](std::uint32_t i) { return tag_position(at(i).invariant_tag); });
    }
    const std::size_t filed = find_slot(by_invariant_, tag_position(tag),
                                        [&](std::uint32_t i) {
                                            return at(i).invariant_tag == tag && invariant_digest(givens_of(at(i))) == invariant;
                                        });
    if (by_invariant_[filed] == none) {
        by_invariant_[filed] = index;
        ++invariants_;
        ++forms_;
        return {};
    }
    const auto next_of = [&](std::uint32_t j) {
        const auto it = next_alike_.find(j);
        return it == next_alike_.end() ? none : it->second;
    };
    if (keys.deep_known && only_solution_ != nullptr) deep_of_.emplace(index, keys.deep);
    const std::uint64_t my_deep = deep_of(index);
    std::uint32_t last = by_invariant_[filed];
    for (std::uint32_t j = last; j != none; j = next_of(j)) {
        last = j;
        // Both with one solution, and their solutions unlike: not equivalent.
        const std::uint64_t other_deep = deep_of(j);
        if (my_deep != 0 && other_deep != 0 && my_deep != other_deep) continue;
        if (form_of(j) == form_of(index)) {
            ++repeats_;
            return {repeat_kind::other_form,
                    repeat_warning({source, e.line, e.stream}, place_of(at(j)), repeat_kind::other_form),
                    repeats_ <= repeat_warnings_shown};
        }
    }
    next_alike_[last] = index;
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
