// `clue20-tool check`: the seven checks on the golden file and on files with one fault each,
// the layout-order rules against the engine's own layout builders, the independent
// solution counter, and the command's exit statuses.
#include <algorithm>
#include <cstring>

#include "layouts/layouts.h"
#include "result_file_fixture.h"
#include "state/random.h"
#include "state/shared_state.h"
#include "tools/commands.h"
#include "collection/collection_check.h"
#include "judges/puzzle_checks.h"
#include "judges/ladder_words.h"
#include "judges/solution_counter.h"
#include "puzzle/puzzle_input.h"

namespace {

// The golden puzzle's difficulty line as the ladder words it: its verdict, then its counts.
std::string good_difficulty() {
    std::vector<puzzle_entry> entries;
    input_error error;
    EXPECT_TRUE(load_puzzles(std::string(CLUE20_TEST_DATA) + "/good.csv", puzzle_format::detect, entries, error));
    const ladder_result r = ladder_rate(entries.at(0).givens);
    return ladder_verdict_text(r) + " (a person taking the simplest technique first: " + ladder_counts_text(r) + ")";
}

// One letter per check, in report order: o ok, F FAIL, - skipped, n a note, ? either way.
std::string statuses(const check_report& report) {
    std::string s;
    for (const check_line& line : report.lines) {
        s += line.status == check_status::ok     ? 'o'
             : line.status == check_status::fail ? 'F'
             : line.status == check_status::note ? 'n'
                                                 : '-';
    }
    return s;
}

bool statuses_match(const std::string& want, const std::string& got) {
    if (want.size() != got.size()) return false;
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (want[i] != '?' && want[i] != got[i]) return false;
    }
    return true;
}

const check_line* line_named(const check_report& report, const std::string& name) {
    for (const check_line& line : report.lines) {
        if (line.name == name) return &line;
    }
    return nullptr;
}

// The golden puzzle with its clues moved to another half-turn layout, in the builder's
// order and with the solution's digits: a sound file in every respect but that the clues no
// longer pin down one grid.
std::string good_with_other_clues() {
    std::vector<std::string> lines = good_lines();
    clue_total = 20;
    const std::uint32_t draws[] = {0, 0};  // stride 47, start 0: rows 0 to 1 and the partners
    script_random(draws, 2, 1);
    layout_half_turn(1);
    for (std::size_t n = 0; n < 20; ++n) {
        const std::size_t r = slot[1].clue_row[n], c = slot[1].clue_col[n];
        lines[3 * n] = std::to_string(r) + ",";
        lines[3 * n + 1] = std::to_string(c) + ",";
        lines[3 * n + 2] = lines[62 + 9 * r + c];
    }
    return join_lines(lines);
}

TEST(Check, GoldenFilePassesEveryCheckWithADifficultyProfile) {
    const std::vector<std::string> lines = good_lines();
    for (const char* end : {"\n", "\r\n"}) {
        const check_report report = run_checks(join_lines(lines, end));
        EXPECT_EQ(statuses(report), "ooooooonn") << format_report(report);
        EXPECT_EQ(report.exit_status, 0);
        EXPECT_EQ(line_named(report, "symmetry")->detail, "half turn, 10 pairs in layout order");
        // Seen once by hand; any change means the check no longer runs the engine as the
        // search does.
        EXPECT_EQ(line_named(report, "logic")->detail,
                  "solved in 3 passes of the search's check, every technique each pass; placed: hidden singles "
                  "46, naked singles 15; ruled out: naked pairs 25, naked triples 2, x-wing 6");
    }
    EXPECT_EQ(format_report(run_checks(read_data("good.csv"))),
              "format      ok: 143 lines\n"
              "ranges      ok\n"
              "symmetry    ok: half turn, 10 pairs in layout order\n"
              "agreement   ok\n"
              "solution    ok\n"
              "logic       ok: solved in 3 passes of the search's check, every technique each pass; placed: "
              "hidden singles 46, naked singles 15; ruled out: naked pairs 25, naked triples 2, x-wing 6\n"
              "uniqueness  ok: exactly one solution\n"
              "difficulty  " + good_difficulty() + "\n"
              "minimal     yes\n");
    // The old words called it medium for its naked pair; the ladder calls it medium too.
    EXPECT_EQ(good_difficulty().rfind("medium, scale ", 0), 0u) << good_difficulty();
}

