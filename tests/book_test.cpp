// `clue20-tool book`: the PDF read back with poppler's tools (page count, paper size, the
// rules page, every puzzle's givens, caption and record in order, the solutions after them,
// the index, the title page's lines, page 1 renders, the book in Japanese); invalid puzzles
// left out with a warning each; the difficulty filter; repeated puzzles named, and left out on
// request; and the inputs and command lines that must write nothing.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "render/book_pdf.h"
#include "render/pdf_gray.h"
#include "judges/difficulty.h"
#include "puzzle/puzzle_input.h"
#include "judges/ladder.h"
#include "judges/rating.h"
#include "judges/solution_counter.h"
#include "tests/child_process.h"
#include "tests/scratch_folder.h"

namespace {

const std::string data = CLUE20_TEST_DATA;

struct poppler {
    std::string info = on_path("pdfinfo"), text = on_path("pdftotext"), render = on_path("pdftoppm");
    bool present() const { return !info.empty() && !text.empty() && !render.empty(); }
};

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// The book's puzzles as the command should make them from these inputs (named as in `folder`,
// the test data folder unless said), in order.
std::vector<book_entry> expected_puzzles(const std::vector<std::string>& inputs, const std::string& folder = data) {
    std::vector<book_entry> out;
    for (const std::string& name : inputs) {
        std::vector<puzzle_entry> entries;
        input_error error;
        EXPECT_TRUE(load_puzzles(folder + "/" + name, puzzle_format::detect, entries, error)) << error.message;
        for (const puzzle_entry& e : entries) {
            book_entry& p = out.emplace_back();
            p.puzzle = e;
            EXPECT_EQ(count_solutions(e.givens, 2, &p.puzzle.solution), 1);
            p.puzzle.has_solution = true;
            const ladder_result rating = ladder_rate(e.givens);
            p.level = rating.level;
            p.scale = rating.scale;
            p.cells_left = rating.left;
            p.source = name;
        }
    }
    return out;
}

// The tool run in the test data folder, so that records are named by short relative names.
child_result run_in_data(const std::vector<std::string>& args) {
    return run_tool(args, [] {
        if (::chdir(data.c_str()) != 0) std::_Exit(99);
    });
}

// What text extraction in content order finds on each page, blanks removed: on the title
// page the title and the line under it; on the rules page its heading, then (written "*"
// here) the explanations, then where the solutions start; on a puzzle page the section's
// heading when it opens one, then each puzzle's givens row by row and its caption (and its
// record when the captions show it), on a solution page the heading and each solution's 81
// digits and caption; on an index page the heading, the column names and a row a puzzle:
// number, level, the puzzle's page and its solution's; every page but the title page ends
// with its number. The pages are counted here from the layout, not taken from the plan.
std::vector<std::string> expected_pages(const std::vector<book_entry>& puzzles, const book_layout& layout,
                                        std::size_t solutions_on_page = 12) {
    std::vector<std::string> pages;
    const std::size_t n = puzzles.size(), per = static_cast<std::size_t>(layout.per_page);
    // Puzzle pages: full at `per`, a new one at each level in a book of sections.
    std::vector<std::size_t> page_of(n);
    std::size_t puzzle_pages = 0, on_this = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0 || on_this == per || (layout.sections && puzzles[i].level != puzzles[i - 1].level)) {
            ++puzzle_pages;
            on_this = 0;
        }
        ++on_this;
        page_of[i] = puzzle_pages;
    }
    const std::size_t before = (layout.title.empty() ? 0u : 1u) + (layout.rules ? 1u : 0u);
    const std::size_t solutions_from = before + 1 + puzzle_pages;
    if (!layout.title.empty()) {
        pages.push_back(without_blanks(layout.title + std::to_string(n) + " puzzles · solutions from page " +
                                       std::to_string(solutions_from)));
    }
    if (layout.rules) {
        pages.push_back("Howtoplay*frompage" + std::to_string(solutions_from) + "." + std::to_string(pages.size() + 1));
    }
    const book_texts& english = texts_of(book_language::en);
    const bool records = (layout.captions & caption_record) != 0;
    const auto record = [&](std::size_t i) { return records ? without_blanks(book_record_id(english, puzzles[i])) : ""; };
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0 || page_of[i] != page_of[i - 1]) {
            const bool opens = layout.sections && (i == 0 || puzzles[i].level != puzzles[i - 1].level);
            std::string heading = opens ? without_blanks(ladder_level_word(puzzles[i].level)) : "";
            if (!heading.empty()) heading[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(heading[0])));
            pages.emplace_back(heading);
        }
        for (const std::uint8_t d : puzzles[i].puzzle.givens) {
            if (d != 0) pages.back() += static_cast<char>('0' + d);
        }
        pages.back() += without_blanks(book_caption(layout, layout.start + i, puzzles[i])) + record(i);
        if (i + 1 == n || page_of[i + 1] != page_of[i]) pages.back() += std::to_string(before + page_of[i]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (i % solutions_on_page == 0) pages.emplace_back("Solutions");
        for (const std::uint8_t d : puzzles[i].puzzle.solution) pages.back() += static_cast<char>('0' + d);
        pages.back() += without_blanks(book_caption(layout, layout.start + i, puzzles[i])) + record(i);
        if ((i + 1) % solutions_on_page == 0 || i + 1 == n) pages.back() += std::to_string(pages.size());
    }
    const std::size_t rows = index_rows_per_page(layout);
    for (std::size_t i = 0; i < n; ++i) {
        if (i % rows == 0) pages.emplace_back("IndexNo.LevelPuzzlepageSolutionpage");
        pages.back() += std::to_string(layout.start + i) + without_blanks(ladder_level_word(puzzles[i].level)) + std::to_string(before + page_of[i]) +
                        std::to_string(solutions_from + i / solutions_on_page);
        if ((i + 1) % rows == 0 || i + 1 == n) pages.back() += std::to_string(pages.size());
    }
    return pages;
}

// `text` equals `pattern`, in which one "*" stands for any text.
bool matches(const std::string& text, const std::string& pattern) {
    const std::size_t star = pattern.find('*');
    if (star == std::string::npos) return text == pattern;
    const std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    return text.size() >= head.size() + tail.size() && text.starts_with(head) && text.ends_with(tail);
}

