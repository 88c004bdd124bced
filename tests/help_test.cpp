// What a person reads before anything else: the help of every command (examples that run as
// written, lines within 80 columns, "did you mean"), a puzzle typed as an argument, and the
// manual pages and shell completion made from the option tables at build time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/scratch_folder.h"

namespace {

// The commands as clue20-tool --help lists them.
std::vector<std::string> listed_commands() {
    std::vector<std::string> names;
    bool in_list = false;
    for (const std::string& line : split_lines(run_tool({"--help"}).out)) {
        if (line == "Commands:") in_list = true;
        else if (line.empty()) in_list = false;
        else if (in_list && line.rfind("  ", 0) == 0 && line[2] != ' ') names.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    return names;
}

// The lines of `help` under `heading` up to the next blank line.
std::vector<std::string> section(const std::string& help, const std::string& heading) {
    std::vector<std::string> lines;
    bool in = false;
    for (const std::string& line : split_lines(help)) {
        if (line == heading) in = true;
        else if (line.empty()) in = false;
        else if (in) lines.push_back(line);
    }
    return lines;
}

// The option names a command's help lists, in its order.
std::vector<std::string> help_options(const std::string& command) {
    std::vector<std::string> names;
    for (const std::string& line : section(run_tool({command, "--help"}).out, "Options:")) {
        if (line.rfind("  --", 0) != 0) continue;
        names.push_back(line.substr(2, line.find(' ', 2) - 2));
        const std::size_t also = line.find("; also --");
        if (also != std::string::npos) names.push_back(line.substr(also + 7));
    }
    return names;
}

std::size_t cells(const std::string& line) {
    std::size_t n = 0;
    for (const char c : line) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace

TEST(Help, EveryHelpTextFitsEightyColumnsAndHelpCommandShowsACommandsHelp) {
    const std::vector<std::string> commands = listed_commands();
    ASSERT_GE(commands.size(), 10u);
    std::map<std::string, std::string> texts = {{"clue20-tool --help", run_tool({"--help"}).out},
                                                {"clue20 --help", run_program(CLUE20_PATH, {"--help"}).out}};
    for (const std::string& c : commands) {
        const child_result help = run_tool({"help", c});
        EXPECT_EQ(help.status, 0) << c;
        EXPECT_EQ(help.out, run_tool({c, "--help"}).out) << c;
        EXPECT_EQ(help.out.rfind("Usage: clue20-tool " + c, 0), 0u) << help.out;
        texts[c] = help.out;
    }
    for (const auto& [name, text] : texts) {
        for (const std::string& line : split_lines(text)) EXPECT_LE(cells(line), 80u) << name << ": " << line;
    }
    const child_result wrong = run_tool({"help", "genrate"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("did you mean generate?"), std::string::npos) << wrong.err;
}

// Every command's help ends with examples; run in one empty folder, in this order (each
// reads what earlier ones wrote), every one of them succeeds as written.
TEST(Help, EveryCommandsExamplesRunAsWritten) {
    const std::vector<std::string> order = {"generate", "merge", "replay", "trace", "bench",
                                            "show", "check", "solve", "transform", "book"};
    std::vector<std::string> commands = listed_commands(), sorted = order;
    std::sort(commands.begin(), commands.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(commands, sorted) << "a command without a place in this test";
    scratch_folder dir;
    const std::string tool_dir = std::filesystem::path(CLUE20_TOOL_PATH).parent_path();
    for (const std::string& c : order) {
        const std::vector<std::string> examples = section(run_tool({c, "--help"}).out, "Examples:");
        std::size_t run = 0;
        for (const std::string& line : examples) {
            if (line.rfind("  clue20-tool ", 0) != 0) continue;
            ++run;
            const child_result r = run_program(
                "/bin/bash", {"-c", "cd '" + dir.path() + "' && PATH='" + tool_dir + "':$PATH && " + line.substr(2)});
            EXPECT_EQ(r.status, 0) << line << "\n" << r.err;
        }
        EXPECT_GE(run, 2u) << c;
        EXPECT_LE(run, 3u) << c;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "hard.pdf"));
}

TEST(Help, AWrongWordIsAnsweredWithTheNearestRightOne) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"genrate"}, "unknown command 'genrate' (did you mean generate?)"},
        {{"generate", "--cuont", "3"}, "unknown option '--cuont' (did you mean --count?)"},
        {{"solve", "--setps"}, "(did you mean --steps?)"},
        // Only the levels generate makes are offered.
        {{"generate", "--count", "3", "--difficulty", "hrad"},
         "--difficulty takes easy, medium, hard, unfair or extreme, not 'hrad' (did you mean hard?)"},
    };
    for (const auto& c : cases) {
        const child_result r = run_tool(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_EQ(run_tool({"frobnicate"}).err.find("did you mean"), std::string::npos);
    // Each command's shared texts speak of that command: transform's seed is no search's.
    EXPECT_EQ(run_tool({"transform", "--help"}).out.find("search cycle"), std::string::npos);
}

// 81 cells typed as an argument (spaces allowed when quoted) are a puzzle when no file has
// that name; a file of that name is still read as the file.
TEST(Help, APuzzleTypedAsAnArgumentIsSolved) {
    const std::string puzzle = "..938..........465..........2391.................4567..........538..........675..";
    std::string spaced;
    for (std::size_t i = 0; i < 81; ++i) spaced += (i > 0 && i % 9 == 0 ? " " : "") + puzzle.substr(i, 1);
    const child_result plain = run_tool({"solve", "--quiet", puzzle});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("659384217382179465147652389723916854465738921891245673276593148538421796914867532"),
              std::string::npos)
        << plain.out;
    const child_result with_spaces = run_tool({"check", "--brief", spaced});
    EXPECT_EQ(with_spaces.status, 0) << with_spaces.out << with_spaces.err;
    const child_result short_one = run_tool({"solve", "--quiet", puzzle.substr(1)});
    EXPECT_EQ(short_one.status, 2);
    EXPECT_NE(short_one.err.find("cannot read"), std::string::npos) << short_one.err;
    scratch_folder dir;
    dir.add_file(puzzle, "not a puzzle\n");
    const child_result file = run_tool({"solve", "--quiet", puzzle}, [&] { (void)!chdir(dir.path().c_str()); });
    EXPECT_EQ(file.status, 2) << file.out;
}

// The manual pages and completion, as the build made them, hold every option that each
// command's help lists, and man reads both pages without a warning.
TEST(Help, ManualPagesAndCompletionHoldEveryOption) {
    const std::string built = CLUE20_BUILD_DIR;
    const std::string page = read_file(built + "/man/clue20-tool.1");
    const std::string clue20_page = read_file(built + "/man/clue20.1");
    const std::string zsh = read_file(built + "/completion/_clue20-tool");
    const std::string bash = built + "/completion/clue20-tool.bash";
    const auto roff = [](std::string text) {
        std::string out;
        for (const char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
        return out;
    };
    for (const std::string& c : listed_commands()) {
        const std::size_t at = page.find(".SS \"clue20\\-tool " + c);
        ASSERT_NE(at, std::string::npos) << c;
        const std::string part = page.substr(at, page.find(".SS ", at + 4) - at);
        const child_result offered = run_program(
            "/bin/bash", {"-c", ". '" + bash + "'; COMP_WORDS=(clue20-tool " + c +
                                    " --); COMP_CWORD=2; _clue20_tool; printf '%s\\n' \"${COMPREPLY[@]}\""});
        const std::size_t zsh_at = zsh.find("    " + c + ") _arguments");
        ASSERT_NE(zsh_at, std::string::npos) << c;
        const std::string zsh_part = zsh.substr(zsh_at, zsh.find(";;", zsh_at) - zsh_at);
        const std::vector<std::string> options = help_options(c);
        for (const std::string& o : options) {
            EXPECT_NE(part.find(".B " + roff(o)), std::string::npos) << c << " " << o << " not in the manual page";
            EXPECT_NE(("\n" + offered.out).find("\n" + o + "\n"), std::string::npos) << c << " " << o << " not completed";
            EXPECT_NE(zsh_part.find("'" + o + "["), std::string::npos) << c << " " << o << " not in zsh completion";
        }
    }
    for (const char* o : {"--verbose", "--help", "--version"}) {
        EXPECT_NE(clue20_page.find(roff(o)), std::string::npos) << o;
    }
    if (std::system("command -v man >/dev/null 2>&1") != 0) GTEST_SKIP() << "man is not installed";
    for (const char* name : {"clue20.1", "clue20-tool.1"}) {
        const child_result shown =
            run_program("/bin/bash", {"-c", "MANWIDTH=80 man --warnings -l '" + built + "/man/" + name + "'"});
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.err, "") << name;
        EXPECT_NE(shown.out.find("EXIT STATUS"), std::string::npos) << name;
    }
}
