// Equivalent copies and easier puzzles: every copy is the same puzzle in another guise (its
// canonical form is the puzzle's, its solution is the moved solution and its only one), a
// copy drawn to keep a layout kind keeps it, and a puzzle given more of its solution in whole
// orbits keeps its layout kind and gets no harder. `transform` as people run it: the copies
// read back into `solve` with the solutions they carry, the same seed makes the same copies,
// and a bad line or an invalid puzzle costs only itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "judges/difficulty.h"
#include "judges/ladder.h"
#include "judges/ladder_words.h"
#include "judges/easier_puzzle.h"
#include "judges/solution_counter.h"
#include "puzzle/canonical_form.h"
#include "puzzle/grid_transform.h"
#include "puzzle/layout_symmetry.h"
#include "puzzle/puzzle_input.h"
#include "tests/child_process.h"
#include "tests/scratch_folder.h"

namespace {

const std::string data = CLUE20_TEST_DATA;

std::vector<puzzle_entry> book_puzzles() {
    std::vector<puzzle_entry> entries;
    input_error error;
    EXPECT_TRUE(load_puzzles(data + "/book.txt", puzzle_format::detect, entries, error)) << error.message;
    return entries;
}

cell_grid transposed(const cell_grid& g) {
    cell_grid t;
    for (int i = 0; i < 81; ++i) t[i % 9 * 9 + i / 9] = g[i];
    return t;
}

// A layout of exactly kind `kind` (or of none, for -1): the orbits of a few chosen cells.
cell_grid layout_of_kind(int kind) {
    cell_grid g;
    for (const int cell : {1, 11, 21, 30, 37, 58}) {
        int orbit[4];
        const int n = kind < 0 ? 1 : orbit_of(cell, kind, orbit);
        if (kind < 0) orbit[0] = cell;
        for (int k = 0; k < n; ++k) g[orbit[k]] = 1;
    }
    return g;
}

TEST(LayoutSymmetry, EachKindIsToldFromItsLayoutAndAnOrbitHoldsItsImages) {
    for (const int kind : {-1, 0, 1, 2, 3}) EXPECT_EQ(layout_kind_of(layout_of_kind(kind)), kind) << kind;
    int cells[4];
    const struct {
        int cell, kind;
        std::vector<int> orbit;
    } cases[] = {{0, 0, {0, 8}},  {0, 1, {0, 72}},     {0, 2, {0, 80}},     {0, 3, {0, 8, 72, 80}},
                 {4, 0, {4}},     {4, 3, {4, 76}},     {40, 2, {40}},       {40, 3, {40}}};
    for (const auto& c : cases) {
        const int n = orbit_of(c.cell, c.kind, cells);
        EXPECT_EQ(std::vector<int>(cells, cells + n), c.orbit) << c.cell << " kind " << c.kind;
    }
}

TEST(GridTransform, ACopyIsThePuzzleInAnotherGuiseAndKeepsItsKindWhenAsked) {
    pcg64 g(1);
    for (const puzzle_entry& p : book_puzzles()) {
        cell_grid solution;
        ASSERT_EQ(count_solutions(p.givens, 2, &solution), 1);
        for (int copy = 0; copy < 20; ++copy) {
            const grid_transform t = draw_transform(g);
            const cell_grid moved = apply_transform(t, p.givens);
            cell_grid only;
            ASSERT_EQ(count_solutions(moved, 2, &only), 1);
            EXPECT_EQ(only, apply_transform(t, solution)) << transform_text(t);
            EXPECT_EQ(canonical_text(moved), canonical_text(p.givens)) << transform_text(t);
        }
    }
    // Every arrangement drawn for a kind keeps it; drawn freely, most lose it.
    for (const int kind : {0, 1, 2, 3}) {
        const cell_grid layout = layout_of_kind(kind);
        int kept_freely = 0;
        for (int copy = 0; copy < 300; ++copy) {
            const grid_transform t = draw_transform(g, kind);
            EXPECT_EQ(layout_kind_of(apply_transform(t, layout)), kind) << transform_text(t);
            kept_freely += layout_kind_of(apply_transform(draw_transform(g), layout)) == kind;
        }
        EXPECT_LT(kept_freely, 100) << kind;
    }
}

TEST(EasierPuzzle, GivensComeInWholeOrbitsAndThePuzzleGetsNoHarder) {
    std::vector<puzzle_entry> puzzles = book_puzzles();
    // A puzzle of each kind the fixture has, and its transpose for the other mirror.
    for (const puzzle_entry& p : std::vector<puzzle_entry>(puzzles)) {
        if (layout_kind_of(p.givens) == 0) puzzles.push_back({.givens = transposed(p.givens)});
    }
    std::set<int> kinds;
    for (const puzzle_entry& p : puzzles) {
        const int kind = layout_kind_of(p.givens);
        kinds.insert(kind);
        cell_grid solution;
        ASSERT_EQ(count_solutions(p.givens, 2, &solution), 1);
        const ladder_result before = ladder_rate(p.givens);
        for (const int target : {20, 28, 36}) {
            easier_puzzle easier;
            std::string error;
            ASSERT_TRUE(add_givens(p.givens, solution, kind, target, easier, error)) << error;
            int count = 0;
            for (int i = 0; i < 81; ++i) {
                count += easier.givens[i] != 0;
                if (p.givens[i] != 0) {
                    EXPECT_EQ(easier.givens[i], p.givens[i]);
                }
                if (easier.givens[i] != 0) {
                    EXPECT_EQ(easier.givens[i], solution[i]);
                }
            }
            EXPECT_EQ(count, target);
            const int now = layout_kind_of(easier.givens);
            EXPECT_TRUE(now == kind || now == 3) << "kind " << kind << " became " << now;
            // Judged by the ladder, and no harder on it than before.
            const ladder_result now_rated = ladder_rate(easier.givens);
            EXPECT_TRUE(easier.judged.solved());
            EXPECT_EQ(easier.judged.level, now_rated.level);
            EXPECT_EQ(easier.judged.scale, now_rated.scale);
            EXPECT_LE(easier.judged.level, before.level);
            if (target == 20) {
                EXPECT_EQ(easier.givens, p.givens);
            }
        }
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));

