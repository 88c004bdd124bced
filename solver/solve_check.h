// The solver room (solver/): the solve check, one file per technique, its bit boards.
//
// The logical solve check: decides whether an attempt's clues force the whole grid.
//
// At most nine passes; each runs hidden singles, naked pairs, naked triples, X-wing and
// naked singles in this order on worker w's slot, filling the grid in place. A pass that
// places no digit ends the check. Verdict in the slot's outcome byte (attempt_outcome):
// 0 stuck (or out of passes), 1 solved, 2 contradiction.
//
// Precondition (set up by the attempt loop): reset slot, clue digits assigned with their
// peers' ban marks set, the slot's outcome 0 and its remaining 81 - clue_total.
//
// The techniques one by one, place_digit and exclude_digit are test hooks, declared in
// search/engine_testing.h.
#pragma once

#include <cstdint>

#include "state/engine_values.h"

// Runs the check on worker w; when `profile` is given, also records what each technique did.
void solve_check(std::uint8_t w, solve_profile* profile = nullptr);

// The check as the attempt loop runs it, on a slot left by assign_clue_digits_masked (see
// candidates/clue_digits.h): same verdict, grid and remaining count as solve_check; the
// ban marks and list bytes are not written (see worker_slot::write_bytes).
void solve_check_assigned(std::uint8_t w);
