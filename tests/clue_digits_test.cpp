// Clue digit assignment: draws, backtracking over dead clue cells, what a complete or a
// stopped assignment leaves, and place_clues, which rebuilds that state from stored clues.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "candidates/candidate_model.h"
#include "candidates/clue_digits.h"
#include "layouts/layouts.h"
#include "state/random.h"
#include "search/engine_testing.h"
#include "state/shared_state.h"
#include "solver/solve_check.h"
#include "tests/slot_fixture.h"

using fixture::marks;
using fixture::tw;

namespace {

class ClueDigits : public ::testing::Test {
protected:
    void SetUp() override {
        searching.store(1);
        fixture::blank_slot();
    }
    void TearDown() override {
        clue_total = 20;
        seed_random(1, tw);  // drop any script
        searching.store(1);
    }

    // Sets the clue cells of slot tw, in layout order.
    void set_clues(std::initializer_list<std::pair<int, int>> cells) {
        std::uint8_t n = 0;
        for (const auto& [r, c] : cells) {
            slot[tw].clue_row[n] = static_cast<std::uint8_t>(r);
            slot[tw].clue_col[n] = static_cast<std::uint8_t>(c);
            ++n;
        }
        clue_total = n;
    }

    // Runs the assignment with the given draws scripted; returns how many it took.
    std::uint32_t assign_scripted(std::vector<std::uint32_t> draws) {
        draws.resize(draws.size() + 8, 0);
        script_random(draws.data(), static_cast<std::uint32_t>(draws.size()), tw);
        slot[tw].outcome = 0;
        assign_clue_digits(0, tw);
        const std::uint32_t used = static_cast<std::uint32_t>(draws.size()) - worker_rng[tw].script_left;
        seed_random(1, tw);
        return used;
    }
};

}  // namespace

TEST_F(ClueDigits, DigitsAreTriedCyclicallyFromTheDrawnStart) {
    // Clue A = (0,0) may take 2, 5 or 8; clue B = (0,1), its row peer, only 8.
    struct start_case {
        std::uint32_t a_draw;
        int a_digit;
    };
    // Start 1: 5 fits at once. Start 2: 8 leaves B dead, so A wraps round to 2.
    // A dead B returns before drawing: both runs take two draws.
    for (const start_case k : {start_case{1, 5}, start_case{4, 5}, start_case{2, 2}}) {
        SCOPED_TRACE(k.a_draw);
        fixture::blank_slot();
        set_clues({{0, 0}, {0, 1}});
        fixture::set_cands(0, 0, "258");
        fixture::set_cands(0, 1, "8");
        EXPECT_EQ(assign_scripted({k.a_draw, 7}), 2u);
        EXPECT_EQ(slot[tw].outcome, 1);
        EXPECT_EQ(slot[tw].grid[0][0], k.a_digit);
        EXPECT_EQ(slot[tw].grid[0][1], 8);
    }
}

TEST_F(ClueDigits, TakingADigitBackClearsOnlyTheMarksThatItsLevelSet) {
    set_clues({{0, 0}, {0, 1}});
    fixture::set_cands(0, 0, "258");
    fixture::set_cands(0, 1, "8");
    // Column peers of A that B does not see: (5,0) already has 8 ruled out, (6,0) has not,
    // (7,0) already has 2 ruled out.
    slot[tw].ban[5][0][7] = 1;
    slot[tw].ban[7][0][1] = 1;
    rebuild_candidates(5, 0, tw);
    rebuild_candidates(7, 0, tw);

    // A tries 8 first (B dies), takes it back, then settles on 2.
    ASSERT_EQ(assign_scripted({2, 0}), 2u);
    ASSERT_EQ(slot[tw].grid[0][0], 2);

    EXPECT_EQ(marks(5, 0), "28");  // the earlier mark survives the take-back
    EXPECT_EQ(marks(6, 0), "2");   // the level's own mark of 8 is gone
    EXPECT_EQ(marks(7, 0), "2");
    // Taking back rebuilds no list: (7,0) still lacks 8 in its list, and 2 was already
    // ruled out there, so nothing rebuilt it since.
    EXPECT_EQ(fixture::cell_text(7, 0), "1345679");
    // The shared row and box carry both digits; the two columns below the box one each.
    EXPECT_EQ(marks(0, 5), "28");
    EXPECT_EQ(marks(1, 0), "28");
    EXPECT_EQ(marks(1, 1), "28");
    EXPECT_EQ(marks(2, 2), "28");
    EXPECT_EQ(marks(4, 1), "8");
    EXPECT_EQ(marks(4, 2), "");
}