    // Fewer givens than it has, more than a grid holds, or a count whole orbits cannot make.
    const puzzle_entry& p = puzzles.front();
    cell_grid solution;
    count_solutions(p.givens, 2, &solution);
    const int kind = layout_kind_of(p.givens);
    const bool centre_given = p.givens[40] != 0;
    const struct {
        int target;
        std::string error;
    } refused[] = {
        {19, "the puzzle has 20 givens already, more than 19"},
        {82, "82 givens: a grid holds at most 81"},
    };
    for (const auto& c : refused) {
        easier_puzzle easier;
        std::string error;
        EXPECT_FALSE(add_givens(p.givens, solution, kind, c.target, easier, error));
        EXPECT_EQ(error, c.error);
    }
    if (kind == 2 && centre_given) {
        easier_puzzle easier;
        std::string error;
        EXPECT_FALSE(add_givens(p.givens, solution, kind, 21, easier, error));
        EXPECT_EQ(error, "21 givens cannot be reached by adding whole symmetric orbits of the half turn layout to its 20");
    }
}

TEST(TransformCommand, CopiesReadBackWithTheirSolutionsAndTheSameDifficulty) {
    scratch_folder dir;
    const std::string input = data + "/book.txt";
    const child_result made = run_tool({"transform", input, "--seed", "11", "--copies", "3", "--out", dir / "t.csv"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "12 puzzles read, 36 written; seed 11\n");
    // The same seed makes the same copies; another makes others.
    const child_result again = run_tool({"transform", input, "--seed", "11", "--copies", "3", "--quiet"});
    EXPECT_EQ(again.out, read_file(dir / "t.csv"));
    EXPECT_NE(run_tool({"transform", input, "--seed", "12", "--copies", "3", "--quiet"}).out, again.out);

    std::vector<puzzle_entry> copies;
    input_error error;
    ASSERT_TRUE(load_puzzles(dir / "t.csv", puzzle_format::detect, copies, error)) << error.message;
    ASSERT_EQ(copies.size(), 36u);
    const std::vector<puzzle_entry> originals = book_puzzles();
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const puzzle_entry& copy = copies[i];
        const puzzle_entry& original = originals[i / 3];
        ASSERT_TRUE(copy.has_solution);
        cell_grid only;
        ASSERT_EQ(count_solutions(copy.givens, 2, &only), 1);
        EXPECT_EQ(only, copy.solution);
        EXPECT_EQ(canonical_text(copy.givens), canonical_text(original.givens));
        EXPECT_EQ(ladder_verdict_text(ladder_rate(copy.givens)), ladder_verdict_text(ladder_rate(original.givens)))
            << "line " << copy.line;
    }
    // The difficulty columns are the ladder's verdict on each copy.
    const std::string csv = read_file(dir / "t.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "puzzle,solution,kind,difficulty,scale,hardest,source,line,copy,transform");
    const ladder_result first = ladder_rate(copies[0].givens);
    const std::string row = csv.substr(csv.find('\n') + 1, csv.find('\n', csv.find('\n') + 1) - csv.find('\n') - 1);
    EXPECT_NE(row.find(std::string(",") + ladder_level_key(first.level) + "," + scale_text(first.scale) + "," +
                       hardest_column(first) + ","),
              std::string::npos)
        << row;

    // With --add-givens alone, each puzzle itself with more givens, symmetric as before.
    const child_result easier = run_tool({"transform", input, "--add-givens", "30", "--format", "lines", "--quiet"});
    ASSERT_EQ(easier.status, 0) << easier.err;
    std::vector<puzzle_entry> made_easier;
    ASSERT_TRUE(read_puzzles(easier.out, "easier", puzzle_format::lines, made_easier, error)) << error.message;
    ASSERT_EQ(made_easier.size(), originals.size());
    for (std::size_t i = 0; i < originals.size(); ++i) {
        EXPECT_EQ(std::count_if(made_easier[i].givens.begin(), made_easier[i].givens.end(), [](std::uint8_t v) { return v != 0; }), 30);
        EXPECT_EQ(layout_kind_of(made_easier[i].givens), layout_kind_of(originals[i].givens));
        EXPECT_LE(ladder_rate(made_easier[i].givens).level, ladder_rate(originals[i].givens).level);
    }
}

// A bad line is named and the good puzzles are still written (status 2); a puzzle without
// exactly one solution is skipped with a warning (status 1).
TEST(TransformCommand, ABadLineOrAnInvalidPuzzleCostsOnlyItself) {
    const std::string good = "..938..........465..........2391.................4567..........538..........675..";
    const std::string two_solutions = "..938..........465..........2391.................4567..........538..........67...";
    const struct {
        std::string input;
        int status;
        std::string err;
    } cases[] = {
        {good + "\nnot a puzzle\n", 2, "clue20-tool transform: standard input:2: 'not a puzzle': words, and no puzzle after them"},
        {two_solutions + "\n" + good + "\n", 1, "clue20-tool transform: standard input:1: skipped: it has more than one solution\n"},
    };
    for (const auto& c : cases) {
        const child_result run = run_tool({"transform", "-", "--seed", "1", "--format", "lines", "--quiet"}, {}, c.input);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << run.err;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    }
}

}  // namespace