// Asked for a range of levels, the difficulty line becomes a check of its own.
TEST(Check, AnExpectedDifficultyPassesOrFails) {
    const std::string good = read_data("good.csv");
    const struct {
        ladder_range expected;
        const char* want;
        int exit_status;
    } cases[] = {
        {{ladder_level::medium, ladder_level::medium}, "oooooooon", 0},
        {{ladder_level::easy, ladder_level::hard}, "oooooooon", 0},
        {{ladder_level::easy, ladder_level::easy}, "oooooooFn", 1},
        {{ladder_level::hard, ladder_level::guessing}, "oooooooFn", 1},
    };
    for (const auto& c : cases) {
        const check_report report = run_checks(good, c.expected);
        EXPECT_EQ(statuses(report), c.want) << format_report(report);
        EXPECT_EQ(report.exit_status, c.exit_status);
    }
    const check_report narrow = run_checks(good, {ladder_level::easy, ladder_level::easy});
    EXPECT_EQ(line_named(narrow, "difficulty")->detail.rfind(good_difficulty() + "; expected easy", 0), 0u);
    EXPECT_NE(line_named(narrow, "difficulty")->detail.find("; expected easy"), std::string::npos);
}

struct broken_file {
    const char* what;
    std::string bytes;
    const char* want;     // statuses, see statuses_match
    const char* check;    // the check whose detail is looked at
    const char* detail;   // part of it
    int exit_status;
};

std::string swap_clues_1_and_2() {
    std::vector<std::string> lines = good_lines();
    for (std::size_t i = 0; i < 3; ++i) std::swap(lines[i], lines[3 + i]);
    return join_lines(lines);
}

std::string swap_solution_cells_0_1_and_0_3() {
    // Neither (0,1) nor (0,3) is a clue; row 0 stays complete, columns 1 and 3 do not.
    std::vector<std::string> lines = good_lines();
    std::swap(lines[62 + 1], lines[62 + 3]);
    return join_lines(lines);
}

TEST(Check, EachBrokenFileFailsItsCheckAndExitsAccordingly) {
    const std::string good = read_data("good.csv");
    const broken_file cases[] = {
        {"142 lines", good.substr(0, good.rfind('\n', good.size() - 2) + 1), "F--------", "format",
         "only 142 lines", 2},
        {"not a number", good_with_line(20, "seven,"), "F--------", "format", "line 20: 'seven,'", 2},
        {"given digit out of range", good_with_line(6, "12,"), "oF-------", "ranges",
         "line 6: digit of given 2 is 12, not 1 to 9", 1},
        {"given count not 20", good_with_line(61, "21,"), "oF-------", "ranges", "given count is 21", 1},
        // Clue 1 moved from (3,6) to (3,5), with the solution's digit there.
        {"broken symmetry", good_with_lines({{2, "5,"}, {3, "3,"}}), "ooFoo????", "symmetry",
         "the given at r4c6 breaks the half turn pattern of kind 2: its image r6c4 holds no given", 1},
        {"same cells, wrong layout order", swap_clues_1_and_2(), "ooFoo????", "symmetry",
         "layout order: given 20 at r6c3 should be the half-turn image r9c9 of given 1", 1},
        {"wrong layout kind", good_with_line(62, "0,"), "ooFoooonn", "symmetry",
         "the given at r1c1 breaks the left-right mirror pattern of kind 0: its image r1c9 holds no given", 1},
        // Clue 1 at (3,6) says 7; the solution has 8 there.
        {"given disagrees with solution", good_with_line(3, "7,"), "oooFo????", "agreement",
         "given 1 at r4c7 is 7, the solution has 8 there", 1},
        {"solution not valid", swap_solution_cells_0_1_and_0_3(), "ooooFFonn", "solution",
         "column 2 lacks 2 and holds 7 twice", 1},
        {"solution not valid, as the solve check sees it", swap_solution_cells_0_1_and_0_3(), "ooooFFonn",
         "logic", "completes the grid, but with 2 at r1c2 where the solution has 7", 1},
        {"several solutions", good_with_other_clues(), "ooooo?F--", "uniqueness", "more than one solution", 1},
    };
    for (const broken_file& c : cases) {
        SCOPED_TRACE(c.what);
        const check_report report = run_checks(c.bytes);
        EXPECT_TRUE(statuses_match(c.want, statuses(report))) << format_report(report);
        EXPECT_EQ(report.exit_status, c.exit_status);
        const check_line* line = line_named(report, c.check);
        ASSERT_NE(line, nullptr);
        EXPECT_NE(line->detail.find(c.detail), std::string::npos) << line->detail;
    }
}

