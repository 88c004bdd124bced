#include "search/engine.h"

#include "search/attempt_loop.h"
#include "search/random.h"
#include "search/shared_state.h"

void start_solo_worker(std::int32_t base, std::uint8_t w) {
    clue_total = 20;
    seed = base;
    for (std::uint8_t i = 0; i < worker_count; ++i) done[i] = 0;
    searching.store(1, std::memory_order_release);
    seed_random(worker_seed(base, w), w);
}

static_assert(engine_workers == worker_count);

attempt_outcome last_outcome(std::uint8_t w) { return static_cast<attempt_outcome>(slot[w].outcome); }
