#include "render/book_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "judges/difficulty.h"
#include "render/pdf_gray.h"
#include "text/text.h"

namespace {

// Lengths are in PDF points (1/72 inch).
constexpr double mm = 72.0 / 25.4;
constexpr double footer = 10 * mm;    // below the content box: the page number
constexpr double heading = 12 * mm;   // above the solutions and the index: their heading
const char* const face = "sans-serif";

// The index: its text size and the height of a row.
constexpr double index_size = 9, index_row = index_size * 1.55;

// The title is set at title_size on up to title_lines lines; a longer one is set smaller,
// but never below title_floor, which stays well above the 12-point line under it.
constexpr double title_size = 28;
constexpr double title_floor = 16;
constexpr int title_lines = 4;
constexpr double subtitle_size = 12;

// A page and its margin, which follows the paper: 15 mm on A4 and Letter, less on smaller
// paper, more on larger, within 10 to 20 mm.
struct page_size {
    double w, h;
    double margin;
};

page_size size_of(const book_layout& layout) {
    page_size page{210 * mm, 297 * mm, 0};
    switch (layout.paper) {
        case paper_size::letter: page = {612, 792, 0}; break;
        case paper_size::a5: page = {148 * mm, 210 * mm, 0}; break;
        case paper_size::custom: page = {layout.width_mm * mm, layout.height_mm * mm, 0}; break;
        case paper_size::a4: break;
    }
    page.margin = std::clamp(std::min(page.w, page.h) * 0.0714, 10 * mm, 20 * mm);
    return page;
}

// Columns and rows of puzzles on a page.
struct page_grid {
    int cols, rows;
};

page_grid grid_for(int per_page) {
    switch (per_page) {
        case 1: return {1, 1};
        case 2: return {1, 2};
        case 4: return {2, 2};
        case 12: return {3, 4};
        default: return {2, 3};
    }
}

std::size_t pages_for(std::size_t count, int per_page) {
    return (count + static_cast<std::size_t>(per_page) - 1) / static_cast<std::size_t>(per_page);
}

// A grid in a slot of a page: its caption's size, the record line's (0 without one), the
// height of both under the grid, and the grid's side. A solution's grid takes more of its
// slot's width, its caption being short.
struct slot_geometry {
    double caption_size, id_size, caption_h, side;
};

slot_geometry geometry_of(double w, double h, bool solution, bool record) {
    slot_geometry g{};
    g.caption_size = solution ? 7.5 : std::clamp(w * 0.04, 9.0, 12.0);
    g.id_size = !record ? 0 : solution ? 5.5 : std::max(6.5, g.caption_size * 0.62);
    g.caption_h = g.caption_size * 1.9 + g.id_size * 1.4;
    g.side = std::max(0.0, std::min(w * (solution ? 0.92 : 0.86), (h - g.caption_h) * (solution ? 0.95 : 0.9)));
    return g;
}

// A digit's size as a share of its cell, and the height of a digit's ink as a share of the
// size (DejaVu Sans's figures: 1493 of 2048 units).
constexpr double puzzle_digit = 0.62, solution_digit = 0.7, digit_ink = 0.729;

// The top of the content box: below the heading band on solution pages and, in a book of
// sections, on every puzzle page, so that all its grids are of one size.
double content_top(page_size page, const book_layout& layout, bool solutions) {
    return page.margin + (solutions || layout.sections ? heading : 0);
}

// The slots of a page of `per_page` grids: their columns and rows, the first row's top and
// a slot's size; the plan sizes grids by them and the pages draw in them.
struct page_slots {
    page_grid grid;
    double top, w, h;
};

page_slots slots_of(page_size page, const book_layout& layout, int per_page, bool solutions) {
    page_slots s{grid_for(per_page), content_top(page, layout, solutions), 0, 0};
    s.w = (page.w - 2 * page.margin) / s.grid.cols;
    s.h = (page.h - page.margin - footer - s.top) / s.grid.rows;
    return s;
}

// The slot of one grid at `per_page` on the layout's paper.
slot_geometry slot_of(const book_layout& layout, int per_page, bool solutions) {
    const page_slots s = slots_of(size_of(layout), layout, per_page, solutions);
    return geometry_of(s.w, s.h, solutions, (layout.captions & caption_record) != 0);
}

struct rgb {
    double r, g, b;
};
constexpr rgb black{0, 0, 0}, grey{0.35, 0.35, 0.35}, ink_caption{0.25, 0.25, 0.25}, ink_id{0.4, 0.4, 0.4};

void set_colour(cairo_t* cr, rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// The digits in the grids: cairo's own text calls, one glyph centred in its cell.
void set_digit_font(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Text whose ink is centred on (cx, cy): right for a single digit in a cell.
void show_centred(cairo_t* cr, const char* text, double cx, double cy) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_move_to(cr, cx - (e.x_bearing + e.width / 2), cy - (e.y_bearing + e.height / 2));
    cairo_show_text(cr, text);
}

// Everything else is set by Pango, which wraps lines and takes each character from a font
// that has it. One drawing context, shared by all the text of the book.
struct typesetter {
    cairo_t* cr;
    PangoContext* context;
    const book_texts& texts;
};

void keep_phrases(PangoLayout* layout);

// A block of text `width` wide, broken at word boundaries (inside a word only when the word
// alone is wider than the block), Japanese by its phrases and the rules of Japanese
// typesetting unless `phrases` is false (keep_phrases).
PangoLayout* text_block(const typesetter& ts, const std::string& text, double size, bool bold, double width,
                        PangoAlignment align, bool phrases = true) {
    PangoLayout* layout = pango_layout_new(ts.context);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, face);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, align);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    if (phrases) keep_phrases(layout);
    return layout;
}

