// A puzzle as a value, and how people read it.
//
// Every reader, judge, renderer and command works on the same shape, cell_grid: 81 cells row
// by row (cell i is row i / 9, column i % 9, both from 0), 0 for an empty cell and 1 to 9 for
// a digit, givens and solutions alike. It is the engine's own grid value (state/cell_grid.h,
// reached through search/engine.h), so the grids the engine returns are used as they are.
// Its text form is the 81-character line, '.' for an empty cell. People read cells as r1c1
// (row and column from 1); files keep their own numbering.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "search/engine.h"

// The layout kind a collection's record states for givens in no symmetric pattern (a maker's
// own pattern): kinds 0 to 3 are the search's symmetries (puzzle/layout_symmetry.h), and this
// one claims none, so that no symmetry is checked for it.
inline constexpr int no_symmetry_kind = 4;

// The clues as givens: each clue's digit in its cell, every other cell empty.
cell_grid givens_of(std::span<const clue> clues);

// "r1c1" for cell 0, "r9c9" for cell 80.
std::string cell_name(int cell);
inline std::string cell_name(int row, int col) { return cell_name(row * 9 + col); }

// Units numbered as judges/units.h numbers them, rows 0-8, columns 9-17, boxes 18-26 (boxes
// row by row): "row 5", "column 2", "box 3", from 1; "?" past 26.
std::string unit_name(int unit);

// The value of one character of a puzzle's line: 1 to 9 for a digit, 0 for an empty cell
// written as any of '.', '0', '*', '_' or '-' (when `empty_allowed`), -1 for anything else.
// Every reader of every format reads cells through this, so none disagrees on what a cell is.
int cell_value(char ch, bool empty_allowed = true);

// The layout kind in words: "left-right mirror", "top-bottom mirror", "half turn", "both
// mirrors", and for kind 4 (no_symmetry_kind, a maker's own pattern) "no symmetry"; "?" past 4.
const char* layout_kind_name(std::uint8_t kind);

// The 81-character line: '.' for an empty cell, the digit otherwise.
std::string puzzle_text(const cell_grid& cells);

// A puzzle as every reader gives it: the givens, with the layout kind and the solution when
// the input carries them, a collection's stream fields when it is one, and where it stood.
// Fields an input does not carry keep their "unknown" values.
struct puzzle_entry {
    std::size_t line = 0;               // 1-based line where the puzzle starts in its input
    cell_grid givens = {};
    bool has_solution = false;
    cell_grid solution = {};            // when has_solution
    int layout_kind = -1;               // 0..4 (4: no symmetry), or -1 when the input does not say
    std::int64_t stream = -1;           // collection stream index, or -1
    std::int64_t seed = 0;              // collection stream seed (when stream >= 0)
    std::int64_t attempts = 0;          // collection attempt number (when stream >= 0)
    // What a collection's record states about its puzzle, for `check` to compare with what it
    // works out: the rating (a technique name) and difficulty word as written ("" when the
    // input does not carry them; a longer word is cut to `stated_word_size` - 1 bytes, which no
    // name reaches), the score, and minimal (1 yes, 0 no).
    static constexpr std::size_t stated_word_size = 16;
    char stated_rating[stated_word_size] = {};
    char stated_difficulty[stated_word_size] = {};
    std::int32_t stated_score = -1;   // -1: not stated
    std::int8_t stated_minimal = -1;  // -1: not stated
    // The solve check's profile as the record states it, in the columns' order: passes, then
    // what each technique placed or ruled out; -1 where not stated.
    static constexpr std::size_t stated_profile_size = 6;
    static constexpr const char* profile_columns[stated_profile_size] = {
        "passes", "hidden_singles", "naked_pairs", "naked_triples", "x_wing", "naked_singles"};
    std::int32_t stated_profile[stated_profile_size] = {-1, -1, -1, -1, -1, -1};
    // The ladder's scale in tenths (-1: not stated; a record that states it is of the ladder's
    // form, whose difficulty is a ladder level) and its hardest technique's column name as
    // written ("" when not stated; cut as the words are, where no column name reaches).
    std::int16_t stated_scale = -1;
    static constexpr std::size_t stated_column_size = 32;
    char stated_hardest[stated_column_size] = {};
    // A collection's record of a climb on a maker's own pattern (its method names the pattern):
    // its cells are the maker's, so the kind it states is no claim to check.
    bool maker_pattern = false;
    // A collection's record of a climb the ladder judged (its method holds "/ladder/"): the
    // ladder, not the search's check, accepted it, so the check may stop short of it.
    bool ladder_accepted = false;
};
