// `clue20-tool solve` run as a program: each output format, the three results, the exit
// statuses, several inputs at once and the faults of inputs, output and command line.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/child_process.h"
#include "tests/result_file_fixture.h"
#include "tests/scratch_folder.h"

namespace {

// The golden result file's puzzle and solution; it needs naked pairs.
const std::string puzzle = "9.3....1.1....2.9....6......4....8.6.........3.7....2......1....6.8....9.7....5.4";
const std::string solution = "923754618156382497784619253542193876698275341317468925839541762465827139271936584";
const std::string steps =
    " hidden_single_steps=58 naked_single_steps=3 naked_pair_steps=2 naked_triple_steps=0 x_wing_steps=0";
const std::string empty_grid(81, '.');
const std::string clash = "11" + std::string(79, '.');
const std::string no_steps =
    " hidden_single_steps=0 naked_single_steps=0 naked_pair_steps=0 naked_triple_steps=0 x_wing_steps=0";

struct solve_case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // name in the scratch folder, bytes
    std::vector<std::string> args;                           // "@name" stands for the file's path
    std::string in;                                          // standard input
    int status;
    std::string out;    // exactly, with "@" for the scratch folder
    std::string err;    // a part of it ("" : nothing at all)
};

TEST(SolveCommand, PrintsEachPuzzleWithItsResultAndRating) {
    const std::string csv_header =
        "source,line,puzzle,result,rating,hidden_single_steps,naked_single_steps,naked_pair_steps,naked_triple_steps,"
        "x_wing_steps\n";
    const solve_case cases[] = {
        {"one puzzle line", {{"p.txt", puzzle + "\n"}}, {"@p.txt"}, "", 0,
         "@/p.txt:1 " + solution + " pairs" + steps + "\n", ""},
        {"several solutions and no solution",
         {{"p.txt", "# three\n" + puzzle + "\n" + empty_grid + "\r\n" + clash}}, {"@p.txt"}, "", 1,
         "@/p.txt:2 " + solution + " pairs" + steps + "\n@/p.txt:3 several solutions beyond" + no_steps +
             "\n@/p.txt:4 no solution beyond" + no_steps + "\n",
         ""},
        {"result file and collection, csv out",
         {{"a.csv", read_data("good.csv")}, {"c.jsonl", "{\"puzzle\":\"" + empty_grid + "\"}\n"}},
         {"--format", "csv", "@a.csv", "@c.jsonl"}, "", 1,
         csv_header + "@/a.csv,1," + puzzle + "," + solution + ",pairs,58,3,2,0,0\n@/c.jsonl,1," + empty_grid +
             ",several solutions,beyond,0,0,0,0,0\n",
         ""},
        {"a name with a comma and a quote, csv", {{"a,\"b\".txt", puzzle + "\n"}}, {"--format=csv", "@a,\"b\".txt"},
         "", 0, csv_header + "\"@/a,\"\"b\"\".txt\",1," + puzzle + "," + solution + ",pairs,58,3,2,0,0\n", ""},
        {"standard input, jsonl", {}, {"--format", "jsonl"}, puzzle + "\n", 0,
         "{\"source\":\"-\",\"line\":1,\"puzzle\":\"" + puzzle + "\",\"result\":\"" + solution +
             "\",\"rating\":\"pairs\",\"hidden_single_steps\":58,\"naked_single_steps\":3,\"naked_pair_steps\":2,"
             "\"naked_triple_steps\":0,\"x_wing_steps\":0}\n",
         ""},
        {"a name with a quote and a line end, jsonl", {{"q\"\n.txt", clash + "\n"}}, {"--format", "jsonl", "@q\"\n.txt"},
         "", 1,
         "{\"source\":\"@/q\\\"\\u000a.txt\",\"line\":1,\"puzzle\":\"" + clash +
             "\",\"result\":\"no solution\",\"rating\":\"beyond\",\"hidden_single_steps\":0,\"naked_single_steps\":0,"
             "\"naked_pair_steps\":0,\"naked_triple_steps\":0,\"x_wing_steps\":0}\n",
         ""},
        {"empty collection", {{"c.csv", "stream,puzzle\n"}}, {"@c.csv"}, "", 0, "", ""},
        {"a missing file among good ones", {{"p.txt", puzzle + "\n"}}, {"@missing.txt", "@p.txt"}, "", 2,
         "@/p.txt:1 " + solution + " pairs" + steps + "\n", "missing.txt: cannot read: No such file or directory"},
        {"a bad line costs that line alone", {{"p.txt", clash + "\n"}, {"bad.txt", puzzle + "\n12\n" + puzzle + "\n"}},
         {"@p.txt", "@bad.txt"}, "", 2,
         "@/p.txt:1 no solution beyond" + no_steps + "\n@/bad.txt:1 " + solution + " pairs" + steps +
             "\n@/bad.txt:3 " + solution + " pairs" + steps + "\n",
         "bad.txt:2: '12': 2 characters, a puzzle has 81"},
        {"forced input format", {{"a.csv", read_data("good.csv")}}, {"--input-format", "lines", "@a.csv"}, "", 2,
         "", "a.csv:1: '3,': 2 characters"},
        {"standard input empty", {}, {"-"}, "", 2, "", "solve: standard input: no puzzle in it"},
        {"unknown output format", {}, {"--format", "xml"}, "", 2, "",
         "--format must be lines, csv or jsonl, not 'xml'"},
        {"unknown input format", {}, {"--input-format", "json"}, "", 2, "", "--input-format must be detect, result"},
    };
    for (const solve_case& c : cases) {
        SCOPED_TRACE(c.what);
        scratch_folder dir;
        for (const auto& [name, bytes] : c.files) write_file(dir / name, bytes);
        std::vector<std::string> args = {"solve"};
        for (const std::string& a : c.args) args.push_back(a[0] == '@' ? dir / a.substr(1) : a);
        write_file(dir / "stdin", c.in);
        const child_result r = run_program(CLUE20_TOOL_PATH, args, [&] {
            const int fd = ::open((dir / "stdin").c_str(), O_RDONLY);
            ::dup2(fd, STDIN_FILENO);
        });
        std::string out = c.out;
        for (std::size_t at = out.find('@'); at != std::string::npos; at = out.find('@', at + 1)) {
            out.replace(at, 1, dir.path());
        }
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, out);
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        }
    }
}