TEST_F(ClueDigits, ExhaustedSearchEmptiesTheCluesAndRestoresTheMarks) {
    // A and B are not peers; C can take nothing, so every assignment fails at C.
    set_clues({{0, 0}, {4, 4}, {8, 8}});
    fixture::set_cands(0, 0, "123");
    fixture::set_cands(4, 4, "45");
    fixture::set_cands(8, 8, "");
    worker_slot before;
    std::memcpy(&before, &slot[tw], sizeof before);

    // One draw for A, one for B under each of A's three digits, none for the dead C.
    EXPECT_EQ(assign_scripted({0, 0, 0, 0}), 4u);

    EXPECT_EQ(slot[tw].outcome, 0);
    EXPECT_EQ(fixture::grid_text(), std::string(81, '0'));
    EXPECT_EQ(std::memcmp(slot[tw].ban, before.ban, sizeof before.ban), 0);
}

TEST_F(ClueDigits, AStopOrAFinishedAssignmentAtEntryStillTakesOneDraw) {
    set_clues({{0, 0}, {0, 1}, {0, 2}});
    searching.store(0);
    EXPECT_EQ(assign_scripted({0, 0, 0}), 1u);
    EXPECT_EQ(fixture::grid_text(), std::string(81, '0'));
    EXPECT_EQ(marks(0, 5), "");

    searching.store(1);
    fixture::blank_slot();
    std::vector<std::uint32_t> draws{0, 0, 0, 0};
    script_random(draws.data(), 4, tw);
    slot[tw].outcome = 1;
    assign_clue_digits(0, tw);
    EXPECT_EQ(worker_rng[tw].script_left, 3u);
    EXPECT_EQ(fixture::grid_text(), std::string(81, '0'));
}

namespace {

// Checks that no two clue cells that are peers hold the same digit, and that every empty
// cell (but `skip`) has exactly the digits of its filled clue peers ruled out.
void check_marks_match_clues(std::uint8_t w, std::pair<int, int> skip = {-1, -1}) {
    const worker_slot& s = slot[w];
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            if (std::pair(r, c) == skip) continue;
            std::set<int> peer_digits;
            for (int n = 0; n < clue_total; ++n) {
                const int pr = s.clue_row[n], pc = s.clue_col[n];
                if (pr == r && pc == c) continue;
                const bool peer = pr == r || pc == c || (pr / 3 == r / 3 && pc / 3 == c / 3);
                if (peer && s.grid[pr][pc] != 0) peer_digits.insert(s.grid[pr][pc]);
            }
            if (s.grid[r][c] != 0) {
                ASSERT_FALSE(peer_digits.count(s.grid[r][c])) << "clash at " << r << "," << c;
                continue;
            }
            for (int d = 1; d <= 9; ++d) {
                ASSERT_EQ(s.ban[r][c][d - 1], peer_digits.count(d) ? 1 : 0)
                    << "cell " << r << "," << c << " digit " << d;
            }
        }
    }
}

}  // namespace

TEST_F(ClueDigits, CompleteAssignmentFillsEveryClueAndRulesItsDigitsOut) {
    for (std::uint32_t s = 0; s < 300; ++s) {
        SCOPED_TRACE(s);
        clue_total = 20;
        seed_random(s * 40503u + 17u, tw);
        play_attempt_clues(tw);
        ASSERT_EQ(slot[tw].outcome, 1);
        std::set<std::pair<int, int>> clue_cells;
        for (int n = 0; n < 20; ++n) {
            clue_cells.insert({slot[tw].clue_row[n], slot[tw].clue_col[n]});
            ASSERT_NE(slot[tw].grid[slot[tw].clue_row[n]][slot[tw].clue_col[n]], 0);
        }
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (!clue_cells.count({r, c})) {
                    ASSERT_EQ(slot[tw].grid[r][c], 0);
                }
            }
        }
        ASSERT_NO_FATAL_FAILURE(check_marks_match_clues(tw));
    }
}

