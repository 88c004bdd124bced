#include "puzzle/collection_stream.h"

#include <cstring>

#include "candidates/clue_digits.h"
#include "search/attempt_loop.h"
#include "search/random.h"
#include "search/shared_state.h"
#include "search/validate_solution.h"
#include "solver/solve_check.h"

void prepare_stream_searches() {
    clue_total = 20;
    searching.store(1, std::memory_order_release);
}

void record_solved_attempt(std::uint8_t w, collection_record& out) {
    worker_slot& s = slot[w];
    out.kind = s.layout_kind;
    std::memcpy(out.solution, s.grid, sizeof out.solution);
    std::memset(out.puzzle, 0, sizeof out.puzzle);
    clue clues[81];
    for (std::uint8_t n = 0; n < clue_total; ++n) {
        const std::uint8_t r = s.clue_row[n], c = s.clue_col[n];
        clues[n] = {r, c, s.grid[r][c]};
        out.puzzle[r * 9 + c] = s.grid[r][c];
    }
    // The same start as the attempt's own check: the clues placed in layout order.
    place_clues(clues, clue_total, w);
    s.outcome = 0;
    s.remaining = static_cast<std::uint8_t>(81 - clue_total);
    out.profile = solve_profile{};
    solve_check(w, &out.profile);
}

bool search_stream(std::int64_t stream, std::int32_t stream_seed, std::uint8_t kinds, std::uint8_t w,
                   const std::atomic<bool>& stop, std::atomic<std::uint64_t>& attempts, collection_record& out) {
    seed_random(worker_seed(stream_seed, 0), w);
    for (std::uint64_t n = 1;; ++n) {
        if (stop.load(std::memory_order_relaxed)) return false;
        run_attempt_stages(w);
        attempts.fetch_add(1, std::memory_order_relaxed);
        const worker_slot& s = slot[w];
        // A solved grid that is not a valid solution is discarded, as clue20 discards such
        // a winner; the stream goes on.
        if (s.outcome != 1 || ((kinds >> s.layout_kind) & 1) == 0 || !validate_solution(w)) continue;
        out.stream = stream;
        out.seed = stream_seed;
        out.attempts = n;
        record_solved_attempt(w, out);
        return true;
    }
}
