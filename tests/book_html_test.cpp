// `clue20-tool book` as a web page: chosen by --out's extension or --format; the same
// puzzles, numbers and warnings as the PDF book from the same inputs and options; the data
// the page holds (solutions, the solver's steps worded as `solve --steps` words them, record
// ids, symmetry); and nothing in the page that could load anything or end its script early.
// The page at play is tested in a browser (tests/browser/).
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "judges/solution_counter.h"
#include "judges/ladder.h"
#include "puzzle/puzzle_input.h"
#include "render/book_html.h"
#include "render/book_texts.h"
#include "text/sha256.h"
#include "tests/child_process.h"
#include "tests/scratch_folder.h"

namespace {

const std::string data = CLUE20_TEST_DATA;

// The JSON string that starts at `at` (its opening quote), unescaped as far as the page's
// writer escapes; `at` moves past it.
std::string json_text(const std::string& page, std::size_t& at) {
    std::string out;
    for (++at; at < page.size() && page[at] != '"'; ++at) {
        if (page[at] != '\\') {
            out += page[at];
            continue;
        }
        ++at;
        if (page[at] == 'u') {
            out += static_cast<char>(std::stoi(page.substr(at + 1, 4), nullptr, 16));
            at += 4;
        } else {
            out += page[at];
        }
    }
    ++at;
    return out;
}

// Every value of `"key":"..."` in the page, in order.
std::vector<std::string> values_of(const std::string& page, const std::string& key) {
    std::vector<std::string> out;
    const std::string tag = "\"" + key + "\":";
    for (std::size_t at = 0; (at = page.find(tag, at)) != std::string::npos;) {
        at += tag.size();
        out.push_back(json_text(page, at));
    }
    return out;
}

// The text of each step of each puzzle, in order: the first string of each step's array.
std::vector<std::vector<std::string>> steps_of(const std::string& page) {
    std::vector<std::vector<std::string>> out;
    for (std::size_t at = 0; (at = page.find("\"steps\":[", at)) != std::string::npos;) {
        const std::size_t end = page.find("]}", at);  // the steps close the puzzle
        std::vector<std::string>& steps = out.emplace_back();
        for (at = page.find("\n[\"", at); at < end; at = page.find("\n[\"", at)) {
            at += 2;
            steps.push_back(json_text(page, at));
        }
        at = end;
    }
    return out;
}

std::size_t count_of(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(piece, at)) != std::string::npos; at += piece.size()) ++n;
    return n;
}

// The part of the output before the summary line, which names the file.
std::string warnings(const std::string& err) {
    const std::size_t wrote = err.rfind("wrote ");
    return wrote == std::string::npos ? err : err.substr(0, wrote);
}

