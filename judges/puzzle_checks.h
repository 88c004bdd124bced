// The checks that `clue20-tool check` runs on a result file, each with its verdict and a
// reason people can act on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "judges/difficulty.h"
#include "judges/ladder_words.h"
#include "puzzle/puzzle_input.h"
#include "puzzle/result_reader.h"


// The symmetry rule of a puzzle in a collection or in puzzle lines, for `check` and for
// `merge`: the clue cells (the non-zero entries of `cells`, row by row) are carried onto
// themselves by the kind's symmetry, any orbit of it allowed (layout_symmetry.h):
//
//   kind 0, left-right mirror: pairs, and cells on column 5 (the axis), each its own image;
//   kind 1, top-bottom mirror: pairs, and cells on row 5 (the axis);
//   kind 2, half turn: pairs, and the centre r5c5, its own partner;
//   kind 3, both mirrors: groups of four, pairs on row 5 or column 5, and the centre;
//   kind 4 (no_symmetry_kind): any cells, a maker's own pattern claims no symmetry.
//
// Empty when the rule holds; otherwise the reason, naming the first cell in row order that
// breaks it. A kind past 4 breaks it.
std::string symmetry_fault(std::uint8_t kind, const cell_grid& cells);

// The stricter rule of the search's own layouts, which a result file is held to: the rule
// above for kinds 0 to 3, and also no given on the centre for the half turn and none in
// row 5 or column 5 for both mirrors (the builders never put one there). Empty when it
// holds; otherwise the reason, naming the first cell in row order that breaks either rule.
std::string builder_shape_fault(std::uint8_t kind, const cell_grid& cells);

// The clue cells form the kind's pattern as the search's layouts make it
// (builder_shape_fault), and the layout order is the one the kind's builder produces: the
// partner of each clue at its fixed position. On failure `reason` names the first clue that
// breaks it; on success it describes the pattern.
bool check_layout(std::uint8_t kind, const clue (&clues)[result_clue_count], std::string& reason);

// A check passes or fails, or is skipped for want of what it needs; a note reports what a
// puzzle is (its difficulty, whether it is minimal) without judging it.
enum class check_status { ok, fail, skipped, note };

struct check_line {
    const char* name;
    check_status status;
    std::string detail;  // after "ok: " / "FAIL: "; may be empty for ok
};

struct check_report {
    std::vector<check_line> lines;  // one per check, in order
    int exit_status;                // 0 all ok, 1 some check failed, 2 not a well-formed file
};

// Runs every check on the bytes of a result file: format, ranges, symmetry, agreement,
// solution, logic (the engine's solve check on worker slot 0), uniqueness, difficulty (how
// hard the puzzle is for a person) and minimal. A check that needs the result of a failed
// one is reported as skipped. Difficulty (the human technique ladder's level, scale and
// hardest technique, judges/ladder.h) and minimal are notes, except that a level outside
// `expected` fails. The difficulty line starts with the level's word, then a comma or, for a
// puzzle that needs guessing, a colon.
check_report run_checks(std::string_view bytes, const ladder_range& expected = {});

// The checks for a puzzle read from a collection or from puzzle lines, on what it carries:
// symmetry of the given cells for its layout kind (when given; otherwise the kind the given
// cells show (puzzle/layout_symmetry.h), or a note that they show none; for a pattern of its
// own, kind 4 or a record of a maker's pattern, a note of the symmetry its cells have), agreement with and validity
// of its solution (when given), the solve check started from the givens in row order,
// uniqueness, difficulty and minimal. A check without what it needs is skipped;
// exit_status is 0 or 1. A puzzle with one solution that does not come from the search (no
// collection stream) and that the search's check cannot finish gets a logic note, "beyond
// the search's techniques", not a failure.
// A collection's record also has what it states compared: its rating and score (the check's
// techniques), and its difficulty, scale and hardest technique (the ladder's; a record
// written before the ladder states the difficulty in the older words, easy to beyond, which
// are compared with the rating of the check's techniques instead). The solve check runs in
// engine slot `slot`: threads that check at once each use a slot of their own, and check
// puzzles of one given count at a time, since the engine's clue count is shared
// (check_from_clues, search/engine.h). With `only`, the puzzle's solution goes there when it
// has exactly one, and zeros when not.
check_report run_puzzle_checks(const puzzle_entry& puzzle, const ladder_range& expected = {}, std::uint8_t slot = 0,
                               cell_grid* only = nullptr);

// What is wrong with a solution stored beside `givens`, as check's agreement and solution
// lines say it: "" when it holds every given and 1 to 9 in every row, column and box;
// otherwise "the stored solution " and the first fault ("has 4 at r1c2, where the given is
// 7", "breaks the rules: row 3 lacks 4 and holds 8 twice"). For show, which must not draw
// such a solution as the puzzle's.
std::string stored_solution_fault(const cell_grid& givens, const cell_grid& solution);

// The report as text, one line per check.
std::string format_report(const check_report& report);
