/*
 * Works out which mirrors or half turn a layout of givens has, and which cells those symmetries
 * tie together, all through the one cell mapping in `mirrored`. Each mapping undoes itself, so
 * applying it once reaches every partner.
 */
#include "puzzle/layout_symmetry.h"

namespace {

// Where kind k's single symmetry (0, 1 or 2) carries cell i.
int mirrored(int i, int k) {
    const int r = i / 9, c = i % 9;
    switch (k) {
        case 0: return r * 9 + (8 - c);
        case 1: return (8 - r) * 9 + c;
        default: return (8 - r) * 9 + (8 - c);
    }
}

bool has_symmetry(const cell_grid& givens, int k) {
    for (int i = 0; i < cell_count; ++i) {
        if ((givens[i] != 0) != (givens[mirrored(i, k)] != 0)) return false;
    }
    return true;
}

}  // namespace

int layout_kind_of(const cell_grid& givens) {
    int found = -1, count = 0;
    for (int k = 0; k < 3; ++k) {
        if (has_symmetry(givens, k)) found = k, ++count;
    }
    // Any two of the mappings combine into the third, so `count` is 0, 1 or 3.
    return count > 1 ? 3 : found;
}

int symmetry_kind_of(const puzzle_entry& puzzle) {
    const bool stated = puzzle.layout_kind >= 0 && puzzle.layout_kind <= 3 && !puzzle.maker_pattern;
    return stated ? puzzle.layout_kind : layout_kind_of(puzzle.givens);
}

int orbit_of(int cell, int kind, int (&cells)[4]) {
    int n = 0;
    const auto add = [&](int i) {
        // A cell on an axis maps to itself: under kind 3, cell 4 yields 4, 4, 76, 76, and only 4
        // and 76 are kept.
        for (int j = 0; j < n; ++j) {
            if (cells[j] == i) return;
        }
        cells[n++] = i;
    };
    add(cell);
    if (kind == no_symmetry_kind) return n;
    if (kind == 3) {
        add(mirrored(cell, 0));
        add(mirrored(cell, 1));
        add(mirrored(cell, 2));
    } else {
        add(mirrored(cell, kind));
    }
    return n;
}
