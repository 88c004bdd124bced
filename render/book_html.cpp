#include "render/book_html.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "judges/ladder.h"
#include "judges/ladder_words.h"
#include "puzzle/layout_symmetry.h"
#include "render/book_page_assets.h"
#include "render/book_texts.h"
#include "text/sha256.h"
#include "text/text.h"

namespace {

// A JSON string safe inside a <script> element: '<' written as \u003c, so that no text in
// it (a title holding "</script>") can end the element.
std::string script_string(std::string_view text) {
    const std::string json = json_string(text);
    std::string out;
    out.reserve(json.size());
    for (const char ch : json) {
        if (ch == '<') {
            out += "\\u003c";
        } else {
            out += ch;
        }
    }
    return out;
}

// Text for an HTML element or attribute.
std::string html_text(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        switch (ch) {
            // Each character is looked at once, so the '&' of an entity just written isn't escaped
            // again. Apostrophes pass through, so an attribute holding this text needs double
            // quotes.
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += ch;
        }
    }
    return out;
}

// One step of the ladder as [text, cell, unit, focus, removed], trailing fields that say
// nothing left out: a placement's cell (-1 for a step that only rules digits out), the unit it
// works in (-1 for none), no focus, and the cells it rules digits out of, in row order (a
// direct technique both rules digits out and places).
std::string step_json(const ladder_step& step, int unit) {
    std::string out = "[" + script_string(step.text) + "," + std::to_string(step.cell);
    if (step.removals.empty()) return out + (unit >= 0 ? "," + std::to_string(unit) : "") + "]";
    out += "," + std::to_string(unit) + ",[],[";
    for (std::size_t k = 0; k < step.removals.size(); ++k) {
        out += (k > 0 ? "," : "") + std::to_string(step.removals[k].cell);
    }
    return out + "]]";
}

// The paper's width and height in millimetres, and the margin the PDF book keeps on it.
struct paper_mm {
    double w, h, margin;
};

paper_mm paper_of(const book_layout& layout) {
    paper_mm p{210, 297, 0};
    switch (layout.paper) {
        case paper_size::letter: p = {215.9, 279.4, 0}; break;
        case paper_size::a5: p = {148, 210, 0}; break;
        case paper_size::custom: p = {layout.width_mm, layout.height_mm, 0}; break;
        case paper_size::a4: break;
    }
    // Depends on w and h, so it is set after the switch; the 0 above only holds its place. A4
    // gives 210 * 0.0714 = 14.99, A5 gives 10.57, and a shorter side of 100 gives 7.14, which is
    // raised to 10. size_of in render/book_pdf.cpp applies the same rule in points and has to
    // change with it.
    p.margin = std::clamp(std::min(p.w, p.h) * 0.0714, 10.0, 20.0);
    return p;
}

std::string number_text(double mm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", mm);
    return text;
}

std::string puzzle_json(const book_texts& texts, std::size_t number, const book_entry& entry) {
    std::vector<ladder_step> steps;
    ladder_rate(entry.puzzle.givens, &steps);
    std::vector<int> units_of;
    replay_ladder_steps(entry.puzzle.givens, steps, &units_of);
    const char* level = level_word(texts, entry.level);
    std::string out = "{\"number\":" + std::to_string(number) + ",\"caption\":" +
                      script_string(fill_text(texts.caption, {{"number", std::to_string(number)}, {"level", level}})) +
                      ",\"level\":" + script_string(level) +
                      ",\"score\":" + script_string(book_index_scale(texts, entry)) +
                      ",\"symmetry\":" + script_string(texts.symmetry[symmetry_kind(entry.puzzle)]) +
                      ",\"record\":" + script_string(book_record_id(texts, entry)) + ",\"givens\":\"" +
                      puzzle_text(entry.puzzle.givens) + "\",\"solution\":\"" + puzzle_text(entry.puzzle.solution) +
                      "\",\"steps\":[";
    for (std::size_t k = 0; k < steps.size(); ++k) {
        if (k > 0) out += ',';
        // One step a line keeps the page readable as text, at a byte a step.
        out += "\n" + step_json(steps[k], units_of[k]);
    }
    return out + "]}";
}

// The web page's own texts as one object, each under its name.
std::string page_texts_json(const book_page_texts& texts) {
    std::string out = "{";
    for (const page_text_name& t : page_text_names()) {
        out += (out.size() > 1 ? ",\"" : "\"") + std::string(t.name) + "\":" + script_string(texts.*t.text);
    }
    return out + "}";
}