// Layouts that the engine's builders make pass; the same layouts with one fault do not.
TEST(Check, LayoutRulesAgreeWithTheEngineBuilders) {
    void (*const builders[4])(std::uint8_t) = {layout_mirror_lr, layout_mirror_tb, layout_half_turn,
                                               layout_double_mirror};
    clue_total = 20;
    const std::uint8_t w = 1;
    for (std::uint8_t kind = 0; kind < 4; ++kind) {
        for (std::uint32_t s = 1; s <= 300; ++s) {
            seed_random(s, w);
            builders[kind](w);
            clue clues[20];
            for (int n = 0; n < 20; ++n) clues[n] = {slot[w].clue_row[n], slot[w].clue_col[n], 1};
            std::string reason;
            ASSERT_TRUE(check_layout(kind, clues, reason)) << "kind " << int(kind) << " seed " << s << ": " << reason;

            // Two walk cells exchanged; a walk cell exchanged with its own image, which keeps
            // every partner at its position but puts the walk on the wrong side.
            for (const int other : {1, 19}) {
                clue swapped[20];
                std::copy(std::begin(clues), std::end(clues), swapped);
                std::swap(swapped[0], swapped[other]);
                EXPECT_FALSE(check_layout(kind, swapped, reason)) << "kind " << int(kind) << " seed " << s;
            }
            // Every cell moved to its image: the same pattern and partner positions, but the
            // walk runs on the far side.
            clue turned[20];
            for (int n = 0; n < 20; ++n) {
                const auto r = clues[n].row, c = clues[n].col;
                turned[n] = {kind == 0 ? r : static_cast<std::uint8_t>(8 - r),
                             kind == 1 ? c : static_cast<std::uint8_t>(8 - c), 1};
            }
            EXPECT_FALSE(check_layout(kind, turned, reason)) << "kind " << int(kind) << " seed " << s;
            for (std::uint8_t other = 0; other < 4; ++other) {
                // A double-mirror pattern is also a half-turn pattern, but in another order.
                if (other != kind) {
                    EXPECT_FALSE(check_layout(other, clues, reason)) << int(kind) << "->" << int(other);
                }
            }
        }
    }
}

TEST(Check, LayoutShapesThatNoBuilderMakesAreRejected) {
    clue_total = 20;
    const std::uint8_t w = 1;
    clue clues[20];
    const auto take = [&] {
        for (int n = 0; n < 20; ++n) clues[n] = {slot[w].clue_row[n], slot[w].clue_col[n], 1};
    };
    std::string reason;

    // Left-right mirror with four axis cells (clues 9 to 12); turning the pair 8/13 into two
    // more axis cells keeps the pattern symmetric but puts six on the axis.
    const std::uint32_t four_on_axis[] = {4, 1, 0, 0, 4};
    script_random(four_on_axis, 5, w);
    layout_mirror_lr(w);
    take();
    ASSERT_TRUE(check_layout(0, clues, reason)) << reason;
    EXPECT_EQ(reason, "left-right mirror, 8 pairs and 4 cells on column 5 in layout order");
    std::uint8_t free_rows[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int n = 8; n < 12; ++n) free_rows[clues[n].row] = 0;
    std::uint8_t r = 0;
    while (free_rows[r] == 0) ++r;
    clues[7] = {r, 4, 1};
    while (free_rows[++r] == 0) {}
    clues[12] = {r, 4, 1};
    EXPECT_FALSE(check_layout(0, clues, reason));
    EXPECT_EQ(reason, "6 givens lie on column 5, where the layout puts 0, 2 or 4");

    // Half turn: the centre is its own image but never a clue.
    seed_random(7, w);
    layout_half_turn(w);
    take();
    clues[9] = {4, 4, 1};
    EXPECT_FALSE(check_layout(2, clues, reason));
    EXPECT_NE(reason.find("the given at r5c5 breaks the half turn pattern"), std::string::npos) << reason;

    // Both mirrors: a group of four on the axes is symmetric under both, yet not this layout.
    seed_random(7, w);
    layout_double_mirror(w);
    take();
    clues[0] = {0, 4, 1};
    clues[9] = {4, 0, 1};
    clues[14] = {4, 8, 1};
    clues[19] = {8, 4, 1};
    EXPECT_FALSE(check_layout(3, clues, reason));
    EXPECT_NE(reason.find("no given in row 5 or column 5"), std::string::npos) << reason;
}

