// The training run of the profile-guided build (CLUE20_PGO=GENERATE, see CMakeLists.txt):
// fixed work through the engine's face, always the same, so that the same sources give the
// same profile. First the work of `clue20-tool bench --seed 1 --worker 0 --attempts 100000`
// (streams: bench, generate), then as many attempts of worker 1 of the same cycle as a
// search cycle's worker runs them (clue20, trace, replay). Engine code the training never
// reaches is compiled as it would be without a profile.
#include <cstdint>
#include <cstdio>

#include "search/engine.h"

int main() {
    constexpr std::int32_t base = 1;
    constexpr int attempts = 100000;
    start_solo_worker(base, 0);
    std::uint64_t solved = 0;
    for (int n = 0; n < attempts; ++n) solved += run_stream_attempt(0) == outcome_solved;
    start_solo_worker(base, 1);
    for (int n = 0; n < attempts; ++n) {
        // A solve stops the worker; the training goes on from a fresh start.
        if (run_attempt(1)) {
            ++solved;
            start_solo_worker(base + n, 1);
        }
    }
    std::printf("training: %d + %d attempts, %llu solved\n", attempts, attempts,
                static_cast<unsigned long long>(solved));
    return 0;
}
