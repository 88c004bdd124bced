/*
 * Readies slots for attempts run outside a search cycle and copies what an attempt left in its
 * slot out as a value. The shared clue count and `searching` must be set before any attempt runs.
 */
#include "search/engine.h"

#include <cstring>

#include "search/engine_testing.h"
#include "state/random.h"
#include "state/shared_state.h"

void start_solo_worker(std::int32_t base, std::uint8_t w) {
    clue_total = search_clue_count;
    seed = base;
    // Clears the flags of all workers, not just w's, so no other worker may be searching
    // meanwhile.
    for (std::uint8_t i = 0; i < worker_count; ++i) done[i] = 0;
    searching.store(1, std::memory_order_release);
    seed_random(worker_seed(base, w), w);
}

attempt_outcome last_outcome(std::uint8_t w) { return static_cast<attempt_outcome>(slot[w].outcome); }

void prepare_stream_workers() {
    clue_total = search_clue_count;
    searching.store(1, std::memory_order_release);
}

void seed_stream(std::uint32_t value, std::uint64_t draws, std::uint8_t w) {
    seed_random(value, w);
    skip_random(draws, w);
}

std::uint64_t stream_draws(std::uint32_t value, std::uint8_t w) { return draws_since_seed(value, w); }

attempt_view view_attempt(std::uint8_t w) {
    const worker_slot& s = slot[w];
    attempt_view v;
    v.layout_kind = s.layout_kind;
    v.outcome = static_cast<attempt_outcome>(s.outcome);
    // The count is shared, not kept per slot: take the view before a check with another number of
    // clues changes it.
    v.clue_count = clue_total;
    for (std::uint8_t n = 0; n < clue_total; ++n) {
        const std::uint8_t r = s.clue_row[n], c = s.clue_col[n];
        v.clues[n] = {r, c, s.grid[r][c]};
    }
    // Cells are copied row by row, so row 2, column 3 lands at index 2 * 9 + 3 = 21.
    std::memcpy(v.grid.cells, s.grid, sizeof v.grid.cells);
    return v;
}

attempt_view draw_attempt_clues(std::uint8_t w) {
    play_attempt_clues(w);
    return view_attempt(w);
}
