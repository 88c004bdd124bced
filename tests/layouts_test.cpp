// Clue layouts: exact layouts for given draws, and the contract every builder keeps for
// any draws (distinct cells, the kind's symmetry, partners at fixed positions, walks with
// a table stride, nothing else written, a fixed number of draws).
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "layouts/layouts.h"
#include "state/random.h"
#include "state/shared_state.h"
#include "tests/slot_fixture.h"

namespace {

constexpr std::uint8_t w = 11;
using builder = void (*)(std::uint8_t);
const builder builders[4] = {layout_mirror_lr, layout_mirror_tb, layout_half_turn,
                             layout_double_mirror};

// Clues 0..19 of worker w as "r,c r,c ...".
std::string layout_text() {
    std::string s;
    for (int n = 0; n < 20; ++n) {
        if (n) s += ' ';
        s += std::to_string(slot[w].clue_row[n]) + "," + std::to_string(slot[w].clue_col[n]);
    }
    return s;
}

struct scripted_run {
    std::string layout;
    std::uint32_t draws;
};

// Runs `fn` with the given draws scripted (plus spare ones) and reports the layout and the
// number of draws it took.
scripted_run run_scripted(builder fn, std::vector<std::uint32_t> values) {
    clue_total = 20;
    values.resize(values.size() + 16, 0);
    seed_random(1, w);
    script_random(values.data(), static_cast<std::uint32_t>(values.size()), w);
    fn(w);
    const std::uint32_t used = static_cast<std::uint32_t>(values.size()) - worker_rng[w].script_left;
    seed_random(1, w);  // drop the script before `values` goes
    return {layout_text(), used};
}

struct example {
    const char* name;
    int kind;
    std::vector<std::uint32_t> draws;
    const char* layout;
    std::uint32_t draws_used;
};

}  // namespace

TEST(Layouts, ScriptedDrawsGiveExactLayouts) {
    const example examples[] = {
        // ty 2 (a = 2), stride 7, axis start 3, walk start 5, axis stride: 1 rejected, 4.
        {"mirror lr worked example", 0, {2, 1, 3, 5, 1, 4},
         "5,0 3,1 1,2 8,2 6,3 4,0 2,1 0,2 7,2 3,4 7,4 "
         "7,6 0,6 2,7 4,8 6,5 8,6 1,6 3,7 5,8", 6},
        {"mirror tb worked example", 1, {2, 1, 3, 5, 1, 4},
         "0,5 1,3 2,1 2,8 3,6 0,4 1,2 2,0 2,7 4,3 4,7 "
         "6,7 6,0 7,2 8,4 5,6 6,8 6,1 7,3 8,5", 6},
        // ty 0: ten pairs; stride 37 runs through consecutive codes, from 35 round to 0;
        // the axis stride is still drawn.
        {"mirror lr, no axis cell, stride 37 wraps", 0, {0, 9, 0, 35, 4},
         "8,3 0,0 1,0 2,0 3,0 4,0 5,0 6,0 7,0 8,0 "
         "8,8 7,8 6,8 5,8 4,8 3,8 2,8 1,8 0,8 8,5", 5},
        // ty 4 at positions 8..11; axis stride draws 3 (multiple of 3), 0, 5: three draws.
        {"mirror tb, four axis cells", 1, {4, 2, 7, 0, 3, 0, 5},
         "0,0 1,2 2,4 3,6 0,8 2,1 3,3 0,5 4,7 4,3 4,8 4,4 "
         "8,5 5,3 6,1 8,8 5,6 6,4 7,2 8,0", 7},
        // Large draws are reduced: 32767 mod 5 = 2, mod 11 = 9 (37), mod 9 = 7, mod 36 = 7;
        // axis stride 32767 mod 6 = 1 rejected, then 5.
        {"mirror lr, large draws", 0, {32767, 32767, 32767, 32767, 32767, 5},
         "7,0 8,0 0,1 1,1 2,1 3,1 4,1 5,1 6,1 7,4 3,4 "
         "6,7 5,7 4,7 3,7 2,7 1,7 0,7 8,8 7,8", 6},
        {"half turn worked example", 2, {2, 37},
         "4,1 0,8 2,1 3,3 0,1 1,3 2,5 3,7 0,5 1,7 "
         "7,1 8,3 5,1 6,3 7,5 8,7 5,5 6,7 8,0 4,7", 2},
        {"double mirror worked example", 3, {1, 6},
         "1,2 2,3 0,0 1,1 2,2 2,6 1,7 0,8 2,5 1,6 "
         "6,2 7,1 8,0 6,3 7,2 6,6 7,7 8,8 6,5 7,6", 2},
        // Stride 13 walks backwards by 3: codes 2, 15, 12, 9, 6.
        {"double mirror, stride 13", 3, {4, 2},
         "0,2 3,3 3,0 2,1 1,2 1,6 2,7 3,8 3,5 0,6 "
         "7,2 6,1 5,0 5,3 8,2 7,6 6,7 5,8 5,5 8,6", 2},
    };
    for (const example& e : examples) {
        SCOPED_TRACE(e.name);
        const scripted_run run = run_scripted(builders[e.kind], e.draws);
        EXPECT_EQ(run.layout, e.layout);
        EXPECT_EQ(run.draws, e.draws_used);
    }
}