// `check` and `merge` judge the clue pattern of a record by the same rule, so neither passes
// what the other refuses. The crafted rows keep a set that both mirrors carry onto itself
// but use row 5 and column 5, which the both-mirrors layout never does: fine in a
// collection, not in a result file.
TEST(SymmetryRule, CheckAndMergeAgreeOnEveryRecord) {
    result_puzzle golden;
    read_error error;
    ASSERT_TRUE(read_result(read_data("good.csv"), golden, error)) << error.message;
    // 16 cells in four groups of four, one in each corner quadrant.
    const std::vector<std::pair<int, int>> quadrants = {{0, 0}, {1, 2}, {2, 1}, {3, 3}};
    const auto pattern = [&](std::vector<std::pair<int, int>> more) {
        std::vector<std::pair<int, int>> cells = more;
        for (const auto& [r, c] : quadrants) {
            for (const auto& [rr, cc] : {std::pair{r, c}, {r, 8 - c}, {8 - r, c}, {8 - r, 8 - c}}) {
                cells.emplace_back(rr, cc);
            }
        }
        return cells;
    };
    const auto axes = pattern({{4, 0}, {4, 8}, {0, 4}, {8, 4}});
    const auto centre_pair = pattern({{4, 4}, {0, 1}, {8, 7}, {5, 0}});
    const auto one_sided = pattern({{0, 2}, {0, 6}, {8, 2}, {1, 0}});
    const struct {
        const char* what;
        std::uint8_t kind;
        std::vector<std::pair<int, int>> cells;
        const char* fault;  // "" : the rule holds
    } cases[] = {
        // Cells the search's layouts never use are fine in a collection: any orbit of the kind.
        {"both mirrors on row 5 and column 5", 3, axes, ""},
        {"the same cells as a left-right mirror", 0, axes, ""},
        {"the same cells as a top-bottom mirror", 1, axes, ""},
        {"the same cells as a half turn", 2, axes, ""},
        {"both mirrors, quadrants only", 3, pattern({{0, 3}, {0, 5}, {8, 3}, {8, 5}}), ""},
        {"half turn through the centre", 2, pattern({{4, 4}, {0, 1}, {8, 7}}), ""},
        {"half turn through the centre, a cell without its image", 2, centre_pair,
         "the given at r6c1 breaks the half turn pattern of kind 2: its image r4c9 holds no given"},
        {"left-right mirror without an image", 0, one_sided, "its image r2c9 holds no given"},
        {"top-bottom mirror without an image", 1, one_sided, "the given at r1c7 breaks the top-bottom mirror pattern of kind 1: its image r9c7 holds no given"},
        {"half turn without an image", 2, one_sided, "the given at r1c3 breaks the half turn pattern"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        collection_record record;
        record.kind = c.kind;
        record.solution = golden.solution;
        for (const auto& [r, col] : c.cells) record.puzzle[r * 9 + col] = golden.solution[r * 9 + col];
        puzzle_entry entry;
        entry.givens = record.puzzle;
        entry.solution = record.solution;
        entry.has_solution = true;
        entry.layout_kind = c.kind;

        const check_line checked = run_puzzle_checks(entry).lines.at(0);
        ASSERT_STREQ(checked.name, "symmetry");
        std::string merged;
        const bool merge_accepts = check_collection_record(record, merged);
        if (*c.fault == '\0') {
            EXPECT_EQ(checked.status, check_status::ok) << checked.detail;
            // merge may still refuse the record, but not for its pattern.
            EXPECT_EQ(merged.find("pattern"), std::string::npos) << merged;
        } else {
            EXPECT_EQ(checked.status, check_status::fail);
            EXPECT_NE(checked.detail.find(c.fault), std::string::npos) << checked.detail;
            EXPECT_FALSE(merge_accepts);
            EXPECT_EQ(merged, checked.detail);
        }
    }
    // A result file is held to the search's own layouts, which never use those cells.
    const auto cells_of = [&](const std::vector<std::pair<int, int>>& cells) {
        cell_grid g;
        for (const auto& [r, c] : cells) g[r * 9 + c] = golden.solution[r * 9 + c];
        return g;
    };
    EXPECT_EQ(builder_shape_fault(3, cells_of(axes)),
              "the given at r1c5 breaks the both mirrors pattern of kind 3: both mirrors put no given in row 5 or column 5");
    EXPECT_EQ(builder_shape_fault(2, cells_of(centre_pair)),
              "the given at r5c5 breaks the half turn pattern of kind 2: the half turn never puts a given on the centre");
    // Kind 4 claims no symmetry: any cells pass, and check says so without judging.
    EXPECT_EQ(symmetry_fault(4, cells_of(one_sided)), "");
    EXPECT_EQ(symmetry_fault(5, cells_of(one_sided)), "no layout kind 5");
    puzzle_entry entry;
    entry.givens = cells_of(one_sided);
    entry.layout_kind = no_symmetry_kind;
    const check_line checked = run_puzzle_checks(entry).lines.at(0);
    EXPECT_EQ(checked.status, check_status::note);
    EXPECT_EQ(checked.detail, "a pattern of its own, of no symmetry, from the givens");
    // A record of a climb on a maker's pattern states a kind its cells need not have.
    entry.layout_kind = 0;
    entry.maker_pattern = true;
    EXPECT_EQ(run_puzzle_checks(entry).lines.at(0).status, check_status::note);
}

TEST(SolutionCounter, GoldenCluesForceOneGridAndFewerDoNot) {
    result_puzzle p;
    read_error error;
    ASSERT_TRUE(read_result(read_data("good.csv"), p, error)) << error.message;
    cell_grid givens = givens_of(p.clues);

    cell_grid a, b;
    ASSERT_EQ(count_solutions(givens, 2, &a, &b), 1);
    EXPECT_EQ(a, p.solution);
    EXPECT_EQ(count_solutions(p.solution, 2), 1);

    // Without clue 1 and its partner the golden clues no longer force one grid: two
    // different grids, both complete and both keeping the other clues.
    givens[33] = givens[47] = 0;
    ASSERT_EQ(count_solutions(givens, 2, &a, &b), 2);
    EXPECT_NE(a, b);
    for (const cell_grid* g : {&a, &b}) {
        EXPECT_EQ(count_solutions(*g, 2), 1);
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (givens[r * 9 + c] != 0) {
                    EXPECT_EQ((*g)[r * 9 + c], givens[r * 9 + c]);
                }
            }
        }
    }
    cell_grid empty = {};
    EXPECT_EQ(count_solutions(empty, 2), 2);
    EXPECT_EQ(count_solutions(empty, 5), 5);

    // Two 5s in row 0; and a grid without a clash in which cell (0,8) can take no digit.
    cell_grid clash = {};
    clash[0] = clash[7] = 5;
    EXPECT_EQ(count_solutions(clash, 2), 0);
    cell_grid dead = {{1, 2, 3, 4, 5, 6, 7, 8, 0}};
    dead[53] = 9;
    EXPECT_EQ(count_solutions(dead, 2), 0);
}

