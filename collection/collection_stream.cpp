#include "collection/collection_stream.h"

#include <chrono>

#include "judges/ladder.h"
#include "search/engine.h"

void prepare_stream_searches() { prepare_stream_workers(); }

void record_solved_attempt(std::uint8_t w, collection_record& out) {
    const attempt_view v = view_attempt(w);
    out.kind = v.layout_kind;
    out.solution = v.grid;
    out.puzzle = givens_of(std::span<const clue>(v.clues, v.clue_count));
    set_rated_fields(out);
    out.profile = check_from_clues(std::span<const clue>(v.clues, v.clue_count), out.kind, w).profile;
}

bool search_stream(std::int64_t stream, std::int32_t stream_seed, const stream_filter& filter, std::uint8_t w,
                   const std::atomic<bool>& stop, std::atomic<std::uint64_t>& attempts, collection_record& out,
                   const stream_position& from, const stream_checkpoint& checkpoint, stream_position* next) {
    using clock = std::chrono::steady_clock;
    const std::uint32_t seed_value = worker_seed(stream_seed, 0);
    seed_stream(seed_value, from.draws, w);
    auto last_checkpoint = clock::now();
    const auto position = [&](std::uint64_t made) { return stream_position{made, stream_draws(seed_value, w)}; };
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
        const attempt_outcome outcome = run_stream_attempt(w);
        attempts.fetch_add(1, std::memory_order_relaxed);
        // Nearly every attempt ends here; only a solved one is looked at whole.
        if (outcome != outcome_solved) continue;
        const attempt_view v = view_attempt(w);
        // A solved grid that is not a valid solution is discarded, as clue20 discards such
        // a winner; the stream goes on.
        if (((filter.kinds >> v.layout_kind) & 1) == 0 || !valid_solution(v.grid)) continue;
        // The rating and minimality are taken from the clues alone, so a solve that does not
        // count leaves the slot as the attempt left it and the stream goes on exactly as
        // replay runs it.
        if (filter.min_rating != rating_level::singles || filter.max_rating != rating_level::beyond ||
            filter.minimal_only || filter.ladder_levels) {
            const cell_grid givens = givens_of(std::span<const clue>(v.clues, v.clue_count));
            if (filter.ladder_levels) {
                const ladder_level level = ladder_rate(givens).level;
                if (level < filter.ladder_lo || level > filter.ladder_hi) continue;
            } else {
                const rating_level level = rate_puzzle(givens).level;
                if (level < filter.min_rating || level > filter.max_rating) continue;
            }
            int removable[cell_count];
            if (filter.minimal_only && removable_clues(givens, removable) != 0) continue;
        }
        out.stream = stream;
        out.seed = stream_seed;
        out.attempts = n;
        record_solved_attempt(w, out);
        if (next) *next = position(n);
        return true;
    }
}
