#include "collection/collection_climb.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <span>

#include <pcg_random.hpp>

#include "collection/collection_check.h"
#include "collection/hopeless_layout.h"
#include "judges/ladder.h"
#include "judges/solution_counter.h"
#include "judges/units.h"
#include "puzzle/layout_symmetry.h"
#include "search/engine.h"

namespace {

constexpr std::uint8_t climb_clues = 20;

// The orbits of one layout kind: the cell sets its symmetry carries onto themselves, in the
// order of their first cell in row order (so orbit 0 holds r1c1). The centre r5c5 is the
// only orbit of one cell for the half turn and both mirrors; a mirror's axis cells are each
// an orbit of one.
struct orbit_table {
    std::uint8_t count = 0;
    std::uint8_t size[81] = {};
    std::uint8_t cells[81][4] = {};  // in row order within the orbit
    std::uint8_t of_cell[81] = {};   // the orbit a cell belongs to
};

const orbit_table& orbits_of_kind(std::uint8_t kind) {
    static const std::array<orbit_table, 4> tables = [] {
        std::array<orbit_table, 4> all;
        for (int k = 0; k < 4; ++k) {
            orbit_table& t = all[static_cast<std::size_t>(k)];
            bool seen[81] = {};
            for (int cell = 0; cell < 81; ++cell) {
                if (seen[cell]) continue;
                int orbit[4];
                const int n = orbit_of(cell, k, orbit);
                for (int i = 1; i < n; ++i) {  // the orbit's cells in row order
                    for (int j = i; j > 0 && orbit[j - 1] > orbit[j]; --j) std::swap(orbit[j - 1], orbit[j]);
                }
                for (int i = 0; i < n; ++i) {
                    seen[orbit[i]] = true;
                    t.cells[t.count][i] = static_cast<std::uint8_t>(orbit[i]);
                    t.of_cell[orbit[i]] = t.count;
                }
                t.size[t.count] = static_cast<std::uint8_t>(n);
                ++t.count;
            }
        }
        return all;
    }();
    return tables[kind];
}

constexpr std::uint8_t centre_cell = 40;

// One climb's state between checks: its generator, the layout and the clue digits in
// layout order, and which clues are peers of which. Off the builder's layouts the clues are
// in row order, `grid` holds their digits, and `given` marks the kind's orbits in use.
struct climber {
    std::uint8_t w = 0;
    std::uint32_t seed_value = 0;
    pcg64 g;
    std::uint8_t kind = 0;
    std::uint8_t clue_count = climb_clues;
    clue clues[81] = {};
    std::uint32_t peers[climb_clues] = {};  // builder: bit j of peers[i]: clue j shares a unit with clue i
    climb_shape shape;
    cell_grid grid = {};  // any and pattern: the givens' digits, 0 elsewhere
    bool given[81] = {};  // any: which orbits of the kind hold givens
    cell_grid judged = {};  // a climb the ladder judges: the puzzle it kept
};

std::uint32_t draw(climber& c) { return static_cast<std::uint32_t>(c.g() >> 32); }

std::uint64_t draws_made(const climber& c) { return static_cast<std::uint64_t>(c.g - pcg64(c.seed_value)); }

// A fresh layout with fresh clue digits, drawn by the engine's own attempt stages on slot w
// from the climb's generator, which then stands where those stages left it.
void draw_layout(climber& c, std::uint8_t kinds) {
    seed_stream(c.seed_value, draws_made(c), c.w);
    for (;;) {
        const attempt_view v = draw_attempt_clues(c.w);
        if ((kinds >> v.layout_kind & 1) == 0) continue;
        empty_line_pair pair;
        if (find_empty_line_pair(std::span<const clue>(v.clues, v.clue_count), pair)) continue;
        c.kind = v.layout_kind;
        for (std::uint8_t i = 0; i < climb_clues; ++i) c.clues[i] = v.clues[i];
        break;
    }
    c.g = pcg64(c.seed_value);
    c.g.advance(stream_draws(c.seed_value, c.w));
    for (std::uint8_t i = 0; i < climb_clues; ++i) {
        c.peers[i] = 0;
        for (std::uint8_t j = 0; j < climb_clues; ++j) {
            const clue& a = c.clues[i];
            const clue& b = c.clues[j];
            const bool shared = a.row == b.row || a.col == b.col || (a.row / 3 == b.row / 3 && a.col / 3 == b.col / 3);
            if (i != j && shared) c.peers[i] |= 1u << j;
        }
    }
}

struct digit_change {
    std::uint8_t clue;
    std::uint8_t old_digit;
};

// Changes one or two clue digits, each to a digit that neither it nor any peer clue holds;
// returns how many changed (a clue whose peers hold every other digit stays). The changes
// go to `undo` in the order made.
int change_digits(climber& c, digit_change (&undo)[2]) {
    const std::uint32_t count = draw(c) % 2 + 1;
    int made = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        const auto i = static_cast<std::uint8_t>(draw(c) % climb_clues);
        unsigned taken = 1u << (c.clues[i].digit - 1);
        for (std::uint32_t p = c.peers[i]; p != 0; p &= p - 1) taken |= 1u << (c.clues[std::countr_zero(p)].digit - 1);
        unsigned allowed = ~taken & 0x1FFu;
        if (allowed == 0) continue;
        for (std::uint32_t skip = draw(c) % static_cast<std::uint32_t>(std::popcount(allowed)); skip > 0; --skip) {
            allowed &= allowed - 1;
        }
        undo[made++] = {i, c.clues[i].digit};
        c.clues[i].digit = static_cast<std::uint8_t>(std::countr_zero(allowed) + 1);
    }
    return made;
}