// The value of one "Name: value" line of pdfinfo's report.
std::string info_field(const std::string& report, const std::string& name) {
    for (const std::string& line : split_lines(report)) {
        if (line.rfind(name + ":", 0) != 0) continue;
        const std::size_t at = line.find_first_not_of(' ', name.size() + 1);
        return at == std::string::npos ? "" : line.substr(at);
    }
    return "(no " + name + " line)";
}

std::vector<std::string> split_pages(const std::string& text) {
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1) {
        pages.push_back(without_blanks(text.substr(start, end - start)));
    }
    return pages;
}

TEST(Book, CaptionsShowWhatTheLayoutAsksInItsNumberStyle) {
    book_entry p;
    p.level = ladder_level::hard;
    struct caption_case {
        std::uint8_t parts;
        number_style numbers;
        book_language language;
        const char* want;
    };
    const caption_case cases[] = {
        {caption_number | caption_level, number_style::bare, book_language::en, "7 · hard"},
        {caption_number | caption_level, number_style::plain, book_language::en, "No. 7 · hard"},
        {caption_number | caption_level, number_style::japanese, book_language::ja, "問題7・上級"},
        {caption_number, number_style::japanese, book_language::ja, "問題7"},
        {caption_level, number_style::plain, book_language::en, "hard"},
        // The record has a line of its own under the caption.
        {caption_record, number_style::bare, book_language::en, ""},
        {caption_number | caption_record, number_style::plain, book_language::en, "No. 7"},
    };
    for (const caption_case& c : cases) {
        book_layout layout;
        layout.captions = c.parts;
        layout.numbers = c.numbers;
        layout.language = c.language;
        EXPECT_EQ(book_caption(layout, 7, p), c.want);
    }
}

// Left to itself, a page holds as many grids as stay large enough to pencil in, and as many
// solutions as keep their digits legible; a book of sections starts each level on a page.
TEST(Book, PlanKeepsGridsAndSolutionDigitsLargeEnough) {
    struct paper_case {
        paper_size paper;
        int per_page, solutions_per_page;
    };
    for (const paper_case& c : {paper_case{paper_size::a4, 6, 12}, paper_case{paper_size::letter, 6, 6},
                                paper_case{paper_size::a5, 2, 4}}) {
        book_layout layout;
        layout.paper = c.paper;
        const book_plan plan = plan_book(std::vector<book_entry>(3), layout);
        EXPECT_EQ(plan.per_page, c.per_page);
        EXPECT_EQ(plan.solutions_per_page, c.solutions_per_page);
        EXPECT_GE(book_grid_mm(layout, plan.per_page, false), book_min_grid_mm);
        EXPECT_GE(book_digit_mm(layout, plan.solutions_per_page, true), book_min_digit_mm);
        // The next count up would be too small: the choice is the most that fit.
        if (c.per_page < 6) {
            EXPECT_LT(book_grid_mm(layout, c.per_page == 2 ? 4 : 6, false), book_min_grid_mm);
        }
        if (c.solutions_per_page < 12) {
            EXPECT_LT(book_digit_mm(layout, c.solutions_per_page == 4 ? 6 : 12, true), book_min_digit_mm);
        }
    }
    // Three easy, one medium, two hard, ordered by level, two a page: the medium one has a
    // page to itself, and the solutions and the index are paged on after them.
    std::vector<book_entry> puzzles(6);
    const ladder_level levels[] = {ladder_level::easy, ladder_level::easy, ladder_level::easy,
                                   ladder_level::medium, ladder_level::hard, ladder_level::hard};
    for (std::size_t i = 0; i < puzzles.size(); ++i) puzzles[i].level = levels[i];
    book_layout layout;
    layout.per_page = 2;
    layout.solutions_per_page = 4;
    layout.sections = true;
    const book_plan plan = plan_book(puzzles, layout);
    EXPECT_EQ(plan.puzzle_page, std::vector<std::size_t>({2, 2, 3, 4, 5, 5}));
    EXPECT_EQ(plan.solution_page, std::vector<std::size_t>({6, 6, 6, 6, 7, 7}));
    EXPECT_EQ(plan.index_page, 8u);
    EXPECT_EQ(plan.pages, 8u);
    layout.sections = false;
    EXPECT_EQ(plan_book(puzzles, layout).puzzle_page, std::vector<std::size_t>({2, 2, 3, 3, 4, 4}));
}

