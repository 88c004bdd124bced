#include "render/puzzle_render.h"

#include <cstdio>

#include "judges/difficulty.h"

namespace {

std::string header(const result_puzzle& p) {
    return std::to_string(result_clue_count) + " givens, " + layout_kind_name(p.layout_kind) +
           " (layout kind " + std::to_string(p.layout_kind) + ")";
}

// Row `line` (0..18) of one drawn grid: even lines are rules, odd lines hold cells.
std::string grid_line(const cell_grid& g, int line) {
    if (line % 2 == 1) {
        const int r = line / 2;
        std::string s = "┃";
        for (int c = 0; c < 9; ++c) {
            s += ' ';
            s += g[r * 9 + c] == 0 ? std::string("·") : std::string(1, static_cast<char>('0' + g[r * 9 + c]));
            s += ' ';
            s += c % 3 == 2 ? "┃" : "│";
        }
        return s;
    }
    // Left end, horizontal, thin crossing, thick crossing, right end.
    static const char* const top[5] = {"┏", "━", "┯", "┳", "┓"};
    static const char* const thin[5] = {"┠", "─", "┼", "╂", "┨"};
    static const char* const thick[5] = {"┣", "━", "┿", "╋", "┫"};
    static const char* const bottom[5] = {"┗", "━", "┷", "┻", "┛"};
    const char* const* set = line == 0 ? top : line == 18 ? bottom : line % 6 == 0 ? thick : thin;
    std::string s = set[0];
    for (int c = 0; c < 9; ++c) {
        for (int i = 0; i < 3; ++i) s += set[1];
        s += c == 8 ? set[4] : c % 3 == 2 ? set[3] : set[2];
    }
    return s;
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}


}  // namespace

std::string render_text(const std::string& head, const cell_grid& givens, const cell_grid* solution) {
    std::string out = head + "\n\n";
    out += solution != nullptr ? "Puzzle                                  Solution\n" : "Puzzle\n";
    for (int line = 0; line <= 18; ++line) {
        out += grid_line(givens, line);
        if (solution != nullptr) out += "   " + grid_line(*solution, line);
        out += "\n";
    }
    return out;
}

std::string render_line(const cell_grid& givens, const cell_grid* solution) {
    // Always two lines, so that a script can pair them: "-" stands for a missing solution.
    return puzzle_text(givens) + "\n" + (solution != nullptr ? puzzle_text(*solution) : "-") + "\n";
}

std::string render_svg(const std::string& head, const cell_grid& givens, const cell_grid* solution,
                       bool with_solution) {
    // Millimetres on an A4 page, the grid centred across it.
    constexpr double page_w = 210, page_h = 297, cell = 18, x0 = (page_w - 9 * cell) / 2, y0 = 45;
    constexpr double thin = 0.35, thick = 1.2, font = 12;
    // A digit's figures stand about 0.72 em high above the baseline; this centres them.
    constexpr double baseline_shift = 0.36 * font;
    with_solution = with_solution && solution != nullptr;

    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" viewBox=\"0 0 " +
         number(page_w) + " " + number(page_h) + "\">\n";
    const std::string title = std::string(with_solution ? "Solution" : "Puzzle") + ": " + head;
    s += "<title>" + title + "</title>\n";
    s += "<rect width=\"" + number(page_w) + "\" height=\"" + number(page_h) + "\" fill=\"#fff\"/>\n";
    s += "<text x=\"" + number(x0) + "\" y=\"" + number(y0 - 8) +
         "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\" font-size=\"6\" fill=\"#000\">" +
         title + "</text>\n";

    std::string thin_path, thick_path;
    for (int i = 1; i < 9; ++i) {
        std::string& path = i % 3 == 0 ? thick_path : thin_path;
        const double at = i * cell;
        path += "M" + number(x0 + at) + " " + number(y0) + "v" + number(9 * cell);
        path += "M" + number(x0) + " " + number(y0 + at) + "h" + number(9 * cell);
    }
    s += "<path d=\"" + thin_path + "\" stroke=\"#000\" stroke-width=\"" + number(thin) + "\" fill=\"none\"/>\n";
    s += "<path d=\"" + thick_path + "\" stroke=\"#000\" stroke-width=\"" + number(thick) + "\" fill=\"none\"/>\n";
    s += "<rect x=\"" + number(x0) + "\" y=\"" + number(y0) + "\" width=\"" + number(9 * cell) +
         "\" height=\"" + number(9 * cell) + "\" stroke=\"#000\" stroke-width=\"" + number(thick) +
         "\" fill=\"none\"/>\n";

    s += "<g font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\" font-size=\"" + number(font) +
         "\" text-anchor=\"middle\" fill=\"#000\">\n";
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const bool given = givens[r * 9 + c] != 0;
            if (!given && !with_solution) continue;
            const int d = with_solution ? (*solution)[r * 9 + c] : givens[r * 9 + c];
            s += "<text x=\"" + number(x0 + c * cell + cell / 2) + "\" y=\"" +
                 number(y0 + r * cell + cell / 2 + baseline_shift) + "\"";
            if (with_solution) s += given ? " font-weight=\"bold\"" : " fill=\"#555\"";
            s += ">" + std::to_string(d) + "</text>\n";
        }
    }
    s += "</g>\n</svg>\n";
    return s;
}

std::string render_text(const result_puzzle& p) {
    const cell_grid givens = givens_of(p.clues);
    return render_text(header(p) + ", " + difficulty_text(judge_puzzle(givens)), givens, &p.solution);
}

std::string render_line(const result_puzzle& p) { return render_line(givens_of(p.clues), &p.solution); }

std::string render_svg(const result_puzzle& p, bool with_solution) {
    return render_svg(header(p), givens_of(p.clues), &p.solution, with_solution);
}