// Marks each place of `layout`'s text where Japanese may not break (japanese_joins:
// phrases kept whole, the rules of Japanese typesetting) as one where no line breaks.
void keep_phrases(PangoLayout* layout) {
    const char* text = pango_layout_get_text(layout);
    const std::string_view view(text);
    PangoAttrList* list = pango_attr_list_new();
    for (const std::size_t at : japanese_joins(view)) {
        // The two characters either side of the join, held on one line.
        const char* before = g_utf8_find_prev_char(text, text + at);
        const char* after = g_utf8_next_char(text + at);
        PangoAttribute* a = pango_attr_allow_breaks_new(FALSE);
        a->start_index = static_cast<guint>((before == nullptr ? text + at : before) - text);
        a->end_index = static_cast<guint>(after - text);
        pango_attr_list_insert(list, a);
    }
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
}

double height_of(PangoLayout* layout) {
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    return static_cast<double>(h) / PANGO_SCALE;
}

double width_of(PangoLayout* layout) {
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

// Draws the block with its top left corner at (x, y) and returns its height.
double draw_block(const typesetter& ts, PangoLayout* layout, rgb colour, double x, double y) {
    set_colour(ts.cr, colour);
    cairo_move_to(ts.cr, x, y);
    pango_cairo_show_layout(ts.cr, layout);
    return height_of(layout);
}

// Draws `text` centred across the strip from x, `width` wide, the first line's baseline at y;
// with `cut`, on that one line, cut short with an ellipsis where the mode says.
void show_on_baseline(const typesetter& ts, const std::string& text, double size, bool bold, rgb colour, double x,
                      double width, double y, PangoEllipsizeMode cut = PANGO_ELLIPSIZE_NONE) {
    PangoLayout* layout = text_block(ts, text, size, bold, width, PANGO_ALIGN_CENTER);
    pango_layout_set_ellipsize(layout, cut);
    draw_block(ts, layout, colour, x, y - static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE);
    g_object_unref(layout);
}

// The empty grid at (x, y), `side` wide: thin cell lines first, then the box lines and the
// frame over them.
void draw_lines(cairo_t* cr, double x, double y, double side) {
    const double cell = side / 9;
    const double thin = std::clamp(side * 0.0022, 0.3, 0.7);
    const double thick = std::clamp(side * 0.009, 1.0, 2.6);
    set_colour(cr, black);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Lines 1..8 across and down; the box lines (3 and 6) in the second stroke.
    for (const bool box : {false, true}) {
        cairo_set_line_width(cr, box ? thick : thin);
        for (int i = 1; i < 9; ++i) {
            if ((i % 3 == 0) != box) continue;
            cairo_move_to(cr, x + i * cell, y);
            cairo_line_to(cr, x + i * cell, y + side);
            cairo_move_to(cr, x, y + i * cell);
            cairo_line_to(cr, x + side, y + i * cell);
        }
        cairo_stroke(cr);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_rectangle(cr, x, y, side, side);
    cairo_stroke(cr);
}

// One grid with its caption, centred in the slot (x, y, w, h), and under the caption the
// record's id in small type. Digits go row by row, so that text taken from the page reads in
// the grid's order. A solution shows every digit, the givens in bold and the rest in grey.
void draw_puzzle(const typesetter& ts, const puzzle_entry& p, const std::string& caption, const std::string& id,
                 bool solution, double x, double y, double w, double h) {
    cairo_t* cr = ts.cr;
    const slot_geometry g = geometry_of(w, h, solution, !id.empty());
    const double caption_size = g.caption_size, id_size = g.id_size, caption_h = g.caption_h, side = g.side;
    const double gx = x + (w - side) / 2;
    const double gy = y + (h - side - caption_h) / 2;
    const double cell = side / 9;

    draw_lines(cr, gx, gy, side);
    const double digit_size = cell * (solution ? solution_digit : puzzle_digit);
    for (int i = 0; i < 81; ++i) {
        const bool given = p.givens[i] != 0;
        if (!given && !solution) continue;
        const char text[2] = {static_cast<char>('0' + (solution ? p.solution[i] : p.givens[i])), '\0'};
        set_digit_font(cr, digit_size, solution && given);
        set_colour(cr, solution && !given ? grey : black);
        show_centred(cr, text, gx + (i % 9 + 0.5) * cell, gy + (i / 9 + 0.5) * cell);
    }
    const double baseline = gy + side + caption_size * 1.6;
    show_on_baseline(ts, caption, caption_size, false, ink_caption, x, w, baseline, PANGO_ELLIPSIZE_END);
    if (!id.empty()) {
        show_on_baseline(ts, id, id_size, false, ink_id, x, w, baseline + id_size * 1.4, PANGO_ELLIPSIZE_MIDDLE);
    }
}

void draw_page_number(const typesetter& ts, page_size page, std::size_t number) {
    show_on_baseline(ts, std::to_string(number), 9, false, grey, page.margin, page.w - 2 * page.margin,
                     page.h - page.margin - footer / 2 + 3);
}

// Whether a line of the block runs wider than the block: a phrase kept whole that is longer
// than a line.
bool overflows(PangoLayout* layout, double width) { return width_of(layout) > width + 0.5; }

// The title as large as a few lines allow, centred in the upper half of the page, and under
// it how many puzzles there are (`count`) and the page the solutions start on. Returns how
// many of the title's characters no installed font has.
int draw_title_page(const typesetter& ts, page_size page, const book_layout& layout, std::size_t count,
                    std::size_t solutions_page) {
    const double width = page.w - 2 * page.margin;
    double size = title_size;
    bool phrases = true;  // Japanese phrases kept whole, as long as each fits on a line
    const auto set_title = [&] {
        return text_block(ts, layout.title, size, true, width, PANGO_ALIGN_CENTER, phrases);
    };
    PangoLayout* title = set_title();
    while ((pango_layout_get_line_count(title) > title_lines || overflows(title, width)) && size > title_floor) {
        size = std::max(title_floor, size - 2);
        g_object_unref(title);
        title = set_title();
    }
    if (overflows(title, width)) {
        phrases = false;
        g_object_unref(title);
        title = set_title();
    }
    // A title too long even at the floor size is cut short with an ellipsis rather than run
    // off the page.
    pango_layout_set_height(title, static_cast<int>(page.h * 0.55 * PANGO_SCALE));
    pango_layout_set_ellipsize(title, PANGO_ELLIPSIZE_END);
    const int boxes = pango_layout_get_unknown_glyphs_count(title);

    const double top = std::max(page.margin, page.h * 0.4 - height_of(title));
    const double bottom = top + draw_block(ts, title, black, page.margin, top);
    g_object_unref(title);
    const std::string line = fill_text(count == 1 ? ts.texts.title_line_one : ts.texts.title_line_many,
                                       {{"count", std::to_string(count)},
                                        {"page", std::to_string(solutions_page)}});
    show_on_baseline(ts, line, subtitle_size, false, grey, page.margin, width, bottom + subtitle_size * 2.2);
    return boxes;
}

// How to play, what the difficulty words of the levels the book holds mean and the page the
// solutions start on. Text is set smaller on small paper.
void draw_rules_page(const typesetter& ts, page_size page, const std::vector<book_entry>& puzzles,
                     std::size_t solutions_page) {
    const double margin = page.margin;
    const double width = page.w - 2 * margin;
    const double scale = std::clamp(page.w / (210 * mm), 0.8, 1.0);
    const double body = 11.5 * scale, gap = body * 0.8;
    double y = margin + 8 * mm * scale;
    const auto paragraph = [&](const std::string& text) {
        PangoLayout* block = text_block(ts, text, body, false, width, PANGO_ALIGN_LEFT);
        y += draw_block(ts, block, black, margin, y) + gap;
        g_object_unref(block);
    };

    PangoLayout* head = text_block(ts, ts.texts.how_to_play, 20 * scale, true, width, PANGO_ALIGN_LEFT);
    y += draw_block(ts, head, black, margin, y) + 2 * gap;
    g_object_unref(head);
    for (const char* rule : ts.texts.rules) paragraph(rule);

    // Only the levels the book holds are named, in the ladder's order.
    bool held[level_count] = {};
    for (const book_entry& e : puzzles) held[static_cast<int>(e.level)] = true;
    // The words in a column of their own, as wide as the widest, the explanations beside them.
    std::vector<std::pair<PangoLayout*, const char*>> lines;  // the word, its explanation
    double column = 0;
    for (int i = 0; i < level_count; ++i) {
        const auto level = static_cast<ladder_level>(i);
        if (!held[i]) continue;
        PangoLayout* word = text_block(ts, level_word(ts.texts, level), body, true, width / 3, PANGO_ALIGN_LEFT);
        column = std::max(column, width_of(word));
        lines.emplace_back(word, ts.texts.level_explanations[i]);
    }
    column += 5 * mm;
    for (const auto& [word, explanation] : lines) {
        PangoLayout* text = text_block(ts, explanation, body, false, width - column, PANGO_ALIGN_LEFT);
        // The word first, then its explanation: the order in which text is taken from the page.
        const double word_h = draw_block(ts, word, black, margin, y);
        const double h = std::max(word_h, draw_block(ts, text, black, margin + column, y));
        y += h + gap * 0.6;
        g_object_unref(text);
        g_object_unref(word);
    }
    y += gap;
    paragraph(fill_text(ts.texts.solutions_from, {{"page", std::to_string(solutions_page)}}));
}

// The printed number of the puzzle at `i` in the book's list.
std::size_t printed_number(const book_layout& layout, std::size_t i) { return layout.start + i; }

std::string caption_of(const book_layout& layout, const std::vector<book_entry>& puzzles, std::size_t i) {
    return book_caption(layout, printed_number(layout, i), puzzles[i]);
}

// A page's heading, centred in the band above its content.
void draw_heading(const typesetter& ts, page_size page, const char* text) {
    show_on_baseline(ts, text, 14, true, black, page.margin, page.w - 2 * page.margin, page.margin + heading / 2);
}

// Puzzles [first, first + count) on one page, in reading order, `per_page` the page's grid;
// under `title` when it is not null.
void draw_page(const typesetter& ts, page_size page, const book_layout& layout, const std::vector<book_entry>& puzzles,
               std::size_t first, std::size_t count, int per_page, bool solutions, const char* title) {
    if (title != nullptr) draw_heading(ts, page, title);
    const page_slots s = slots_of(page, layout, per_page, solutions);
    const bool record = (layout.captions & caption_record) != 0;
    for (std::size_t k = 0; k < count && first + k < puzzles.size(); ++k) {
        const std::size_t i = first + k;
        const int slot = static_cast<int>(k);
        draw_puzzle(ts, puzzles[i].puzzle, caption_of(layout, puzzles, i),
                    record ? book_record_id(ts.texts, puzzles[i]) : std::string(), solutions,
                    page.margin + (slot % s.grid.cols) * s.w, s.top + (slot / s.grid.cols) * s.h, s.w, s.h);
    }
}

// The width of `text` set on one line at the index's size.
double index_text_width(const typesetter& ts, const std::string& text, bool bold) {
    PangoLayout* layout = text_block(ts, text, index_size, bold, 1e6, PANGO_ALIGN_LEFT);
    const double w = width_of(layout);
    g_object_unref(layout);
    return w;
}


// The index's columns, the same on every page: number and level as wide as their widest
// entry in the book (or their names), then the page of the puzzle and of its solution.
struct index_columns {
    double widths[4];
};

index_columns index_widths(const typesetter& ts, const book_layout& layout, const std::vector<book_entry>& puzzles) {
    const auto& names = ts.texts.page_columns;
    index_columns c{};
    for (int i = 0; i < 4; ++i) c.widths[i] = index_text_width(ts, names[i], true);
    bool level_used[level_count] = {};
    for (const book_entry& e : puzzles) level_used[static_cast<int>(e.level)] = true;
    const std::size_t last = layout.start + (puzzles.empty() ? 0 : puzzles.size() - 1);
    c.widths[0] = std::max(c.widths[0], index_text_width(ts, std::to_string(last), false));
    for (int i = 0; i < level_count; ++i) {
        if (!level_used[i]) continue;
        c.widths[1] = std::max(c.widths[1], index_text_width(ts, level_word(ts.texts, static_cast<ladder_level>(i)), false));
    }
    for (double& w : c.widths) w += 6 * mm;
    return c;
}

// Index rows [first, first + rows): each printed number (bare: the column's name says what
// it is) with its level, the page of the puzzle and the page of its solution, in columns
// under their names.
void draw_index_page(const typesetter& ts, page_size page, const book_layout& layout,
                     const std::vector<book_entry>& puzzles, const book_plan& plan, const index_columns& columns,
                     std::size_t first) {
    draw_heading(ts, page, ts.texts.index);
    double y = page.margin + heading + index_row;
    const auto row = [&](const std::string (&cells)[4], bool bold) {
        double x = page.margin;
        for (int c = 0; c < 4; ++c) {
            const double w = columns.widths[c];
            PangoLayout* cell = text_block(ts, cells[c], index_size, bold, w, PANGO_ALIGN_LEFT);
            pango_layout_set_ellipsize(cell, PANGO_ELLIPSIZE_END);
            draw_block(ts, cell, black, x, y - static_cast<double>(pango_layout_get_baseline(cell)) / PANGO_SCALE);
            g_object_unref(cell);
            x += w;
        }
        y += index_row;
    };
    const auto& names = ts.texts.page_columns;
    row({names[0], names[1], names[2], names[3]}, true);
    for (std::size_t i = first; i < first + plan.index_rows && i < puzzles.size(); ++i) {
        row({std::to_string(printed_number(layout, i)), level_word(ts.texts, puzzles[i].level),
             std::to_string(plan.puzzle_page[i]), std::to_string(plan.solution_page[i])},
            false);
    }
}

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Fontconfig keeps what it parsed from its configuration until the process ends, even past
// the reset below; in a leak-checked build that is not this program's leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

double book_grid_mm(const book_layout& layout, int per_page, bool solutions) {
    return slot_of(layout, per_page, solutions).side / mm;
}

double book_digit_mm(const book_layout& layout, int per_page, bool solutions) {
    return book_grid_mm(layout, per_page, solutions) / 9 * (solutions ? solution_digit : puzzle_digit) * digit_ink;
}

book_plan plan_book(const std::vector<book_entry>& puzzles, const book_layout& layout) {
    book_plan plan;
    // The most a page whose grids still meet the smallest size, tried from the most down.
    plan.per_page = layout.per_page;
    if (plan.per_page == 0) {
        plan.per_page = 1;
        for (const int n : {6, 4, 2}) {
            if (book_grid_mm(layout, n, false) >= book_min_grid_mm) {
                plan.per_page = n;
                break;
            }
        }
    }
    plan.solutions_per_page = layout.solutions_per_page;
    if (plan.solutions_per_page == 0) {
        plan.solutions_per_page = 1;
        for (const int n : {12, 6, 4, 2}) {
            if (book_digit_mm(layout, n, true) >= book_min_digit_mm) {
                plan.solutions_per_page = n;
                break;
            }
        }
    }
    std::size_t page = (layout.title.empty() ? 0u : 1u) + (layout.rules ? 1u : 0u) + 1;
    plan.first_puzzle_page = page;
    const auto per = static_cast<std::size_t>(plan.per_page);
    plan.puzzle_page.resize(puzzles.size());
    plan.solution_page.resize(puzzles.size());
    // Puzzles in book order; a page is full at per_page, and in a book of sections a new
    // level starts a page of its own.
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const bool opens = layout.sections && (i == 0 || puzzles[i].level != puzzles[i - 1].level);
        if (plan.puzzle_pages.empty() || opens || plan.puzzle_pages.back().count == per) {
            plan.puzzle_pages.push_back({i, 0, opens});
        }
        ++plan.puzzle_pages.back().count;
        plan.puzzle_page[i] = page + plan.puzzle_pages.size() - 1;
    }
    page += plan.puzzle_pages.size();
    plan.solutions_page = page;
    const auto sper = static_cast<std::size_t>(plan.solutions_per_page);
    for (std::size_t i = 0; i < puzzles.size(); ++i) plan.solution_page[i] = page + i / sper;
    page += pages_for(puzzles.size(), plan.solutions_per_page);
    plan.index_page = page;
    plan.index_rows = index_rows_per_page(layout);
    page += (puzzles.size() + plan.index_rows - 1) / plan.index_rows;
    plan.pages = page - 1;
    return plan;
}

std::size_t book_solutions_page(const std::vector<book_entry>& puzzles, const book_layout& layout) {
    return plan_book(puzzles, layout).solutions_page;
}

std::size_t index_rows_per_page(const book_layout& layout) {
    const page_size page = size_of(layout);
    // Below the heading, a row for the column names, then the rows.
    const double room = page.h - 2 * page.margin - footer - heading - index_row;
    return static_cast<std::size_t>(std::max(1.0, std::floor(room / index_row)));
}

std::string book_number(const book_layout& layout, std::size_t number) {
    switch (layout.numbers) {
        case number_style::plain: return "No. " + std::to_string(number);
        case number_style::japanese: return "問題" + std::to_string(number);
        case number_style::bare: break;
    }
    return std::to_string(number);
}

std::string book_caption(const book_layout& layout, std::size_t number, const book_entry& entry) {
    const book_texts& texts = texts_of(layout.language);
    const bool with_number = (layout.captions & caption_number) != 0;
    const bool with_level = (layout.captions & caption_level) != 0;
    if (with_number && with_level) {
        return fill_text(texts.caption, {{"number", book_number(layout, number)}, {"level", level_word(texts, entry.level)}});
    }
    if (with_number) return book_number(layout, number);
    if (with_level) return level_word(texts, entry.level);
    return "";
}

std::string book_records_text(const std::vector<book_entry>& puzzles, const book_layout& layout) {
    const book_plan plan = plan_book(puzzles, layout);
    const book_texts& english = texts_of(book_language::en);
    std::string out = "number\tlevel\tpuzzle page\tsolution page\tscale\trecord\n";
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        out += std::to_string(printed_number(layout, i)) + "\t" + ladder_level_word(puzzles[i].level) + "\t" +
               std::to_string(plan.puzzle_page[i]) + "\t" + std::to_string(plan.solution_page[i]) + "\t" +
               book_index_scale(english, puzzles[i]) + "\t" + book_record_id(english, puzzles[i]) + "\n";
    }
    return out;
}