void take_back(climber& c, const digit_change (&undo)[2], int made) {
    for (int k = made - 1; k >= 0; --k) c.clues[undo[k].clue].digit = undo[k].old_digit;
}

// ----- Off the builder's layouts: any layout of the kind's orbits, or a maker's pattern -----

// The grid's givens as clues in row order, the order `check` takes a puzzle line's givens in.
void gather_clues(climber& c) {
    std::uint8_t n = 0;
    for (std::uint8_t i = 0; i < 81; ++i) {
        if (c.grid[i] != 0) c.clues[n++] = {static_cast<std::uint8_t>(i / 9), static_cast<std::uint8_t>(i % 9), c.grid[i]};
    }
    c.clue_count = n;
}

// The digits that the givens sharing a unit with `cell` hold, as bits (digit d is bit d - 1).
unsigned peer_digits(const climber& c, int cell) {
    unsigned taken = 0;
    for (const std::uint8_t p : units.peer[cell]) {
        if (c.grid[p] != 0) taken |= 1u << (c.grid[p] - 1);
    }
    return taken;
}

// The digit of the k-th set bit of `allowed`, counted from the lowest.
std::uint8_t nth_digit(unsigned allowed, std::uint32_t k) {
    for (; k > 0; --k) allowed &= allowed - 1;
    return static_cast<std::uint8_t>(std::countr_zero(allowed) + 1);
}

// Gives the empty cell `cell` a digit that no given in its units holds: one draw, rand() mod
// the number of such digits, picks among them lowest first. False, with the cell left empty
// and nothing drawn, when its units hold all nine.
bool draw_digit(climber& c, int cell) {
    const unsigned allowed = ~peer_digits(c, cell) & 0x1FFu;
    if (allowed == 0) return false;
    c.grid[static_cast<std::size_t>(cell)] =
        nth_digit(allowed, draw(c) % static_cast<std::uint32_t>(std::popcount(allowed)));
    return true;
}

