#include "layouts/layouts.h"

#include "state/random.h"
#include "state/shared_state.h"

void build_layout(std::uint8_t w) {
    // The kind is drawn from the same stream as the builder's own draws, just before them.
    const std::uint8_t kind = static_cast<std::uint8_t>(draw_random(w) % 4);
    slot[w].layout_kind = kind;
    switch (kind) {
        case 0: layout_mirror_lr(w); break;
        case 1: layout_mirror_tb(w); break;
        case 2: layout_half_turn(w); break;
        default: layout_double_mirror(w); break;
    }
}