TEST(HtmlBook, FormatFollowsTheExtensionUnlessGiven) {
    struct format_case {
        const char* out;
        std::vector<std::string> options;
        const char* starts;  // "" when nothing may be written
        int status;
    };
    const format_case cases[] = {
        {"b.html", {}, "<!DOCTYPE html>", 0},
        {"b.HTM", {}, "<!DOCTYPE html>", 0},
        {"b.pdf", {}, "%PDF-", 0},
        {"b", {}, "%PDF-", 0},
        {"b.html.pdf", {}, "%PDF-", 0},
        {"b.book", {"--format", "html"}, "<!DOCTYPE html>", 0},
        {"b.html", {"--format=PDF"}, "%PDF-", 0},
        {"b.html", {"--format", "svg"}, "", 2},
    };
    for (const format_case& c : cases) {
        SCOPED_TRACE(c.out);
        scratch_folder dir;
        std::vector<std::string> args = {"book", data + "/good.csv", "--out", dir / c.out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const child_result made = run_tool(args);
        EXPECT_EQ(made.status, c.status) << made.err;
        if (c.status != 0) {
            EXPECT_NE(made.err.find("--format must be pdf or html, not 'svg'"), std::string::npos) << made.err;
            EXPECT_TRUE(snapshot(dir.path()).empty());
            continue;
        }
        EXPECT_EQ(read_file(dir / c.out).rfind(c.starts, 0), 0u);
        EXPECT_NE(made.err.find(std::string(c.starts[0] == '%' ? ": 1 puzzle on " : ": 1 puzzle\n")),
                  std::string::npos) << made.err;
    }
}

// The page and the PDF book made with the same inputs and options hold the same puzzles
// under the same numbers, with the same warnings and status.
TEST(HtmlBook, SamePuzzlesNumbersAndWarningsAsThePdfBook) {
    const std::string pdftotext = on_path("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    scratch_folder dir;
    // A puzzle with many solutions on line 2, among two of book.txt's puzzles.
    const std::string odd = dir / "odd.txt";
    write_file(odd, "..938..........465..........2391.................4567..........538..........675..\n"
                    "1................................................................................\n"
                    "...3.7...9.......4.6..8..3...5...8....1...2.....1.6...8...6...9.4.....1...2...5..\n");
    // A line that is no puzzle: no book of either kind.
    const std::string bad = dir / "bad.txt";
    write_file(bad, "..938..........465..........2391.................4567..........538..........675..\n"
                    "not a puzzle\n");
    struct same_case {
        std::vector<std::string> inputs, options;
        int status;
        std::size_t first = 1;  // the first puzzle's number
    };
    const same_case cases[] = {
        {{data + "/book.txt", data + "/good.csv"}, {}, 0},
        {{data + "/book.txt", data + "/good.csv"}, {"--order", "easiest"}, 0},
        {{data + "/book.txt"}, {"--difficulty", "medium"}, 0},
        {{data + "/book.txt"}, {"--start", "101", "--no-rules", "--lang", "ja", "--paper", "a5", "--number-style", "bare"}, 0, 101},
        {{data + "/book.txt", odd}, {"--distinct", "exact", "--order", "easiest"}, 1},
        {{odd, data + "/book.txt"}, {}, 1},
        {{data + "/book.txt", bad}, {}, 2},
    };
    for (const same_case& c : cases) {
        SCOPED_TRACE(c.options.empty() ? c.inputs.back() : c.options[0]);
        scratch_folder out;
        std::vector<std::string> args = {"book"};
        args.insert(args.end(), c.inputs.begin(), c.inputs.end());
        args.insert(args.end(), c.options.begin(), c.options.end());
        std::vector<std::string> as_pdf = args, as_html = args;
        as_pdf.insert(as_pdf.end(), {"--out", out / "b.pdf"});
        as_html.insert(as_html.end(), {"--out", out / "b.html"});
        const child_result pdf = run_tool(as_pdf), html = run_tool(as_html);
        ASSERT_EQ(pdf.status, c.status) << pdf.err;
        ASSERT_EQ(html.status, c.status) << html.err;
        EXPECT_EQ(warnings(html.err), warnings(pdf.err));
        if (c.status == 1) {
            EXPECT_NE(html.err.find("odd.txt:2: skipped: "), std::string::npos) << html.err;
        }
        if (c.status == 2) {
            EXPECT_NE(html.err.find("bad.txt:2: "), std::string::npos) << html.err;
            EXPECT_TRUE(snapshot(out.path()).empty());
            continue;
        }

        const std::string page = read_file(out / "b.html");
        const std::vector<std::string> captions = values_of(page, "caption"), givens = values_of(page, "givens");
        ASSERT_EQ(captions.size(), givens.size());
        ASSERT_GT(captions.size(), 0u);
        const child_result text = run_program(pdftotext, {"-raw", out / "b.pdf", "-"});
        ASSERT_EQ(text.status, 0) << text.err;
        // Each puzzle page lists each puzzle's givens row by row, then its caption.
        const std::string printed = without_blanks(text.out);
        std::size_t at = 0;
        for (std::size_t i = 0; i < captions.size(); ++i) {
            const std::string number = std::to_string(c.first + i);
            EXPECT_EQ(captions[i].rfind(number, 0), 0u) << captions[i];
            EXPECT_FALSE(captions[i].size() > number.size() && std::isdigit(captions[i][number.size()]));
            std::string digits;
            for (const char ch : givens[i]) {
                if (ch != '.') digits += ch;
            }
            const std::size_t found = printed.find(without_blanks(digits + captions[i]), at);
            ASSERT_NE(found, std::string::npos) << "puzzle " << i + 1 << " (" << captions[i] << ") not next in the PDF";
            at = found;
        }
        // No more puzzles in the PDF book than in the page.
        const std::string count = ": " + std::to_string(captions.size()) + " puzzle";
        EXPECT_NE(pdf.err.find(count), std::string::npos) << pdf.err;
        EXPECT_NE(html.err.find(count), std::string::npos) << html.err;
    }
}

// Each puzzle carries its only solution and the ladder's steps in its order, each worded as
// `solve --steps` words it, and where it came from as the PDF book names it.
TEST(HtmlBook, PageHoldsSolutionsStepsAndRecords) {
    scratch_folder dir;
    const child_result made = run_tool({"book", data + "/book.txt", data + "/good.csv", "--out", dir / "b.html"});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string page = read_file(dir / "b.html");

    std::vector<puzzle_entry> entries;
    for (const char* name : {"book.txt", "good.csv"}) {
        input_error error;
        ASSERT_TRUE(load_puzzles(data + "/" + name, puzzle_format::detect, entries, error)) << error.message;
    }
    const std::vector<std::string> solutions = values_of(page, "solution"), records = values_of(page, "record"),
                                   symmetries = values_of(page, "symmetry");
    const std::vector<std::vector<std::string>> steps = steps_of(page);
    ASSERT_EQ(solutions.size(), entries.size());
    ASSERT_EQ(steps.size(), entries.size());
    ASSERT_EQ(records.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i + 1);
        cell_grid solved;
        ASSERT_EQ(count_solutions(entries[i].givens, 2, &solved), 1);
        EXPECT_EQ(solutions[i], puzzle_text(solved));
        std::vector<ladder_step> want;
        ladder_rate(entries[i].givens, &want);
        ASSERT_EQ(steps[i].size(), want.size());
        for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(steps[i][k], want[k].text) << "step " << k + 1;
        if (i + 1 < entries.size()) {
            EXPECT_EQ(records[i], data + "/book.txt:" + std::to_string(entries[i].line));
        }
    }
    // The result file: its own layout kind.
    EXPECT_EQ(records.back(), data + "/good.csv:1");
    EXPECT_EQ(symmetries.back(), "half turn");
}

TEST(HtmlBook, SymmetryInWords) {
    const auto with = [](std::initializer_list<const char*> cells, int kind = -1) {
        puzzle_entry p;
        p.layout_kind = kind;
        for (const char* name : cells) p.givens[(name[1] - '1') * 9 + (name[3] - '1')] = 5;
        return p;
    };
    const std::pair<puzzle_entry, const char*> cases[] = {
        {with({"r1c1", "r1c9", "r9c1", "r9c9"}), "both mirrors"},
        {with({"r1c1", "r9c9", "r2c3", "r8c7", "r5c5"}), "half turn"},
        {with({"r1c1", "r1c2"}), "not symmetric"},
        // A record's own kind, though the cells would allow more.
        {with({"r1c1", "r1c9", "r9c1", "r9c9"}, 2), "half turn"},
        {with({"r1c1", "r1c9", "r9c1", "r9c9"}, 0), "left-right mirror"},
    };
    for (const auto& [p, words] : cases) EXPECT_EQ(symmetry_words(p), words);
}

// The page loads nothing: no address, no external style, script, font or image; and no
// text (a title) can end its script or style early or add markup.
// A Japanese title reaches the page with word joiners where it may not break, so that the
// printed title page breaks it between phrases only, as the PDF does; an English one as given.
TEST(HtmlBook, JapaneseTitleBreaksOnlyBetweenPhrases) {
    scratch_folder dir;
    const std::string title = "二十のヒントで解くナンバープレース傑作選";
    ASSERT_EQ(run_tool({"book", data + "/book.txt", "--lang", "ja", "--title", title, "--out", dir / "ja.html"}).status, 0);
    const std::string page = read_file(dir / "ja.html");
    const std::string j = "\u2060";
    EXPECT_NE(page.find("\"title\":\"二" + j + "十" + j + "のヒ" + j + "ン" + j + "ト" + j + "で解" + j + "くナ" + j + "ン" + j +
                        "バ"),
              std::string::npos);
    ASSERT_EQ(run_tool({"book", data + "/book.txt", "--title", "Winter puzzles", "--out", dir / "en.html"}).status, 0);
    EXPECT_NE(read_file(dir / "en.html").find("\"title\":\"Winter puzzles\""), std::string::npos);
}

TEST(HtmlBook, PageIsSelfContainedAndItsTextEscaped) {
    scratch_folder dir;
    const std::string title = "</script><script>alert(1)</script> <b>&amp;</b> \"quoted\" 二十";
    const child_result made =
        run_tool({"book", data + "/book.txt", "--out", dir / "b.html", "--title", title});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string page = read_file(dir / "b.html");
    EXPECT_EQ(count_of(page, "<script"), 2u);
    EXPECT_EQ(count_of(page, "</script>"), 2u);
    EXPECT_EQ(count_of(page, "<style>"), 1u);
    EXPECT_EQ(count_of(page, "</style>"), 1u);
    EXPECT_EQ(count_of(page, "<b>"), 0u);
    for (const char* loads : {"http:", "https:", "src=", "url(", "@import", "@font-face", "fetch(", "XMLHttpRequest",
                              "WebSocket", "import(", "<iframe", "<img"}) {
        EXPECT_EQ(page.find(loads), std::string::npos) << loads;
    }
    EXPECT_EQ(count_of(page, "<link"), 1u);
    EXPECT_NE(page.find("<link rel=\"icon\" href=\"data:,\">"), std::string::npos);
    EXPECT_NE(page.find("<title>&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt; &lt;b&gt;&amp;amp;&lt;/b&gt; "
                        "&quot;quoted&quot; 二十</title>"),
              std::string::npos);
    const std::vector<std::string> titles = values_of(page, "title");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], title);
}