TEST(SolutionCounter, SeesBothFillingsOfAnOpenRectangle) {
    const char* const rows[9] = {"534678912", "672195348", "198342567", "859761423", "426853791",
                                 "713924856", "961537284", "287419635", "345286179"};
    cell_grid grid;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) grid[r * 9 + c] = static_cast<std::uint8_t>(rows[r][c] - '0');
    }
    // Rows 3 and 4 hold 1 and 3 crosswise in columns 5 and 8, two boxes: with those four
    // cells open, both fillings complete the grid.
    for (const int r : {3, 4}) {
        for (const int c : {5, 8}) grid[r * 9 + c] = 0;
    }
    cell_grid a, b;
    ASSERT_EQ(count_solutions(grid, 2, &a, &b), 2);
    for (const int r : {3, 4}) {
        for (const int c : {5, 8}) EXPECT_EQ(a[r * 9 + c] + b[r * 9 + c], 1 + 3) << r << "," << c;
    }
}

TEST(CheckCommand, PrintsTheReportAndExitsWithItsStatus) {
    scratch_folder dir;
    {
        captured_stream out, err;
        EXPECT_EQ(check_file(good_path(), out.get(), err.get()), 0);
        EXPECT_EQ(out.text(), format_report(run_checks(read_data("good.csv"))));
        EXPECT_EQ(err.text(), "");
    }
    {
        captured_stream out, err;
        EXPECT_EQ(check_file(dir.add_file("bad.csv", good_with_line(3, "7,")), out.get(), err.get()), 1);
        EXPECT_NE(out.text().find("agreement   FAIL: given 1 at r4c7 is 7"), std::string::npos) << out.text();
    }
    {
        captured_stream out, err;
        EXPECT_EQ(check_file(dir.add_file("cut.csv", "3,\n6,\n"), out.get(), err.get()), 2);
        EXPECT_NE(out.text().find("format      FAIL: only 2 lines"), std::string::npos) << out.text();
        EXPECT_NE(out.text().find("uniqueness  skipped (needs format)"), std::string::npos) << out.text();
    }
    {
        captured_stream out, err;
        EXPECT_EQ(check_file(dir / "none.csv", out.get(), err.get()), 2);
        EXPECT_EQ(out.text(), "");
        EXPECT_EQ(err.text(), "clue20-tool check: cannot read '" + (dir / "none.csv") +
                                  "': No such file or directory\n");
    }
}

}  // namespace
