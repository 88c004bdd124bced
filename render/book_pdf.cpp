#include "render/book_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <utility>

#include "judges/difficulty.h"

namespace {

// Lengths are in PDF points (1/72 inch).
constexpr double mm = 72.0 / 25.4;
constexpr double margin = 15 * mm;
constexpr double footer = 10 * mm;    // below the content box: the page number
constexpr double heading = 12 * mm;   // above the solutions: their heading
const char* const face = "sans-serif";

// The title is set at title_size on up to title_lines lines; a longer one is set smaller,
// but never below title_floor, which stays well above the 12-point line under it.
constexpr double title_size = 28;
constexpr double title_floor = 16;
constexpr int title_lines = 4;
constexpr double subtitle_size = 12;

struct page_size {
    double w, h;
};

page_size size_of(paper_size paper) {
    return paper == paper_size::letter ? page_size{612, 792} : page_size{210 * mm, 297 * mm};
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
        case solutions_per_page: return {3, 4};
        default: return {2, 3};
    }
}

std::size_t pages_for(std::size_t count, int per_page) {
    return (count + static_cast<std::size_t>(per_page) - 1) / static_cast<std::size_t>(per_page);
}

struct rgb {
    double r, g, b;
};
constexpr rgb black{0, 0, 0}, grey{0.35, 0.35, 0.35}, ink_caption{0.25, 0.25, 0.25};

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
};

