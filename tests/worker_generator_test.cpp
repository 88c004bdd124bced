// A worker's generator steps as pcg64 itself does: its own step (worker_generator::next_output)
// against pcg64's operator(), output by output, and the state they leave.
#include <gtest/gtest.h>

#include <cstdint>

#include "state/random.h"
#include "state/shared_state.h"

TEST(WorkerGenerator, StepsAsPcg64Does) {
    // Seeds at the ends of the 32-bit range and in between; over a million steps each, the
    // low half's sum carries into the high half about half the time.
    for (const std::uint32_t value : {0u, 1u, 9241u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        pcg64 plain(value);
        worker_generator own(pcg64{value});
        for (int n = 1; n <= 1'000'000; ++n) {
            const std::uint64_t expected = plain();
            if (own.next_output() != expected) FAIL() << "seed " << value << ", output " << n;
        }
        EXPECT_TRUE(own == plain) << "seed " << value << ": the state after a million steps";
    }
}

TEST(WorkerGenerator, DrawsAreTheHighHalvesOfItsOutputs) {
    seed_random(77u, 0);
    pcg64 plain(77u);
    for (int n = 0; n < 1000; ++n) ASSERT_EQ(draw_random(0), static_cast<std::uint32_t>(plain() >> 32)) << n;
    EXPECT_EQ(draws_since_seed(77u, 0), 1000u);
}
