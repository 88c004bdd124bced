#include "collection/collection_climb.h"

#include <bit>
#include <chrono>
#include <span>

#include <pcg_random.hpp>

#include "collection/hopeless_layout.h"
#include "judges/solution_counter.h"
#include "search/engine.h"

namespace {

constexpr std::uint8_t climb_clues = 20;

// One climb's state between checks: its generator, the layout and the clue digits in
// layout order, and which clues are peers of which.
struct climber {
    std::uint8_t w = 0;
    std::uint32_t seed_value = 0;
    pcg64 g;
    std::uint8_t kind = 0;
    clue clues[climb_clues] = {};
    std::uint32_t peers[climb_clues] = {};  // bit j of peers[i]: clue j shares a unit with clue i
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

// The empty cells the solve check leaves from the clues in layout order: 81 for a
// contradiction, and for a completed grid that is not a valid solution or whose puzzle has
// more than one; 0 for a completed puzzle, whose givens are then in `puzzle`.
int empty_left(climber& c, cell_grid& puzzle) {
    const solve_check_result v = check_clash_free_clues(std::span<const clue>(c.clues, climb_clues), c.kind, c.w);
    if (v.outcome == outcome_contradiction) return 81;
    if (v.outcome == outcome_stuck) return v.remaining;
    if (!valid_solution(v.grid)) return 81;
    puzzle = givens_of(std::span<const clue>(c.clues, climb_clues));
    return count_solutions(puzzle, 2) == 1 ? 0 : 81;
}

// How a restart ended.
enum class climb_turn { found, exhausted, stopped };

bool is_minimal(const cell_grid& puzzle) {
    int removable[cell_count];
    return removable_clues(puzzle, removable) == 0;
}

// Rating as one number: the level, then the score within it.
std::uint32_t rating_key(const puzzle_rating& rating) {
    return static_cast<std::uint32_t>(rating.level) << 16 | static_cast<std::uint32_t>(difficulty_score(rating));
}

// From a completed puzzle rated below the filter's lowest level: changes that keep it
// completed and unique, no harder than the highest level, and rated no lower, stay.
climb_turn climb_harder(climber& c, const stream_filter& f, std::uint32_t key, const std::atomic<bool>& stop,
                        std::atomic<std::uint64_t>& checks, std::uint64_t& n) {
    std::uint64_t idle = 0;
    cell_grid puzzle;
    while (idle < climb_patience) {
        if (stop.load(std::memory_order_relaxed)) return climb_turn::stopped;
        digit_change undo[2] = {};
        const int made = change_digits(c, undo);
        ++n;
        checks.fetch_add(1, std::memory_order_relaxed);
        ++idle;
        if (made == 0) continue;
        if (empty_left(c, puzzle) != 0) {
            take_back(c, undo, made);
            continue;
        }
        const puzzle_rating rating = rate_puzzle(puzzle);
        const std::uint32_t changed_key = rating_key(rating);
        if (rating.level > f.max_rating || changed_key < key) {
            take_back(c, undo, made);
            continue;
        }
        if (changed_key > key) idle = 0;
        key = changed_key;
        if (rating.level >= f.min_rating && (!f.minimal_only || is_minimal(puzzle))) {
            // The slot holds the check of the kept puzzle, which the record is taken from.
            return climb_turn::found;
        }
    }
    return climb_turn::exhausted;
}

// One restart's climb, from the layout and digits drawn for it.
climb_turn climb_restart(climber& c, const stream_filter& f, const std::atomic<bool>& stop,
                         std::atomic<std::uint64_t>& checks, std::uint64_t& n) {
    cell_grid puzzle;
    int best = 82;  // above any check's count, so that the first check stands
    std::uint64_t idle = 0;
    for (bool first = true; idle < climb_patience; first = false) {
        if (stop.load(std::memory_order_relaxed)) return climb_turn::stopped;
        digit_change undo[2] = {};
        const int made = first ? 0 : change_digits(c, undo);
        ++n;
        checks.fetch_add(1, std::memory_order_relaxed);
        if (!first && made == 0) {
            ++idle;
            continue;
        }
        const int left = empty_left(c, puzzle);
        if (left > best) {
            take_back(c, undo, made);
            ++idle;
            continue;
        }
        idle = left < best ? 0 : idle + 1;
        best = left;
        if (best != 0) continue;
        // A completed puzzle with one solution: kept, climbed on, or left for a restart.
        const puzzle_rating rating = rate_puzzle(puzzle);
        if (rating.level > f.max_rating) return climb_turn::exhausted;
        if (rating.level < f.min_rating) return climb_harder(c, f, rating_key(rating), stop, checks, n);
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
        draw_layout(c, filter.kinds);
        const climb_turn turn = climb_restart(c, filter, stop, checks, n);
        if (turn == climb_turn::stopped) {
            if (checkpoint) checkpoint(start);
            return false;
        }
        if (turn == climb_turn::exhausted) continue;
        out.stream = stream;
        out.seed = stream_seed;
        out.attempts = n;
        record_solved_attempt(w, out);
        out.method = stream_method::climb;
        out.aim = filter;
        if (how) *how = {n, start, {n, draws_made(c)}};
        return true;
    }
}
