#include "render/book_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>

namespace {

// Lengths are in PDF points (1/72 inch).
constexpr double mm = 72.0 / 25.4;
constexpr double margin = 15 * mm;
constexpr double footer = 10 * mm;    // below the content box: the page number
constexpr double heading = 12 * mm;   // above the solutions: their heading
const char* const face = "sans-serif";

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

void set_font(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

void set_colour(cairo_t* cr, rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Text whose ink is centred on (cx, cy): right for a single digit in a cell.
void show_centred(cairo_t* cr, const char* text, double cx, double cy) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_move_to(cr, cx - (e.x_bearing + e.width / 2), cy - (e.y_bearing + e.height / 2));
    cairo_show_text(cr, text);
}

// Text centred across cx with its baseline at y.
void show_on_baseline(cairo_t* cr, const std::string& text, double cx, double y) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, cx - e.x_advance / 2, y);
    cairo_show_text(cr, text.c_str());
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
void draw_puzzle(cairo_t* cr, const book_puzzle& p, const std::string& caption, bool solution, double x,
                 double y, double w, double h) {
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
        set_font(cr, digit_size, solution && given);
        set_colour(cr, solution && !given ? grey : black);
        show_centred(cr, text, gx + (i % 9 + 0.5) * cell, gy + (i / 9 + 0.5) * cell);
    }
    set_font(cr, caption_size, false);
    set_colour(cr, ink_caption);
    show_on_baseline(cr, caption, x + w / 2, gy + side + caption_size * 1.6);
}

void draw_page_number(cairo_t* cr, page_size page, std::size_t number) {
    set_font(cr, 9, false);
    set_colour(cr, grey);
    show_on_baseline(cr, std::to_string(number), page.w / 2, page.h - margin - footer / 2 + 3);
}

void draw_title_page(cairo_t* cr, page_size page, const book_layout& layout, std::size_t count,
                     std::size_t solutions_from) {
    // A long title is set smaller until it fits between the margins.
    set_font(cr, 28, true);
    cairo_text_extents_t e;
    cairo_text_extents(cr, layout.title.c_str(), &e);
    if (e.x_advance > page.w - 2 * margin) set_font(cr, 28 * (page.w - 2 * margin) / e.x_advance, true);
    set_colour(cr, black);
    show_on_baseline(cr, layout.title, page.w / 2, page.h * 0.4);
    set_font(cr, 12, false);
    set_colour(cr, grey);
    const std::string line = std::to_string(count) + (count == 1 ? " puzzle" : " puzzles") +
                             " · solutions from page " + std::to_string(solutions_from);
    show_on_baseline(cr, line, page.w / 2, page.h * 0.4 + 30);
}

// Puzzles [first, first + per_page) on one page, in reading order.
void draw_page(cairo_t* cr, page_size page, const std::vector<book_puzzle>& puzzles, std::size_t first,
               int per_page, bool solutions) {
    double top = margin;
    if (solutions) {
        set_font(cr, 14, true);
        set_colour(cr, black);
        show_on_baseline(cr, "Solutions", page.w / 2, margin + heading / 2);
        top += heading;
    }
    const page_grid g = grid_for(per_page);
    const double w = (page.w - 2 * margin) / g.cols;
    const double h = (page.h - margin - footer - top) / g.rows;
    for (int k = 0; k < per_page && first + static_cast<std::size_t>(k) < puzzles.size(); ++k) {
        const std::size_t i = first + static_cast<std::size_t>(k);
        const std::string caption = solutions ? std::to_string(i + 1) : book_caption(i + 1, puzzles[i]);
        draw_puzzle(cr, puzzles[i], caption, solutions, margin + (k % g.cols) * w, top + (k / g.cols) * h, w, h);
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
    return (layout.title.empty() ? 0 : 1) + pages_for(count, layout.per_page) + pages_for(count, solutions_per_page);
}

std::string book_caption(std::size_t number, const book_puzzle& puzzle) {
    std::string caption = std::to_string(number);
    if (!puzzle.kind.empty()) caption += " · " + puzzle.kind;
    return caption + " · " + puzzle.rating;
}

bool render_book_pdf(const std::vector<book_puzzle>& puzzles, const book_layout& layout, std::string& pdf,
                     std::string& error) {
    const page_size page = size_of(layout.paper);
    pdf.clear();
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append_to_string, &pdf, page.w, page.h);
    if (!layout.title.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, layout.title.c_str());
    cairo_t* cr = cairo_create(surface);

    std::size_t number = 1;
    const auto next_page = [&] {
        cairo_show_page(cr);
        ++number;
    };
    const std::size_t puzzle_pages = pages_for(puzzles.size(), layout.per_page);
    if (!layout.title.empty()) {
        draw_title_page(cr, page, layout, puzzles.size(), number + 1 + puzzle_pages);
        next_page();
    }
    for (std::size_t first = 0; first < puzzles.size(); first += static_cast<std::size_t>(layout.per_page)) {
        draw_page(cr, page, puzzles, first, layout.per_page, false);
        draw_page_number(cr, page, number);
        next_page();
    }
    for (std::size_t first = 0; first < puzzles.size(); first += solutions_per_page) {
        draw_page(cr, page, puzzles, first, solutions_per_page, true);
        draw_page_number(cr, page, number);
        next_page();
    }

    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    // Hand back the font caches too, so that leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot draw the book: ") + cairo_status_to_string(status);
        pdf.clear();
        return false;
    }
    return true;
}