// What people write around their puzzles is read; what cannot be read is one error line each,
// and everything else is still solved.
TEST(SolveCommand, ServesTheGoodPuzzlesOfAMessyFile) {
    std::string stars = puzzle, dashes = puzzle;
    for (char& ch : stars) ch = ch == '.' ? '*' : ch;
    for (char& ch : dashes) ch = ch == '.' ? '-' : ch;
    scratch_folder dir;
    write_file(dir / "p.txt", "\xef\xbb\xbf" + stars + "\n\t" + dashes + "   # from the paper\n" +
                                  puzzle.substr(0, 80) + "\xc3\xa9\n  \n" + puzzle + "\r\n");
    const child_result r = run_program(CLUE20_TOOL_PATH, {"solve", dir / "p.txt"});
    EXPECT_EQ(r.status, 2);
    const std::string answer = " " + solution + " pairs" + steps + "\n";
    EXPECT_EQ(r.out, dir / "p.txt:1" + answer + dir / "p.txt:2" + answer + dir / "p.txt:5" + answer);
    // One line, and the accented letter is one character, not two bytes.
    EXPECT_EQ(split_lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("p.txt:3: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("character 81 is '\\xc3\\xa9'"), std::string::npos) << r.err;
}

// A file of many bad lines is reported a screenful at a time, then counted.
TEST(SolveCommand, ReportsAScreenfulOfBadLinesThenCounts) {
    scratch_folder dir;
    std::string text = puzzle + "\n";
    for (int i = 0; i < 50; ++i) text += "12\n";
    write_file(dir / "p.txt", text);
    const child_result r = run_program(CLUE20_TOOL_PATH, {"solve", dir / "p.txt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(split_lines(r.out).size(), 1u);
    const std::vector<std::string> err = split_lines(r.err);
    ASSERT_EQ(err.size(), 21u) << r.err;
    EXPECT_NE(err[0].find("p.txt:2: "), std::string::npos) << err[0];
    EXPECT_NE(err[20].find("30 more bad lines (50 in all)"), std::string::npos) << err[20];
}

TEST(SolveCommand, OutputThatCannotBeWrittenFails) {
    scratch_folder dir;
    write_file(dir / "p.txt", puzzle + "\n");
    const child_result r = run_program(CLUE20_TOOL_PATH, {"solve", dir / "p.txt"}, [] {
        const int fd = ::open("/dev/full", O_WRONLY);
        ::dup2(fd, STDOUT_FILENO);
    });
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "clue20-tool solve: cannot write to standard output\n");
}

}  // namespace
