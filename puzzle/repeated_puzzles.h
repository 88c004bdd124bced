// Puzzles met more than once: a collection whose streams repeat a puzzle, or a book made of
// inputs that share one, is worth a warning, since the reader gets the same grid twice. So is
// a puzzle met again in another form (rows, columns or digits exchanged, or the grid turned
// over its diagonal), which a reader solves the same way.
#pragma once

#include <cstddef>
#include <cstdint>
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

class repeat_finder {
public:
    // Gives a puzzle's solution when it has exactly one (false otherwise): the puzzle library
    // has no solver of its own, so a caller that has one lends it.
    using only_solution_fn = bool (*)(const cell_grid& givens, cell_grid& solution);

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

    // The puzzles told apart exactly, and up to equivalence.
    std::size_t distinct() const { return seen_.size(); }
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

private:
    // The first puzzle met of a form (its entry in seen_, whose key is its givens), and that
    // form once it is needed.
    struct form_seen {
        const std::pair<const std::string, place>* first;
        std::optional<cell_grid> form;
        // What its solution shows (solution_invariant), once needed; "" without one solution.
        std::optional<std::string> deep;
    };
    only_solution_fn only_solution_;
    std::unordered_map<std::string, place> seen_;
    // A canonical form costs about a millisecond, so the forms are filed under a cheap
    // invariant that equivalent puzzles share, and computed only for puzzles filed together.
    std::unordered_map<std::string, std::vector<form_seen>> forms_by_invariant_;
    std::size_t forms_ = 0;
    std::size_t repeats_ = 0;
};
