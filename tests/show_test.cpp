// `clue20-tool show`: the drawn grid, the exchange lines and the SVG of the golden file
// against golden outputs, the SVG of the solution, safe writing of the SVG, bad input and
// bad command lines.
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "result_file_fixture.h"
#include "tests/child_process.h"
#include "tools/commands.h"
#include "judges/ladder_words.h"
#include "puzzle/puzzle_input.h"
#include "render/puzzle_render.h"

namespace {

// Each search restarts one character after the last match, so overlapping matches count too: "aa"
// is found twice in "aaa". No match gives 0.
std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Calls show_file in this process rather than as a child, with one captured stream for output and
// one for errors. Both strings are overwritten on each call, so a test can reuse the same pair for
// several requests.
int show(const std::string& path, const show_request& request, std::string& out, std::string& err) {
    captured_stream o, e;
    const int status = show_file(path, request, o.get(), e.get());
    out = o.text();
    err = e.text();
    return status;
}

TEST(Show, PrintsTheGoldenGridAndLines) {
    std::string out, err;
    EXPECT_EQ(show(good_path(), {}, out, err), 0);
    // The header's difficulty is the ladder's verdict; the fixture holds it as the ladder words it.
    std::vector<puzzle_entry> entries;
    input_error error;
    ASSERT_TRUE(load_puzzles(good_path(), puzzle_format::detect, entries, error));
    std::string want = read_data("good.txt");
    const std::string head = "20 givens, half turn (layout kind 2), ";
    ASSERT_EQ(want.rfind(head + "medium, scale ", 0), 0u) << want;
    want.replace(head.size(), want.find('\n') - head.size(), ladder_verdict_text(ladder_rate(entries.at(0).givens)));
    EXPECT_EQ(out, want);
    EXPECT_EQ(err, "");

    show_request line;
    line.line = true;
    EXPECT_EQ(show(good_path(), line, out, err), 0);
    EXPECT_EQ(out, read_data("good.line"));
    // Two lines, the puzzle and its solution, each of 81 cells and a newline: 164 characters. The
    // first line then has 81 - 20 = 61 dots for its empty cells.
    EXPECT_EQ(out.size(), 2 * 82u);
    EXPECT_EQ(occurrences(out.substr(0, 81), "."), 61u);
}

TEST(Show, WritesTheGoldenSvgAndTheSolutionWithBoldClues) {
    scratch_folder dir;
    // The target exists beforehand, so the run has to replace it. It is also the folder's one
    // entry, which is why a count of 1 afterwards shows that nothing else was left there.
    const std::string svg = dir.add_file("puzzle.svg", "an older file that is to be replaced");
    show_request request;
    request.svg_path = svg;
    std::string out, err;
    ASSERT_EQ(show(good_path(), request, out, err), 0) << err;
    EXPECT_EQ(read_file(svg), read_data("good.svg"));
    EXPECT_EQ(out, "");
    EXPECT_EQ(dir.entries().size(), 1u) << "a temporary file was left behind";

    result_puzzle p;
    read_error error;
    ASSERT_TRUE(read_result(read_data("good.csv"), p, error));
    // This half calls render_svg directly on the parsed result, without show_file, so it checks
    // the drawing apart from the file writing.
    svg_art art;
    art.solution = true;
    const std::string solution = render_svg(givens_of(p.clues), &p.solution, art);
    EXPECT_EQ(occurrences(solution, "<text x="), 81u);  // every cell, and no caption
    // The closing ">" is part of the pattern: it counts the digits whose tag ends right after the
    // bold attribute, one for each of the 20 clues.
    EXPECT_EQ(occurrences(solution, "font-weight=\"bold\">"), 20u);
    // Clue 1 is 8 at (3,6): the grid starts half a frame line (0.35) in, so column 6 is
    // centred at x = 0.35 + 6*10 + 5 and row 3 at 0.35 + 3*10 + 5.
    EXPECT_NE(solution.find("<text x=\"65.35\" y=\"37.726\" font-weight=\"bold\">8</text>"), std::string::npos);
    // (0,1) is no clue: the solution's 2, not bold, in grey.
    EXPECT_NE(solution.find("<text x=\"15.35\" y=\"7.726\" fill=\"#555555\">2</text>"), std::string::npos);
    // "</svg>" and its newline are 7 characters, so the last match must sit exactly at the end of
    // the text.
    EXPECT_EQ(solution.rfind("</svg>\n"), solution.size() - 7);
}

TEST(Show, AFailedSvgWriteLosesNothing) {
    scratch_folder dir;
    const std::string input = dir.add_file("a.csv", read_data("good.csv"));
    // The subfolder serves twice: as an output path that is already a folder, and as a place that
    // must still be empty after each case. With a.csv it makes the 2 entries expected below.
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
    struct failing {
        const char* what;
        std::string out;
        int status;
        std::string message;
    };
    // The first two messages end in the system's own error text, so they tie the cause to the
    // path. In the third case the output path is the input itself, which is what gives the
    // unchanged-input check below its weight.
    const failing cases[] = {
        {"missing folder", dir / "no/such/p.svg", 2, "cannot write '" + (dir / "no/such/p.svg") +
                                                              "': No such file or directory"},
        {"folder in the way", dir / "sub", 2, "cannot write '" + (dir / "sub") + "': Is a directory"},
        {"the result file itself", input, 2, "would overwrite the input"},
    };
    for (const failing& c : cases) {
        SCOPED_TRACE(c.what);
        show_request request;
        request.svg_path = c.out;
        std::string out, err;
        EXPECT_EQ(show(input, request, out, err), c.status);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // One newline means one line of error: the failure is reported once, with nothing added.
        EXPECT_EQ(occurrences(err, "\n"), 1u) << err;
        EXPECT_EQ(read_file(input), read_data("good.csv"));
        EXPECT_EQ(dir.entries().size(), 2u) << "a temporary file was left behind";
        EXPECT_TRUE(folder_entries(dir / "sub").empty());
    }
}

TEST(Show, RefusesFilesThatHoldNoPuzzle) {
    scratch_folder dir;
    struct bad {
        const char* what;
        std::string path;
        int status;
        std::string message;
    };
    // The status tells two kinds of failure apart: 2 when the file cannot be read or parsed, 1
    // when it parses but holds a value out of range, here layout kind 7.
    const bad cases[] = {
        {"missing", dir / "none.csv", 2, "clue20-tool show: cannot read '" + (dir / "none.csv") + "'"},
        {"malformed", dir.add_file("x.csv", good_with_line(7, "1;")), 2,
         "is not a result file: line 7: '1;': not a non-negative decimal number"},
        {"out of range", dir.add_file("y.csv", good_with_line(62, "7,")), 1,
         "holds no puzzle that can be shown: line 62: layout kind is 7, not 0 to 3"},
    };
    for (const bad& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out, err;
        EXPECT_EQ(show(c.path, {}, out, err), c.status);
        EXPECT_EQ(out, "");
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(occurrences(err, "\n"), 1u) << err;
    }
}

TEST(Show, RejectsOptionsThatDoNotGoTogether) {
    // This local variable hides the helper function show for the rest of the test, so the command
    // is run through run_show instead.
    const command_def show{"show", "[FILE]", "", show_options, 1, run_show};
    const std::vector<std::vector<const char*>> lines = {
        {"--solution"},
        {"--caption"},
        {"--number", "2"},
        {"--svg-folder", "d", "--number", "2"},
        {"--svg-folder", "d", "--svg", "p.svg"},
        {"--svg-folder", ""},
        {"--line", "--svg-folder", "d"},
        {"--line", "--svg", "p.svg"},
        {"--svg", ""},
        {"--svg"},
        {"a.csv", "b.csv"},
    };
    for (const auto& words : lines) {
        std::vector<char*> argv = {const_cast<char*>("clue20-tool"), const_cast<char*>("show")};
        for (const char* w : words) argv.push_back(const_cast<char*>(w));
        // Parsing and running both stand inside the expectation, so a line passes whichever of
        // them refuses it. The tested words start at index 2, after the program and command names,
        // and that is the index passed last.
        EXPECT_THROW(run_show(show, parse_command_line(show, static_cast<int>(argv.size()), argv.data(), 2)),
                     usage_error)
            << words[0];
    }
}

// A stored solution that breaks the rules or disagrees with its givens is the file's fault,
// not the puzzle's solution: every way of showing it says so, exits 1 as check does, and
// never draws it. Result files and collection rows alike.
TEST(Show, NeverShowsABrokenStoredSolution) {
    scratch_folder dir;
    // The row ends after the puzzle's comma, so that a solution and then tail can be appended to
    // fill the header's 17 columns.
    const std::string good_row = "0,5,28895,0,...5.1.....8.4.6....9...3...3.....7..1.....5.2...9...1...7.4......2.5....."
                                 "6...8..,";
    const std::string solution = "462531789378942615159876342934158276617423958285697431821764593793285164546319827";
    std::string twice = solution;
    twice[0] = '5';  // r1c1, not a given: row 1 then holds 5 twice
    const std::string header = "stream,seed,attempts,kind,puzzle,solution,passes,hidden_singles,naked_pairs,"
                               "naked_triples,x_wing,naked_singles,rating,difficulty,score,minimal,method\n";
    const std::string tail = ",3,44,22,4,6,17,singles,easy,62,yes,climb/0123/easy-beyond\n";
    struct broken {
        const char* what;
        std::string path;
        std::string fault;
    };
    const broken cases[] = {
        {"result file, a solution digit changed", dir.add_file("rules.csv", good_with_line(64, "3,")),
         "the stored solution breaks the rules: row 1 lacks 2 and holds 3 twice"},
        {"result file, a given's cell changed", dir.add_file("given.csv", good_with_line(96, "5,")),
         "the stored solution has 5 at r4c7, where the given is 8"},
        {"collection row", dir.add_file("c.csv", header + good_row + twice + tail),
         "the stored solution breaks the rules: row 1 lacks 4 and holds 5 twice"},
    };
    for (const broken& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out, err;
        EXPECT_EQ(show(c.path, {}, out, err), 1);
        EXPECT_NE(err.find(c.fault), std::string::npos) << err;
        // The puzzle alone, without the grid headed "Solution" beside it.
        EXPECT_NE(out.find("Puzzle"), std::string::npos) << out;
        EXPECT_EQ(out.find("Solution"), std::string::npos) << out;

        show_request line;
        line.line = true;
        EXPECT_EQ(show(c.path, line, out, err), 1);
        EXPECT_NE(err.find(c.fault), std::string::npos) << err;
        // The second line still appears, with "-" in the solution's place, so a reader of the
        // lines keeps its count of two.
        EXPECT_EQ(split_lines(out).at(1), "-");

        show_request svg;
        svg.svg_path = dir / "s.svg";
        svg.solution = true;
        EXPECT_EQ(show(c.path, svg, out, err), 1);
        EXPECT_NE(err.find(c.fault), std::string::npos) << err;
        // With the solution asked for, no file is written at all, not even the puzzle alone. The
        // cases share this path, which works because each must leave it absent.
        EXPECT_FALSE(std::filesystem::exists(dir / "s.svg"));
    }
}

}  // namespace
