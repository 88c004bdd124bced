// The ladder's rating against the community's raters on rated-calibration.tsv: the Spearman
// rank correlation of the scale with the `se_er` column, the share of level words equal to the
// `hodoku_level` column, and the puzzles that singles and locked candidates finish (which must
// not be above medium), each on the fitting half (even data rows, 0-based) and on the held-out
// half (odd data rows).
//
//   ladder_calibration [rated-calibration.tsv] [--rows]
//
// The path defaults to $CLUE20_DATA/rated-calibration.tsv, then /work/shared/data/. --rows
// also prints each puzzle: its half, se_er, se_hardest, hodoku_level, the ladder's scale,
// level and hardest technique, the cells left, and the steps beyond the easy techniques.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "judges/ladder.h"

namespace {

struct row {
    std::string puzzle, se_hardest, level;
    double er = 0;
    int half = 0;  // 0 fitting (even data rows), 1 held out (odd)
    cell_grid givens;
    ladder_result rated;
};

// Average ranks (ties share the mean of their positions).
std::vector<double> ranks(const std::vector<double>& v) {
    std::vector<std::size_t> order(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
    std::vector<double> r(v.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
        for (std::size_t k = i; k <= j; ++k) r[order[k]] = (static_cast<double>(i + j) / 2.0) + 1.0;
        i = j + 1;
    }
    return r;
}

double pearson(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
    ma /= n, mb /= n;
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

const char* title_word(ladder_level l) {
    static const char* const words[] = {"Easy", "Medium", "Hard", "Unfair", "Extreme", "Guessing"};
    return words[static_cast<int>(l)];
}

void report(const std::vector<row>& rows, int half, const char* name) {
    std::vector<double> er, scale;
    int agree = 0, n = 0, rated = 0, sl = 0, sl_above = 0, very_hard = 0, very_hard_rated = 0;
    std::map<std::string, int> confusion;
    for (const row& r : rows) {
        if (r.half != half) continue;
        ++n;
        er.push_back(r.er);
        // A puzzle the ladder cannot finish ranks above every one it rates.
        scale.push_back(r.rated.solved() ? r.rated.scale : 200.0);
        if (r.rated.solved()) ++rated;
        if (r.er >= 8.0) ++very_hard, very_hard_rated += r.rated.solved() ? 1 : 0;
        const std::string mine = title_word(r.rated.level);
        if (mine == r.level) ++agree;
        ++confusion[r.level + " -> " + mine];
        if (ladder_singles_and_locked_solve(r.givens)) {
            ++sl;
            if (r.rated.level > ladder_level::medium) ++sl_above;
        }
    }
    std::printf("%s half: %d puzzles, %d rated\n", name, n, rated);
    std::printf("  Spearman rank correlation of scale with se_er: %.3f\n", pearson(ranks(er), ranks(scale)));
    std::printf("  level equal to hodoku_level: %d of %d (%.1f %%)\n", agree, n, 100.0 * agree / n);
    std::printf("  solved by singles and locked candidates alone: %d, above medium: %d\n", sl, sl_above);
    std::printf("  se_er 8.0 and up: %d, rated (not needs guessing): %d\n", very_hard, very_hard_rated);
    std::printf("  hodoku_level -> ladder level:\n");
    for (const auto& [k, v] : confusion) std::printf("    %-22s %d\n", k.c_str(), v);
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    bool print_rows = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rows") print_rows = true;
        else path = a;
    }
    if (path.empty()) {
        const char* dir = std::getenv("CLUE20_DATA");
        path = std::string(dir ? dir : "/work/shared/data") + "/rated-calibration.tsv";
    }
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "ladder_calibration: cannot read %s\n", path.c_str());
        return 2;
    }
    std::vector<row> rows;
    std::string line;
    std::getline(in, line);  // the header
    int data_row = 0;
    for (int number = 2; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        row r;
        std::string er;
        if (!std::getline(fields, r.puzzle, '\t') || !std::getline(fields, er, '\t') ||
            !std::getline(fields, r.se_hardest, '\t') || !std::getline(fields, r.level, '\t') || r.puzzle.size() != 81) {
            std::fprintf(stderr, "%s:%d: not a puzzle line\n", path.c_str(), number);
            continue;
        }
        r.er = std::atof(er.c_str());
        r.half = data_row++ % 2;
        cell_grid g;
        for (int c = 0; c < 81; ++c) {
            const char ch = r.puzzle[static_cast<std::size_t>(c)];
            g[c] = static_cast<std::uint8_t>(ch >= '1' && ch <= '9' ? ch - '0' : 0);
        }
        r.givens = g;
        r.rated = ladder_rate(g);
        rows.push_back(r);
    }
    if (print_rows) {
        for (const row& r : rows) {
            int beyond_singles = 0;
            for (int t = 0; t < ladder_technique_count; ++t) {
                if (technique_table[t].level > ladder_level::easy) beyond_singles += r.rated.counts[t];
            }
            std::printf("%d\t%.1f\t%-32s\t%-8s\t%s\t%-8s\t%-24s\t%d\t%d\n", r.half, r.er, r.se_hardest.c_str(),
                        r.level.c_str(), scale_text(r.rated.scale).c_str(), title_word(r.rated.level),
                        technique_table[r.rated.hardest].name, r.rated.left, beyond_singles);
        }
    }
    std::printf("ladder calibration on %s\n", path.c_str());
    report(rows, 0, "fitting (even rows)");
    report(rows, 1, "held-out (odd rows)");
    return 0;
}
