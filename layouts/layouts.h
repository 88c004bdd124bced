// The layouts room (layouts/): where the clue cells of an attempt lie.
//
// Each builder writes entries 0..clue_total-1 of slot w's clue_row/clue_col with distinct cells
// whose set is symmetric for its kind, in a fixed layout order, drawing from worker w's
// generator. Nothing else of the slot is written, and `searching` is never read.
//
//   kind 0  layout_mirror_lr      partner of (r, c) is (r, 8-c)
//   kind 1  layout_mirror_tb      partner of (r, c) is (8-r, c)
//   kind 2  layout_half_turn      partner of (r, c) is (8-r, 8-c); never the centre cell
//   kind 3  layout_double_mirror  (r, c), (r, 8-c), (8-r, c), (8-r, 8-c); none in row/column 4
#pragma once

#include <cstdint>

void layout_mirror_lr(std::uint8_t w);
void layout_mirror_tb(std::uint8_t w);
void layout_half_turn(std::uint8_t w);
void layout_double_mirror(std::uint8_t w);

// Draws the layout kind (draw_random(w) % 4, state/random.h), stores it in slot w's
// layout_kind and runs its builder.
void build_layout(std::uint8_t w);
