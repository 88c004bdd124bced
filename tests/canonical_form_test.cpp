// Canonical forms: every image of a puzzle under the grid's symmetries and a renaming of its
// digits has the puzzle's form, and puzzles that are not equivalent have different forms. The
// finder of repeated puzzles names every image as the puzzle first met in another form.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <set>
#include <string>

#include "judges/solution_counter.h"
#include "puzzle/canonical_form.h"
#include "puzzle/puzzle_input.h"
#include "puzzle/repeated_puzzles.h"

namespace {

std::array<std::uint8_t, 81> cells_of(const std::string& line) {
    std::array<std::uint8_t, 81> out{};
    for (int i = 0; i < 81; ++i) out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(cell_value(line[static_cast<std::size_t>(i)]));
    return out;
}

std::string form_of(const std::array<std::uint8_t, 81>& cells) {
    cell_grid in, form;
    std::copy(cells.begin(), cells.end(), in.begin());
    canonical_form(in, form);
    return puzzle_text(form);
}

// A random order of 9 lines that keeps each group of three together.
std::array<int, 9> line_order(std::mt19937& rng) {
    std::array<int, 3> groups{0, 1, 2};
    std::shuffle(groups.begin(), groups.end(), rng);
    std::array<int, 9> order{};
    for (int g = 0; g < 3; ++g) {
        std::array<int, 3> within{0, 1, 2};
        std::shuffle(within.begin(), within.end(), rng);
        for (int k = 0; k < 3; ++k) order[static_cast<std::size_t>(g * 3 + k)] = groups[static_cast<std::size_t>(g)] * 3 + within[static_cast<std::size_t>(k)];
    }
    return order;
}

// The puzzle under a random symmetry of the grid and a random renaming of the digits.
std::array<std::uint8_t, 81> random_image(const std::array<std::uint8_t, 81>& cells, std::mt19937& rng) {
    const std::array<int, 9> rows = line_order(rng), cols = line_order(rng);
    const bool transpose = rng() % 2 == 1;
    std::array<std::uint8_t, 10> name{};
    std::iota(name.begin() + 1, name.end(), std::uint8_t{1});
    std::shuffle(name.begin() + 1, name.end(), rng);
    std::array<std::uint8_t, 81> out{};
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const int from = transpose ? cols[static_cast<std::size_t>(c)] * 9 + rows[static_cast<std::size_t>(r)]
                                       : rows[static_cast<std::size_t>(r)] * 9 + cols[static_cast<std::size_t>(c)];
            out[static_cast<std::size_t>(r * 9 + c)] = name[cells[static_cast<std::size_t>(from)]];
        }
    }
    return out;
}

const char* const puzzles[] = {
    // 20 clues, half turn, and both mirrors.
    "9.3....1.1....2.9....6......4....8.6.........3.7....2......1....6.8....9.7....5.4",
    "...3.1.....5...3...6.....2.3..4.9..7.........8..5.7..4.7.....5...6...2.....6.3...",
    // 23 clues, minimal and hard.
    "...3.8.4........3.7...4.8.......2..63.4..9.8..12..4.........2..........58.9.65.7.",
    // A full grid (many automorphisms, every row tied) and nearly empty ones.
    "923754618156382497784619253542193876698275341317468925839541762465827139271936584",
    ".................................................................................",
    "....5............................................................................",
};

TEST(CanonicalForm, EveryImageOfAPuzzleHasItsForm) {
    std::mt19937 rng(20);
    for (const char* p : puzzles) {
        SCOPED_TRACE(p);
        const auto cells = cells_of(p);
        const std::string form = form_of(cells);
        // The form is an image itself: the same count of givens, and its own form.
        EXPECT_EQ(std::count(form.begin(), form.end(), '.'), std::count(p, p + 81, '.'));
        EXPECT_EQ(form_of(cells_of(form)), form);
        for (int n = 0; n < 25; ++n) EXPECT_EQ(form_of(random_image(cells, rng)), form);
    }
    EXPECT_EQ(form_of(cells_of(puzzles[5])), std::string(80, '.') + "1");
}

// Two both-mirrors puzzles found by climbing on the two layouts that have given any, one with
// clues in r2c3 and r2c7, the other in r2c1 and r2c9: one puzzle in two guises.
TEST(CanonicalForm, PuzzlesFoundApartCanBeOnePuzzle) {
    EXPECT_EQ(form_of(cells_of("...3.1.....5...3...6.....2.3..4.9..7.........8..5.7..4.7.....5...6...2.....6.3...")),
              form_of(cells_of("...2.9...9.......6.5.....1...37.64.............78.39...6.....7.5.......1...9.1...")));
}

