// `clue20-tool show --svg` and `--svg-folder` as a layout program's user meets them: the
// grid alone (viewBox at the frame's outer edge, nothing drawn around it, black and grey
// levels only), a caption in plain words on request, --number picking the right puzzle, one
// file a puzzle in a folder with the solutions beside them, invalid puzzles and bad input,
// and the command lines that are refused.
#include <sys/stat.h>

#include <cstdlib>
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
