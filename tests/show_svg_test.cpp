// `clue20-tool show --svg` and `--svg-folder` as a layout program's user meets them: the
// grid alone (viewBox at the frame's outer edge, nothing drawn around it, black and grey
// levels only), a caption in plain words on request, --number picking the right puzzle, one
// file a puzzle in a folder with the solutions beside them, invalid puzzles and bad input,
// and the command lines that are refused.
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "result_file_fixture.h"
#include "judges/solution_counter.h"
#include "puzzle/puzzle_input.h"
#include "tests/child_process.h"

namespace {

const std::string data = CLUE20_TEST_DATA;

// The digits an SVG draws, put back into the cells they are centred in (cells 10 mm, the
// grid 0.35 mm in from the viewBox's corner).
cell_grid drawn_digits(const std::string& svg) {
    cell_grid g;
    static const std::regex digit("<text x=\"([0-9.]+)\" y=\"([0-9.]+)\"[^>]*>([1-9])</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), digit); it != std::sregex_iterator(); ++it) {
        const int col = static_cast<int>((std::stod((*it)[1]) - 0.35) / 10);
        const int row = static_cast<int>((std::stod((*it)[2]) - 0.35) / 10);
        g[row * 9 + col] = static_cast<std::uint8_t>((*it)[3].str()[0] - '0');
    }
    return g;
}

std::vector<puzzle_entry> puzzles_of(const std::string& path) {
    std::vector<puzzle_entry> out;
    input_error error;
    EXPECT_TRUE(load_puzzles(path, puzzle_format::detect, out, error)) << error.message;
    return out;
}

// The artwork is the grid and nothing else: the viewBox is as large as the frame's outer
// edge (90 mm and one thick line), no shape fills anything, and every colour is a grey
// level (black included), so a print shop can set it in one ink.
TEST(ShowSvg, IsTheGridAloneInGreyLevels) {
    scratch_folder dir;
    for (const bool caption : {false, true}) {
        SCOPED_TRACE(caption);
        std::vector<std::string> args = {"show", "--svg", "-", "--solution", data + "/good.csv"};
        if (caption) args.push_back("--caption");
        const child_result shown = run_tool(args);
        ASSERT_EQ(shown.status, 0) << shown.err;
        const std::string& svg = shown.out;
        std::smatch box;
        ASSERT_TRUE(std::regex_search(svg, box, std::regex("viewBox=\"0 0 ([0-9.]+) ([0-9.]+)\"")));
        EXPECT_EQ(box[1], "90.7");
        EXPECT_EQ(box[2] == "90.7", !caption) << box[2];
        EXPECT_NE(svg.find("width=\"90.7mm\""), std::string::npos);
        EXPECT_NE(svg.find("<rect x=\"0.35\" y=\"0.35\" width=\"90\" height=\"90\""), std::string::npos);
        EXPECT_EQ(std::regex_search(svg, std::regex("<rect[^>]*fill=\"#(?!none)")), false) << "a background";
        static const std::regex colour("(fill|stroke)=\"(#[0-9a-fA-F]+|[a-z]+)\"");
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), colour); it != std::sregex_iterator(); ++it) {
            const std::string c = (*it)[2];
            const bool grey_level = c == "none" || c == "#000" ||
                                    (c.size() == 7 && c.substr(1, 2) == c.substr(3, 2) && c.substr(3, 2) == c.substr(5, 2));
            EXPECT_TRUE(grey_level) << c;
        }
        // The caption in plain words, never the layout kind's number.
        EXPECT_EQ(svg.find(">medium · half-turn symmetry</text>") != std::string::npos, caption) << svg;
        EXPECT_EQ(svg.find("layout kind"), std::string::npos);
        EXPECT_EQ(svg.find("page"), std::string::npos);
    }
}