// Whether the orbits marked in `given` leave two lines of one band or stack without a given
// (collection/hopeless_layout.h): then no digits make a puzzle with one solution.
bool hopeless_orbits(const climber& c) {
    const orbit_table& t = orbits_of_kind(c.kind);
    clue cells[81];
    std::size_t n = 0;
    for (std::uint8_t o = 0; o < t.count; ++o) {
        if (!c.given[o]) continue;
        for (std::uint8_t k = 0; k < t.size[o]; ++k) {
            const std::uint8_t cell = t.cells[o][k];
            cells[n++] = {static_cast<std::uint8_t>(cell / 9), static_cast<std::uint8_t>(cell % 9), 1};
        }
    }
    empty_line_pair pair;
    return find_empty_line_pair(std::span<const clue>(cells, n), pair);
}

// Digits for every given cell of the layout, in row order, each drawn by draw_digit from
// the digits of the cells before it; when a cell's units already hold all nine, every digit
// is cleared and the draws begin again from the first cell.
void draw_layout_digits(climber& c, const bool (&cells)[81]) {
    for (;;) {
        c.grid = {};
        bool whole = true;
        for (int i = 0; i < 81 && whole; ++i) {
            if (cells[i]) whole = draw_digit(c, i);
        }
        if (whole) break;
    }
    gather_clues(c);
}

// A fresh layout and digits for a restart off the builder's layouts. For a pattern: its
// kind, its cells, and digits by draw_layout_digits. For any layout, drawn in this order:
//   1. the kind: rand() mod the number of wanted kinds picks one, lowest first (no draw when
//      one kind is wanted);
//   2. the orbits: for an odd count on the half turn or both mirrors, the centre first; then
//      orbit after orbit, rand() mod the number of orbits not yet taken that fit in the givens
//      still to place (never the centre on those two kinds, taken only by the odd count), in
//      orbit order; for the mirrors an odd count so ends with an odd number of axis cells. A
//      draw that comes to givens to place and no orbit that fits, or to a layout with two
//      clue-free rows in a band or columns in a stack, begins step 2 again;
//   3. the digits, by draw_layout_digits.
void draw_free_layout(climber& c, std::uint8_t kinds) {
    bool cells[81] = {};
    if (c.shape.layouts == layout_mode::pattern) {
        c.kind = static_cast<std::uint8_t>(std::countr_zero(kinds));
        for (int i = 0; i < 81; ++i) cells[i] = pattern_has(c.shape.cells, i);
        draw_layout_digits(c, cells);
        return;
    }
    const auto wanted = static_cast<std::uint32_t>(std::popcount(kinds));
    std::uint32_t pick = wanted == 1 ? 0 : draw(c) % wanted;
    for (std::uint8_t k = 0; k < 4; ++k) {
        if ((kinds >> k & 1) == 0) continue;
        if (pick-- == 0) {
            c.kind = k;
            break;
        }
    }
    const orbit_table& t = orbits_of_kind(c.kind);
    const bool has_centre_orbit = c.kind >= 2;
    for (;;) {
        std::fill(std::begin(c.given), std::end(c.given), false);
        int left = c.shape.givens;
        if (left % 2 == 1 && has_centre_orbit) {
            c.given[t.of_cell[centre_cell]] = true;
            --left;
        }
        while (left > 0) {
            std::uint8_t fits[81];
            std::uint32_t n = 0;
            for (std::uint8_t o = 0; o < t.count; ++o) {
                if (!c.given[o] && t.size[o] <= left && !(has_centre_orbit && t.size[o] == 1)) fits[n++] = o;
            }
            if (n == 0) break;
            const std::uint8_t o = fits[draw(c) % n];
            c.given[o] = true;
            left -= t.size[o];
        }
        if (left == 0 && !hopeless_orbits(c)) break;
    }
    for (std::uint8_t o = 0; o < t.count; ++o) {
        for (std::uint8_t k = 0; c.given[o] && k < t.size[o]; ++k) cells[t.cells[o][k]] = true;
    }
    draw_layout_digits(c, cells);
}

