// A plain second engine, kept only as the yardstick of the real one.
//
// It holds one worker's slot as plain byte arrays, sets every ban mark one byte at a time,
// rebuilds a cell's list after every mark and scans every unit, cell and digit in the
// written order, with no derived state and no shortcut. It is slow on purpose: the real
// engine must produce, attempt by attempt, exactly what this one produces.
#pragma once

#include <cstdint>

#include <pcg_random.hpp>

namespace reference {

struct slot_state {
    std::uint8_t grid[9][9];
    std::uint8_t cand_count[9][9];
    std::uint8_t ban[9][9][9];
    std::uint8_t cand_list[9][9][9];
    std::uint8_t clue_row[81];
    std::uint8_t clue_col[81];
    std::uint8_t remaining;
    std::uint8_t outcome;
    std::uint8_t layout_kind;
    pcg64 rng;
};

// What one solve check did: passes started and, per technique in pass order (hidden
// singles, naked pairs, naked triples, X-wing, naked singles), digits placed and ban marks
// set.
struct check_profile {
    std::uint8_t passes;
    std::uint16_t placed[5];
    std::uint16_t ruled_out[5];
};

// A zeroed slot whose generator is seeded as worker w's in a cycle with base seed `base`.
void start(slot_state& s, std::int32_t base, std::uint8_t w);

// One whole attempt: reset, layout, clue digits, solve check. `profile` receives what the
// check did.
void run_attempt(slot_state& s, check_profile& profile);

// The stages one by one, for tests that look between them.
void reset_slot(slot_state& s);
void rebuild_candidates(std::uint8_t row, std::uint8_t col, slot_state& s);
void build_layout(slot_state& s);
void assign_clue_digits(std::uint8_t depth, slot_state& s);
void solve_check(slot_state& s, check_profile& profile);

}  // namespace reference