// --number N draws the input's Nth puzzle (blank and comment lines are no puzzles), and the
// folder holds each puzzle under its number, the very file --number writes, the solution
// beside it on request.
TEST(ShowSvg, NumberPicksThePuzzleAndTheFolderHoldsEach) {
    const std::string input = data + "/book.txt";
    const std::vector<puzzle_entry> puzzles = puzzles_of(input);
    ASSERT_EQ(puzzles.size(), 12u);
    scratch_folder dir;
    const child_result third = run_tool({"show", "--svg", dir / "third.svg", "--number", "3", input});
    ASSERT_EQ(third.status, 0) << third.err;
    EXPECT_EQ(third.err, "wrote " + (dir / "third.svg") + "\n");
    EXPECT_EQ(drawn_digits(read_file(dir / "third.svg")), puzzles[2].givens);
    EXPECT_NE(puzzles[2].givens, puzzles[1].givens);

    const child_result all = run_tool({"show", "--svg-folder", dir / "art", "--solution", input});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.err, "wrote 24 SVG files to " + (dir / "art") + ": puzzle-001.svg to puzzle-012-solution.svg\n");
    std::vector<std::string> names;
    for (int n = 1; n <= 12; ++n) {
        const std::string number = (n < 10 ? "00" : "0") + std::to_string(n);
        names.push_back("puzzle-" + number + "-solution.svg");
        names.push_back("puzzle-" + number + ".svg");
    }
    ASSERT_EQ(folder_entries(dir / "art"), names) << "a temporary file was left behind, or a name is wrong";
    EXPECT_EQ(read_file(dir / "art/puzzle-003.svg"), read_file(dir / "third.svg"));
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const std::string number = (i < 9 ? "00" : "0") + std::to_string(i + 1);
        EXPECT_EQ(drawn_digits(read_file(dir / ("art/puzzle-" + number + ".svg"))), puzzles[i].givens) << number;
        cell_grid solved;
        ASSERT_EQ(count_solutions(puzzles[i].givens, 2, &solved), 1);
        EXPECT_EQ(drawn_digits(read_file(dir / ("art/puzzle-" + number + "-solution.svg"))), solved) << number;
    }
    // Again without --solution: the puzzles alone are replaced, the solutions stay as they were.
    const child_result again = run_tool({"show", "--svg-folder", dir / "art", input});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(folder_entries(dir / "art"), names);
}