TEST(CanonicalForm, PuzzlesThatAreNotEquivalentDiffer) {
    std::set<std::string> forms;
    for (const char* p : puzzles) forms.insert(form_of(cells_of(p)));
    EXPECT_EQ(forms.size(), std::size(puzzles));

    // One clue given another digit: the digits' counts change (one digit appears once more,
    // another once less), which no symmetry or renaming does.
    auto changed = cells_of(puzzles[0]);
    ASSERT_EQ(changed[0], 9);
    changed[0] = 8;
    EXPECT_NE(form_of(changed), form_of(cells_of(puzzles[0])));
    // A clue moved to another cell of its row: the same digits, another pattern.
    auto moved = cells_of(puzzles[0]);
    std::swap(moved[0], moved[1]);
    EXPECT_NE(form_of(moved), form_of(cells_of(puzzles[0])));
}

puzzle_entry entry_of(const std::array<std::uint8_t, 81>& cells, std::size_t line, std::int64_t stream = -1) {
    puzzle_entry e;
    std::copy(cells.begin(), cells.end(), e.givens.begin());
    e.line = line;
    e.stream = stream;
    return e;
}

// With or without a solver: images of a puzzle with one solution go through the solution's
// rectangles first, the others (nearly empty puzzles) straight to the forms.
TEST(RepeatFinder, NamesEveryImageAsTheFirstPuzzleOfItsForm) {
    for (const repeat_finder::only_solution_fn solver : {repeat_finder::only_solution_fn{}, &only_solution}) {
        SCOPED_TRACE(solver == nullptr ? "without a solver" : "with a solver");
        std::mt19937 rng(29);
        repeat_finder finder(solver);
        std::size_t line = 0;
        for (const char* p : puzzles) {
            const auto cells = cells_of(p);
            const std::size_t first = ++line;
            EXPECT_EQ(finder.note("a.txt", entry_of(cells, first)).kind, repeat_kind::none) << p;
            for (int n = 0; n < 3; ++n) {
                const auto image = random_image(cells, rng);
                const repeat again = finder.note("b.txt", entry_of(image, ++line));
                // A nearly empty puzzle can be its own image; then it is the same puzzle.
                EXPECT_EQ(again.kind, image == cells ? repeat_kind::same : repeat_kind::other_form) << p;
                EXPECT_NE(again.warning.find("at a.txt:" + std::to_string(first)), std::string::npos) << again.warning;
            }
        }
        EXPECT_EQ(finder.distinct_forms(), std::size(puzzles));

        // Two clues whose digits are as frequent exchanged: every count a quick comparison could
        // look at is kept, yet the puzzle is another one.
        auto exchanged = cells_of(puzzles[0]);
        std::swap(exchanged[0], exchanged[7]);
        ASSERT_NE(form_of(exchanged), form_of(cells_of(puzzles[0])));
        EXPECT_EQ(finder.note("c.txt", entry_of(exchanged, 1)).kind, repeat_kind::none);
        EXPECT_EQ(finder.distinct_forms(), std::size(puzzles) + 1);
    }
}

TEST(RepeatFinder, WarningsNameBothPlacesAndStreams) {
    const auto cells = cells_of(puzzles[1]);
    std::mt19937 rng(1);
    auto image = random_image(cells, rng);
    while (image == cells) image = random_image(cells, rng);

    repeat_finder lines;
    lines.note("a.txt", entry_of(cells, 9));
    EXPECT_EQ(lines.note("b.txt", entry_of(image, 4)).warning,
              "b.txt:4: the puzzle is the one at a.txt:9 in another form (rows, columns or digits exchanged)");
    EXPECT_EQ(lines.note("b.txt", entry_of(cells, 5)).warning, "b.txt:5: the puzzle repeats the one at a.txt:9");

    repeat_finder streams;
    streams.note("c.csv", entry_of(cells, 2, 0));
    EXPECT_EQ(streams.note("c.csv", entry_of(image, 37, 35)).warning,
              "c.csv:37: stream 35 is the puzzle of stream 0 (c.csv:2) in another form (rows, columns or digits "
              "exchanged)");
    EXPECT_EQ(streams.note("c.csv", entry_of(cells, 38, 36)).warning,
              "c.csv:38: stream 36 repeats the puzzle of stream 0 (c.csv:2)");
    EXPECT_EQ(streams.distinct(), 2u);
    EXPECT_EQ(streams.distinct_forms(), 1u);
}

}  // namespace