// The page's policy lets no inline code run but its own script and style, each named by the
// digest of its element's whole text; 'unsafe-inline' is gone, so markup smuggled past the
// escaping could not run. The digest is checked against known values first, the block
// boundaries included (55, 56 and 64 bytes).
TEST(HtmlBook, PolicyPinsTheInlineScriptAndStyleByTheirDigests) {
    EXPECT_EQ(sha256_base64(""), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
    EXPECT_EQ(sha256_base64("abc"), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
    EXPECT_EQ(sha256_base64("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE=");
    EXPECT_EQ(sha256_base64(std::string(64, 'a')), "/+BU/nrgy23GXDr5th1SCfQ5hR20PQulmXM33xVGaOs=");

    scratch_folder dir;
    const child_result made = run_tool({"book", data + "/book.txt", "--out", dir / "b.html"});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string page = read_file(dir / "b.html");
    const auto between = [&](const std::string& open, const std::string& close) {
        const std::size_t from = page.find(open) + open.size();
        return page.substr(from, page.find(close, from) - from);
    };
    const std::string style = between("<style>", "</style>");
    const std::string script = between("<script>", "</script>");
    EXPECT_EQ(page.find("unsafe-inline"), std::string::npos);
    EXPECT_NE(page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src 'sha256-" +
                        sha256_base64(script) + "'; style-src 'sha256-" + sha256_base64(style) +
                        "'; img-src data:\">"),
              std::string::npos);
}

}  // namespace

// The page in the book's language: `lang` set, each @name@ of the markup filled with the
// language's own text, and the script given every text of the table, none missing.
TEST(HtmlBook, PageSpeaksTheBooksLanguage) {
    struct language_case {
        const char* lang;
        const char* previous;  // one filled place of the markup
        const char* pause;     // one text the script takes
        const char* symmetry;  // the symmetry of book.txt's first puzzle
    };
    const language_case cases[] = {
        {"en", "← Previous", "\"pause\":\"Pause\"", "half turn"},
        {"ja", "← 前の問題", "\"pause\":\"一時停止\"", "点対称"},
    };
    for (const language_case& c : cases) {
        SCOPED_TRACE(c.lang);
        scratch_folder dir;
        const child_result made = run_tool({"book", data + "/book.txt", "--lang", c.lang, "--out", dir / "b.html"});
        ASSERT_EQ(made.status, 0) << made.err;
        const std::string page = read_file(dir / "b.html");
        EXPECT_NE(page.find(std::string("<html lang=\"") + c.lang + "\">"), std::string::npos);
        EXPECT_NE(page.find(std::string(">") + c.previous + "</button>"), std::string::npos);
        EXPECT_NE(page.find(c.pause), std::string::npos);
        EXPECT_EQ(values_of(page, "symmetry")[0], c.symmetry);
        // The markup alone: the page without its style, data and script.
        std::string markup = page;
        const std::pair<const char*, const char*> parts[] = {
            {"<style>", "</style>"}, {"<script type=\"application/json\"", "</script>"}, {"<script>", "</script>"}};
        for (const auto& [open, close] : parts) {
            const std::size_t at = markup.find(open);
            ASSERT_NE(at, std::string::npos) << open;
            markup.erase(at, markup.find(close, at) - at);
        }
        for (std::size_t at = 0; (at = markup.find('@', at)) != std::string::npos; ++at) {
            ADD_FAILURE() << "a place left unfilled: " << markup.substr(at, 24);
        }
    }
    // Every page text in every language, so that no table lacks one.
    for (const book_language language : {book_language::en, book_language::ja}) {
        const book_page_texts& page = texts_of(language).page;
        EXPECT_EQ(page_text_names().size() * sizeof(const char*), sizeof page) << "a field not in the list";
        for (const page_text_name& t : page_text_names()) {
            const char* text = page.*t.text;
            EXPECT_TRUE(text != nullptr && text[0] != '\0') << texts_of(language).code << " " << t.name;
        }
        for (const char* words : texts_of(language).symmetry) EXPECT_NE(words, nullptr);
    }
}