// Changes one or two givens' digits as change_digits does (the count, then per change the
// given, in row order, and its new digit, are drawn), on the grid. Returns how many changed.
int change_free_digits(climber& c, digit_change (&undo)[2]) {
    const std::uint32_t count = draw(c) % 2 + 1;
    int made = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        const auto i = static_cast<std::uint8_t>(draw(c) % c.clue_count);
        const int cell = c.clues[i].row * 9 + c.clues[i].col;
        unsigned allowed = ~(peer_digits(c, cell) | 1u << (c.clues[i].digit - 1)) & 0x1FFu;
        if (allowed == 0) continue;
        const std::uint8_t digit = nth_digit(allowed, draw(c) % static_cast<std::uint32_t>(std::popcount(allowed)));
        undo[made++] = {i, c.clues[i].digit};
        c.clues[i].digit = digit;
        c.grid[static_cast<std::size_t>(cell)] = digit;
    }
    return made;
}

// What one step changed, so that it can be taken back.
struct step_undo {
    int made = 0;                  // digits changed, or 1 for an orbit swap; 0: nothing changed
    digit_change digits[2] = {};
    bool swapped = false;
    std::uint8_t out_orbit = 0, in_orbit = 0;
    std::uint8_t out_digits[4] = {};  // the digits the emptied orbit held, its cells in row order
};

// Puts the emptied orbit back and empties the filled one.
void undo_swap(climber& c, const step_undo& u) {
    const orbit_table& t = orbits_of_kind(c.kind);
    for (std::uint8_t k = 0; k < t.size[u.in_orbit]; ++k) c.grid[t.cells[u.in_orbit][k]] = 0;
    c.given[u.in_orbit] = false;
    for (std::uint8_t k = 0; k < t.size[u.out_orbit]; ++k) c.grid[t.cells[u.out_orbit][k]] = u.out_digits[k];
    c.given[u.out_orbit] = true;
}

// Swaps one orbit of givens for an empty orbit of the same size, drawn in this order:
// rand() mod the number of given orbits whose size some empty orbit shares picks the one to
// empty, in orbit order; rand() mod the number of empty orbits of that size picks the one
// to fill; then its cells' digits, in row order, by draw_digit. A swap that leaves two
// clue-free rows in a band or columns in a stack is undone before its digits are drawn, and
// one that comes to a cell whose units hold all nine digits is undone there: then false,
// and the step changed nothing.
bool swap_orbits(climber& c, step_undo& u) {
    const orbit_table& t = orbits_of_kind(c.kind);
    bool empty_of_size[5] = {};
    for (std::uint8_t o = 0; o < t.count; ++o) {
        if (!c.given[o]) empty_of_size[t.size[o]] = true;
    }
    std::uint8_t options[81];
    std::uint32_t n = 0;
    for (std::uint8_t o = 0; o < t.count; ++o) {
        if (c.given[o] && empty_of_size[t.size[o]]) options[n++] = o;
    }
    if (n == 0) return false;
    u.out_orbit = options[draw(c) % n];
    n = 0;
    for (std::uint8_t o = 0; o < t.count; ++o) {
        if (!c.given[o] && t.size[o] == t.size[u.out_orbit]) options[n++] = o;
    }
    u.in_orbit = options[draw(c) % n];
    for (std::uint8_t k = 0; k < t.size[u.out_orbit]; ++k) {
        u.out_digits[k] = c.grid[t.cells[u.out_orbit][k]];
        c.grid[t.cells[u.out_orbit][k]] = 0;
    }
    c.given[u.out_orbit] = false;
    c.given[u.in_orbit] = true;
    bool placed = !hopeless_orbits(c);
    for (std::uint8_t k = 0; placed && k < t.size[u.in_orbit]; ++k) placed = draw_digit(c, t.cells[u.in_orbit][k]);
    if (!placed) {
        undo_swap(c, u);
        return false;
    }
    gather_clues(c);
    return true;
}

