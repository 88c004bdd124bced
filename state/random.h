// Each worker's own pseudo-random generator: PCG64 as pcg-cpp defines it (128-bit state,
// period 2^128), seeded with the worker's 32-bit seed value. Its cycle is so long that the
// streams of any two seeds never come near each other, so no two workers, and no two
// streams of a collection, ever fall into step and repeat each other's attempts.
//   draw = the high 32 bits of the next 64-bit output
// A random choice among k things is draw_random(w) % k.
#pragma once

#include <cstdint>

#include "state/shared_state.h"

// Seeds worker w's generator; drops any script.
inline void seed_random(std::uint32_t value, std::uint8_t w) {
    worker_rng[w] = random_state{pcg64(value), nullptr, 0};
}

// Moves worker w's generator `draws` draws ahead in O(log draws) steps, as if it had made
// them: a stream resumes mid-way from its seed and the draws it had made.
inline void skip_random(std::uint64_t draws, std::uint8_t w) { worker_rng[w].g.advance(draws); }

// Draws worker w's generator has made since it was seeded with `value`.
inline std::uint64_t draws_since_seed(std::uint32_t value, std::uint8_t w) {
    return static_cast<std::uint64_t>(worker_rng[w].g - pcg64(value));
}

// Makes worker w's next `count` draws return `values` in order (a test seam); afterwards
// the generator continues from its own state, which the script leaves untouched.
inline void script_random(const std::uint32_t* values, std::uint32_t count, std::uint8_t w) {
    worker_rng[w].script = values;
    worker_rng[w].script_left = count;
}

// Next value, 0..2^32-1, from worker w's generator.
inline std::uint32_t draw_random(std::uint8_t w) {
    random_state& r = worker_rng[w];
    if (r.script_left != 0) [[unlikely]] {
        --r.script_left;
        return *r.script++;
    }
    return static_cast<std::uint32_t>(r.g.next_output() >> 32);
}
