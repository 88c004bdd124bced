// The real engine against the plain one in tests/reference, attempt by attempt.
//
// Each case runs one worker's attempts from a seed three times over: the plain engine, the
// real attempt loop (run_attempt_stages, as the search runs it) and the real stages called
// one by one with a solve profile (as `check` and the tools call them). After every attempt
// the layout kind, outcome, remaining count, clues and grid must agree, and so must the
// profile of the solve check. The stage-by-stage run also compares the candidate record
// that its callers can read: every ban mark, every count, and each list up to its count.
//
// CLUE20_DIFF_ATTEMPTS (attempts per case) and CLUE20_DIFF_CASES (number of cases) widen
// the run, e.g. 50000 and 40 for two million attempts over forty seeds and workers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "candidates/candidate_model.h"
#include "candidates/clue_digits.h"
#include "layouts/layouts.h"
#include "search/attempt_loop.h"
#include "state/random.h"
#include "state/shared_state.h"
#include "solver/solve_check.h"
#include "tests/reference/reference_engine.h"
#include "search/engine.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr long default_attempts = 1500;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(undefined_behavior_sanitizer)
constexpr long default_attempts = 1500;
#else
constexpr long default_attempts = 10000;
#endif
#else
constexpr long default_attempts = 10000;
#endif

long from_environment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    const long value = std::strtol(text, nullptr, 10);
    return value > 0 ? value : fallback;
}

struct diff_case {
    std::int32_t base;
    std::uint8_t worker;
};

// Fixed cases first (seeds the traces use, both ends of the seed range, first and last
// worker), then as many drawn ones as asked for.
diff_case case_number(long n) {
    static const diff_case fixed[] = {{1, 0}, {12345, 1}, {-7, 17}, {2147483647, 35},
                                      {-2147483647 - 1, 2}, {99, 35}, {0, 9}, {1765432109, 23}};
    if (n < 8) return fixed[n];
    std::uint32_t x = static_cast<std::uint32_t>(n) * 2654435761u + 12345u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return {static_cast<std::int32_t>(x), static_cast<std::uint8_t>(x % worker_count)};
}

// What an attempt leaves that the trace shows: "KIND OUTCOME REMAINING r,c,d... GRID".
std::string summary(std::uint8_t kind, std::uint8_t outcome, std::uint8_t remaining,
                    const std::uint8_t* rows, const std::uint8_t* cols, const std::uint8_t (*grid)[9]) {
    std::string text = std::to_string(kind) + ' ' + std::to_string(outcome) + ' ' + std::to_string(remaining);
    for (std::uint8_t n = 0; n < 20; ++n) {
        text += ' ';
        text += static_cast<char>('0' + rows[n]);
        text += static_cast<char>('0' + cols[n]);
        text += static_cast<char>('0' + grid[rows[n]][cols[n]]);
    }
    text += ' ';
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) text += static_cast<char>('0' + grid[r][c]);
    }
    return text;
}

std::string summary(const reference::slot_state& s) {
    return summary(s.layout_kind, s.outcome, s.remaining, s.clue_row, s.clue_col, s.grid);
}

std::string summary(const worker_slot& s) {
    return summary(s.layout_kind, s.outcome, s.remaining, s.clue_row, s.clue_col, s.grid);
}

std::string profile_text(std::uint8_t passes, const std::uint16_t* placed, const std::uint16_t* ruled_out) {
    std::string text = "passes " + std::to_string(passes);
    for (int t = 0; t < 5; ++t) text += " " + std::to_string(placed[t]) + "/" + std::to_string(ruled_out[t]);
    return text;
}

// The first cell whose marks, count or list (below the count) differ, or "".
std::string record_difference(const reference::slot_state& a, const worker_slot& b) {
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) {
            const std::string at = "(" + std::to_string(r) + "," + std::to_string(c) + ")";
            if (std::memcmp(a.ban[r][c], b.ban[r][c], 9) != 0) return "marks of " + at;
            if (a.cand_count[r][c] != b.cand_count[r][c]) return "count of " + at;
            if (std::memcmp(a.cand_list[r][c], b.cand_list[r][c], a.cand_count[r][c]) != 0) return "list of " + at;
        }
    }
    return "";
}

// The real stages one at a time, with a profile of the check.
void staged_attempt(std::uint8_t w, solve_profile& profile) {
    worker_slot& s = slot[w];
    reset_slot(w);
    build_layout(w);
    s.outcome = 0;
    assign_clue_digits(0, w);
    s.outcome = 0;
    s.remaining = static_cast<std::uint8_t>(81 - clue_total);
    profile = solve_profile{};
    solve_check(w, &profile);
}

void run_case(const diff_case& k, long attempts) {
    const std::uint8_t w = k.worker;
    // The staged run uses another slot, seeded like worker w. It starts zeroed like the
    // plain slot: list entries that no rebuild has written yet are compared as well (a
    // reset sets the count to 9 without touching the list).
    const auto staged_w = static_cast<std::uint8_t>((w + 1) % worker_count);
    start_solo_worker(k.base, w);
    std::memset(&slot[staged_w], 0, sizeof slot[staged_w]);
    seed_random(worker_seed(k.base, w), staged_w);
    reference::slot_state plain;
    reference::start(plain, k.base, w);
    reference::check_profile plain_profile{};
    solve_profile profile;
    for (long n = 1; n <= attempts; ++n) {
        reference::run_attempt(plain, plain_profile);
        run_attempt_stages(w);
        staged_attempt(staged_w, profile);
        const std::string expected = summary(plain);
        const std::string expected_profile =
            profile_text(plain_profile.passes, plain_profile.placed, plain_profile.ruled_out);
        const std::string where = "seed " + std::to_string(k.base) + " worker " + std::to_string(w) +
                                  " attempt " + std::to_string(n);
        ASSERT_EQ(summary(slot[w]), expected) << where << " (attempt loop)";
        ASSERT_EQ(summary(slot[staged_w]), expected) << where << " (stages)";
        ASSERT_EQ(profile_text(profile.passes, profile.placed, profile.ruled_out), expected_profile) << where;
        ASSERT_EQ(record_difference(plain, slot[staged_w]), "") << where;
    }
}

}  // namespace

TEST(EngineDifferential, EveryAttemptMatchesThePlainEngine) {
    const long attempts = from_environment("CLUE20_DIFF_ATTEMPTS", default_attempts);
    const long cases = from_environment("CLUE20_DIFF_CASES", 8);
    for (long n = 0; n < cases; ++n) {
        run_case(case_number(n), attempts);
        if (HasFatalFailure()) return;
    }
}
