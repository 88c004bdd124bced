// The engine's public face: everything that code outside the engine (search/, layouts/,
// candidates/, solver/) asks of it. The commands, the puzzle checks and the benchmarks
// include this header; the per-worker globals of search/shared_state.h and the bit boards of
// solver/boards.h stay behind it.
//
// Four things, each as the search itself does them, so that what a tool shows is what the
// search did:
//   - run one worker alone, exactly as it runs in a search cycle with a given base seed;
//   - trace an attempt, as `clue20-tool trace` prints it and the golden traces hold it;
//   - set up a slot from stored clues and run the solve check on it;
//   - validate a solution grid given as a value.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "candidates/clue_digits.h"
#include "solver/solve_check.h"

// Workers of a search cycle: 0 to engine_workers - 1.
inline constexpr std::uint8_t engine_workers = 36;

// Slots that exist: a search cycle uses the first engine_workers; a collection may run one
// stream on each of up to engine_slots threads.
inline constexpr std::size_t engine_slots = 256;

// How an attempt's solve check ended (the slot's outcome byte).
enum class attempt_outcome : std::uint8_t { stuck = 0, solved = 1, contradiction = 2 };

// ===== One worker alone =====

// Sets up worker w as in a search cycle with base seed `base`: clue count 20, `seed` =
// base, `searching` raised, done flags clear, and the worker's generator seeded as the
// cycle would seed it. The other slots are not touched.
void start_solo_worker(std::int32_t base, std::uint8_t w);

// The generator seed of worker w in a cycle whose base seed is `base`.
std::uint32_t worker_seed(std::int32_t base, std::uint8_t w);

// Runs one attempt of worker w: reset, layout, clue digits, solve check. Returns true when
// the worker must stop: `searching` was found cleared between stages, or the solve check
// solved the grid (then done[w] is set and `searching` cleared, in that order).
bool run_attempt(std::uint8_t w);

// How worker w's latest attempt ended.
attempt_outcome last_outcome(std::uint8_t w);

// ===== Streams of their own (collections) =====
//
// A stream is one worker's search seeded as `replay --worker 0` seeds it, run on any slot,
// so that many run at once on slots of their own and give the same answers on any of them.

// Sets what every stream reads and nobody writes while they run: clue count 20 and a raised
// `searching` flag. Call before starting the streams.
void prepare_stream_workers();

// Seeds slot w's generator with `value`, then moves it `draws` draws ahead (a stream that
// resumes mid-way).
void seed_stream(std::uint32_t value, std::uint64_t draws, std::uint8_t w);

// Draws slot w's generator has made since it was seeded with `value`.
std::uint64_t stream_draws(std::uint32_t value, std::uint8_t w);

// Runs the stages of one attempt on slot w (reset, layout, clue digits, solve check), acting
// on no verdict: the stream decides what a solve means.
void run_stream_attempt(std::uint8_t w);

// The latest attempt of slot w as a value: its layout kind, its verdict, its clues in layout
// order with the digits their cells hold, and the grid as the check left it.
struct attempt_view {
    std::uint8_t layout_kind = 0;
    attempt_outcome outcome = attempt_outcome::stuck;
    std::uint8_t clue_count = 0;
    clue clues[81] = {};
    std::uint8_t grid[81] = {};  // row by row, 0 = empty
};
attempt_view view_attempt(std::uint8_t w);

// ===== Tracing an attempt =====

// One line of a trace for attempt n of worker w, after its solve check:
// "N KIND OUTCOME REMAINING r,c,d ... GRID81" (the clues in layout order, each with the
// digit its cell holds, and the grid row by row with 0 for an empty cell). No line end.
std::string format_trace_line(std::uint64_t n, std::uint8_t w);

// ===== The solve check on stored clues =====
//
// Every caller that sets a slot up for the check by hand (`check`, the collections, the
// benchmarks, the tests) goes through here, so the set-up that the attempt loop does before
// its check is written once.

// Readies slot w for its solve check once its clue digits stand, as the attempt loop does:
// outcome 0 and remaining 81 - clue_total.
void prepare_solve_check(std::uint8_t w);

// prepare_solve_check, then the solve check; the verdict is left in slot w and, when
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

// What the solve check left in a slot, as a value.
struct solve_check_result {
    attempt_outcome outcome = attempt_outcome::stuck;
    std::uint8_t remaining = 0;     // empty cells left
    std::uint8_t grid[81] = {};     // row by row, 0 = empty
    solve_profile profile;          // what each technique did
};

// solve_from_clues on slot w, with the slot's verdict and grid handed back as a value.
solve_check_result check_from_clues(std::span<const clue> clues, std::uint8_t layout_kind, std::uint8_t w);

// The same verdict and grid as solve_from_clues, reached as an attempt reaches them: the
// clues go into the per-unit digit masks and each clue cell gets the count and list mask its
// own level of the assignment gives it, then the attempt path's check runs. Several times
// faster, for callers that check many clue sets (the climb). The clues must be clash-free
// (no two peers share a digit), as an assignment's are; the ban marks and list bytes of the
// slot are left as they were, and no profile is kept.
void solve_from_clues_masked(std::span<const clue> clues, std::uint8_t layout_kind, std::uint8_t w);

// ===== Validating a solution =====

// True when every row, column and box of worker w's grid holds each digit 1 to 9 exactly
// once, as the search checks its winner.
bool validate_solution(std::uint8_t w);

// True when every row, column and box of `grid` (row by row) holds each digit 1 to 9
// exactly once: the validator the search applies to its winner, on a grid given as a value.
bool valid_solution(const std::uint8_t (&grid)[81]);