std::string book_index_scale(const book_texts& texts, const book_entry& entry) {
    if (entry.level == ladder_level::guessing) {
        return fill_text(texts.cells_left, {{"left", std::to_string(entry.cells_left)}});
    }
    return scale_text(entry.scale);
}

std::string book_record_id(const book_texts& texts, const book_entry& entry) {
    if (entry.puzzle.stream >= 0) {
        return fill_text(texts.seed_id, {{"seed", std::to_string(entry.puzzle.seed)},
                                         {"stream", std::to_string(entry.puzzle.stream)}});
    }
    // A file's name as the command line gave it, made valid UTF-8 for the page.
    std::string file = texts.standard_input;
    if (entry.source != "-") {
        gchar* valid = g_utf8_make_valid(entry.source.c_str(), static_cast<gssize>(entry.source.size()));
        file = valid;
        g_free(valid);
    }
    return fill_text(texts.line_id, {{"file", file}, {"line", std::to_string(entry.puzzle.line)}});
}

bool parse_paper(std::string_view text, book_layout& layout, std::string& error) {
    static const char* const names[] = {"a4", "letter", "a5"};
    static constexpr paper_size sizes[] = {paper_size::a4, paper_size::letter, paper_size::a5};
    if (const int i = find_name(text, names); i >= 0) {
        layout.paper = sizes[i];
        return true;
    }
    const auto refuse = [&](const std::string& why) {
        error = "--paper must be a4, a5, letter or WIDTHxHEIGHTmm, not '" + std::string(text) + "'" + why;
        return false;
    };
    // WIDTHxHEIGHTmm: two numbers of digits with at most one decimal point each.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos || text.size() < 3 || text.substr(text.size() - 2) != "mm") return refuse("");
    const auto number = [](std::string_view s, double& out) {
        if (s.empty() || s.size() > 8 || s.find_first_not_of("0123456789.") != std::string_view::npos ||
            s.front() == '.' || s.back() == '.' || s.find('.') != s.rfind('.')) {
            return false;
        }
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size();
    };
    double w = 0, h = 0;
    if (x + 3 > text.size() || !number(text.substr(0, x), w) || !number(text.substr(x + 1, text.size() - x - 3), h)) {
        return refuse("");
    }
    if (w < paper_min_mm || h < paper_min_mm || w > paper_max_mm || h > paper_max_mm) {
        return refuse(": each side from 100 to 600 mm");
    }
    layout.paper = paper_size::custom;
    layout.width_mm = w;
    layout.height_mm = h;
    return true;
}