// A block of text `width` wide, broken at word boundaries (inside a word only when the word
// alone is wider than the block).
PangoLayout* text_block(const typesetter& ts, const std::string& text, double size, bool bold, double width,
                        PangoAlignment align) {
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
    return layout;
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

// Draws `text` centred across the strip from x, `width` wide, the first line's baseline at y.
void show_on_baseline(const typesetter& ts, const std::string& text, double size, bool bold, rgb colour, double x,
                      double width, double y) {
    PangoLayout* layout = text_block(ts, text, size, bold, width, PANGO_ALIGN_CENTER);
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

// One grid with its caption, centred in the slot (x, y, w, h). Digits go row by row, so
// that text taken from the page reads in the grid's order. A solution shows every digit,
// the givens in bold and the rest in grey.
void draw_puzzle(const typesetter& ts, const puzzle_entry& p, const std::string& caption, bool solution, double x,
                 double y, double w, double h) {
    cairo_t* cr = ts.cr;
    const double caption_size = solution ? 7.5 : std::clamp(w * 0.04, 9.0, 12.0);
    const double caption_h = caption_size * 2.2;
    const double side = std::min(w * 0.86, (h - caption_h) * 0.9);
    const double gx = x + (w - side) / 2;
    const double gy = y + (h - side - caption_h) / 2;
    const double cell = side / 9;

    draw_lines(cr, gx, gy, side);
    const double digit_size = cell * (solution ? 0.6 : 0.62);
    for (int i = 0; i < 81; ++i) {
        const bool given = p.givens[i] != 0;
        if (!given && !solution) continue;
        const char text[2] = {static_cast<char>('0' + (solution ? p.solution[i] : p.givens[i])), '\0'};
        set_digit_font(cr, digit_size, solution && given);
        set_colour(cr, solution && !given ? grey : black);
        show_centred(cr, text, gx + (i % 9 + 0.5) * cell, gy + (i / 9 + 0.5) * cell);
    }
    show_on_baseline(ts, caption, caption_size, false, ink_caption, x, w, gy + side + caption_size * 1.6);
}

void draw_page_number(const typesetter& ts, page_size page, std::size_t number) {
    show_on_baseline(ts, std::to_string(number), 9, false, grey, margin, page.w - 2 * margin,
                     page.h - margin - footer / 2 + 3);
}

// The title as large as a few lines allow, centred in the upper half of the page, and under
// it how many puzzles there are and where the solutions start. Returns how many of the
// title's characters no installed font has.
int draw_title_page(const typesetter& ts, page_size page, const book_layout& layout, std::size_t count) {
    const double width = page.w - 2 * margin;
    double size = title_size;
    PangoLayout* title = text_block(ts, layout.title, size, true, width, PANGO_ALIGN_CENTER);
    while (pango_layout_get_line_count(title) > title_lines && size > title_floor) {
        size = std::max(title_floor, size - 2);
        g_object_unref(title);
        title = text_block(ts, layout.title, size, true, width, PANGO_ALIGN_CENTER);
    }
    // A title too long even at the floor size is cut short with an ellipsis rather than run
    // off the page.
    pango_layout_set_height(title, static_cast<int>(page.h * 0.55 * PANGO_SCALE));
    pango_layout_set_ellipsize(title, PANGO_ELLIPSIZE_END);
    const int boxes = pango_layout_get_unknown_glyphs_count(title);

    const double top = std::max(margin, page.h * 0.4 - height_of(title));
    const double bottom = top + draw_block(ts, title, black, margin, top);
    g_object_unref(title);
    const std::string line = std::to_string(count) + (count == 1 ? " puzzle" : " puzzles") +
                             " · solutions from page " + std::to_string(book_solutions_page(count, layout));
    show_on_baseline(ts, line, subtitle_size, false, grey, margin, width, bottom + subtitle_size * 2.2);
    return boxes;
}

// What each difficulty word asks of the solver, in the order of the levels.
struct level_text {
    rating_level level;
    const char* text;
};
constexpr level_text level_texts[] = {
    {rating_level::singles,
     "Singles are enough: a cell where only one digit still fits, or a digit that fits in only one cell of a "
     "row, column or box."},
    {rating_level::pairs,
     "Also pairs: two cells of a row, column or box that can only take the same two digits, which then fit "
     "nowhere else there."},
    {rating_level::triples,
     "Also triples: three cells of a row, column or box that between them can only take the same three "
     "digits, which then fit nowhere else there."},
    {rating_level::x_wing,
     "Also an X-wing: a digit that fits in just two cells of each of two rows, in the same two columns, so it "
     "fits nowhere else in those columns (or the same with rows and columns swapped)."},
    {rating_level::beyond,
     "Still exactly one solution, but it takes reasoning beyond all of the above."},
};

// How to play, what the difficulty words mean and where the solutions are. The last level's
// line appears only in a book that has puzzles of that level.
void draw_rules_page(const typesetter& ts, page_size page, const std::vector<book_entry>& puzzles,
                     const book_layout& layout) {
    const double width = page.w - 2 * margin;
    const double body = 11.5, gap = body * 0.8;
    double y = margin + 8 * mm;
    const auto paragraph = [&](const std::string& text) {
        PangoLayout* block = text_block(ts, text, body, false, width, PANGO_ALIGN_LEFT);
        y += draw_block(ts, block, black, margin, y) + gap;
        g_object_unref(block);
    };

    PangoLayout* head = text_block(ts, "How to play", 20, true, width, PANGO_ALIGN_LEFT);
    y += draw_block(ts, head, black, margin, y) + 2 * gap;
    g_object_unref(head);
    paragraph("Fill in the empty cells so that every row, every column and every 3 × 3 box holds each digit "
              "from 1 to 9 exactly once. The digits already printed are given and stay as they are.");
    paragraph("Each puzzle has exactly one solution, and you can reach it by reasoning alone: there is never "
              "any need to guess.");
    paragraph("Under each puzzle are its number and how hard it is. The word says which ways of reasoning "
              "you will need:");

    const bool any_beyond =
        std::any_of(puzzles.begin(), puzzles.end(), [](const book_entry& e) {
            return e.level == rating_level::beyond;
        });
    // The words in a column of their own, as wide as the widest, the explanations beside them.
    std::vector<std::pair<PangoLayout*, const char*>> lines;  // the word, its explanation
    double column = 0;
    for (const level_text& t : level_texts) {
        if (t.level == rating_level::beyond && !any_beyond) continue;
        PangoLayout* word = text_block(ts, difficulty_name(t.level), body, true, width / 3, PANGO_ALIGN_LEFT);
        column = std::max(column, width_of(word));
        lines.emplace_back(word, t.text);
    }
    column += 5 * mm;
    for (const auto& [word, explanation] : lines) {
        PangoLayout* text = text_block(ts, explanation, body, false, width - column, PANGO_ALIGN_LEFT);
        const double h = std::max(draw_block(ts, word, black, margin, y),
                                  draw_block(ts, text, black, margin + column, y));
        y += h + gap * 0.6;
        g_object_unref(text);
        g_object_unref(word);
    }
    y += gap;
    paragraph("The solutions are at the back of the book, from page " +
              std::to_string(book_solutions_page(puzzles.size(), layout)) + ".");
}

// Puzzles [first, first + per_page) on one page, in reading order.
void draw_page(const typesetter& ts, page_size page, const std::vector<book_entry>& puzzles, std::size_t first,
               int per_page, bool solutions) {
    double top = margin;
    if (solutions) {
        show_on_baseline(ts, "Solutions", 14, true, black, margin, page.w - 2 * margin, margin + heading / 2);
        top += heading;
    }
    const page_grid g = grid_for(per_page);
    const double w = (page.w - 2 * margin) / g.cols;
    const double h = (page.h - margin - footer - top) / g.rows;
    for (int k = 0; k < per_page && first + static_cast<std::size_t>(k) < puzzles.size(); ++k) {
        const std::size_t i = first + static_cast<std::size_t>(k);
        const std::string caption = solutions ? std::to_string(i + 1) : book_caption(i + 1, puzzles[i]);
        draw_puzzle(ts, puzzles[i].puzzle, caption, solutions, margin + (k % g.cols) * w, top + (k / g.cols) * h, w, h);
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

std::size_t book_page_count(std::size_t count, const book_layout& layout) {
    return book_solutions_page(count, layout) - 1 + pages_for(count, solutions_per_page);
}

std::size_t book_solutions_page(std::size_t count, const book_layout& layout) {
    return (layout.title.empty() ? 0 : 1) + 1 + pages_for(count, layout.per_page) + 1;
}

const char* level_explanation(rating_level level) {
    for (const level_text& t : level_texts) {
        if (t.level == level) return t.text;
    }
    return "";
}

std::string book_caption(std::size_t number, const book_entry& entry) {
    return std::to_string(number) + " · " + difficulty_name(entry.level);
}

bool render_book_pdf(const std::vector<book_entry>& puzzles, const book_layout& layout, std::string& pdf,
                     book_notes& notes, std::string& error) {
    const page_size page = size_of(layout.paper);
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
    const typesetter ts{cr, context};

    std::size_t number = 1;
    const auto next_page = [&] {
        cairo_show_page(cr);
        ++number;
    };
    if (!layout.title.empty()) {
        notes.title_boxes = draw_title_page(ts, page, layout, puzzles.size());
        next_page();
    }
    draw_rules_page(ts, page, puzzles, layout);
    draw_page_number(ts, page, number);
    next_page();
    for (std::size_t first = 0; first < puzzles.size(); first += static_cast<std::size_t>(layout.per_page)) {
        draw_page(ts, page, puzzles, first, layout.per_page, false);
        draw_page_number(ts, page, number);
        next_page();
    }
    for (std::size_t first = 0; first < puzzles.size(); first += solutions_per_page) {
        draw_page(ts, page, puzzles, first, solutions_per_page, true);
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
    return true;
}
