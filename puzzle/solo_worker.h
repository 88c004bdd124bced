// Running one worker alone, exactly as it would run in a search cycle: for the commands
// that replay, trace or measure a worker, and for the tests.
#pragma once

#include <cstdint>

// Sets up worker w as in a search cycle with base seed `base`: clue count 20, `seed` =
// base, `searching` raised, done flags clear, and the worker's generator seeded as the
// cycle would seed it. The other slots are not touched.
void start_solo_worker(std::int32_t base, std::uint8_t w);
