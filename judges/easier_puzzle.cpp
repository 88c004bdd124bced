#include "judges/easier_puzzle.h"

#include <vector>

#include "judges/ladder_words.h"
#include "puzzle/layout_symmetry.h"

namespace {

struct orbit {
    int cells[4];
    int size;
};

// Whether `total` is a sum of the sizes of some of `orbits` other than orbit `skip`.
bool reachable(const std::vector<orbit>& orbits, std::size_t skip, int total) {
    std::vector<bool> sums(static_cast<std::size_t>(total) + 1, false);
    sums[0] = true;
    for (std::size_t o = 0; o < orbits.size(); ++o) {
        if (o == skip) continue;
        for (int s = total; s >= orbits[o].size; --s) {
            if (sums[static_cast<std::size_t>(s - orbits[o].size)]) sums[static_cast<std::size_t>(s)] = true;
        }
    }
    return sums[static_cast<std::size_t>(total)];
}

// How crowded an orbit's cells are: the givens in their rows, columns and boxes, counted
// cell by cell.
int crowding(const cell_grid& givens, const orbit& o) {
    int seen = 0;
    for (int k = 0; k < o.size; ++k) {
        const int r = o.cells[k] / 9, c = o.cells[k] % 9, box = r / 3 * 3 + c / 3;
        for (int i = 0; i < cell_count; ++i) {
            if (givens[i] == 0) continue;
            const int ir = i / 9, ic = i % 9;
            seen += (ir == r) + (ic == c) + (ir / 3 * 3 + ic / 3 == box);
        }
    }
    return seen;
}

// A candidate orbit: the puzzle with it added, and how crowded its cells were.
struct tried_orbit {
    easier_puzzle puzzle;
    int crowding = 0;
};

// Whether `a` is the better orbit to add than `b`: an easier puzzle on the ladder (lower
// level, then lower scale, or for puzzles that need guessing fewer cells left; then fewer
// steps of the hardest technique), then, since many orbits often leave a puzzle equally easy,
// the less crowded cells, so that the givens spread over the grid rather than fill its first
// rows. Equal in all of these, the earlier orbit stays (the caller's scan order).
bool better(const tried_orbit& a, const tried_orbit& b) {
    const ladder_result &x = a.puzzle.judged, &y = b.puzzle.judged;
    const std::uint32_t kx = ladder_easiest_key(x), ky = ladder_easiest_key(y);
    if (kx != ky) return kx < ky;
    const int sx = x.counts[static_cast<int>(x.hardest)], sy = y.counts[static_cast<int>(y.hardest)];
    if (sx != sy) return sx < sy;
    return a.crowding < b.crowding;
}

}  // namespace

bool add_givens(const cell_grid& givens, const cell_grid& solution, int kind, int target, easier_puzzle& out,
                std::string& error) {
    int have = 0;
    for (const std::uint8_t v : givens) have += v != 0;
    if (target < have) {
        error = "the puzzle has " + std::to_string(have) + " givens already, more than " + std::to_string(target);
        return false;
    }
    if (target > cell_count) {
        error = std::to_string(target) + " givens: a grid holds at most 81";
        return false;
    }
    // The empty orbits, each once, from its earliest cell.
    std::vector<orbit> orbits;
    bool seen[cell_count] = {};
    for (int i = 0; i < cell_count; ++i) {
        if (seen[i] || givens[i] != 0) continue;
        orbit o{};
        o.size = orbit_of(i, kind, o.cells);
        for (int k = 0; k < o.size; ++k) seen[o.cells[k]] = true;
        orbits.push_back(o);
    }
    if (!reachable(orbits, orbits.size(), target - have)) {
        error = std::to_string(target) + " givens cannot be reached by adding whole symmetric orbits of the " +
                layout_kind_name(static_cast<std::uint8_t>(kind)) + " layout to its " + std::to_string(have);
        return false;
    }
    out.givens = givens;
    out.judged = ladder_rate(out.givens);
    while (have < target) {
        std::size_t best = orbits.size();
        tried_orbit best_orbit;
        // Orbits in the order of their earliest cell, row by row; a later one replaces the best
        // only when it is strictly better, so ties go to the earliest.
        for (std::size_t o = 0; o < orbits.size(); ++o) {
            const int left = target - have - orbits[o].size;
            if (left < 0 || !reachable(orbits, o, left)) continue;
            tried_orbit tried{{out.givens, {}}, crowding(out.givens, orbits[o])};
            for (int k = 0; k < orbits[o].size; ++k) {
                tried.puzzle.givens[orbits[o].cells[k]] = solution[orbits[o].cells[k]];
            }
            tried.puzzle.judged = ladder_rate(tried.puzzle.givens);
            if (best == orbits.size() || better(tried, best_orbit)) best = o, best_orbit = tried;
        }
        have += orbits[best].size;
        out = best_orbit.puzzle;
        orbits.erase(orbits.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return true;
}