TEST(Book, ReadBackPagesHoldEveryPuzzleThenEverySolution) {
    const poppler tools;
    if (!tools.present()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) is not installed";
    // Twelve puzzle lines, then a result file whose layout kind is known: 13 puzzles, so the
    // last page of each part is partly filled and the solutions take two pages.
    const std::vector<std::string> inputs = {"book.txt", "good.csv"};
    const std::vector<book_entry> puzzles = expected_puzzles(inputs);
    ASSERT_EQ(puzzles.size(), 13u);

    // The same puzzles from easiest to hardest: by level, then scale, ties in input order.
    std::vector<book_entry> easiest = puzzles;
    std::vector<std::size_t> order(puzzles.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto key = [&](std::size_t i) {
        const ladder_result r = ladder_rate(puzzles[i].puzzle.givens);
        return std::pair<int, int>(static_cast<int>(r.level), r.scale);
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    for (std::size_t i = 0; i < order.size(); ++i) easiest[i] = puzzles[order[i]];
    ASSERT_NE(order, std::vector<std::size_t>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})) << "already in order";

    struct book_case {
        std::vector<std::string> options;
        book_layout layout;  // with the counts a page that the book is to choose
        const char* paper;   // as pdfinfo names the page size
        std::size_t solutions_on_page = 12;
    };
    const char* const a4 = "595.276 x 841.89 pts (A4)";
    const char* const letter = "612 x 792 pts (letter)";
    const char* const a5 = "419.528 x 595.276 pts";
    const book_case cases[] = {
        {{}, {.per_page = 6}, a4},
        {{"--per-page", "1", "--title", "Twenty clues", "--solutions-per-page", "6"},
         {.per_page = 1, .title = "Twenty clues"},
         a4,
         6},
        {{"--per-page=2", "--paper", "letter"}, {.paper = paper_size::letter, .per_page = 2}, letter, 6},
        {{"--per-page", "4", "--paper=letter", "--title", "Winter", "--solutions-per-page", "12"},
         {.paper = paper_size::letter, .per_page = 4, .title = "Winter"},
         letter},
        // By level: a section a level, each from a page of its own under its heading.
        {{"--order", "easiest"}, {.per_page = 6, .sections = true}, a4},
        // A second volume on small paper, without the rules: numbered on from 101, the
        // records under the captions, as a publisher's proof has them.
        {{"--paper", "A5", "--start", "101", "--no-rules", "--per-page", "4", "--captions", "record,number,level",
          "--number-style", "plain"},
         {.paper = paper_size::a5,
          .per_page = 4,
          .rules = false,
          .start = 101,
          .captions = caption_number | caption_level | caption_record,
          .numbers = number_style::plain},
         a5,
         4},
        // A5 left to itself: two puzzles and four solutions a page.
        {{"--paper", "a5"}, {.paper = paper_size::a5, .per_page = 2}, a5, 4},
        {{"--paper", "170x240.5mm", "--title", "Winter", "--captions", "number", "--solutions-per-page", "12"},
         {.paper = paper_size::custom,
          .per_page = 4,  // 6 would leave grids under 60 mm
          .title = "Winter",
          .width_mm = 170,
          .height_mm = 240.5,
          .captions = caption_number},
         "481.89 x 681.732 pts"},
    };
    for (const book_case& c : cases) {
        SCOPED_TRACE(c.layout.per_page);
        scratch_folder dir;
        const std::string pdf = dir / "book.pdf";
        std::vector<std::string> args = {"book", inputs[0], inputs[1], "--out", pdf};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const child_result made = run_in_data(args);
        ASSERT_EQ(made.status, 0) << made.err;

        const std::vector<std::string> want =
            expected_pages(c.layout.sections ? easiest : puzzles, c.layout, c.solutions_on_page);
        const child_result info = run_program(tools.info, {pdf});
        ASSERT_EQ(info.status, 0) << info.err;
        EXPECT_EQ(info_field(info.out, "Pages"), std::to_string(want.size()));
        EXPECT_EQ(info_field(info.out, "Page size"), c.paper);

        const child_result text = run_program(tools.text, {"-raw", pdf, "-"});
        ASSERT_EQ(text.status, 0) << text.err;
        const std::vector<std::string> got = split_pages(text.out);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_TRUE(matches(got[i], want[i])) << "page " << i + 1 << "\n got: " << got[i] << "\nwant: " << want[i];
        }

        const child_result png = run_program(tools.render, {"-r", "20", "-f", "1", "-l", "1", "-png", pdf, dir / "p"});
        EXPECT_EQ(png.status, 0) << png.err;
        EXPECT_EQ(png.err, "");
        std::size_t images = 0;
        for (const auto& [name, what] : snapshot(dir.path())) {
            images += name.rfind("p-", 0) == 0 && name.ends_with(".png");
        }
        EXPECT_EQ(images, 1u);
    }
}