// One step of the climb. On the builder's layouts: change_digits. For any layout: one draw,
// rand() mod 2, chooses an orbit swap (0, swap_orbits) or a digit change (1,
// change_free_digits). For a pattern: change_free_digits alone. Returns what changed (0 for
// nothing), with `u` to take it back.
int make_step(climber& c, step_undo& u) {
    u = {};
    if (c.shape.layouts == layout_mode::builder) return u.made = change_digits(c, u.digits);
    if (c.shape.layouts == layout_mode::any && draw(c) % 2 == 0) {
        u.swapped = swap_orbits(c, u);
        return u.made = u.swapped ? 1 : 0;
    }
    return u.made = change_free_digits(c, u.digits);
}

void undo_step(climber& c, const step_undo& u) {
    if (u.swapped) {
        undo_swap(c, u);
        gather_clues(c);
        return;
    }
    take_back(c, u.digits, u.made);
    if (c.shape.layouts == layout_mode::builder) return;
    for (int k = u.made - 1; k >= 0; --k) {
        const clue& g = c.clues[u.digits[k].clue];
        c.grid[static_cast<std::size_t>(g.row * 9 + g.col)] = g.digit;
    }
}

// The empty cells the solve check leaves from the clues in their order (layout order on the
// builder's layouts, row order otherwise): 81 for a contradiction, and for a completed grid
// that is not a valid solution or whose puzzle has more than one; 0 for a completed puzzle,
// whose givens are then in `puzzle`.
int empty_left(climber& c, cell_grid& puzzle) {
    const std::span<const clue> clues(c.clues, c.clue_count);
    const solve_check_result v = check_clash_free_clues(clues, c.kind, c.w);
    if (v.outcome == outcome_contradiction) return 81;
    if (v.outcome == outcome_stuck) return v.remaining;
    if (!valid_solution(v.grid)) return 81;
    puzzle = givens_of(clues);
    return count_solutions(puzzle, 2) == 1 ? 0 : 81;
}

// How a restart ended.
enum class climb_turn { found, exhausted, stopped };

bool is_minimal(const cell_grid& puzzle) {
    int removable[cell_count];
    return removable_clues(puzzle, removable) == 0;
}

// Rating as one number: the level, then the score within it (the builder's climb), or the
// level, then the steps of the hardest technique it needs (naked singles for the singles
// level), for a climb off the builder's layouts.
std::uint32_t rating_key(const climber& c, const puzzle_rating& rating) {
    if (c.shape.layouts == layout_mode::builder) {
        return static_cast<std::uint32_t>(rating.level) << 16 | static_cast<std::uint32_t>(difficulty_score(rating));
    }
    static constexpr rating_step hardest[] = {step_naked_single, step_naked_pair, step_naked_triple, step_x_wing,
                                              step_x_wing};
    return static_cast<std::uint32_t>(rating.level) << 16 | rating.steps[hardest[static_cast<int>(rating.level)]];
}

// What a climb's judge says of one change: taken back, kept at the same key, kept at a
// higher key (the patience starts again), or kept within the filter's levels (the climb ends).
enum class change_verdict { undone, kept, raised, found };

// The climb on from a completed puzzle, shared by climb_harder and climb_by_ladder: each turn
// makes one change (make_step), counted in `n` and `checks` whatever comes of it; a change
// that changes nothing is let be, one that `judge` undoes is taken back. climb_patience turns
// without a raised key end in a restart (exhausted); a stop asked ends it before the next turn.
template <typename Judge>
climb_turn climb_on(climber& c, const std::atomic<bool>& stop, std::atomic<std::uint64_t>& checks, std::uint64_t& n,
                    Judge judge) {
    for (std::uint64_t idle = 0; idle < climb_patience;) {
        if (stop.load(std::memory_order_relaxed)) return climb_turn::stopped;
        step_undo undo;
        const int made = make_step(c, undo);
        ++n;
        checks.fetch_add(1, std::memory_order_relaxed);
        ++idle;
        if (made == 0) continue;
        switch (judge()) {
            case change_verdict::undone: undo_step(c, undo); break;
            case change_verdict::raised: idle = 0; break;
            case change_verdict::kept: break;
            case change_verdict::found: return climb_turn::found;
        }
    }
    return climb_turn::exhausted;
}

