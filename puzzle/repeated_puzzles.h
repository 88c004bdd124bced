// Puzzles met more than once: a collection whose streams repeat a puzzle, or a book made of
// inputs that share one, is worth a warning, since the reader gets the same grid twice. So is
// a puzzle met again in another form (rows, columns or digits exchanged, or the grid turned
// over its diagonal), which a reader solves the same way.
#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "puzzle/puzzle_input.h"

enum class repeat_kind {
    none,        // the first time the puzzle is met
    same,        // the same givens in the same cells
    other_form,  // equivalent: the same canonical form, other givens
};

// About a screenful, as of bad lines: further repeats are counted, not named.
inline constexpr std::size_t repeat_warnings_shown = bad_lines_kept;

struct repeat {
    repeat_kind kind = repeat_kind::none;
    std::string warning;  // "" when kind is none
    bool shown = false;   // one of the first repeat_warnings_shown: its warning is to be shown
};

// Gives a puzzle's solution when it has exactly one (false otherwise): the puzzle library
// has no solver of its own, so a caller that has one lends it.
using only_solution_fn = bool (*)(const cell_grid& givens, cell_grid& solution);

// What the finder files a puzzle by, worked out from its givens alone: a caller on several
// threads works these out on its threads and hands them to note() in input order, so that
// only the filing is left to the one thread that takes the puzzles.
struct repeat_keys {
    std::uint64_t invariant = 0;  // a digest of what every image of the givens has alike
    std::uint64_t deep = 0;       // a digest of what its solution shows; 0 without exactly one
    bool deep_known = false;      // false: deep is worked out by the finder, if it is needed
};

// The keys of a puzzle whose solutions are known: `solution` is its solution when it has
// exactly one, null when not (or for a finder with no solver). Safe to call on several
// threads at once.
repeat_keys repeat_keys_of(const cell_grid& givens, const cell_grid* solution);

class repeat_finder {
public:
    using only_solution_fn = ::only_solution_fn;

    // With `only_solution`, two puzzles filed under one cheap invariant are first told apart
    // by what their solutions have alike, far cheaper than canonical forms.
    explicit repeat_finder(only_solution_fn only_solution = nullptr) : only_solution_(only_solution) {}

    // Notes the puzzle `e` read from `source`. For a repeat, says which kind and gives the
    // warning that names both places, e.g.
    //   "c.csv:37: stream 35 repeats the puzzle of stream 0 (c.csv:2)"
    //   "b.txt:4: the puzzle repeats the one at a.txt:9"
    //   "b.txt:4: the puzzle is the one at a.txt:9 in another form (rows, columns or digits exchanged)"
    // An equivalent repeat names the first puzzle met of its form.
    repeat note(const std::string& source, const puzzle_entry& e);
    // The same, with the keys repeat_keys_of gave for e's givens and this finder's solver.
    repeat note(const std::string& source, const puzzle_entry& e, const repeat_keys& keys);

    // The puzzles told apart exactly, and up to equivalence.
    std::size_t distinct() const { return count_; }
    std::size_t distinct_forms() const { return forms_; }

    // The warning that ends the shown ones when there were more repeats, e.g.
    //   "... and 9980 more repeated puzzles (10000 in all)"
    // or "" when every repeat was shown.
    std::string unshown_repeats_text() const;

    // Where a puzzle was met.
    struct place {
        std::string source;
        std::size_t line;
        std::int64_t stream;
    };

    // A distinct puzzle as it is kept: its givens two cells a byte, 24 bits of its invariant's
    // digest (in what would be padding; a probe of the invariants' table works its invariant
    // out again only when they match) and where it was met. 60 bytes, every field aligned to
    // four (the stream in two halves), so that a million puzzles take some 76 MB with the
    // tables that find them.
    struct record {
        std::array<std::uint8_t, 41> givens;
        std::array<std::uint8_t, 3> invariant_tag;
        std::uint32_t source;  // index into sources_
        std::uint32_t line;    // saturates at its largest value
        std::uint32_t stream_low, stream_high;
    };

private:
    static constexpr std::uint32_t none = 0xFFFFFFFF;

    cell_grid givens_of(const record& r) const;
    place place_of(const record& r) const;
    // The slot of `table` for `key`, by linear probing from its hash: the one that holds a
    // record `same` accepts, or the empty one where such a record goes.
    template <typename Same>
    std::size_t find_slot(const std::vector<std::uint32_t>& table, std::uint64_t hash, Same same) const;
    // Doubles `table` (or makes it, 1024 slots), filing every record again by `hash_of`; the
    // caller grows a table once a record more would fill it past half.
    template <typename HashOf>
    void grow(std::vector<std::uint32_t>& table, HashOf hash_of);
    std::uint64_t form_of(std::uint32_t index);

    // Every distinct puzzle, in the order met, in blocks that never move.
    static constexpr std::size_t block_records = 4096;
    std::vector<std::unique_ptr<record[]>> blocks_;
    std::size_t count_ = 0;
    record& at(std::size_t i) const { return blocks_[i / block_records][i % block_records]; }
    // Open-addressed tables of record indexes (none where empty): by givens, and, for the
    // first record of each invariant, by invariant.
    std::vector<std::uint32_t> by_givens_;
    std::vector<std::uint32_t> by_invariant_;
    std::size_t invariants_ = 0;
    // A canonical form costs about a millisecond, so the forms are computed only for puzzles
    // that share an invariant, and kept as digests.
    std::unordered_map<std::uint32_t, std::uint64_t> forms_of_;
    // What a puzzle's solution shows (solution_invariant), as a digest once needed; 0 for a
    // puzzle without exactly one solution. Two puzzles whose digests differ are not
    // equivalent, which is far cheaper to see than their canonical forms.
    std::unordered_map<std::uint32_t, std::uint64_t> deep_of_;
    std::uint64_t deep_of(std::uint32_t index);
    only_solution_fn only_solution_;
    // After the first puzzle of an invariant, the next of another form with that invariant,
    // and so on: rare, so kept apart from the records.
    std::unordered_map<std::uint32_t, std::uint32_t> next_alike_;
    std::vector<std::string> sources_;
    std::size_t forms_ = 0;
    std::size_t repeats_ = 0;
};