TEST(Layouts, StridesThatAreCongruentGiveTheSameLayout) {
    // Mirror: 47 = 11 (mod 36). Half turn: 47 = 7 and 59 = 19 (mod 40).
    EXPECT_EQ(run_scripted(layout_mirror_lr, {1, 0, 2, 30, 4}).layout,
              run_scripted(layout_mirror_lr, {1, 2, 2, 30, 4}).layout);
    EXPECT_EQ(run_scripted(layout_half_turn, {0, 21}).layout,
              run_scripted(layout_half_turn, {1, 21}).layout);
    EXPECT_EQ(run_scripted(layout_half_turn, {5, 3}).layout,
              run_scripted(layout_half_turn, {9, 3}).layout);
    EXPECT_NE(run_scripted(layout_half_turn, {0, 21}).layout,
              run_scripted(layout_half_turn, {2, 21}).layout);
}

TEST(Layouts, DispatchDrawsTheKindThenRunsItsBuilder) {
    const std::vector<std::uint32_t> tails[4] = {{2, 1, 3, 5, 1, 4}, {2, 1, 3, 5, 1, 4}, {2, 37},
                                                 {1, 6}};
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        const scripted_run direct = run_scripted(builders[kind], tails[kind]);
        std::vector<std::uint32_t> draws{static_cast<std::uint32_t>(4 * 4000 + kind)};
        draws.insert(draws.end(), tails[kind].begin(), tails[kind].end());
        slot[w].layout_kind = 99;
        const scripted_run dispatched = run_scripted(build_layout, draws);
        EXPECT_EQ(slot[w].layout_kind, kind);
        EXPECT_EQ(dispatched.layout, direct.layout);
        EXPECT_EQ(dispatched.draws, direct.draws + 1);
    }
}

namespace {

using cell = std::pair<int, int>;

cell clue_cell(int n) { return {slot[w].clue_row[n], slot[w].clue_col[n]}; }

// Number of draws a generator seeded with `seed` has made to reach `now`.
std::uint32_t draws_since(std::uint32_t seed, const pcg64& now) {
    return static_cast<std::uint32_t>(now - pcg64(seed));
}

std::uint32_t next_draw(pcg64& g) { return static_cast<std::uint32_t>(g() >> 32); }

// The stride between consecutive walk codes, or -1 when the steps differ.
int common_step(const std::vector<int>& codes, int modulus) {
    const int step = ((codes[1] - codes[0]) % modulus + modulus) % modulus;
    for (std::size_t i = 2; i < codes.size(); ++i) {
        if (((codes[i] - codes[i - 1]) % modulus + modulus) % modulus != step) return -1;
    }
    return step;
}

// Checks what every layout of `kind` must satisfy; `draws` is the number of draws taken.
void check_contract(int kind, std::uint32_t seed_value, std::uint32_t draws) {
    std::set<cell> cells;
    for (int n = 0; n < 20; ++n) {
        ASSERT_LE(slot[w].clue_row[n], 8);
        ASSERT_LE(slot[w].clue_col[n], 8);
        cells.insert(clue_cell(n));
    }
    ASSERT_EQ(cells.size(), 20u) << "cells not distinct";

    if (kind == 0 || kind == 1) {
        // M is the mirrored coordinate: column for kind 0, row for kind 1.
        auto m_of = [&](cell c) { return kind == 0 ? c.second : c.first; };
        auto k_of = [&](cell c) { return kind == 0 ? c.first : c.second; };
        int pairs = 0;
        while (pairs < 10 && m_of(clue_cell(pairs)) != 4) ++pairs;
        const int ty = 20 - 2 * pairs;
        ASSERT_TRUE(ty == 0 || ty == 2 || ty == 4) << ty;
        std::vector<int> walk, axis;
        for (int i = 0; i < pairs; ++i) {
            const cell a = clue_cell(i), b = clue_cell(19 - i);
            ASSERT_LE(m_of(a), 3);
            ASSERT_EQ(k_of(b), k_of(a));
            ASSERT_EQ(m_of(b), 8 - m_of(a));
            walk.push_back(m_of(a) * 9 + k_of(a));
        }
        for (int j = 0; j < ty; ++j) {
            ASSERT_EQ(m_of(clue_cell(pairs + j)), 4);
            axis.push_back(k_of(clue_cell(pairs + j)));
        }
        const std::set<int> strides{11, 7, 13, 17, 19, 23, 29, 31, 1, 5};
        EXPECT_TRUE(strides.count(common_step(walk, 36))) << "walk is not a table stride";
        if (ty > 1) {
            const int d = common_step(axis, 9);
            EXPECT_TRUE(d == 4 || d == 5) << "axis stride " << d;
        }
        // Four draws (axis count, stride, axis start, walk start), then the axis stride is
        // drawn until it is 4 or 5.
        pcg64 x(seed_value);
        std::uint32_t expected = 4;
        for (int i = 0; i < 4; ++i) next_draw(x);
        for (std::uint32_t d = next_draw(x) % 6; d != 4 && d != 5; d = next_draw(x) % 6) ++expected;
        EXPECT_EQ(draws, expected + 1);
    } else if (kind == 2) {
        std::vector<int> walk;
        for (int i = 0; i < 10; ++i) {
            const cell a = clue_cell(i), b = clue_cell(19 - i);
            const int h = a.first * 9 + a.second;
            ASSERT_LT(h, 40) << "walk cell outside the coded region";
            ASSERT_EQ(b, cell(8 - a.first, 8 - a.second));
            walk.push_back(h);
        }
        EXPECT_FALSE(cells.count({4, 4}));
        const std::set<int> strides{7, 11, 13, 17, 19, 23, 29, 31, 21};
        EXPECT_TRUE(strides.count(common_step(walk, 40)));
        EXPECT_EQ(draws, 2u);
    } else {
        std::vector<int> walk;
        for (int j = 0; j < 5; ++j) {
            const cell a = clue_cell(j);
            ASSERT_LE(a.first, 3);
            ASSERT_LE(a.second, 3);
            ASSERT_EQ(clue_cell(9 - j), cell(a.first, 8 - a.second));
            ASSERT_EQ(clue_cell(14 - j), cell(8 - a.first, a.second));
            ASSERT_EQ(clue_cell(19 - j), cell(8 - a.first, 8 - a.second));
            walk.push_back(a.first * 4 + a.second);
        }
        const std::set<int> strides{3, 5, 7, 11, 13};
        EXPECT_TRUE(strides.count(common_step(walk, 16)));
        EXPECT_EQ(draws, 2u);
    }
}

}  // namespace

