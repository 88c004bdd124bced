#include "puzzle/collection_stream.h"

#include <chrono>
#include <cstring>

#include "candidates/clue_digits.h"
#include "puzzle/solve_from_clues.h"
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
    const worker_slot& s = slot[w];
    out.kind = s.layout_kind;
    std::memcpy(out.solution, s.grid, sizeof out.solution);
    std::memset(out.puzzle, 0, sizeof out.puzzle);
    clue clues[81];
    const std::uint8_t count = clue_total;
    for (std::uint8_t n = 0; n < count; ++n) {
        const std::uint8_t r = s.clue_row[n], c = s.clue_col[n];
        clues[n] = {r, c, s.grid[r][c]};
        out.puzzle[r * 9 + c] = s.grid[r][c];
    }
    out.rating = rate_puzzle(out.puzzle).level;
    out.profile = solve_profile{};
    solve_from_clues(std::span<const clue>(clues, count), out.kind, w, &out.profile);
}

bool search_stream(std::int64_t stream, std::int32_t stream_seed, const stream_filter& filter, std::uint8_t w,
                   const std::atomic<bool>& stop, std::atomic<std::uint64_t>& attempts, collection_record& out,
                   const stream_position& from, const stream_checkpoint& checkpoint) {
    using clock = std::chrono::steady_clock;
    const std::uint32_t seed_value = worker_seed(stream_seed, 0);
    seed_random(seed_value, w);
    skip_random(from.draws, w);
    auto last_checkpoint = clock::now();
    const auto position = [&](std::uint64_t made) { return stream_position{made, draws_since_seed(seed_value, w)}; };
    for (std::uint64_t n = from.attempts + 1;; ++n) {
        if (stop.load(std::memory_order_relaxed)) {
            if (checkpoint && n > from.attempts + 1) checkpoint(position(n - 1));
            return false;
        }
        // The clock is read every 16384 attempts (a few hundredths of a second).
        if (checkpoint && (n & 0x3FFF) == 0) {
            const auto now = clock::now();
            if (now - last_checkpoint >= std::chrono::seconds(1)) {
                checkpoint(position(n - 1));
                last_checkpoint = now;
            }
        }
        run_attempt_stages(w);
        attempts.fetch_add(1, std::memory_order_relaxed);
        const worker_slot& s = slot[w];
        // A solved grid that is not a valid solution is discarded, as clue20 discards such
        // a winner; the stream goes on.
        if (s.outcome != outcome_solved || ((filter.kinds >> s.layout_kind) & 1) == 0 || !validate_solution(w)) {
            continue;
        }
        // The rating is taken from the clues alone, so a solve that does not count leaves
        // the slot as the attempt left it and the stream goes on exactly as replay runs it.
        if (filter.min_rating != rating_level::singles) {
            std::uint8_t givens[81] = {};
            for (std::uint8_t i = 0; i < clue_total; ++i) {
                const std::uint8_t r = s.clue_row[i], c = s.clue_col[i];
                givens[r * 9 + c] = s.grid[r][c];
            }
            if (rate_puzzle(givens).level < filter.min_rating) continue;
        }
        out.stream = stream;
        out.seed = stream_seed;
        out.attempts = n;
        record_solved_attempt(w, out);
        return true;
    }
}
