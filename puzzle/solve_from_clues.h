// Running the engine's solve check outside the search: on the clues of a stored puzzle, or
// on an attempt played stage by stage. Every caller that sets a slot up for the check by
// hand (`check`, the benchmarks, the tests) goes through here, so the set-up that the
// attempt loop does before its check is written once.
#pragma once

#include <cstdint>
#include <span>

#include "candidates/clue_digits.h"
#include "solver/solve_check.h"

// Readies slot w for its solve check once its clue digits stand, as the attempt loop does:
// outcome 0 and remaining 81 - clue_total.
void prepare_solve_check(std::uint8_t w);

// prepare_solve_check, then the solve check; the verdict is left in outcome[w] and, when
// `profile` is given, what each technique did in it.
void run_solve_check(std::uint8_t w, solve_profile* profile = nullptr);

// Leaves slot w as an attempt leaves it just before its solve check, for these clues in
// this layout order: clue_total set to their number (written only when it changes, so
// threads that each set up their own slot for 20 clues can call it at once), the slot
// reset, the clues placed with their digits ruled out for their empty peers, layout_kind
// stored, and the check readied.
void set_up_from_clues(std::span<const clue> clues, std::uint8_t layout_kind, std::uint8_t w);

// set_up_from_clues, then the solve check.
void solve_from_clues(std::span<const clue> clues, std::uint8_t layout_kind, std::uint8_t w,
                      solve_profile* profile = nullptr);

// The stages of one attempt of worker w before its solve check, as the attempt loop runs
// them: reset, layout kind drawn and built, clue digits assigned. Needs clue_total set and
// `searching` raised (the assignment stops at once otherwise). run_solve_check finishes the
// attempt; a caller can look at the clue digits in between.
void play_attempt_clues(std::uint8_t w);
