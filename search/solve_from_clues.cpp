#include <cstring>

#include "candidates/candidate_model.h"
#include "candidates/clue_digits.h"
#include "layouts/layouts.h"
#include "search/engine.h"
#include "search/engine_testing.h"
#include "solver/solve_check.h"
#include "state/shared_state.h"

void prepare_solve_check(std::uint8_t w) {
    slot[w].outcome = 0;
    slot[w].remaining = static_cast<std::uint8_t>(81 - clue_total);
}

void run_solve_check(std::uint8_t w, solve_profile* profile) {
    prepare_solve_check(w);
    solve_check(w, profile);
}

namespace {

// Leaves slot w as an attempt leaves it just before its solve check, for these clues in
// this layout order: clue_total set to their number (written only when it changes), the
// slot reset, the clues placed with their digits ruled out for their empty peers,
// layout_kind stored, and the check readied.
void set_up_from_clues(std::span<const clue> clues, std::uint8_t layout_kind, std::uint8_t w) {
    // The clue count is shared by every slot: written only when it changes, so that threads
    // setting up their own slots for puzzles of the count already set share no write.
    const auto count = static_cast<std::uint8_t>(clues.size());
    if (clue_total != count) clue_total = count;
    place_clues(clues.data(), count, w);
    slot[w].layout_kind = layout_kind;
    prepare_solve_check(w);
}

}  // namespace

void play_attempt_clues(std::uint8_t w) {
    reset_slot(w);
    build_layout(w);
    slot[w].outcome = 0;
    assign_clue_digits(0, w);
}

solve_check_result check_from_clues(std::span<const clue> clues, std::uint8_t layout_kind, std::uint8_t w) {
    solve_check_result result;
    set_up_from_clues(clues, layout_kind, w);
    solve_check(w, &result.profile);
    const worker_slot& s = slot[w];
    result.outcome = static_cast<attempt_outcome>(s.outcome);
    result.remaining = s.remaining;
    std::memcpy(result.grid.cells, s.grid, sizeof result.grid.cells);
    return result;
}