// Easiest first: by level, then by scale; a puzzle that needs guessing has no scale to sort
// by, and comes after every rated one, those the ladder got furthest in (fewest cells left)
// first; equal ones in input order.
TEST(Book, EasiestFirstPutsPuzzlesBeyondTheTechniquesLastByCellsLeft) {
    const poppler tools;
    if (!tools.present()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) is not installed";
    const std::vector<book_entry> puzzles = expected_puzzles({"hard_puzzles.txt"});
    std::vector<book_entry> want = puzzles;
    std::stable_sort(want.begin(), want.end(), [](const book_entry& a, const book_entry& b) {
        if (a.level != b.level) return a.level < b.level;
        return a.level == ladder_level::guessing ? a.cells_left < b.cells_left : a.scale < b.scale;
    });
    scratch_folder dir;
    const std::string pdf = dir / "book.pdf";
    const child_result made = run_in_data({"book", "hard_puzzles.txt", "--out", pdf, "--order", "easiest"});
    ASSERT_EQ(made.status, 0) << made.err;
    const child_result text = run_program(tools.text, {"-raw", pdf, "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    const std::vector<std::string> got = split_pages(text.out), expected = expected_pages(want, {.per_page = 6, .sections = true});
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(matches(got[i], expected[i])) << "page " << i + 1;
}

// The rules page says how to play, what each difficulty word asks, and where the solutions
// are; the line for puzzles beyond the named techniques only in a book that has some.
TEST(Book, RulesPageExplainsThePuzzleAndItsDifficultyWords) {
    const poppler tools;
    if (!tools.present()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) is not installed";
    const std::string beyond_line = "needsguessingStillexactlyonesolution";
    // book.txt has easy and medium puzzles; hard_puzzles.txt ones that need more, some of
    // them (for the ladder so far) guessing.
    bool guessing = false;
    for (const book_entry& e : expected_puzzles({"hard_puzzles.txt"})) guessing |= e.level == ladder_level::guessing;
    const std::pair<std::string, bool> cases[] = {{"book.txt", false}, {"hard_puzzles.txt", guessing}};
    for (const auto& [input, beyond] : cases) {
        SCOPED_TRACE(input);
        scratch_folder dir;
        const child_result made = run_tool({"book", data + "/" + input, "--out", dir / "book.pdf"});
        ASSERT_EQ(made.status, 0) << made.err;
        const child_result text = run_program(tools.text, {"-f", "1", "-l", "1", dir / "book.pdf", "-"});
        ASSERT_EQ(text.status, 0) << text.err;
        const std::string page = without_blanks(text.out);
        for (const char* part : {"Howtoplay", "everyrow,everycolumnandevery3×3boxholdseachdigitfrom1to9exactlyonce",
                                 "exactlyonesolution", "reasoningalone", "guess"}) {
            EXPECT_NE(page.find(part), std::string::npos) << part << " not in\n" << text.out;
        }
        // A level's line only in a book that holds puzzles of it.
        bool held[level_count] = {};
        for (const book_entry& e : expected_puzzles({input})) held[static_cast<int>(e.level)] = true;
        const std::pair<ladder_level, const char*> lines[] = {
            {ladder_level::easy, "easySinglesareenough"},
            {ladder_level::medium, "mediumAlsolockedcandidates,pairsandtriples"},
            {ladder_level::hard, "hardAlsofish"},
            {ladder_level::unfair, "unfairAlsolongpatterns"},
            {ladder_level::extreme, "extremeAlsoforcingchains"}};
        for (const auto& [level, line] : lines) {
            EXPECT_EQ(page.find(line) != std::string::npos, held[static_cast<int>(level)]) << line << "\n" << text.out;
        }
        EXPECT_NE(page.find("Thesolutionsareatthebackofthebook,frompage"), std::string::npos);
        EXPECT_EQ(page.find(beyond_line) != std::string::npos, beyond) << text.out;
    }
}

// One word of pdftotext's -bbox report: its box in points from the page's top left.
struct word_box {
    double x0, y0, x1, y1;
    std::string text;
};

std::vector<word_box> words_of(const std::string& report) {
    std::vector<word_box> words;
    const auto number = [](const std::string& tag, const std::string& name) {
        const std::size_t at = tag.find(name + "=\"");
        return at == std::string::npos ? -1.0 : std::stod(tag.substr(at + name.size() + 2));
    };
    for (std::size_t at = 0; (at = report.find("<word ", at)) != std::string::npos;) {
        const std::size_t close = report.find('>', at), end = report.find("</word>", at);
        if (close == std::string::npos || end == std::string::npos) break;
        const std::string tag = report.substr(at, close - at);
        words.push_back({number(tag, "xMin"), number(tag, "yMin"), number(tag, "xMax"), number(tag, "yMax"),
                         report.substr(close + 1, end - close - 1)});
        at = end;
    }
    return words;
}

// A title that does not fit one line wraps between the margins at full size; one whose
// characters no installed font has still gives a book, with one warning.
TEST(Book, TitleWrapsAndWarnsOfCharactersNoFontHas) {
    const poppler tools;
    if (!tools.present()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) is not installed";
    const std::string boxes_warning =
        "clue20-tool book: warning: no installed font has glyphs for some characters of the title; they print as boxes";
    const std::string fc_list = on_path("fc-list");
    const bool japanese_font =
        !fc_list.empty() && !run_program(fc_list, {":lang=ja", "family"}).out.empty();
    struct title_case {
        std::string title;
        std::size_t lines;  // at least this many lines of title, 0 for no check
        bool boxes;
    };
    const title_case cases[] = {
        {"Winter", 1, false},
        {"Twenty clues, one answer each: a winter book of symmetric number puzzles from easy to expert", 2, false},
        {"Puzzles \U0010FFFD", 0, true},  // a private-use character: no font has it
        {"冬の数字パズル", 0, !japanese_font},
    };
    for (const title_case& c : cases) {
        SCOPED_TRACE(c.title);
        scratch_folder dir;
        const child_result made = run_tool({"book", data + "/book.txt", "--out", dir / "book.pdf", "--title", c.title});
        EXPECT_EQ(made.status, 0);
        const std::vector<std::string> err = split_lines(made.err);
        ASSERT_EQ(err.size(), c.boxes ? 2u : 1u) << made.err;
        if (c.boxes) {
            EXPECT_EQ(err[0], boxes_warning);
        }
        EXPECT_EQ(err.back(), "wrote " + dir / "book.pdf" + ": 12 puzzles on 6 pages");
        if (c.lines == 0) continue;

        // The title's lines, then the line under it: same-sized words on distinct lines.
        const child_result report = run_program(tools.text, {"-bbox", "-f", "1", "-l", "1", dir / "book.pdf", "-"});
        ASSERT_EQ(report.status, 0) << report.err;
        const std::vector<word_box> words = words_of(report.out);
        ASSERT_FALSE(words.empty());
        const word_box& under = words.back();  // "... solutions from page 4"
        std::string title;
        std::size_t lines = 0;
        double top = -1;
        for (const word_box& w : words) {
            if (w.y0 >= under.y0) break;
            title += w.text;
            if (w.y0 > top + 1) ++lines, top = w.y0;
            EXPECT_GT(w.y1 - w.y0, 2 * (under.y1 - under.y0)) << w.text << " is set small";
            EXPECT_GT(w.x0, 30.0) << w.text;            // within the margins of 15 mm
            EXPECT_LT(w.x1, 595.28 - 30.0) << w.text;
        }
        EXPECT_EQ(title, without_blanks(c.title));
        EXPECT_GE(lines, c.lines);
        if (c.lines == 1) {
            EXPECT_EQ(lines, 1u);
        }
    }
}

TEST(Book, ReadsStandardInputAndReplacesAnOlderBook) {
    scratch_folder dir;
    write_file(dir / "book.pdf", "an older book");
    const std::string input = data + "/book.txt";
    const child_result run = run_tool({"book", "-", "--out", dir / "book.pdf", "--per-page", "4"}, [&] {
        const int fd = ::open(input.c_str(), O_RDONLY);
        ::dup2(fd, 0);
    });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "wrote " + dir / "book.pdf" + ": 12 puzzles on 6 pages\n");
    const std::string pdf = read_file(dir / "book.pdf");
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
    EXPECT_EQ(snapshot(dir.path()).size(), 1u);
}

std::string good_lines_with(const std::vector<std::pair<std::size_t, std::string>>& changes) {
    std::vector<std::string> lines = split_lines(read_file(data + "/good.csv"));
    for (const auto& [number, text] : changes) lines[number - 1] = text;
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// Puzzles that cannot be printed, each skipped with one warning line naming its file and line,
// and the difficulty filter, which leaves puzzles out without a word. A book is written when
// any puzzle is left, with status 1 when some were skipped; when none is left nothing is
// written and an older book stays as it was.
TEST(Book, SkipsInvalidPuzzlesAndKeepsTheDifficultyAsked) {
    const std::string good = split_lines(read_file(data + "/good.line"))[0];
    std::string two = good;
    two[33] = two[47] = '.';  // without one pair of givens: two solutions
    const std::string none = "55" + std::string(79, '.');
    // r1c2 and r1c4 exchanged in the stored solution; neither is a clue.
    const std::string wrong = good_lines_with({{64, "7,"}, {66, "2,"}});
    const std::string book = read_file(data + "/book.txt");  // 7 easy, 2 medium, 3 hard
    const std::string no_solution = "skipped: the puzzle has no solution";
    const std::string several = "skipped: the puzzle has 2 or more solutions";
    const std::string stored = "skipped: the stored solution has 7 at r1c2 where the puzzle's only solution has 2";

    struct skip_case {
        const char* what;
        std::string lines, result;  // in.txt and, when not empty, wrong.csv; then book.txt when `with_book`
        bool with_book;
        std::vector<std::string> options;
        std::vector<std::string> warnings;  // one line each, in this order
        std::size_t kept;                   // puzzles in the book, 0 for no book
        std::string last;                   // the last line on stderr
        int status;
    };
    const skip_case cases[] = {
        {"mixed", "# two bad\n" + none + "\n" + two + "\n", wrong, true, {},
         {"in.txt:2: " + no_solution, "in.txt:3: " + several, "wrong.csv:1: " + stored}, 12, "12 puzzles on", 1},
        {"all invalid", none + "\n\n" + two + "\n", wrong, false, {},
         {"in.txt:1: " + no_solution, "in.txt:3: " + several, "wrong.csv:1: " + stored}, 0,
         "no valid puzzle in the input, so no book", 1},
        {"easy only", "", "", true, {"--max-rating", "easy"}, {}, 7, "7 puzzles on", 0},
        {"from medium", "", "", true, {"--min-rating=medium", "--max-rating", "unfair"}, {}, 5, "5 puzzles on", 0},
        {"a level's word in any case", none + "\n", "", true, {"--difficulty", "Medium"}, {"in.txt:1: " + no_solution},
         5, "5 puzzles on", 1},
        {"none in range", "", "", true, {"--difficulty", "hard"}, {}, 0,
         "none of the 12 valid puzzles is hard, so no book", 1},
        {"the older words are not levels here", "", "", true, {"--difficulty", "expert"}, {}, 0,
         "--difficulty takes easy, medium, hard, unfair, extreme or needs guessing, not 'expert'", 2},
    };
    for (const skip_case& c : cases) {
        SCOPED_TRACE(c.what);
        scratch_folder dir;
        std::vector<std::string> args = {"book"};
        const auto input = [&](const std::string& name, const std::string& text) {
            write_file(dir / name, text);
            args.push_back(dir / name);
        };
        if (!c.lines.empty()) input("in.txt", c.lines);
        if (!c.result.empty()) input("wrong.csv", c.result);
        if (c.with_book) input("book.txt", book);
        write_file(dir / "book.pdf", "an older book");
        const auto before = snapshot(dir.path());
        args.insert(args.end(), {"--out", dir / "book.pdf"});
        args.insert(args.end(), c.options.begin(), c.options.end());

        const child_result run = run_tool(args);
        EXPECT_EQ(run.status, c.status);
        const std::vector<std::string> lines = split_lines(run.err);
        ASSERT_EQ(lines.size(), c.warnings.size() + 1) << run.err;
        for (std::size_t i = 0; i < c.warnings.size(); ++i) {
            EXPECT_EQ(lines[i], "clue20-tool book: warning: " + dir / c.warnings[i]);
        }
        EXPECT_NE(lines.back().find(c.last), std::string::npos) << run.err;
        if (c.kept == 0) {
            EXPECT_EQ(snapshot(dir.path()), before);
        } else {
            EXPECT_EQ(read_file(dir / "book.pdf").rfind("%PDF-", 0), 0u);
            EXPECT_EQ(lines.back().rfind("wrote " + dir / "book.pdf: " + std::to_string(c.kept) + " puzzles", 0), 0u)
                << run.err;
        }
    }
}

// A puzzle met again as it is or in another form (two both-mirrors puzzles found apart, one the
// other turned and relabelled) is named either way, and left out as --distinct asks: an exact
// repeat unless asked to stay.
TEST(Book, NamesRepeatedPuzzlesAndLeavesThemOutOnRequest) {
    scratch_folder dir;
    const std::string first = "...3.1.....5...3...6.....2.3..4.9..7.........8..5.7..4.7.....5...6...2.....6.3...";
    const std::string other_form = "...2.9...9.......6.5.....1...37.64.............78.39...6.....7.5.......1...9.1...";
    const std::string good = split_lines(read_file(data + "/good.line"))[0].substr(0, 81);
    const std::string in = dir / "in.txt";
    write_file(in, first + "\n" + good + "\n" + other_form + "\n" + first + "\n");
    const std::string warnings =
        "clue20-tool book: warning: " + in + ":3: the puzzle is the one at " + in +
        ":1 in another form (rows, columns or digits exchanged)\n"
        "clue20-tool book: warning: " + in + ":4: the puzzle repeats the one at " + in + ":1\n";
    const struct {
        std::vector<std::string> options;
        std::string wrote;
    } cases[] = {
        {{}, "3 puzzles on 4 pages, 1 repeat left out\n"},
        {{"--distinct", "none"}, "4 puzzles on 4 pages\n"},
        {{"--distinct", "exact"}, "3 puzzles on 4 pages, 1 repeat left out\n"},
        {{"--distinct", "equivalent"}, "2 puzzles on 4 pages, 2 repeats left out\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wrote);
        std::vector<std::string> args = {"book", in, "--out", dir / "b.pdf"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const child_result run = run_tool(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, warnings + "wrote " + dir / "b.pdf: " + c.wrote);
    }
}

// Two files that share puzzles give a book with each puzzle once, in the place the first file
// gives it, and every page agrees with what was kept.
TEST(Book, TwoOverlappingFilesPrintEachPuzzleOnce) {
    scratch_folder dir;
    std::vector<std::string> puzzles;
    for (const std::string& line : split_lines(read_file(data + "/book.txt"))) {
        if (line.size() == 81) puzzles.push_back(line);
    }
    ASSERT_GE(puzzles.size(), 8u);
    std::string a, b;
    for (std::size_t i = 0; i < 6; ++i) a += puzzles[i] + "\n";
    for (std::size_t i = 3; i < 8; ++i) b += puzzles[i] + "\n";  // 3 of them also in a
    write_file(dir / "a.txt", a);
    write_file(dir / "b.txt", b);
    // Run in the folder, so that the records name the inputs as a.txt and b.txt.
    const child_result run = run_tool({"book", "a.txt", "b.txt", "--out", "b.pdf"}, [&] {
        if (::chdir(dir.path().c_str()) != 0) std::_Exit(99);
    });
    EXPECT_EQ(run.status, 0) << run.err;
    const poppler tools;
    if (tools.present()) {
        std::vector<book_entry> kept = expected_puzzles({"a.txt", "b.txt"}, dir.path());
        ASSERT_EQ(kept.size(), 11u);
        kept.erase(kept.begin() + 6, kept.begin() + 9);  // b.txt's first three are a.txt's last
        const std::vector<std::string> want = expected_pages(kept, {.per_page = 6});
        const child_result text = run_program(tools.text, {"-raw", dir / "b.pdf", "-"});
        const std::vector<std::string> got = split_pages(text.out);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(matches(got[i], want[i])) << got[i];
    }
    const std::vector<std::string> lines = split_lines(run.err);
    ASSERT_EQ(lines.size(), 4u) << run.err;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[static_cast<std::size_t>(i)], "clue20-tool book: warning: b.txt:" + std::to_string(i + 1) +
                                                          ": the puzzle repeats the one at a.txt:" + std::to_string(i + 4));
    }
    EXPECT_EQ(lines[3].rfind("wrote b.pdf: 8 puzzles on ", 0), 0u) << run.err;
    EXPECT_NE(lines[3].find(", 3 repeats left out"), std::string::npos) << run.err;
}

// Inputs that give no book: nothing is written and an older book stays as it was.
TEST(Book, BadInputWritesNothing) {
    const std::string good = split_lines(read_file(data + "/good.line"))[0];
    const std::pair<std::string, std::string> cases[] = {
        {"# nothing here\n\n", "no puzzle in it"},
        {good + "\n12345\n", "in.txt:2:"},
    };
    for (const auto& [input, message] : cases) {
        SCOPED_TRACE(message);
        scratch_folder dir;
        write_file(dir / "in.txt", input);
        write_file(dir / "book.pdf", "an older book");
        const auto before = snapshot(dir.path());
        const child_result run = run_tool({"book", dir / "in.txt", "--out", dir / "book.pdf"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(split_lines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

TEST(Book, RefusesToOverwriteItsInputOrWriteWhereItCannot) {
    scratch_folder dir;
    write_file(dir / "in.txt", read_file(data + "/book.txt"));
    const auto before = snapshot(dir.path());
    const child_result onto_input = run_tool({"book", data + "/good.csv", dir / "in.txt", "--out", dir / "in.txt"});
    EXPECT_EQ(onto_input.status, 2);
    EXPECT_NE(onto_input.err.find("would overwrite the input"), std::string::npos) << onto_input.err;
    const child_result no_folder = run_tool({"book", dir / "in.txt", "--out", dir / "no/book.pdf"});
    EXPECT_EQ(no_folder.status, 2);
    EXPECT_NE(no_folder.err.find("cannot write"), std::string::npos) << no_folder.err;
    EXPECT_EQ(snapshot(dir.path()), before);
}

TEST(Book, RejectsBadCommandLines) {
    const std::string in = data + "/book.txt";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"book", in}, "missing required option --out"},
        {{"book", "--out", "b.pdf"}, "name at least one input"},
        {{"book", in, "--out", ""}, "--out needs a file name"},
        {{"book", in, "--out", "b.pdf", "--per-page", "3"}, "--per-page must be 1, 2, 4 or 6, not '3'"},
        {{"book", in, "--out", "b.pdf", "--per-page", "12"}, "--per-page must be 1, 2, 4 or 6, not '12'"},
        {{"book", in, "--out", "b.pdf", "--solutions-per-page", "9"}, "--solutions-per-page must be 1, 2, 4, 6 or 12, not '9'"},
        {{"book", in, "--out", "b.pdf", "--captions", "number,seed"},
         "--captions must be none or a list of number, level and record split by commas, not 'number,seed'"},
        {{"book", in, "--out", "b.pdf", "--captions", ""},
         "--captions must be none or a list of number, level and record split by commas, not ''"},
        {{"book", in, "--out", "b.pdf", "--number-style", "roman"},
         "--number-style must be bare, plain or japanese, not 'roman'"},
        {{"book", in, "--out", "b.pdf", "--print", "cmyk"}, "--print must be colour or gray, not 'cmyk'"},
        {{"book", in, "--out", "b.html", "--print", "gray"}, "--print gray goes with a PDF book"},
        {{"book", in, "--out", "b.html", "--records", "r.tsv"}, "--records goes with a PDF book"},
        {{"book", in, "--out", "b.pdf", "--records", "b.pdf"}, "--records and --out name the same file"},
        {{"book", in, "--out", "b.pdf", "--paper", "a3"}, "--paper must be a4, a5, letter or WIDTHxHEIGHTmm, not 'a3'"},
        {{"book", in, "--out", "b.pdf", "--paper", "170x240"}, "--paper must be a4, a5, letter or WIDTHxHEIGHTmm"},
        {{"book", in, "--out", "b.pdf", "--paper", "170x-240mm"}, "not '170x-240mm'"},
        {{"book", in, "--out", "b.pdf", "--paper", "1.5.0x240mm"}, "not '1.5.0x240mm'"},
        {{"book", in, "--out", "b.pdf", "--paper", "90x240mm"}, "not '90x240mm': each side from 100 to 600 mm"},
        {{"book", in, "--out", "b.pdf", "--paper", "170x601mm"}, "not '170x601mm': each side from 100 to 600 mm"},
        {{"book", in, "--out", "b.pdf", "--start", "0"}, "--start must be an integer from 1 to 999999"},
        {{"book", in, "--out", "b.pdf", "--start", "1000000"}, "--start must be an integer from 1 to 999999"},
        {{"book", in, "--out", "b.pdf", "--start", "ten"}, "--start must be an integer from 1 to 999999"},
        {{"book", in, "--out", "b.pdf", "--lang", "fr"}, "--lang must be en or ja, not 'fr'"},
        {{"book", in, "--out", "b.pdf", "--order", "hardest"}, "--order must be input or easiest, not 'hardest'"},
        {{"book", in, "--out", "b.pdf", "--distinct", "yes"}, "--distinct must be none, exact or equivalent, not 'yes'"},
        {{"book", in, "--out", "b.pdf", "--input-format", "pdf"}, "--input-format must be result, csv, jsonl or lines"},
        {{"book", in, "--out", "b.pdf", "--difficulty", "tricky"},
         "--difficulty takes easy, medium, hard, unfair, extreme or needs guessing, not 'tricky'"},
        {{"book", in, "--out", "b.pdf", "--difficulty", "hard", "--min-rating", "easy"},
         "--difficulty is one level: give it without --min-rating and --max-rating"},
        {{"book", in, "--out", "b.pdf", "--min-rating", "Needs Guessing", "--max-rating", "medium"},
         "--min-rating needs-guessing is harder than --max-rating medium"},
        {{"book", in, "--out", "b.pdf", "--title", "caf\xe9"}, "--title must be UTF-8 text, not 'caf\\xe9'"},
        // A title's layout takes time that grows faster than its length: it is capped, in
        // characters rather than bytes, and refused whole without being echoed.
        {{"book", in, "--out", "b.pdf", "--title", std::string(201, 'x')},
         "--title is 201 characters long; it takes at most 200"},
        {{"book", in, "--out", "b.pdf", "--title", repeated("\u51ac", 201)},
         "--title is 201 characters long; it takes at most 200"},
        {{"book", in, "--out", "b.pdf", "--title", std::string(102400, 'x')},
         "--title is 102400 characters long; it takes at most 200"},
        {{"book", in, "--out", "b.pdf", "--title", "Winter\tbook"},
         "--title must be printable text, not hold the control character U+0009 (character 7)"},
        {{"book", in, "--out", "b.pdf", "--title", "two\nlines"},
         "--title must be printable text, not hold the control character U+000A (character 4)"},
        {{"book", in, "--out", "b.pdf", "--title", "\x7f"},
         "--title must be printable text, not hold the control character U+007F (character 1)"},
        {{"book", in, "--out", "b.pdf", "--title", "\u0085"},
         "--title must be printable text, not hold the control character U+0085 (character 1)"},
        // An overlong form and a surrogate are no UTF-8 either.
        {{"book", in, "--out", "b.pdf", "--title", "\xc0\xaf"}, "--title must be UTF-8 text"},
        {{"book", in, "--out", "b.pdf", "--title", "\xed\xa0\x80"}, "--title must be UTF-8 text"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        const child_result run = run_tool(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
}

// A Japanese edition, the second volume on A5: every fixed text in Japanese (the title page's
// line, the rules, captions, the solutions' heading, the index) and none left in English, the
// numbers from 101, each record named in Japanese, and a title that breaks between phrases
// only: set with no regard for words, its first line would end inside ナンバープレース.
TEST(Book, JapaneseEditionIsJapaneseThroughout) {
    const poppler tools;
    if (!tools.present()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) is not installed";
    const std::string fc_list = on_path("fc-list");
    if (fc_list.empty() || run_program(fc_list, {":lang=ja", "family"}).out.empty()) {
        GTEST_SKIP() << "no Japanese font is installed (scripts/install-deps.sh installs one)";
    }
    scratch_folder dir;
    const std::string title = "二十のヒントで解くナンバープレース傑作選";
    const child_result made =
        run_in_data({"book", "book.txt", "--out", dir / "ja.pdf", "--order", "easiest", "--lang", "ja", "--start", "101",
                     "--paper", "a5", "--title", title, "--per-page", "6", "--solutions-per-page", "12"});
    ASSERT_EQ(made.status, 0) << made.err;
    const child_result info = run_program(tools.info, {dir / "ja.pdf"});
    EXPECT_EQ(info_field(info.out, "Page size"), "419.528 x 595.276 pts");
    // Title, rules, the section of 初級 (7 puzzles, 2 pages) and of 中級, solutions, index.
    EXPECT_EQ(info_field(info.out, "Pages"), "7");

    const child_result text = run_program(tools.text, {"-raw", dir / "ja.pdf", "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    const std::vector<std::string> pages = split_pages(text.out);
    ASSERT_EQ(pages.size(), 7u);
    const std::vector<std::pair<std::size_t, std::vector<std::string>>> wanted = {
        {0, {"全12問・解答は6ページから"}},
        {1, {"遊び方", "1から9までの数字が1つずつ入る", "初級シングルだけで解けます", "中級ロックされた候補、ペアとトリプルも使います",
             "解答は巻末の6ページからです。"}},
        {2, {"初級", "問題101・初級", "問題106・初級"}},
        {3, {"問題107・初級"}},
        {4, {"中級", "問題108・中級", "問題112・中級"}},
        {5, {"解答", "問題101・初級", "問題112・中級"}},
        {6, {"索引番号難しさ問題ページ解答ページ101初級36", "107初級46", "108中級56", "112中級56"}},
    };
    for (const auto& [page, parts] : wanted) {
        for (const std::string& part : parts) EXPECT_NE(pages[page].find(part), std::string::npos) << part << " not on page " << page + 1 << ": " << pages[page];
    }
    // Only the levels the book holds are explained, and no record is printed.
    for (const char* absent : {"上級", "最上級", "超難問", "book.txt", "行目"}) {
        EXPECT_EQ(text.out.find(absent), std::string::npos) << absent;
    }
    // Lines broken by the rules of Japanese typesetting: none of the rules page starts with a
    // small kana, a closing mark or ー, nor ends with an opening bracket.
    const child_result rules = run_program(tools.text, {"-raw", "-f", "2", "-l", "2", dir / "ja.pdf", "-"});
    for (std::string line : split_lines(rules.out)) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty()) continue;
        for (const char* start : {"。", "、", "ー", "っ", "ゃ", "ゅ", "ょ", "ッ", "ャ", "ュ", "ョ", "）", "」", "・"}) {
            EXPECT_FALSE(line.starts_with(start)) << line;
        }
        for (const char* end : {"（", "「"}) EXPECT_FALSE(line.ends_with(end)) << line;
    }
    for (const char* english : {"puzzle", "Solutions", "Index", "Howtoplay", "easy", "hard", "page", "line"}) {
        EXPECT_EQ(text.out.find(english), std::string::npos) << english;
    }

    // The title's lines, as extracted line by line: they join to the title, there are at
    // least two of them, and each ends where a phrase does.
    const child_result first = run_program(tools.text, {"-raw", "-f", "1", "-l", "1", dir / "ja.pdf", "-"});
    std::vector<std::string> lines = split_lines(first.out);
    std::string joined;
    std::size_t title_lines = 0;
    for (const std::string& line : lines) {
        if (joined.size() >= title.size()) break;
        joined += line;
        ++title_lines;
        const std::size_t end = joined.size();
        if (end < title.size()) {
            const bool at_phrase = title.substr(0, end) == "二十の" || title.substr(0, end) == "二十のヒントで" ||
                                   title.substr(0, end) == "二十のヒントで解く";
            EXPECT_TRUE(at_phrase) << "the title breaks after " << title.substr(0, end);
        }
    }
    EXPECT_EQ(joined, title);
    EXPECT_GE(title_lines, 2u);
}

// Every drawing stream of a PDF (content and forms, not font programs), inflated, in the
// file's order.
std::vector<std::string> drawing_streams(const std::string& pdf) {
    std::vector<std::string> streams;
    for (std::size_t at = 0; (at = pdf.find("\nstream\n", at)) != std::string::npos;) {
        const std::size_t dict = pdf.rfind("obj", at);
        const std::string dictionary = pdf.substr(dict, at - dict);
        const std::size_t from = at + 8, end = pdf.find("\nendstream", from);
        at = end;
        if (dictionary.find("/FlateDecode") == std::string::npos || dictionary.find("/Length1") != std::string::npos ||
            (dictionary.find("/Subtype") != std::string::npos && dictionary.find("/Subtype /Form") == std::string::npos)) {
            continue;
        }
        std::string out(1 << 22, '\0');
        uLongf size = static_cast<uLongf>(out.size());
        EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                             reinterpret_cast<const Bytef*>(pdf.data() + from), static_cast<uLong>(end - from)),
                  Z_OK);
        out.resize(size);
        streams.push_back(out);
    }
    return streams;
}

// How many of a stream's tokens (split at blanks) are one of `names`.
std::size_t count_tokens(const std::string& stream, std::initializer_list<const char*> names) {
    std::size_t count = 0, at = 0;
    while (at < stream.size()) {
        const std::size_t start = stream.find_first_not_of(" \n\r\t", at);
        if (start == std::string::npos) break;
        const std::size_t end = std::min(stream.find_first_of(" \n\r\t", start), stream.size());
        const std::string token = stream.substr(start, end - start);
        for (const char* name : names) count += token == name;
        at = end;
    }
    return count;
}

// --print gray: the same book, page for page and word for word, whose every colour is
// DeviceGray; the colour book, drawn by cairo in RGB, shows the test would see one.
TEST(Book, GrayPrintHoldsNoRgbColour) {
    scratch_folder dir;
    for (const char* colour : {"colour", "gray"}) {
        const child_result made = run_in_data({"book", "book.txt", "--title", "Winter", "--paper", "a5", "--out",
                                               dir / (std::string(colour) + ".pdf"), "--print", colour});
        ASSERT_EQ(made.status, 0) << made.err;
    }
    const std::string colour = read_file(dir / "colour.pdf"), gray = read_file(dir / "gray.pdf");
    const std::vector<std::string> colour_streams = drawing_streams(colour), gray_streams = drawing_streams(gray);
    ASSERT_EQ(colour_streams.size(), gray_streams.size());
    ASSERT_GT(gray_streams.size(), 0u);
    // Each stream's RGB colours, each now a gray one.
    std::size_t rgb = 0;
    for (std::size_t i = 0; i < gray_streams.size(); ++i) {
        EXPECT_EQ(count_tokens(gray_streams[i], {"rg", "RG"}), 0u) << gray_streams[i].substr(0, 400);
        EXPECT_EQ(count_tokens(gray_streams[i], {"g", "G"}), count_tokens(colour_streams[i], {"rg", "RG"}));
        rgb += count_tokens(colour_streams[i], {"rg", "RG"});
    }
    EXPECT_GT(rgb, 20u);
    EXPECT_NE(colour.find("/DeviceRGB"), std::string::npos);
    EXPECT_EQ(gray.find("/DeviceRGB"), std::string::npos);

    const poppler tools;
    if (!tools.present()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) is not installed";
    const child_result a = run_program(tools.text, {"-raw", dir / "colour.pdf", "-"});
    const child_result b = run_program(tools.text, {"-raw", dir / "gray.pdf", "-"});
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(b.err, "");  // no complaint about the rewritten cross-references
    EXPECT_EQ(a.out, b.out);
    const child_result png = run_program(tools.render, {"-r", "20", "-f", "3", "-l", "3", "-png", dir / "gray.pdf", dir / "g"});
    EXPECT_EQ(png.status, 0);
    EXPECT_EQ(png.err, "");
}

// Japanese stays whole within its phrases, and no line starts with a small kana, ー or a
// closing mark, nor ends with an opening bracket: U+2060 marks each place held together.
TEST(Book, JapaneseJoinsKeepPhrasesAndTheLineRules) {
    const std::string j = "\u2060";
    const std::pair<std::string, std::string> cases[] = {
        // Breaks only after の, で and く, where a new word follows its particle.
        {"二十のヒントで解くナンバープレース傑作選",
         "二" + j + "十" + j + "のヒ" + j + "ン" + j + "ト" + j + "で解" + j + "くナ" + j + "ン" + j + "バ" + j + "ー" + j +
             "プ" + j + "レ" + j + "ー" + j + "ス" + j + "傑" + j + "作" + j + "選"},
        {"ん。", "ん" + j + "。"},
        // A break may come before an opening bracket, not after it.
        {"行（横）", "行（" + j + "横" + j + "）"},
        {"ちょっと", "ち" + j + "ょ" + j + "っ" + j + "と"},
        {"3×3のブロック", "3×3のブ" + j + "ロ" + j + "ッ" + j + "ク"},
        {"Fill in the cells.", "Fill in the cells."},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(with_word_joiners(text), want) << text;
}

// The colour operators of a content stream, and what is not one: strings, names, and
// operators of other kinds.
TEST(Book, GrayContentRewritesOnlyColourOperators) {
    const std::pair<const char*, const char*> cases[] = {
        {"0 0 0 rg 1 0 0 1 5 5 cm", "0 g 1 0 0 1 5 5 cm"},
        {"0.35 0.35 0.35 RG\n2 w", "0.35 G\n2 w"},
        {"1 1 1 rg 0.25 0.25 .25 rg", "1 g 0.25 g"},
        {"(0 0 0 rg) Tj [<0012> 3 <0014>] TJ", "(0 0 0 rg) Tj [<0012> 3 <0014>] TJ"},
        {"(a \\) 1 1 1 rg) Tj 1 1 1 rg", "(a \\) 1 1 1 rg) Tj 1 g"},
        {"/rg gs 0 0 rg", "/rg gs 0 0 rg"},  // two numbers: not an RGB colour
        {"% 0 0 0 rg\n1 0 0 rg", "% 0 0 0 rg\n0.299 g"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(gray_content(in), want) << in;
}

// The longest title, 200 characters of three bytes each, makes a book; --help states the cap.
TEST(Book, TakesATitleOfTheLongestLength) {
    scratch_folder dir;
    const child_result made =
        run_tool({"book", data + "/book.txt", "--out", dir / "book.pdf", "--title", repeated("\u51ac", 200)});
    EXPECT_EQ(made.status, 0) << made.err;
    std::string help = run_tool({"book", "--help"}).out;
    // The help as one line, its wrapping undone.
    for (std::size_t at; (at = help.find("\n ")) != std::string::npos || (at = help.find("  ")) != std::string::npos;) {
        help.replace(at, 2, " ");
    }
    EXPECT_NE(help.find("reads TEXT (at most 200 characters)"), std::string::npos) << help;
}

}  // namespace