std::string text_outline(const std::string& text, double size, bool bold, book_language language) {
    // Set 100 times larger and scaled back, so that the font's hinting and Pango's rounding to
    // its units leave no mark on a small size. One font map for every call, kept to the end.
    constexpr double scale = 100;
    static PangoFontMap* const fonts = pango_cairo_font_map_new();
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
    cairo_t* cr = cairo_create(surface);
    PangoContext* context = pango_font_map_create_context(fonts);
    pango_cairo_update_context(cr, context);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    const book_texts& texts = texts_of(language);
    pango_context_set_language(context, pango_language_from_string(texts.code));
    const typesetter ts{cr, context, texts};
    PangoLayout* layout = text_block(ts, text, size * scale, bold, -1, PANGO_ALIGN_LEFT);
    pango_layout_set_width(layout, -1);
    const double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    cairo_move_to(cr, -width_of(layout) / 2, -baseline);
    pango_cairo_layout_path(cr, layout);
    const bool unknown = pango_layout_get_unknown_glyphs_count(layout) > 0;
    cairo_path_t* path = cairo_copy_path(cr);
    std::string out;
    char buffer[48];
    const auto point = [&](const cairo_path_data_t& p) {
        std::snprintf(buffer, sizeof buffer, "%.3f %.3f", p.point.x / scale, p.point.y / scale);
        return std::string(buffer);
    };
    if (path->status == CAIRO_STATUS_SUCCESS && !unknown) {
        // The path's parts in cairo's order: each element's header, then its points.
        for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
            const cairo_path_data_t* d = &path->data[i];
            switch (d->header.type) {
                case CAIRO_PATH_MOVE_TO: out += "M" + point(d[1]); break;
                case CAIRO_PATH_LINE_TO: out += "L" + point(d[1]); break;
                case CAIRO_PATH_CURVE_TO: out += "C" + point(d[1]) + " " + point(d[2]) + " " + point(d[3]); break;
                case CAIRO_PATH_CLOSE_PATH: out += "Z"; break;
            }
        }
    }
    cairo_path_destroy(path);
    g_object_unref(layout);
    g_object_unref(context);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return out;
}

