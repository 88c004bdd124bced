// Searching one stream of a collection: one worker, seeded as `replay --seed SEED --worker 0`
// seeds it, running on any slot, until its first solved attempt of a wanted layout kind.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "collection/collection_format.h"

// Sets what every stream search reads and nobody writes while they run: the clue count
// and a raised `searching` flag. Call before starting the searches.
void prepare_stream_searches();

// Where a stream stands between two attempts: the attempts it has made and the draws its
// generator made for them. A stream started there goes on exactly as if it had never
// stopped, since its generator jumps straight to that draw.
struct stream_position {
    std::uint64_t attempts = 0;
    std::uint64_t draws = 0;
};

// Told where a stream stands, at most about once a second while it runs and once more when
// it is stopped, so that a run can keep the position and resume from it.
using stream_checkpoint = std::function<void(const stream_position&)>;

// Runs stream `stream` with seed `stream_seed` on slot w, from `from` (the start, unless
// resumed). Returns true with `out` filled at its first solved attempt that `filter`
// counts (out.attempts counts from the stream's start), and `next`, when given, where the
// stream goes on from for its next one; returns false, with `out` left alone, as soon as
// `stop` is seen raised (it is looked at before every attempt). Each attempt made here adds
// one to `attempts`.
bool search_stream(std::int64_t stream, std::int32_t stream_seed, const stream_filter& filter, std::uint8_t w,
                   const std::atomic<bool>& stop, std::atomic<std::uint64_t>& attempts, collection_record& out,
                   const stream_position& from = {}, const stream_checkpoint& checkpoint = {},
                   stream_position* next = nullptr);

// The record of the solved attempt in slot w, with the solve check run again from its
// clues (in layout order, as the attempt placed them) to take the profile, its rating, the
// ladder's level, scale and hardest technique, its score and whether it is minimal.
// Leaves the slot as that check leaves it.
void record_solved_attempt(std::uint8_t w, collection_record& out);