TEST(Layouts, EveryBuilderKeepsTheLayoutContractForManySeeds) {
    clue_total = 20;
    std::vector<std::uint32_t> seeds{0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
    for (std::uint32_t s = 2; s < 600; ++s) seeds.push_back(s * 2654435761u);
    for (int kind = 0; kind < 4; ++kind) {
        for (std::uint32_t s : seeds) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " seed " + std::to_string(s));
            // Everything but the first 20 clue entries and the generator must stay as it is.
            std::memset(&slot[w], 0, sizeof slot[w]);
            auto* bytes = reinterpret_cast<unsigned char*>(&slot[w]);
            for (std::size_t i = 0; i < plain_slot_bytes; ++i) {
                bytes[i] = static_cast<unsigned char>(i * 7 + 3);
            }
            seed_random(s, w);
            worker_slot before, masked;
            std::memcpy(&before, &slot[w], sizeof before);
            builders[kind](w);
            const std::uint32_t draws = draws_since(s, worker_rng[w].g);
            ASSERT_NO_FATAL_FAILURE(check_contract(kind, s, draws));
            std::memcpy(&masked, &slot[w], sizeof masked);
            std::memcpy(masked.clue_row, before.clue_row, 20);
            std::memcpy(masked.clue_col, before.clue_col, 20);
            ASSERT_EQ(std::memcmp(&masked, &before, plain_slot_bytes), 0)
                << "the builder wrote outside clues 0..19";
        }
    }
}

TEST(Layouts, EveryWalkStrideAndStartIsReachable) {
    // Over many seeds the contract holds for all strides of every table; make sure the
    // seeds do reach each kind's whole table, so that the contract test means something.
    clue_total = 20;
    std::set<int> kinds_seen;
    std::set<std::pair<int, int>> strides_seen;  // (kind, walk step)
    for (std::uint32_t s = 0; s < 3000; ++s) {
        seed_random(s * 2654435761u, w);
        build_layout(w);
        const int kind = slot[w].layout_kind;
        kinds_seen.insert(kind);
        std::vector<int> walk;
        const int modulus = kind < 2 ? 36 : kind == 2 ? 40 : 16;
        for (int i = 0; i < 4; ++i) {
            const cell a = clue_cell(i);
            walk.push_back(kind == 0   ? a.second * 9 + a.first
                           : kind == 3 ? a.first * 4 + a.second
                                       : a.first * 9 + a.second);
        }
        strides_seen.insert({kind, common_step(walk, modulus)});
    }
    EXPECT_EQ(kinds_seen.size(), 4u);
    // Distinct steps: mirror 10 (47 and 11 coincide), half turn 9 (47/7, 59/19), double 5.
    int per_kind[4] = {};
    for (const auto& [kind, step] : strides_seen) {
        EXPECT_GE(step, 0);
        ++per_kind[kind];
    }
    EXPECT_EQ(per_kind[0], 10);
    EXPECT_EQ(per_kind[1], 10);
    EXPECT_EQ(per_kind[2], 9);
    EXPECT_EQ(per_kind[3], 5);
}
