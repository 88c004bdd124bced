// Climbing to a puzzle: the other way to run one stream of a collection. Instead of drawing
// a whole new attempt each time, as the search does, a climb keeps a layout and its clue
// digits and changes one or two digits at a time, keeping a change when the solve check
// leaves no more empty cells than before.
//
// One climb, from a stream seed S (its generator is PCG64 seeded with S, as the search's
// stream is; "rand() mod k" is the high 32 bits of the next output, mod k):
//   1. a restart draws a layout and clue digits as an attempt of the search does (the engine's
//      own stages, on the same generator), again until the layout is of a wanted kind and not
//      hopeless (collection/hopeless_layout.h);
//   2. each step changes one or two clue digits (the count, then per change the clue and its
//      new digit, are drawn) to digits no peer clue holds, and runs the solve check from the
//      clues in layout order as an attempt runs it (solve_from_clues_masked); the change
//      stays when the check leaves no more empty cells than before (a contradiction counts as
//      81 empty, and so does a completed grid that is not one valid solution of one puzzle),
//      otherwise the digits go back. A step counts as a check even when no clue it drew had
//      another digit to take (then nothing changed and the solve check is not run);
//   3. after 3,000 checks without fewer empty cells, the next restart.
// A completed puzzle is kept as the search keeps one: 20 clues on the layout's symmetric
// cells, completed by the check, with one solution (judges/solution_counter.h). When its
// rating is below the filter's lowest level, the climb goes on from it, changing digits
// while the puzzle stays completed, unique and no harder than the highest level, and keeps a
// change that leaves the rating (level, then score) no lower; 3,000 checks without a higher
// one end in a restart. A completed puzzle above the highest level, or not minimal when only
// minimal ones count, also ends in a restart.
//
// A climb is deterministic: from one seed and filter it makes the same checks and finds the
// same puzzle on any slot, and starting it from the position of a restart (the checks made
// before it and the draws its generator had made) goes on exactly as the whole climb does.
#pragma once

#include <atomic>
#include <cstdint>

#include "collection/collection_format.h"
#include "collection/collection_stream.h"

// Checks a restart may go without making the empty cells fewer (or the rating higher).
inline constexpr std::uint64_t climb_patience = 3000;

// How a climb reached its puzzle: the check that found it (1-based from the stream's start)
// and where the restart that found it began, so that a climb from `start` finds it again
// within that one restart.
struct climb_outcome {
    std::uint64_t checks = 0;
    stream_position start;
    stream_position next;  // where the climb goes on from for its next puzzle
};

// Climbs stream `stream` with seed `stream_seed` on slot w, from `from` (the start, unless
// resumed), until a puzzle that `filter` counts. Returns true with `out` filled (out.attempts
// is the check that found it) and `how` when given; returns false, with `out` left alone, as
// soon as `stop` is seen raised (it is looked at before every check). Each check made here
// adds one to `checks`. Needs prepare_stream_searches first, and at least one kind in
// `filter`.
//
// A climb's position is a stream_position taken when a restart begins: `attempts` counts the
// checks made before it, `draws` the draws its generator had made. `checkpoint` is told it at
// most about once a second, and once more when the climb is stopped (the start of the restart
// it was in, so at most that restart's checks are made again on resuming); a journal keeps a
// climbing stream's position as it keeps a searching one's.
bool climb_stream(std::int64_t stream, std::int32_t stream_seed, const stream_filter& filter, std::uint8_t w,
                  const std::atomic<bool>& stop, std::atomic<std::uint64_t>& checks, collection_record& out,
                  climb_outcome* how = nullptr, const stream_position& from = {},
                  const stream_checkpoint& checkpoint = {});

// Whether no puzzle has ever been found for the filter's shape on any kind it wants: 17
// givens on any layout of any kind, 18 on both mirrors. A run of such a filter may never
// end; it says so, and runs until stopped.
bool climb_never_found(const stream_filter& filter);
