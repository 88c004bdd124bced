// The solve check's derived state (solver/boards.h) against a fresh count, technique by
// technique, on real attempts.
//
// Each attempt runs twice in lockstep: on the attempt path (masked clue digits, no ban or
// list bytes) and on the byte path (assign_clue_digits, the byte-keeping check). After the
// dead-cell test and after every technique of every pass, the byte path's derived state
// must equal what a fresh sync computes from its bytes, and the attempt path's must equal
// the byte path's, with the same grid, counts and remaining count.
#include <gtest/gtest.h>

#include <string>

#include "candidates/candidate_model.h"
#include "candidates/clue_digits.h"
#include "layouts/layouts.h"
#include "search/attempt_loop.h"
#include "state/random.h"
#include "state/shared_state.h"
#include "solver/boards.h"
#include "solver/solve_check.h"
#include "search/engine_testing.h"

namespace {

constexpr std::uint8_t masked_w = 3, bytes_w = 4, fresh_w = 5;

// A cell's open digits as the slot keeps them: with current lists an empty cell's list mask,
// otherwise open_digits.
std::uint16_t open_of(const worker_slot& s, std::uint8_t cell) {
    if (!s.lists_current) return s.open_digits[cell];
    return grid_at(s, cell) == 0 ? s.list_mask[cell] : 0;
}

// The first difference in derived state (and in what it is derived from), or "".
std::string derived_difference(const worker_slot& a, const worker_slot& b) {
    for (std::uint8_t cell = 0; cell < 81; ++cell) {
        const std::string at = " of cell " + std::to_string(cell);
        if (grid_at(a, cell) != grid_at(b, cell)) return "grid" + at;
        if (count_at(a, cell) != count_at(b, cell)) return "count" + at;
        if (a.list_mask[cell] != b.list_mask[cell]) return "list mask" + at;
        if (open_of(a, cell) != open_of(b, cell)) return "open digits" + at;
    }
    for (std::uint8_t unit = 0; unit < 27; ++unit) {
        if (a.open_counts[unit] != b.open_counts[unit]) return "open counts of unit " + std::to_string(unit);
    }
    for (std::uint8_t band = 0; band < 3; ++band) {
        const std::string at = " of band " + std::to_string(band);
        if (a.empty_cells[band] != b.empty_cells[band]) return "empty cells" + at;
        if (a.count_two[band] != b.count_two[band]) return "count-two board" + at;
        if (a.count_two_three[band] != b.count_two_three[band]) return "count-two-or-three board" + at;
        if (a.count_low[band] != b.count_low[band]) return "low-count board" + at;
        for (std::uint8_t d = 0; d < 9; ++d) {
            if (a.digit_cells[d][band] != b.digit_cells[d][band]) return "board of digit " + std::to_string(d + 1) + at;
        }
    }
    if (a.remaining != b.remaining) return "remaining";
    if (a.outcome != b.outcome) return "outcome";
    return "";
}

std::string grid_text_of(const worker_slot& s) {
    std::string text;
    for (std::uint8_t cell = 0; cell < 81; ++cell) text += static_cast<char>('0' + grid_at(s, cell));
    return text;
}

// The byte path's derived state counted afresh from its bytes.
std::string fresh_difference() {
    slot[fresh_w] = slot[bytes_w];
    boards::sync_boards(fresh_w);
    return derived_difference(slot[bytes_w], slot[fresh_w]);
}

void check_step(const std::string& where) {
    // The placement that fills the grid leaves everything else as it was; only the grid
    // and the counters are compared then.
    if (slot[bytes_w].remaining == 0) {
        ASSERT_EQ(grid_text_of(slot[masked_w]), grid_text_of(slot[bytes_w])) << where;
        ASSERT_EQ(slot[masked_w].outcome, slot[bytes_w].outcome) << where;
        ASSERT_EQ(slot[masked_w].remaining, 0) << where;
        return;
    }
    ASSERT_EQ(fresh_difference(), "") << where << " (byte path against a fresh count)";
    ASSERT_EQ(derived_difference(slot[masked_w], slot[bytes_w]), "") << where << " (attempt path against byte path)";
}

void prepare(std::uint8_t w, bool masked) {
    worker_slot& s = slot[w];
    if (masked) {
        begin_masked_attempt(w);
    } else {
        reset_slot(w);
    }
    build_layout(w);
    s.outcome = 0;
    if (masked) {
        assign_clue_digits_masked(0, w);
    } else {
        assign_clue_digits(0, w);
    }
    s.outcome = 0;
    s.remaining = static_cast<std::uint8_t>(81 - clue_total);
}

void run_case(std::int32_t base, int attempts) {
    start_solo_worker(base, masked_w);
    seed_random(worker_seed(base, masked_w), bytes_w);
    void (*const techniques[])(std::uint8_t) = {boards::hidden_singles_in_step, boards::naked_pairs_in_step,
                                                 boards::naked_triples_in_step, boards::x_wing_in_step,
                                                 boards::naked_singles_in_step};
    const char* const names[] = {"hidden singles", "naked pairs", "naked triples", "x-wing", "naked singles"};
    for (int n = 1; n <= attempts; ++n) {
        const std::string attempt = "seed " + std::to_string(base) + " attempt " + std::to_string(n);
        prepare(masked_w, true);
        prepare(bytes_w, false);
        const bool dead = boards::find_dead_cell_from_units(masked_w);
        ASSERT_EQ(dead, boards::find_dead_cell_and_sync(bytes_w)) << attempt;
        if (dead) continue;
        check_step(attempt + ", dead-cell test");
        if (::testing::Test::HasFatalFailure()) return;
        // The passes as the check runs them.
        for (int pass = 1; pass <= 9; ++pass) {
            const std::uint8_t before = slot[bytes_w].remaining;
            bool ended = false;
            for (int t = 0; t < 5 && !ended; ++t) {
                techniques[t](masked_w);
                techniques[t](bytes_w);
                check_step(attempt + ", pass " + std::to_string(pass) + ", " + names[t]);
                if (::testing::Test::HasFatalFailure()) return;
                const worker_slot& s = slot[bytes_w];
                ended = (t == 0 || t == 4) && (s.outcome != outcome_stuck || s.remaining == 0);
            }
            if (ended || slot[bytes_w].remaining == before) break;
        }
    }
}

}  // namespace

TEST(DerivedState, MatchesAFreshCountAfterEveryTechnique) {
    for (const std::int32_t base : {1, -7, 12345}) {
        run_case(base, 600);
        if (::testing::Test::HasFatalFailure()) return;
    }
}
