/*
 * Finds the layout kind of a puzzle from which of its cells are filled, unless the entry already
 * states one.
 */
#include "puzzle/givens_symmetry.h"

namespace {

// Whether every filled cell's image under `image` is filled too.
template <typename Image>
bool keeps(const cell_grid& givens, Image image) {
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            // Checking one direction is enough: each image used here is its own inverse, so a
            // filled cell facing an empty one is met from its own side.
            if (givens[r * 9 + c] != 0 && givens[image(r, c)] == 0) return false;
        }
    }
    return true;
}

}  // namespace

int givens_symmetry(const cell_grid& givens) {
    const bool left_right = keeps(givens, [](int r, int c) { return r * 9 + 8 - c; });
    const bool top_bottom = keeps(givens, [](int r, int c) { return (8 - r) * 9 + c; });
    if (left_right && top_bottom) return 3;
    if (left_right) return 0;
    if (top_bottom) return 1;
    if (keeps(givens, [](int r, int c) { return (8 - r) * 9 + 8 - c; })) return 2;
    return -1;
}

int layout_kind_of(const puzzle_entry& entry) {
    // A negative kind means that none was stated.
    return entry.layout_kind >= 0 ? entry.layout_kind : givens_symmetry(entry.givens);
}