// With book's options the folder holds the book's puzzles: the same chosen (invalid ones and
// exact repeats left out), in the same order, and file 101 is the book's puzzle 101, its
// title the book's caption. Read against the book's own PDF when poppler is installed.
TEST(ShowSvg, FolderNumberedAsTheBookIs) {
    scratch_folder dir;
    // book.txt, then its third puzzle again and a puzzle with two solutions.
    std::string lines = read_file(data + "/book.txt");
    const std::vector<puzzle_entry> puzzles = puzzles_of(data + "/book.txt");
    std::string repeat(81, '.'), open = repeat;
    for (int i = 0; i < 81; ++i) repeat[static_cast<std::size_t>(i)] = puzzles[2].givens[i] ? static_cast<char>('0' + puzzles[2].givens[i]) : '.';
    open.replace(0, 9, "123456789");
    write_file(dir / "in.txt", lines + repeat + "\n" + open + "\n");
    const std::vector<std::string> options = {"--order", "easiest", "--start", "101"};
    std::vector<std::string> show = {"show", dir / "in.txt", "--svg-folder", dir / "art", "--caption"};
    show.insert(show.end(), options.begin(), options.end());
    const child_result drawn = run_tool(show);
    EXPECT_EQ(drawn.status, 1) << drawn.err;  // the open puzzle failed, as book says
    EXPECT_NE(drawn.err.find("in.txt:17: skipped: the puzzle has 2 or more solutions"), std::string::npos) << drawn.err;
    EXPECT_NE(drawn.err.find("wrote 12 SVG files to " + (dir / "art") + ": puzzle-101.svg to puzzle-112.svg"),
              std::string::npos)
        << drawn.err;
    std::vector<std::string> book = {"book", dir / "in.txt", "--out", dir / "b.pdf"};
    book.insert(book.end(), options.begin(), options.end());
    ASSERT_EQ(run_tool(book).status, 1);

    const std::string pdftotext = on_path("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "poppler-utils is not installed";
    const std::string printed = without_blanks(run_program(pdftotext, {"-raw", dir / "b.pdf", "-"}).out);
    static const std::regex title("<title>(.*)</title>");
    std::size_t at = 0;
    for (int n = 101; n <= 112; ++n) {
        const std::string svg = read_file(dir / ("art/puzzle-" + std::to_string(n) + ".svg"));
        std::smatch m;
        ASSERT_TRUE(std::regex_search(svg, m, title)) << n;
        EXPECT_EQ(m[1].str().rfind(std::to_string(n) + " · ", 0), 0u) << m[1];
        std::string digits;
        for (const std::uint8_t d : drawn_digits(svg)) {
            if (d != 0) digits += static_cast<char>('0' + d);
        }
        const std::size_t found = printed.find(digits + without_blanks(m[1].str()), at);
        ASSERT_NE(found, std::string::npos) << "puzzle " << n << " is not the book's next";
        at = found;
    }
}

// --svg-text paths: no text and no font named, each digit an outline placed in its cell (the
// same outline for the same digit), and the caption one outline too.
TEST(ShowSvg, TextAsPathsNeedsNoFont) {
    scratch_folder dir;
    const child_result r = run_tool({"show", "--svg", dir / "p.svg", "--number", "1", "--caption", "--svg-text", "paths",
                                     data + "/book.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string svg = read_file(dir / "p.svg");
    EXPECT_EQ(svg.find("<text"), std::string::npos);
    EXPECT_EQ(svg.find("font"), std::string::npos);
    const cell_grid givens = puzzles_of(data + "/book.txt")[0].givens;
    // Read by hand: std::regex recurses once a character, and a path is long.
    std::map<int, std::string> outline_of;  // digit -> its outline
    int paths = 0;
    const std::string tag = "<path transform=\"translate(";
    for (std::size_t at = svg.find(tag); at != std::string::npos; at = svg.find(tag, at + 1)) {
        const std::size_t numbers = at + tag.size(), close = svg.find(')', numbers);
        const std::size_t space = svg.find(' ', numbers);
        const double x = std::stod(svg.substr(numbers, space - numbers));
        const double y = std::stod(svg.substr(space + 1, close - space - 1));
        const std::size_t d = svg.find(" d=\"", close) + 4, d_end = svg.find('"', d);
        const std::string outline = svg.substr(d, d_end - d);
        if (y > 91) continue;  // the caption, under the grid
        const int cell = static_cast<int>((y - 0.35) / 10) * 9 + static_cast<int>((x - 0.35) / 10);
        ASSERT_NE(givens[cell], 0) << "an outline in the empty cell " << cell;
        ASSERT_EQ(outline.front(), 'M');
        const auto [place, fresh] = outline_of.emplace(givens[cell], outline);
        EXPECT_EQ(place->second, outline) << "digit " << int(givens[cell]);
        ++paths;
    }
    int count = 0;
    for (const std::uint8_t d : givens) count += d != 0;
    EXPECT_EQ(paths, count);
    EXPECT_NE(svg.find("translate(45.35"), std::string::npos) << "no caption outline";
    // Book options without a folder, and a way of text that is none, are refused.
    EXPECT_EQ(run_tool({"show", "--svg", dir / "q.svg", "--order", "easiest", data + "/book.txt"}).status, 2);
    EXPECT_EQ(run_tool({"show", "--svg", dir / "q.svg", "--svg-text", "curves", data + "/book.txt"}).status, 2);
}

// A puzzle without exactly one solution is still drawn, but not its solution, and the status
// says so; bad lines are named and make it trouble; numbers past the input and an input of
// several puzzles for one file are refused, writing nothing.
TEST(ShowSvg, InvalidPuzzlesAndBadInput) {
    scratch_folder dir;
    const std::string good = puzzle_text(puzzles_of(data + "/book.txt")[0].givens);
    // The first five givens alone: a puzzle with many solutions.
    std::string several = good;
    for (std::size_t i = 0, kept = 0; i < several.size(); ++i) {
        if (several[i] != '.' && ++kept > 5) several[i] = '.';
    }
    const std::string input = dir.add_file("mixed.txt", good + "\n" + several + "\n12345\n" + good + "\n");
    struct run_case {
        std::vector<std::string> args;
        int status;
        std::string message;
        std::vector<std::string> files;  // in the folder "out" afterwards
    };
    const run_case cases[] = {
        {{"--svg-folder", dir / "out", "--solution"}, 2,
         "mixed.txt: puzzle 2 (line 2) has several solutions, so no solution to draw",
         {"puzzle-001-solution.svg", "puzzle-001.svg", "puzzle-002.svg", "puzzle-003-solution.svg", "puzzle-003.svg"}},
        {{"--svg", dir / "out/two.svg", "--number", "2"}, 2, "mixed.txt: puzzle 2 (line 2) has several solutions\n",
         {"two.svg"}},
        {{"--svg", dir / "out/x.svg", "--number", "4"}, 2, "--number 4: " + input + " holds 3 puzzles", {}},
        {{"--svg", dir / "out/x.svg"}, 2, "--svg draws one puzzle, and " + input + " holds 3 puzzles", {}},
    };
    for (const run_case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        ::mkdir((dir / "out").c_str(), 0755);
        std::vector<std::string> args = {"show"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(input);
        const child_result r = run_tool(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("mixed.txt:3: "), std::string::npos) << "the bad line is named: " << r.err;
        EXPECT_EQ(folder_entries(dir / "out"), c.files);
        for (const std::string& f : c.files) std::remove((dir / ("out/" + f)).c_str());
    }
    // Without the bad line, the invalid puzzle alone makes the status 1.
    const std::string clean = dir.add_file("clean.txt", good + "\n" + several + "\n");
    const child_result r = run_tool({"show", "--svg", dir / "s.svg", "--number", "2", clean});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(drawn_digits(read_file(dir / "s.svg")), puzzles_of(clean)[1].givens);
}

TEST(ShowSvg, RefusesNumbersThatAreNoRecord) {
    for (const char* number : {"0", "-1", "x", "1e3"}) {
        scratch_folder dir;
        const child_result r = run_tool({"show", "--svg", dir / "p.svg", "--number", number, data + "/book.txt"});
        EXPECT_EQ(r.status, 2) << number;
        EXPECT_NE(r.err.find("--number"), std::string::npos) << r.err;
        EXPECT_TRUE(dir.entries().empty());
    }
}

}  // namespace