// From a completed puzzle rated below the filter's lowest level: changes that keep it
// completed and unique, no harder than the highest level, and rated no lower, stay.
climb_turn climb_harder(climber& c, const stream_filter& f, std::uint32_t key, const std::atomic<bool>& stop,
                        std::atomic<std::uint64_t>& checks, std::uint64_t& n) {
    cell_grid puzzle;
    return climb_on(c, stop, checks, n, [&] {
        if (empty_left(c, puzzle) != 0) return change_verdict::undone;
        const puzzle_rating rating = rate_puzzle(puzzle);
        const std::uint32_t changed_key = rating_key(c, rating);
        if (rating.level > f.max_rating || changed_key < key) return change_verdict::undone;
        const bool raised = changed_key > key;
        key = changed_key;
        // The slot holds the check of the kept puzzle, which the record is taken from.
        if (rating.level >= f.min_rating && (!f.minimal_only || is_minimal(puzzle))) return change_verdict::found;
        return raised ? change_verdict::raised : change_verdict::kept;
    });
}

// A ladder rating as one number: the level, then the scale, then the steps of the hardest
// technique it took.
std::uint32_t ladder_key(const ladder_result& r) {
    return static_cast<std::uint32_t>(r.level) << 24 | static_cast<std::uint32_t>(r.scale) << 16 |
           r.counts[static_cast<int>(r.hardest)];
}

// From a puzzle the check completed, on the ladder's levels: kept when the ladder rates it
// within the filter's levels; else, below them, the climb goes on with the same steps,
// keeping a change when the puzzle keeps one solution, the ladder completes it no harder
// than the highest level, and its ladder key is no lower; 3,000 checks without a higher key
// end in a restart, as a puzzle above the highest level does at once. The kept puzzle is in
// c.judged. A climb the check judges (f.ladder_levels) also keeps a change only when the
// check still completes the puzzle (empty_left), and the slot then holds the check of the
// kept puzzle, which its record is taken from; a climb the ladder judges counts solutions
// alone.
climb_turn climb_by_ladder(climber& c, const stream_filter& f, const cell_grid& start, const std::atomic<bool>& stop,
                           std::atomic<std::uint64_t>& checks, std::uint64_t& n) {
    ladder_result r = ladder_rate(start);
    if (!r.solved() || r.level > f.ladder_hi) return climb_turn::exhausted;
    if (r.level >= f.ladder_lo) {
        if (f.minimal_only && !is_minimal(start)) return climb_turn::exhausted;
        c.judged = start;
        return climb_turn::found;
    }
    std::uint32_t key = ladder_key(r);
    return climb_on(c, stop, checks, n, [&] {
        cell_grid puzzle;
        if (f.ladder) {
            puzzle = givens_of(std::span<const clue>(c.clues, c.clue_count));
            if (count_solutions(puzzle, 2) != 1) return change_verdict::undone;
        } else if (empty_left(c, puzzle) != 0) {
            return change_verdict::undone;
        }
        r = ladder_rate(puzzle);
        const std::uint32_t changed_key = ladder_key(r);
        if (!r.solved() || r.level > f.ladder_hi || changed_key < key) return change_verdict::undone;
        const bool raised = changed_key > key;
        key = changed_key;
        if (r.level >= f.ladder_lo && (!f.minimal_only || is_minimal(puzzle))) {
            c.judged = puzzle;
            return change_verdict::found;
        }
        return raised ? change_verdict::raised : change_verdict::kept;
    });
}

