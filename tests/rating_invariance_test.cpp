// The rating belongs to the puzzle, not to the way it is written: every image of a puzzle under
// the grid's symmetries (bands, stacks, rows within a band, columns within a stack, the
// diagonal) and a renaming of its digits gets the same word, the same score and the same
// count of every technique, and a puzzle beyond the techniques the same cells placed and left.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "judges/difficulty.h"
#include "judges/solution_counter.h"
#include "puzzle/puzzle_input.h"

namespace {

const std::string data = CLUE20_TEST_DATA;

// A draw below n from the generator itself: std::shuffle and the distributions may differ
// between standard libraries, and the images must be the same everywhere.
int below(std::mt19937& rng, int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); }

void shuffle_three(int (&v)[3], std::mt19937& rng) {
    for (int i = 2; i > 0; --i) std::swap(v[i], v[below(rng, i + 1)]);
}

// A random order of the 9 rows (or columns) that keeps each band (or stack) together.
void line_order(int (&order)[9], std::mt19937& rng) {
    int groups[3] = {0, 1, 2};
    shuffle_three(groups, rng);
    for (int g = 0; g < 3; ++g) {
        int within[3] = {0, 1, 2};
        shuffle_three(within, rng);
        for (int k = 0; k < 3; ++k) order[g * 3 + k] = groups[g] * 3 + within[k];
    }
}

// The puzzle under a random symmetry of the grid and a random renaming of its digits.
cell_grid random_image(const cell_grid& cells, std::mt19937& rng) {
    int rows[9], cols[9];
    line_order(rows, rng);
    line_order(cols, rng);
    const bool transpose = below(rng, 2) == 1;
    std::uint8_t name[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 9; i > 1; --i) std::swap(name[i], name[1 + below(rng, i)]);
    cell_grid out{};
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const int from = transpose ? cols[c] * 9 + rows[r] : rows[r] * 9 + cols[c];
            out[static_cast<std::size_t>(r * 9 + c)] = name[cells[static_cast<std::size_t>(from)]];
        }
    }
    return out;
}

// Everything a person reads about the difficulty of a puzzle with one solution.
std::string verdict(const cell_grid& givens) {
    puzzle_difficulty judged;
    judged.solutions = 1;
    judged.rating = rate_puzzle(givens);
    judged.score = difficulty_score(judged.rating);
    return difficulty_text(judged) + " (" + describe_steps(judged.rating) + ")";
}

std::vector<puzzle_entry> load(const std::string& name) {
    std::vector<puzzle_entry> puzzles;
    input_error error;
    EXPECT_TRUE(load_puzzles(data + "/" + name, puzzle_format::detect, puzzles, error)) << name;
    return puzzles;
}

TEST(RatingInvariance, EveryImageOfAPuzzleGetsOneWordOneScoreAndOneCountOfEachStep) {
    // 30 generated puzzles of every level that the techniques finish, then 12 hard ones of
    // which 9 are beyond them.
    std::vector<puzzle_entry> puzzles = load("rated_puzzles.txt");
    ASSERT_EQ(puzzles.size(), 30u);
    for (const puzzle_entry& p : load("hard_puzzles.txt")) puzzles.push_back(p);
    for (const puzzle_entry& p : puzzles) ASSERT_EQ(count_solutions(p.givens, 2), 1) << "line " << p.line;
    std::mt19937 rng(20);
    int varied = 0;
    for (const puzzle_entry& p : puzzles) {
        const std::string first = verdict(p.givens);
        std::string other;
        for (int k = 0; k < 1000 && other.empty(); ++k) {
            const std::string v = verdict(random_image(p.givens, rng));
            if (v != first) other = v;
        }
        if (!other.empty()) ++varied;
        EXPECT_EQ(other, "") << "line " << p.line << " reads " << first;
    }
    EXPECT_EQ(varied, 0) << "of " << puzzles.size() << " puzzles";
}

}  // namespace
