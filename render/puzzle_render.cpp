#include "render/puzzle_render.h"

#include <cstdio>

#include "judges/difficulty.h"
#include "judges/ladder_words.h"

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

// The grey of the solved digits and the caption: a grey level, the same in every channel.
constexpr const char* grey = "#555555";

// `text` as XML character data: the three characters that markup gives a meaning escaped.
std::string xml_text(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        if (ch == '&') out += "&amp;";
        else if (ch == '<') out += "&lt;";
        else if (ch == '>') out += "&gt;";
        else out += ch;
    }
    return out;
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

std::string render_svg(const cell_grid& givens, const cell_grid* solution, const svg_art& art) {
    // Millimetres. The frame's stroke is centred on the grid's edge, so the grid starts half
    // a thick line in from the viewBox's corner and the frame's outer edge is the viewBox's.
    constexpr double cell = 10, side = 9 * cell, thin = 0.2, thick = 0.7, font = 6.6, o = thick / 2;
    constexpr double caption_font = 3.6, caption_gap = 2.4;
    // A digit's figures stand about 0.72 em high above the baseline; this centres them.
    constexpr double baseline_shift = 0.36 * font;
    const bool with_solution = art.solution && solution != nullptr;
    const double width = side + thick;
    const double height = width + (art.caption.empty() ? 0 : caption_gap + caption_font * 1.2);
    const char* const faces = "DejaVu Sans, Helvetica, Arial, sans-serif";

    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "mm\" height=\"" + number(height) +
         "mm\" viewBox=\"0 0 " + number(width) + " " + number(height) + "\">\n";
    if (!art.title.empty()) s += "<title>" + xml_text(art.title) + "</title>\n";

    std::string thin_path, thick_path;
    for (int i = 1; i < 9; ++i) {
        std::string& path = i % 3 == 0 ? thick_path : thin_path;
        const double at = o + i * cell;
        path += "M" + number(at) + " " + number(o) + "v" + number(side);
        path += "M" + number(o) + " " + number(at) + "h" + number(side);
    }
    // Thin lines first, so that the box lines and the frame cover their ends.
    s += "<path d=\"" + thin_path + "\" stroke=\"#000\" stroke-width=\"" + number(thin) + "\" fill=\"none\"/>\n";
    s += "<path d=\"" + thick_path + "\" stroke=\"#000\" stroke-width=\"" + number(thick) + "\" fill=\"none\"/>\n";
    s += "<rect x=\"" + number(o) + "\" y=\"" + number(o) + "\" width=\"" + number(side) + "\" height=\"" +
         number(side) + "\" stroke=\"#000\" stroke-width=\"" + number(thick) + "\" fill=\"none\"/>\n";

    // The digits in reading order, row by row; as text in the face named, or as outlines,
    // each digit's outline made once.
    std::string outlines[2][10];  // [bold][digit]
    const auto outline_of = [&](int d, bool bold) -> const std::string& {
        std::string& path = outlines[bold ? 1 : 0][d];
        if (path.empty()) path = art.outline(std::to_string(d), font, bold);
        return path;
    };
    if (art.outline) {
        s += "<g fill=\"#000\">\n";
    } else {
        s += std::string("<g font-family=\"") + faces + "\" font-size=\"" + number(font) +
             "\" text-anchor=\"middle\" fill=\"#000\">\n";
    }
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const bool given = givens[r * 9 + c] != 0;
            if (!given && !with_solution) continue;
            const int d = with_solution ? (*solution)[r * 9 + c] : givens[r * 9 + c];
            const double x = o + c * cell + cell / 2, y = o + r * cell + cell / 2 + baseline_shift;
            const bool bold = with_solution && given;
            // Grey as a grey level, never a colour: one ink at a lighter screen.
            const std::string fill = with_solution && !given ? " fill=\"" + std::string(grey) + "\"" : "";
            if (art.outline) {
                s += "<path transform=\"translate(" + number(x) + " " + number(y) + ")\"" + fill + " d=\"" +
                     outline_of(d, bold) + "\"/>\n";
                continue;
            }
            s += "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\"";
            if (bold) s += " font-weight=\"bold\"";
            s += fill + ">" + std::to_string(d) + "</text>\n";
        }
    }
    s += "</g>\n";
    if (!art.caption.empty()) {
        const double y = width + caption_gap + caption_font;
        if (art.outline) {
            s += "<path transform=\"translate(" + number(width / 2) + " " + number(y) + ")\" fill=\"" + grey +
                 "\" d=\"" + art.outline(art.caption, caption_font, false) + "\"/>\n";
        } else {
            s += std::string("<text x=\"") + number(width / 2) + "\" y=\"" + number(y) + "\" font-family=\"" + faces +
                 "\" font-size=\"" + number(caption_font) + "\" text-anchor=\"middle\" fill=\"" + grey + "\">" +
                 xml_text(art.caption) + "</text>\n";
        }
    }
    s += "</svg>\n";
    return s;
}

std::string svg_caption(const std::string& difficulty, int layout_kind) {
    static constexpr const char* symmetry[4] = {"left-right mirror symmetry", "top-bottom mirror symmetry",
                                                "half-turn symmetry", "left-right and top-bottom mirror symmetry"};
    std::string s = difficulty;
    if (layout_kind >= 0 && layout_kind < 4) s += std::string(" · ") + symmetry[layout_kind];
    return s;
}

std::string svg_file_name(std::size_t number, int digits, bool solution) {
    std::string n = std::to_string(number);
    if (n.size() < static_cast<std::size_t>(digits)) n.insert(0, static_cast<std::size_t>(digits) - n.size(), '0');
    return "puzzle-" + n + (solution ? "-solution.svg" : ".svg");
}

std::string render_text(const result_puzzle& p, bool with_solution) {
    const cell_grid givens = givens_of(p.clues);
    return render_text(header(p) + ", " + ladder_difficulty_text(givens), givens,
                       with_solution ? &p.solution : nullptr);
}

std::string render_line(const result_puzzle& p, bool with_solution) {
    return render_line(givens_of(p.clues), with_solution ? &p.solution : nullptr);
}