// The record of a puzzle the ladder kept: the check's profile from its givens in row order
// (which leaves the slot as that check does), its one solution, the check's rating, score,
// the ladder's level, scale and hardest technique, and minimality.
void record_judged_puzzle(const climber& c, collection_record& out) {
    out.kind = c.kind;
    out.puzzle = c.judged;
    count_solutions(out.puzzle, 2, &out.solution);
    set_rated_fields(out);
    out.profile = check_in_row_order(out.puzzle, out.kind, c.w).profile;
}

// One restart's climb, from the layout and digits drawn for it.
climb_turn climb_restart(climber& c, const stream_filter& f, const std::atomic<bool>& stop,
                         std::atomic<std::uint64_t>& checks, std::uint64_t& n) {
    cell_grid puzzle;
    int best = 82;  // above any check's count, so that the first check stands
    std::uint64_t idle = 0;
    for (bool first = true; idle < climb_patience; first = false) {
        if (stop.load(std::memory_order_relaxed)) return climb_turn::stopped;
        step_undo undo;
        const int made = first ? 0 : make_step(c, undo);
        ++n;
        checks.fetch_add(1, std::memory_order_relaxed);
        if (!first && made == 0) {
            ++idle;
            continue;
        }
        const int left = empty_left(c, puzzle);
        if (left > best) {
            undo_step(c, undo);
            ++idle;
            continue;
        }
        idle = left < best ? 0 : idle + 1;
        best = left;
        if (best != 0) continue;
        // A completed puzzle with one solution: kept, climbed on, or left for a restart.
        if (counts_ladder_levels(f)) return climb_by_ladder(c, f, puzzle, stop, checks, n);
        const puzzle_rating rating = rate_puzzle(puzzle);
        if (rating.level > f.max_rating) return climb_turn::exhausted;
        if (rating.level < f.min_rating) return climb_harder(c, f, rating_key(c, rating), stop, checks, n);
        if (f.minimal_only && !is_minimal(puzzle)) return climb_turn::exhausted;
        return climb_turn::found;
    }
    return climb_turn::exhausted;
}

}  // namespace

bool climb_stream(std::int64_t stream, std::int32_t stream_seed, const stream_filter& filter, std::uint8_t w,
                  const std::atomic<bool>& stop, std::atomic<std::uint64_t>& checks, collection_record& out,
                  climb_outcome* how, const stream_position& from, const stream_checkpoint& checkpoint) {
    using clock = std::chrono::steady_clock;
    climber c;
    c.w = w;
    c.seed_value = worker_seed(stream_seed, 0);
    c.g = pcg64(c.seed_value);
    c.g.advance(from.draws);
    c.shape = filter.shape;
    std::uint64_t n = from.attempts;
    auto last_checkpoint = clock::now();
    for (;;) {
        const stream_position start{n, draws_made(c)};
        if (checkpoint) {
            const auto now = clock::now();
            if (now - last_checkpoint >= std::chrono::seconds(1)) {
                checkpoint(start);
                last_checkpoint = now;
            }
        }
        if (c.shape.layouts == layout_mode::builder) {
            draw_layout(c, filter.kinds);
        } else {
            draw_free_layout(c, filter.kinds);
        }
        const climb_turn turn = climb_restart(c, filter, stop, checks, n);
        if (turn == climb_turn::stopped) {
            if (checkpoint) checkpoint(start);
            return false;
        }
        if (turn == climb_turn::exhausted) continue;
        out.stream = stream;
        out.seed = stream_seed;
        out.attempts = n;
        if (filter.ladder) {
            record_judged_puzzle(c, out);
        } else {
            record_solved_attempt(w, out);
        }
        out.method = stream_method::climb;
        out.aim = filter;
        if (how) *how = {n, start, {n, draws_made(c)}};
        return true;
    }
}

bool climb_never_found(const stream_filter& filter) {
    if (filter.shape.layouts != layout_mode::any) return false;
    if (filter.shape.givens == 17) return true;
    return filter.shape.givens == 18 && filter.kinds == 0x08;
}
