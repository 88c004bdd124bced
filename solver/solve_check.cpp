#include "solver/solve_check.h"

#include "candidates/candidate_model.h"
#include "state/shared_state.h"
#include "solver/boards.h"

// Test hooks, declared in search/engine_testing.h (the solve check itself runs the
// in-step forms in solver/boards.h).
// On a slot handed in from outside: resync the derived state (lists then count as possibly
// lagging, so every empty peer is rebuilt) and place as the check does.
bool place_digit(std::uint8_t row, std::uint8_t col, std::uint8_t digit, std::uint8_t w) {
    boards::sync_boards(w);
    return boards::place(static_cast<std::uint8_t>(row * 9 + col), digit, w);
}

void exclude_digit(std::uint8_t row, std::uint8_t col, std::uint8_t digit, std::uint8_t w) {
    worker_slot& s = slot[w];
    if (s.grid[row][col] != 0) return;
    s.ban[row][col][digit - 1] = 1;
    rebuild_candidates(row, col, w);
}

namespace {

std::uint16_t count_ban_marks(std::uint8_t w) {
    std::uint16_t n = 0;
    for (const auto& row : slot[w].ban) {
        for (const auto& cell : row) {
            for (const std::uint8_t mark : cell) n += mark;
        }
    }
    return n;
}

// Runs one technique and records its effect in the profile.
[[gnu::noinline]] void run_recorded(void (*fn)(std::uint8_t), technique t, solve_profile* profile,
                                    std::uint8_t w) {
    const std::uint8_t remaining_before = slot[w].remaining;
    const std::uint16_t marks_before = count_ban_marks(w);
    fn(w);
    profile->placed[t] += static_cast<std::uint16_t>(remaining_before - slot[w].remaining);
    profile->ruled_out[t] += static_cast<std::uint16_t>(count_ban_marks(w) - marks_before);
}

// Runs one technique, recording its effect when a profile is kept; without one, a direct
// call once this is inlined.
inline void run_technique(void (*fn)(std::uint8_t), technique t, solve_profile* profile, std::uint8_t w) {
    if (profile == nullptr) {
        fn(w);
        return;
    }
    run_recorded(fn, t, profile, w);
}

// The passes, on a slot whose dead-cell test has passed.
void run_passes(std::uint8_t w, solve_profile* profile) {
    worker_slot& s = slot[w];
    for (std::uint8_t pass = 0; pass < 9; ++pass) {
        if (profile != nullptr) profile->passes = static_cast<std::uint8_t>(pass + 1);
        const std::uint8_t before = s.remaining;
        run_technique(boards::hidden_singles_in_step, technique_hidden_singles, profile, w);
        if (s.outcome != outcome_stuck) return;
        if (s.remaining == 0) {
            s.outcome = outcome_solved;
            return;
        }
        // These only rule digits out.
        run_technique(boards::naked_pairs_in_step, technique_naked_pairs, profile, w);
        run_technique(boards::naked_triples_in_step, technique_naked_triples, profile, w);
        run_technique(boards::x_wing_in_step, technique_x_wing, profile, w);
        run_technique(boards::naked_singles_in_step, technique_naked_singles, profile, w);
        if (s.outcome != outcome_stuck) return;
        if (s.remaining == 0) {
            s.outcome = outcome_solved;
            return;
        }
        // Only placements count as progress.
        if (s.remaining == before) {
            s.outcome = outcome_stuck;
            return;
        }
    }
    // Out of passes: the caller's 0 stays.
}

}  // namespace

void solve_check(std::uint8_t w, solve_profile* profile) {
    // The dead-cell test; when it passes, every empty cell's list is current and the boards
    // are in step from here on.
    if (boards::find_dead_cell_and_sync(w)) {
        slot[w].outcome = outcome_contradiction;
        return;
    }
    run_passes(w, profile);
}

void solve_check_assigned(std::uint8_t w) {
    if (boards::find_dead_cell_from_units(w)) {
        slot[w].outcome = outcome_contradiction;
        return;
    }
    run_passes(w, nullptr);
}