TEST_F(ClueDigits, ClearingSearchingMidwayLeavesAPartialAssignment) {
    // The last clue cell can take no digit, so the search could only end by exhausting an
    // enormous tree; it ends because another thread clears `searching`.
    clue_total = 20;
    seed_random(2024, tw);
    reset_slot(tw);
    build_layout(tw);
    const int last_r = slot[tw].clue_row[19], last_c = slot[tw].clue_col[19];
    std::memset(slot[tw].ban[last_r][last_c], 1, 9);
    slot[tw].outcome = 0;

    std::atomic<bool> started{false};
    std::thread worker([&] {
        started.store(true);
        assign_clue_digits(0, tw);
    });
    while (!started.load()) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    searching.store(0, std::memory_order_release);
    worker.join();

    EXPECT_EQ(slot[tw].outcome, 0);
    // The filled clues are a prefix of the layout order, and the marks fit them.
    int filled = 0;
    while (filled < 20 && slot[tw].grid[slot[tw].clue_row[filled]][slot[tw].clue_col[filled]] != 0)
        ++filled;
    EXPECT_GE(filled, 1);
    EXPECT_LT(filled, 20);
    for (int n = filled; n < 20; ++n) {
        EXPECT_EQ(slot[tw].grid[slot[tw].clue_row[n]][slot[tw].clue_col[n]], 0) << n;
    }
    clue_total = static_cast<std::uint8_t>(filled);
    check_marks_match_clues(tw, {last_r, last_c});  // its marks were planted
}

TEST_F(ClueDigits, PlaceCluesLeavesWhatTheAssignmentLeft) {
    constexpr std::uint8_t other = fixture::tw + 1;
    for (std::uint32_t s = 0; s < 50; ++s) {
        SCOPED_TRACE(s);
        clue_total = 20;
        seed_random(s * 7919u + 3u, tw);
        play_attempt_clues(tw);
        clue clues[20];
        for (int n = 0; n < 20; ++n) {
            const std::uint8_t r = slot[tw].clue_row[n], c = slot[tw].clue_col[n];
            clues[n] = {r, c, slot[tw].grid[r][c]};
        }
        std::memset(&slot[other], 0xEE, plain_slot_bytes);
        place_clues(clues, 20, other);

        const worker_slot &a = slot[tw], &b = slot[other];
        EXPECT_EQ(b.outcome, 1);
        EXPECT_EQ(std::memcmp(a.grid, b.grid, sizeof a.grid), 0);
        EXPECT_EQ(std::memcmp(a.ban, b.ban, sizeof a.ban), 0);
        EXPECT_EQ(std::memcmp(a.clue_row, b.clue_row, 20), 0);
        EXPECT_EQ(std::memcmp(a.clue_col, b.clue_col, 20), 0);
        for (const clue& k : clues) {
            EXPECT_EQ(fixture::cell_text(k.row, k.col, tw), fixture::cell_text(k.row, k.col, other));
        }

        // The stale lists of the clue cells feed pairs and triples: the checks must agree.
        for (std::uint8_t w : {fixture::tw, other}) run_solve_check(w);
        EXPECT_EQ(a.outcome, b.outcome);
        EXPECT_EQ(a.remaining, b.remaining);
        EXPECT_EQ(std::memcmp(a.grid, b.grid, sizeof a.grid), 0);
        EXPECT_EQ(std::memcmp(a.ban, b.ban, sizeof a.ban), 0);
        EXPECT_EQ(std::memcmp(a.cand_count, b.cand_count, sizeof a.cand_count), 0);
    }
}

namespace {

// What one form of the assignment leaves on slot w: draws taken, outcome, grid, and the
// count and list (as a digit mask) of the first clue cell and of each filled one, from its
// last rebuild.
struct assignment_result {
    std::uint32_t draws;
    std::uint8_t outcome;
    std::string grid;
    std::string clue_lists;

    bool operator==(const assignment_result&) const = default;
};

std::ostream& operator<<(std::ostream& out, const assignment_result& r) {
    return out << r.draws << " draws, outcome " << int{r.outcome} << ", grid " << r.grid << ", clue lists "
               << r.clue_lists;
}

assignment_result run_assignment(bool attempt_path, const std::vector<std::uint32_t>& draws,
                                 std::uint8_t outcome_at_entry, std::uint8_t w) {
    worker_slot& s = slot[w];
    if (attempt_path) {
        begin_masked_attempt(w);
    } else {
        reset_slot(w);
    }
    std::vector<std::uint32_t> script = draws;
    script.resize(script.size() + 64, 0);
    script_random(script.data(), static_cast<std::uint32_t>(script.size()), w);
    s.outcome = outcome_at_entry;
    if (attempt_path) {
        assign_clue_digits_masked(0, w);
    } else {
        assign_clue_digits(0, w);
    }
    assignment_result r{static_cast<std::uint32_t>(script.size()) - worker_rng[w].script_left, s.outcome, "", ""};
    seed_random(1, w);
    for (std::uint8_t cell = 0; cell < 81; ++cell) r.grid += static_cast<char>('0' + grid_at(s, cell));
    // Clue cells that no level reached keep what earlier runs left there.
    for (std::uint8_t n = 0; n < clue_total; ++n) {
        const auto cell = static_cast<std::uint8_t>(s.clue_row[n] * 9 + s.clue_col[n]);
        if (n != 0 && grid_at(s, cell) == 0) continue;
        std::uint16_t listed = 0;
        if (attempt_path) {
            listed = s.list_mask[cell];
        } else {
            for (std::uint8_t k = 0; k < count_at(s, cell); ++k) {
                listed = static_cast<std::uint16_t>(listed | 1u << (list_at(s, cell)[k] - 1));
            }
        }
        r.clue_lists += std::to_string(count_at(s, cell)) + ":" + std::to_string(listed) + " ";
    }
    return r;
}

}  // namespace

