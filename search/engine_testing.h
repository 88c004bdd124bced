// Test hooks of the engine that no room header declares: the stages of an attempt one at a
// time, the check on a slot set up by hand, and the techniques one by one. Only the tests and
// bench/stage_bench.cpp call them. These are not all that the tests reach behind the face
// (search/engine.h): they also include the rooms' own headers, for the slots and generators
// (state/shared_state.h, state/random.h), the layout builders (layouts/layouts.h), the
// candidate model and clue digits (candidates/), the check and its boards (solver/
// solve_check.h, solver/boards.h), and the attempt loop, cycles and validator (search/
// attempt_loop.h, search/search_cycle.h, search/validate_solution.h).
#pragma once

#include <cstdint>

#include "search/engine.h"
#include "state/shared_state.h"

// ===== An attempt stage by stage =====

// The stages of one attempt of worker w before its solve check, on the plain path (ban
// marks and lists written): reset, layout kind drawn and built, clue digits assigned. Needs
// clue_total set and `searching` raised (the assignment stops at once otherwise).
// run_solve_check finishes the attempt; a caller can look at the clue digits in between.
void play_attempt_clues(std::uint8_t w);

// Readies slot w for its solve check once its clue digits stand, as the attempt loop does:
// outcome 0 and remaining 81 - clue_total.
void prepare_solve_check(std::uint8_t w);

// prepare_solve_check, then the solve check; the verdict is left in slot w and, when
// `profile` is given, what each technique did in it.
void run_solve_check(std::uint8_t w, solve_profile* profile = nullptr);

// ===== The solve check's pieces (defined in solver/) =====

// Puts `digit` into the empty cell (row, col) and bans it in the cell's empty peers,
// rebuilding their lists. Returns true when this filled the last empty cell; the peers are
// then left untouched and the calling technique must stop at once. The cell's own marks,
// list and count stay as they were.
bool place_digit(std::uint8_t row, std::uint8_t col, std::uint8_t digit, std::uint8_t w);

// Rules `digit` out for (row, col) and rebuilds its list; a filled cell is left alone.
void exclude_digit(std::uint8_t row, std::uint8_t col, std::uint8_t digit, std::uint8_t w);

// The techniques on a slot set up by hand, each scanning rows, then columns, then boxes,
// or only the one kind of unit its name says.
void hidden_singles(std::uint8_t w);
void hidden_singles_rows(std::uint8_t w);
void hidden_singles_columns(std::uint8_t w);

void naked_pairs(std::uint8_t w);
void naked_pairs_rows(std::uint8_t w);

void naked_triples(std::uint8_t w);
void naked_triples_rows(std::uint8_t w);

void x_wing(std::uint8_t w);

void naked_singles(std::uint8_t w);
