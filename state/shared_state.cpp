/*
 * Defines the storage all workers use; being static, every slot starts zeroed.
 */
#include "state/shared_state.h"

worker_slot slot[slot_capacity];
random_state worker_rng[slot_capacity];
std::atomic<std::uint8_t> searching{0};
std::uint8_t clue_total = search_clue_count;
std::int32_t seed = 0;
std::uint8_t done[worker_count];