TEST_F(ClueDigits, TheAttemptPathAssignsAsThePlainOneOnRarePaths) {
    // Row 0 left to right takes 1..8 with draws of 0; the corner (8,8) then draws its digit,
    // and (0,8) last sees row 0 and the corner. A corner of 9 leaves (0,8) dead: the corner
    // moves on and wraps round to 1, after which (0,8) takes 9.
    const std::initializer_list<std::pair<int, int>> cells = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4},
                                                              {0, 5}, {0, 6}, {0, 7}, {8, 8}, {0, 8}};
    struct rare_case {
        const char* name;
        std::vector<std::uint32_t> draws;
        bool searching_at_entry;
        std::uint8_t outcome_at_entry;
        char corner;  // the digit the plain assignment leaves at (8,8)
    };
    const rare_case cases[] = {
        {"straight through", {0, 0, 0, 0, 0, 0, 0, 0, 3, 0}, true, 0, '4'},
        {"dead last cell, the corner wraps", {0, 0, 0, 0, 0, 0, 0, 0, 8, 0}, true, 0, '1'},
        // Row 0 takes 1-4 and 6-9: a corner of 5 kills (0,8), and the corner goes on to 6.
        {"dead last cell, the corner goes on", {0, 0, 0, 0, 1, 1, 1, 1, 4, 0}, true, 0, '6'},
        {"drawn starts past the list", {9, 17, 3, 5, 30, 2, 1, 0, 17, 4}, true, 0, '9'},
        {"stopped at entry", {0, 0, 0, 0, 0, 0, 0, 0, 3, 0}, false, 0, '0'},
        {"already complete at entry", {0, 0, 0, 0, 0, 0, 0, 0, 3, 0}, true, 1, '0'},
    };
    constexpr std::uint8_t other = fixture::tw + 1;
    for (const rare_case& k : cases) {
        SCOPED_TRACE(k.name);
        for (const std::uint8_t w : {fixture::tw, other}) {
            set_clues(cells);
            std::memcpy(slot[w].clue_row, slot[fixture::tw].clue_row, 20);
            std::memcpy(slot[w].clue_col, slot[fixture::tw].clue_col, 20);
        }
        searching.store(k.searching_at_entry ? 1 : 0);
        const assignment_result plain = run_assignment(false, k.draws, k.outcome_at_entry, fixture::tw);
        const assignment_result attempt = run_assignment(true, k.draws, k.outcome_at_entry, other);
        searching.store(1);
        EXPECT_EQ(plain.grid[80], k.corner);
        EXPECT_EQ(attempt, plain);
    }
}

// The attempt path's remainder without a division: every list length against %, on the
// draws next to each multiple's edges, both ends of the range, and a spread of others.
TEST(ClueDigitRemainder, EqualsTheRemainderOfEveryDrawTried) {
    std::vector<std::uint32_t> draws = {0, 1, 2, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    for (std::uint32_t n = 2; n <= 9; ++n) {
        for (std::uint32_t k : {1u, 2u, 1000u, 0xFFFFFFFFu / n}) {
            for (std::uint32_t delta = 0; delta < 3; ++delta) {
                draws.push_back(k * n + delta);
                draws.push_back(k * n - 1 - delta);
            }
        }
    }
    for (std::uint32_t x = 12345, i = 0; i < 4'000'000; ++i) draws.push_back(x = x * 2654435761u + 0x9E3779B9u);
    for (std::uint8_t n = 1; n <= 9; ++n) {
        for (const std::uint32_t x : draws) {
            if (remainder_of_draw(x, n) != x % n) FAIL() << x << " % " << int{n};
        }
    }
}
