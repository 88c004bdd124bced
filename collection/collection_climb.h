// Climbing to a puzzle: the other way to run one stream of a collection. Instead of drawing
// a whole new attempt each time, as the search does, a climb keeps a layout and its clue
// digits and changes them a little at a time, keeping a change when the solve check leaves
// no more empty cells than before.
//
// Where the givens go is the filter's shape (collection_format.h): the builder's layouts, any
// layout of the kind's orbits, or a maker's pattern.
//
// One climb, from a stream seed S (its generator is PCG64 seeded with worker_seed(S, 0), as
// the search's stream is; "rand() mod k" is the high 32 bits of the next output, mod k). The
// draws come in this order:
//   1. a restart draws a layout and digits.
//      builder: the engine's own attempt stages on the same generator, again until the
//        layout is of a wanted kind and not hopeless (collection/hopeless_layout.h); the clues
//        are then in layout order;
//      any: the kind (rand() mod the number of wanted kinds, lowest first; no draw for one
//        kind); for an odd count on the half turn or both mirrors the centre; then orbits one
//        at a time, rand() mod the number of untaken orbits that fit in the givens still to
//        place (the centre is never one of them on those two kinds), orbits counted in the
//        order of their first cell in row order. A layout that comes to givens still to place
//        and no orbit that fits, or that is hopeless, is drawn again from the centre step.
//        For a mirror an odd count so ends with an odd number of axis cells;
//      pattern: the pattern's cells, its one kind;
//      then (any and pattern) the digits: cell by cell in row order, rand() mod the number of
//      digits that no given before it in its row, column or box holds, taken lowest first;
//      when a cell has none, every digit is cleared and the digits are drawn again from the
//      first cell. The clues are then in row order, as `check` takes a puzzle line's givens.
//   2. each step is one change, then a solve check:
//      builder and pattern: a digit change;
//      any: rand() mod 2: 0 an orbit swap, 1 a digit change.
//      A digit change changes one or two clue digits: rand() mod 2 + 1 is the count, then per
//      change rand() mod (the clue count) picks the clue (in layout order, or row order) and
//      rand() mod (the digits that neither it nor any clue in its units holds) its new digit,
//      lowest first; a clue with no such digit stays as it is, and the next is drawn.
//      An orbit swap: rand() mod (the given orbits that share their size with an empty orbit)
//      picks the orbit to empty, rand() mod (the empty orbits of that size) the one to fill,
//      both in orbit order; a swap that leaves the layout hopeless is undone at once, before
//      any digit is drawn; otherwise the new cells take digits in row order as in step 1, and
//      a cell that finds none undoes the swap there. An undone swap changed nothing.
//      The solve check runs from the clues (check_clash_free_clues, the attempt path's check);
//      the change stays when the check leaves no more empty cells than before (a
//      contradiction counts as 81 empty, and so does a completed grid that is not one valid
//      solution of one puzzle), otherwise it goes back. A step counts as a check even when
//      it changed nothing (then the solve check is not run);
//   3. after 3,000 checks without fewer empty cells, the next restart.
// A completed puzzle is kept as the search keeps one: the shape's givens, completed by the
// check, with one solution (judges/solution_counter.h). When its rating is below the
// filter's lowest level, the climb goes on from it with the same steps, while the puzzle
// stays completed, unique and no harder than the highest level, and keeps a change whose key
// is no lower: the level, then the score (builder) or the steps of the hardest technique it
// needs (any and pattern: naked singles for easy, pairs, triples, X-wing rounds); 3,000
// checks without a higher key end in a restart. A completed puzzle above the highest level,
// or not minimal when only minimal ones count, also ends in a restart.
// On the ladder's levels (filter.ladder_levels: the check judges, the ladder rates) it is the
// same with the ladder's rating (judges/ladder.h) in place of the check's: the ladder's level
// decides, and the key is the ladder's level, then its scale, then the steps of its hardest
// technique, on every layout mode; a change stays only while the check still completes the
// puzzle with one solution. (With filter.ladder, the ladder judges alone: a change stays
// while the puzzle has one solution and the ladder completes it.)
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
