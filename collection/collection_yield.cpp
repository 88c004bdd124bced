#include "collection/collection_yield.h"

#include <algorithm>
#include <cstdio>

namespace {

// Measured once over `generate --method search --count 200 --first-seed 1` (doc/GUIDE.md,
// "What the search yields"): attempts per solve, and the solves by layout kind (rows) and the
// check's rating (columns: easy, medium, hard, expert, beyond, the older words), and those of
// them that are minimal. These time a run that names the check's older levels
// (`--difficulty triples`).
constexpr int measured_solves = 200;
constexpr double measured_attempts_per_solve = 3.07e6;
constexpr int measured[4][5] = {
    {11, 5, 3, 1, 0},   // left-right mirror
    {9, 5, 5, 2, 0},    // top-bottom mirror
    {99, 31, 25, 4, 0}, // half turn
    {0, 0, 0, 0, 0},    // both mirrors: none in 200, nor in 108 million more attempts
};

constexpr int measured_minimal[4][5] = {
    {10, 4, 3, 1, 0},
    {8, 5, 5, 2, 0},
    {95, 31, 23, 4, 0},
    {0, 0, 0, 0, 0},
};

// The same 200 solves by the human technique ladder's level (judges/ladder.h; columns: easy,
// medium, hard, unfair, extreme, needs guessing), measured over
// `generate --method search --count 200 --first-seed 1` (138.7 s on 5 threads, 3.07e6
// attempts a solve), each record's difficulty field: of the 46 the check rates medium,
// hard or expert, 45 are medium and one (an x-wing, left-right) is hard. The check's
// techniques never go past the ladder's hard, so unfair, extreme and needs guessing are none.
constexpr int measured_ladder[4][6] = {
    {11, 8, 1, 0, 0, 0},   // left-right mirror
    {9, 12, 0, 0, 0, 0},   // top-bottom mirror
    {99, 60, 0, 0, 0, 0},  // half turn
    {0, 0, 0, 0, 0, 0},    // both mirrors
};

constexpr int measured_ladder_minimal[4][6] = {
    {10, 7, 1, 0, 0, 0},
    {8, 12, 0, 0, 0, 0},
    {95, 58, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0},
};

}  // namespace

int measured_hits(const stream_filter& filter) {
    int hits = 0;
    for (int k = 0; k < 4; ++k) {
        if ((filter.kinds >> k & 1) == 0) continue;
        if (counts_ladder_levels(filter)) {
            for (int l = static_cast<int>(filter.ladder_lo); l <= static_cast<int>(filter.ladder_hi); ++l) {
                hits += filter.minimal_only ? measured_ladder_minimal[k][l] : measured_ladder[k][l];
            }
            continue;
        }
        for (int r = static_cast<int>(filter.min_rating); r <= static_cast<int>(filter.max_rating); ++r) {
            hits += filter.minimal_only ? measured_minimal[k][r] : measured[k][r];
        }
    }
    return hits;
}

double attempts_per_kept_puzzle(const stream_filter& filter) {
    const int hits = std::max(measured_hits(filter), 1);
    return measured_attempts_per_solve * measured_solves / hits;
}

std::string rare_filter_notice(const stream_filter& filter) {
    const int hits = measured_hits(filter);
    if (hits >= rare_hits) return "";
    char text[400];
    if (hits == 0) {
        // With none of n seen, the share is below 3/n with 95 % confidence.
        const bool both_mirrors = filter.kinds == 1u << 3;
        std::snprintf(text, sizeof text,
                      "no puzzle %s has ever been found (none of %d measured puzzles%s), so this run may never "
                      "end; if it does, each puzzle takes more than about %.2g attempts, and no time estimate "
                      "is given",
                      both_mirrors ? "of this layout kind" : "that this filter keeps", measured_solves,
                      both_mirrors ? ", nor in 108 million more attempts that counted only this kind" : "",
                      measured_attempts_per_solve * measured_solves / 3);
    } else {
        std::snprintf(text, sizeof text,
                      "only %d of %d measured puzzles %s this filter: about %.2g attempts a puzzle, so the "
                      "estimate of the time left may be out by a factor of two or more",
                      hits, measured_solves, hits == 1 ? "meets" : "meet", attempts_per_kept_puzzle(filter));
    }
    return text;
}

double seconds_until_last_stream(double streams_left, unsigned threads, double attempts_per_stream,
                                 double per_thread_rate) {
    if (streams_left <= 0 || threads == 0 || per_thread_rate <= 0) return 0;
    const double mean = attempts_per_stream / per_thread_rate;  // one stream on one thread
    const double side_by_side = std::min(streams_left, static_cast<double>(threads));
    double last = 0;
    for (int k = 1; k <= static_cast<int>(side_by_side); ++k) last += mean / k;
    return (streams_left - side_by_side) * mean / threads + last;
}

std::string hard_unreachable_reason(const run_plan& plan) {
    stream_filter hard = plan.filter;
    hard.ladder_lo = hard.ladder_hi = ladder_level::hard;
    char text[400];
    if (plan.method == stream_method::search) {
        const int hits = measured_hits(hard);
        if (hits >= rare_hits) return "";
        stream_filter any_level = hard;
        any_level.ladder_lo = ladder_level::easy;
        any_level.ladder_hi = ladder_level::extreme;
        std::snprintf(text, sizeof text,
                      "the search keeps what its check completes, and %d of the %d measured puzzles of %s %s "
                      "hard on the human technique ladder (of %d in all; about %.2g attempts a puzzle, if any), "
                      "too few to promise one",
                      hits, measured_hits(any_level), hard.kinds == all_kinds ? "every kind" : "these kinds",
                      hits == 1 ? "was" : "were", measured_solves, attempts_per_kept_puzzle(hard));
        return text;
    }
    // Measured with `generate --method climb --count 200 --first-seed 1 --kinds K` for each
    // kind, 20 givens, any layout: none of the 800 was hard (easy 569, medium 231); and with
    // `--difficulty hard --kinds half-turn --count 20`, the climb on the ladder's key: 20 hard
    // puzzles, each an x-wing's, 6.1 million checks and 14.6 CPU-seconds a puzzle, where
    // `--solver ladder` takes 33,000 checks and 0.16 CPU-seconds (doc/DIFFICULTY.md).
    std::snprintf(text, sizeof text,
                  "a climb that the check judges meets a puzzle the human technique ladder rates hard too rarely "
                  "to promise one: none of 800 climbed puzzles (200 of each kind, 20 givens) was hard, and aiming "
                  "at hard took about 6 million checks (15 CPU-seconds) a puzzle on the half turn, the quickest "
                  "kind");
    return text;
}