bool render_book_pdf(const std::vector<book_entry>& puzzles, const book_layout& layout, std::string& pdf,
                     book_notes& notes, std::string& error) {
    const page_size page = size_of(layout);
    pdf.clear();
    notes = book_notes{};
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append_to_string, &pdf, page.w, page.h);
    if (!layout.title.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, layout.title.c_str());
    cairo_t* cr = cairo_create(surface);
    // A font map of our own rather than Pango's shared one, so that it and its fonts are
    // released before cairo's caches are.
    PangoFontMap* fonts = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fonts);
    pango_cairo_update_context(cr, context);
    // The language picks the fonts (the Japanese forms of characters Chinese shares) and the
    // rules by which lines break.
    const book_texts& texts = texts_of(layout.language);
    pango_context_set_language(context, pango_language_from_string(texts.code));
    const typesetter ts{cr, context, texts};

    std::size_t number = 1;
    const auto next_page = [&] {
        cairo_show_page(cr);
        ++number;
    };
    const book_plan plan = plan_book(puzzles, layout);
    if (!layout.title.empty()) {
        notes.title_boxes = draw_title_page(ts, page, layout, puzzles.size(), plan.solutions_page);
        next_page();
    }
    if (layout.rules) {
        draw_rules_page(ts, page, puzzles, plan.solutions_page);
        draw_page_number(ts, page, number);
        next_page();
    }
    for (const book_plan::page_run& run : plan.puzzle_pages) {
        // A section's heading is its level's word, begun with a capital as a heading is.
        std::string heading_text;
        if (run.opens_section) {
            heading_text = level_word(texts, puzzles[run.first].level);
            if (heading_text[0] >= 'a' && heading_text[0] <= 'z') {
                heading_text[0] = static_cast<char>(heading_text[0] - 'a' + 'A');
            }
        }
        draw_page(ts, page, layout, puzzles, run.first, run.count, plan.per_page, false,
                  run.opens_section ? heading_text.c_str() : nullptr);
        draw_page_number(ts, page, number);
        next_page();
    }
    const auto sper = static_cast<std::size_t>(plan.solutions_per_page);
    for (std::size_t first = 0; first < puzzles.size(); first += sper) {
        draw_page(ts, page, layout, puzzles, first, sper, plan.solutions_per_page, true, texts.solutions);
        draw_page_number(ts, page, number);
        next_page();
    }
    const index_columns columns = index_widths(ts, layout, puzzles);
    for (std::size_t first = 0; first < puzzles.size(); first += plan.index_rows) {
        draw_index_page(ts, page, layout, puzzles, plan, columns, first);
        draw_page_number(ts, page, number);
        next_page();
    }

    cairo_status_t status = cairo_status(cr);
    g_object_unref(context);
    g_object_unref(fonts);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    // cairo's font caches stay: Pango may still hold fonts from them (its font set-up runs on
    // a thread of its own), and resetting them under it aborts. They are reachable, so leak
    // checkers do not count them.
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot draw the book: ") + cairo_status_to_string(status);
        pdf.clear();
        return false;
    }
    if (layout.colour == print_colour::gray && !pdf_to_gray(pdf, error)) {
        pdf.clear();
        return false;
    }
    return true;
}
