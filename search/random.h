// Each worker's own pseudo-random generator: the linear congruential generator of the
// program's home C runtime, so that a seed draws the same values there and here.
//   x = x * 214013 + 2531011 (mod 2^32), draw = (x >> 16) & 0x7FFF
// "rand() mod k" throughout the engine is draw_random(w) % k.
#pragma once

#include <cstdint>

#include "search/shared_state.h"

// Seeds worker w's generator; drops any script.
inline void seed_random(std::uint32_t value, std::uint8_t w) {
    slot[w].rng = random_state{value, nullptr, 0};
}

// Makes worker w's next `count` draws return `values` in order (a test seam); afterwards
// the generator continues from its own state, which the script leaves untouched.
inline void script_random(const std::uint16_t* values, std::uint32_t count, std::uint8_t w) {
    slot[w].rng.script = values;
    slot[w].rng.script_left = count;
}

// Next value, 0..32767, from worker w's generator.
inline std::uint32_t draw_random(std::uint8_t w) {
    random_state& g = slot[w].rng;
    if (g.script_left != 0) [[unlikely]] {
        --g.script_left;
        return *g.script++;
    }
    g.x = g.x * 214013u + 2531011u;
    return (g.x >> 16) & 0x7FFFu;
}
