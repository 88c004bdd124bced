// Makes the benchmark's puzzles: random complete grids, each reduced to a minimal puzzle
// with one solution (no given can be taken away without losing uniqueness), and keeps the
// ones that the solution counter needs the most search nodes for. Each kept puzzle is then
// made harder by trials: move one given to another cell of the same solution, reduce again,
// and keep the change when the counter needs at least as many nodes. Deterministic for a seed.
//
//   make_hard_puzzles [GRIDS [KEEP [TRIALS [SEED]]]]     (defaults 3000, 12, 300, 1)
//
// Prints the kept puzzles hardest first, as puzzle lines each after a '#' line with its
// clue count and node count.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "judges/solution_counter.h"

namespace {

struct made {
    std::string line;
    int clues;
    std::uint64_t nodes;
};

// A random complete grid: random givens one at a time, each a digit the grid still
// allows, until they have exactly one completion.
void random_grid(std::mt19937& rng, cell_grid& out) {
    cell_grid g = {};
    std::vector<int> cells(81);
    std::iota(cells.begin(), cells.end(), 0);
    std::shuffle(cells.begin(), cells.end(), rng);
    for (const int cell : cells) {
        std::vector<std::uint8_t> digits = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::shuffle(digits.begin(), digits.end(), rng);
        for (const std::uint8_t d : digits) {
            g[cell] = d;
            const int n = count_solutions(g, 2, &out);
            if (n == 1) return;
            if (n == 2) break;
        }
    }
}

// Takes givens away from `g` in a random order while it keeps one solution.
made reduce(std::mt19937& rng, cell_grid& g) {
    std::vector<int> cells(81);
    std::iota(cells.begin(), cells.end(), 0);
    std::shuffle(cells.begin(), cells.end(), rng);
    for (const int cell : cells) {
        const std::uint8_t keep = g[cell];
        g[cell] = 0;
        if (count_solutions(g, 2) != 1) g[cell] = keep;
    }
    made m{std::string(81, '.'), 0, 0};
    for (int i = 0; i < 81; ++i) {
        if (g[i] == 0) continue;
        m.line[static_cast<std::size_t>(i)] = static_cast<char>('0' + g[i]);
        ++m.clues;
    }
    count_solutions(g, 2, nullptr, nullptr, &m.nodes);
    return m;
}

cell_grid* solution_of(const std::string& line, cell_grid& givens, cell_grid& solution) {
    for (int i = 0; i < 81; ++i) {
        const char ch = line[static_cast<std::size_t>(i)];
        givens[i] = static_cast<std::uint8_t>(ch == '.' ? 0 : ch - '0');
    }
    count_solutions(givens, 1, &solution);
    return &solution;
}

made harden(std::mt19937& rng, made best, int trials) {
    cell_grid solution;
    for (int t = 0; t < trials; ++t) {
        cell_grid g;
        solution_of(best.line, g, solution);
        std::uniform_int_distribution<int> cell(0, 80);
        int from = cell(rng);
        while (g[from] == 0) from = cell(rng);
        int to = cell(rng);
        while (g[to] != 0) to = cell(rng);
        g[from] = 0;
        g[to] = solution[to];
        if (count_solutions(g, 2) != 1) continue;
        const made m = reduce(rng, g);
        if (m.nodes >= best.nodes) best = m;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int grids = argc > 1 ? std::atoi(argv[1]) : 3000;
    const auto keep = static_cast<std::size_t>(argc > 2 ? std::atoi(argv[2]) : 12);
    const int trials = argc > 3 ? std::atoi(argv[3]) : 300;
    std::mt19937 rng(argc > 4 ? static_cast<std::uint32_t>(std::atoll(argv[4])) : 1u);
    std::vector<made> all;
    for (int i = 0; i < grids; ++i) {
        cell_grid full;
        random_grid(rng, full);
        all.push_back(reduce(rng, full));
    }
    std::stable_sort(all.begin(), all.end(), [](const made& a, const made& b) { return a.nodes > b.nodes; });
    all.resize(std::min(keep, all.size()));
    for (made& m : all) m = harden(rng, m, trials);
    std::stable_sort(all.begin(), all.end(), [](const made& a, const made& b) { return a.nodes > b.nodes; });
    for (const made& m : all) std::printf("# %d givens, %llu nodes\n%s\n", m.clues,
                                          static_cast<unsigned long long>(m.nodes), m.line.c_str());
    return 0;
}