// The printed book's fixed texts, in the book's language, as the PDF book has them.
std::string texts_json(const std::vector<book_entry>& puzzles, const book_layout& layout, const book_texts& texts) {
    const std::string count = std::to_string(puzzles.size());
    const std::string from = std::to_string(book_solutions_page(puzzles, layout));
    std::string out =
        "{\"titleLine\":" +
        script_string(fill_text(puzzles.size() == 1 ? texts.title_line_one : texts.title_line_many,
                                {{"count", count}, {"page", from}})) +
        ",\"howToPlay\":" + script_string(texts.how_to_play) + ",\"rules\":[";
    for (std::size_t i = 0; i < std::size(texts.rules); ++i) out += (i > 0 ? "," : "") + script_string(texts.rules[i]);
    out += "],\"levels\":[";
    // The last level's line only in a book that has puzzles of that level.
    const bool any_beyond = std::any_of(puzzles.begin(), puzzles.end(), [](const book_entry& e) {
        return e.level == ladder_level::guessing;
    });
    for (int i = 0; i < level_count; ++i) {
        const auto level = static_cast<ladder_level>(i);
        if (level == ladder_level::guessing && !any_beyond) continue;
        out += std::string(i > 0 ? "," : "") + "[" + script_string(level_word(texts, level)) + "," +
               script_string(texts.level_explanations[i]) + "]";
    }
    return out + "],\"solutionsFrom\":" + script_string(fill_text(texts.solutions_from, {{"page", from}})) +
           ",\"solutions\":" + script_string(texts.solutions) + ",\"index\":" + script_string(texts.index) +
           ",\"indexColumns\":[" + script_string(texts.index_columns[0]) + "," +
           script_string(texts.index_columns[1]) + "," + script_string(texts.index_columns[2]) + "," +
           script_string(texts.index_columns[3]) + "],\"page\":" + page_texts_json(texts.page) + "}";
}

// The book's data, handed to `put` as its head, then one puzzle a piece, then its end.
bool put_book_json(const std::vector<book_entry>& puzzles, const book_layout& layout,
                   const std::function<bool(std::string_view)>& put) {
    const book_texts& texts = texts_of(layout.language);
    const paper_mm paper = paper_of(layout);
    // The page prints as many puzzles a page as asked (6 unless asked), 12 solutions a page and
    // no sections: its texts name its own pages.
    book_layout printed = layout;
    if (printed.per_page == 0) printed.per_page = 6;
    printed.solutions_per_page = 12;
    printed.sections = false;
    // A Japanese title holds word joiners where it may not break, which a browser keeps to.
    const std::string title = layout.language == book_language::ja ? with_word_joiners(layout.title) : layout.title;
    const std::string head = "{\"title\":" + script_string(title) + ",\"lang\":\"" + texts.code +
                             "\",\"paper\":[" + number_text(paper.w) + "," + number_text(paper.h) + "," +
                             number_text(paper.margin) + "],\"perPage\":" + std::to_string(printed.per_page) +
                             ",\"rules\":" + (layout.rules ? "true" : "false") + ",\"texts\":" +
                             texts_json(puzzles, printed, texts) + ",\"puzzles\":[";
    if (!put(head)) return false;
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        if (!put((i > 0 ? ",\n" : "\n") + puzzle_json(texts, layout.start + i, puzzles[i]))) return false;
    }
    return put("\n]}");
}

}  // namespace

int symmetry_kind(const puzzle_entry& puzzle) {
    const int kind = symmetry_kind_of(puzzle);
    return kind < 0 ? 4 : kind;
}

std::string symmetry_words(const puzzle_entry& puzzle) {
    return texts_of(book_language::en).symmetry[symmetry_kind(puzzle)];
}

std::string render_book_html(const std::vector<book_entry>& puzzles, const book_layout& layout) {
    std::string page;
    render_book_html(puzzles, layout, [&](std::string_view piece) {
        page.append(piece);
        return true;
    });
    return page;
}

bool render_book_html(const std::vector<book_entry>& puzzles, const book_layout& layout,
                      const std::function<bool(std::string_view)>& put) {
    const book_texts& texts = texts_of(layout.language);
    const std::string title = layout.title.empty() ? texts.page.default_title : layout.title;
    const std::string title_text = html_text(title);
    // The page's own script and style, and nothing else inline, may run: each named by its
    // digest (the element's whole text, which the markup gives as the file, without a line
    // end around it), with no 'unsafe-inline', so that markup a title or field smuggled in
    // past the escaping still could not run.
    const std::string policy = "script-src 'sha256-" + sha256_base64(book_page_script) + "'; style-src 'sha256-" +
                               sha256_base64(book_page_style) + "'";
    // Each place is filled once, in the order it stands, so that nothing filled in is
    // searched again for a marker; the data a puzzle at a time. A marker that names none of
    // these nor a page text stays.
    const struct {
        std::string_view marker;
        std::string_view text;
    } fills[] = {{"@POLICY@", policy},          {"@TITLE@", title_text}, {"@LANG@", texts.code},
                 {"@STYLE@", book_page_style}, {"@DATA@", {}},          {"@SCRIPT@", book_page_script}};
    std::string_view rest = book_page_markup;
    while (!rest.empty()) {
        const std::size_t at = rest.find('@');
        if (at == std::string_view::npos) break;
        if (!put(rest.substr(0, at))) return false;
        rest.remove_prefix(at);
        bool filled = false;
        for (const auto& f : fills) {
            if (!rest.starts_with(f.marker)) continue;
            if (!(f.marker == "@DATA@" ? put_book_json(puzzles, layout, put) : put(f.text))) return false;
            rest.remove_prefix(f.marker.size());
            filled = true;
            break;
        }
        const std::size_t end = filled ? std::string_view::npos : rest.find('@', 1);
        for (const page_text_name& t : page_text_names()) {
            if (end != std::string_view::npos && rest.substr(1, end - 1) == t.name) {
                if (!put(html_text(texts.page.*t.text))) return false;
                rest.remove_prefix(end + 1);
                filled = true;
                break;
            }
        }
        if (!filled) {
            if (!put("@")) return false;
            rest.remove_prefix(1);
        }
    }
    return put(rest);
}
