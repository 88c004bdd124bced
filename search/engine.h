// The engine's face; search/ is its top floor (attempt loop, cycles, streams, main).
//
// Behind the face in search/: the attempt loop, search cycles, the solo worker and streams,
// the trace line, the check from clues, the validator and clue20's `main`.
//
// Everything that code outside the engine's rooms (state/, layouts/, candidates/, solver/,
// search/) asks of the engine is declared here; the commands, the collections and the
// puzzle checks include this header and no other engine header. The slots, the bit boards
// and the stages stay behind it (the tests' hooks are in search/engine_testing.h).
//
// A worker index w is 0 to slot_capacity - 1; each entry point below touches slot w only,
// except where it says so, so that threads that each use a slot of their own may call
// them at once. The shared values (worker_count, slot_capacity, clue, attempt_outcome,
// solve_profile) come from state/engine_values.h, and the grid every entry point below
// takes or returns is a cell_grid (state/cell_grid.h), the companion's puzzle value too.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "state/cell_grid.h"
#include "state/engine_values.h"

// ===== One worker alone (`trace`, `replay`, `bench`) =====

// Takes: a cycle's base seed and a worker index. Sets up worker w as in a search cycle with
// base seed `base`: clue count 20, the cycle's seed, `searching` raised, every done flag
// clear, and the worker's generator seeded as the cycle would seed it. Other slots are not
// touched. Returns nothing.
void start_solo_worker(std::int32_t base, std::uint8_t w);

// Takes: a base seed and a worker index. Returns the generator seed of worker w in a cycle
// whose base seed is `base` (base itself for worker 0, base - 19 * (w + 1) otherwise, in
// 32-bit wrapping arithmetic).
std::uint32_t worker_seed(std::int32_t base, std::uint8_t w);

// Takes: a worker set up by start_solo_worker. Runs one attempt of worker w: reset, layout,
// clue digits, solve check. Returns true when the worker must stop: `searching` was found
// cleared between stages, or the solve check solved the grid (then w's done flag is set
// and `searching` cleared, in that order). Every attempt gets the full check: `trace` and
// the tests that compare attempts one by one use it.
bool run_attempt(std::uint8_t w);

// Takes: a worker set up by start_solo_worker. The attempt as the search runs it: as
// run_attempt, except that an attempt whose clues cannot have one solution skips the check
// (verdict outcome_hopeless). Every attempt draws what it would draw under run_attempt, so
// the first solved attempt is the same one. `replay` uses it.
bool run_search_attempt(std::uint8_t w);

// Returns how worker w's latest attempt ended.
attempt_outcome last_outcome(std::uint8_t w);

// ===== Streams of their own (collections) =====
//
// A stream is one worker's search seeded as `replay --worker 0` seeds it, run on any slot,
// so that many run at once on slots of their own and give the same answers on any of them.

// Sets what every stream reads and nobody writes while they run: clue count 20 and a raised
// `searching` flag. Call once before starting the streams. Returns nothing.
void prepare_stream_workers();

// Takes: a generator seed, a number of draws and a slot. Seeds slot w's generator with
// `value`, then moves it `draws` draws ahead (a stream that resumes mid-way).
void seed_stream(std::uint32_t value, std::uint64_t draws, std::uint8_t w);

// Returns the draws slot w's generator has made since it was seeded with `value`.
std::uint64_t stream_draws(std::uint32_t value, std::uint8_t w);

// Runs the stages of one attempt on slot w (reset, layout, clue digits, solve check),
// acting on no verdict: the stream decides what a solve means. Returns the attempt's
// verdict, as last_outcome(w) would. The check is skipped, as run_search_attempt skips it,
// on an attempt that cannot succeed (outcome_hopeless).
attempt_outcome run_stream_attempt(std::uint8_t w);

// The latest attempt of a slot as a value: its layout kind, its verdict, its clues in
// layout order with the digits their cells hold, and the grid as the check left it.
struct attempt_view {
    std::uint8_t layout_kind = 0;
    attempt_outcome outcome = outcome_stuck;
    std::uint8_t clue_count = 0;
    clue clues[81] = {};
    cell_grid grid = {};  // row by row, 0 = empty
};
// Returns slot w's latest attempt as an attempt_view.
attempt_view view_attempt(std::uint8_t w);

// Takes: a slot set up as for run_stream_attempt. Runs the stages of an attempt before its
// solve check (reset, layout kind drawn and built, clue digits assigned), drawing from the
// slot's generator exactly as an attempt does, and returns the attempt so far: its layout
// kind and clues in layout order (its outcome and grid say nothing yet). A climb starts
// from such clues.
attempt_view draw_attempt_clues(std::uint8_t w);

// ===== An attempt as text =====

// Takes: the attempt's number n and its worker, after the attempt's solve check. Returns
// its line of a trace, as `clue20-tool trace` prints it and the golden traces hold it:
// "N KIND OUTCOME REMAINING r,c,d ... GRID81" (the clues in layout order, each with the
// digit its cell holds, and the grid row by row with 0 for an empty cell). No line end.
std::string format_trace_line(std::uint64_t n, std::uint8_t w);

// Takes: a worker whose latest attempt was solved. Returns its puzzle as the result file
// (a.csv) holds it, one value per line as "%d,\n": the clue triplets (row, column, digit)
// in layout order, the clue count, the layout kind, then the 81 digits of the grid row by
// row as the solve check completed it; 143 lines with 20 clues. files/result_file.h writes
// it.
std::string format_result_file(std::uint8_t w);

// ===== The solve check on stored clues (`check`, collections, the puzzle checks) =====

// What the solve check left, as a value.
struct solve_check_result {
    attempt_outcome outcome = outcome_stuck;
    std::uint8_t remaining = 0;     // empty cells left
    cell_grid grid = {};            // row by row, 0 = empty
    solve_profile profile;          // what each technique did
};

// Takes: clues in layout order (distinct cells, digits 1 to 9, no two peers alike), the
// layout kind they were laid out by, and a slot w to work in. Leaves slot w as an attempt
// with these clues leaves it just before its solve check (reset, clues placed with their
// digits ruled out for their empty peers, layout kind stored), runs the check there and
// returns its verdict, the empty cells left, the grid and the profile. Sets the shared clue
// count to the number of clues, writing it only when it changes, so that threads that each
// check puzzles of one clue count on their own slots may call it at once.
solve_check_result check_from_clues(std::span<const clue> clues, std::uint8_t layout_kind, std::uint8_t w);

// Takes: clues in layout order with no two peers alike, as an assignment leaves them, their
// layout kind and a slot w. Returns the same verdict, empty cells left and grid as
// check_from_clues, reached as an attempt reaches them (the clues go into the per-unit digit
// masks, each clue cell gets the count and list mask its own level of the assignment gives
// it, then the attempt path's check runs), several times faster and without the profile:
// for callers that check many clue sets, as a climb does. The slot's ban marks and list
// bytes are left as they were; the clue count is set as check_from_clues sets it.
solve_check_result check_clash_free_clues(std::span<const clue> clues, std::uint8_t layout_kind, std::uint8_t w);

// ===== Validating a solution =====

// Takes: a grid row by row. Returns true when every row, column and box holds each digit 1
// to 9 exactly once: the validator the search applies to its winner.
bool valid_solution(const cell_grid& grid);
