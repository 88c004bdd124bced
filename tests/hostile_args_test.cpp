// clue20-tool given hostile command lines: whatever the bytes of its arguments, it answers
// with one readable line on stderr, prints nothing on stdout and exits with status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/child_process.h"

namespace {

struct hostile_case {
    std::vector<std::string> args;
    std::string expected;  // part of the error line
};

std::string repeated(char c, std::size_t n) { return std::string(n, c); }

// The arguments as a readable trace line: bytes outside printable ASCII in hex, long ones cut.
std::string shown_args(const std::vector<std::string>& args) {
    std::string shown;
    for (const std::string& a : args) {
        shown += '[';
        for (const char ch : a.substr(0, 40)) {
            const auto byte = static_cast<unsigned char>(ch);
            if (byte >= 0x20 && byte < 0x7F) {
                shown += ch;
            } else {
                shown += "<" + std::to_string(byte) + ">";
            }
        }
        shown += "] ";
    }
    return shown;
}

const std::vector<hostile_case> hostile_cases = {
    // Numbers far beyond their range, and just beyond it.
    {{"replay", "--seed", "99999999999999999999999999999", "--worker", "1"},
     "--seed must be an integer from -2147483648 to 2147483647"},
    {{"replay", "--seed", repeated('9', 100000), "--worker", "1"}, "--seed must be an integer"},
    {{"replay", "--seed", "2147483648", "--worker", "1"}, "not '2147483648'"},
    {{"replay", "--seed", "-2147483649", "--worker", "1"}, "not '-2147483649'"},
    {{"replay", "--seed", "1", "--worker", "36"}, "--worker must be an integer from 0 to 35"},
    {{"replay", "--seed", "1", "--worker", "256"}, "--worker must be an integer from 0 to 35"},
    // Far past what a stream reaches in its stated limit: refused, not searched for hours.
    {{"replay", "--seed", "1", "--worker", "0", "--at", "99999999999"},
     "--at must be an integer from 1 to 4294967296, not '99999999999'"},
    {{"trace", "--seed", "1", "--worker", "0", "--max-attempts", "9223372036854775808"},
     "--max-attempts must be an integer from 1 to 9223372036854775807"},
    {{"trace", "--seed", "1", "--worker", "0", "--attempts", "18446744073709551617"},
     "--max-attempts must be an integer"},
    {{"replay", "--seed", "1", "--worker", "0", "--max-attempts", "-1"}, "--max-attempts"},
    {{"bench", "--threads", "37"}, "--threads must be an integer from 1 to 36"},
    {{"bench", "--threads", "2", "--seconds", "99999999999999999999"}, "--seconds"},
    // Numbers in forms that other parsers accept.
    {{"replay", "--seed", "0x10", "--worker", "1"}, "not '0x10'"},
    {{"replay", "--seed", "1e3", "--worker", "1"}, "not '1e3'"},
    {{"replay", "--seed", "+5", "--worker", "1"}, "not '+5'"},
    {{"replay", "--seed", " 5", "--worker", "1"}, "not ' 5'"},
    {{"replay", "--seed", "5 ", "--worker", "1"}, "not '5 '"},
    {{"replay", "--seed", "-", "--worker", "1"}, "not '-'"},
    {{"replay", "--seed", "--", "--worker", "1"}, "not '--'"},
    {{"replay", "--seed", "\xEF\xBC\x95", "--worker", "1"}, "not '\\xef\\xbc\\x95'"},  // fullwidth 5
    // Empty strings.
    {{"replay", "--seed", "", "--worker", "1"}, "--seed must be an integer"},
    {{"replay", "--seed", "1", "--worker", "1", "--out", ""}, "--out needs a file name"},
    {{"replay", ""}, "unexpected argument ''"},
    {{""}, "unknown command ''"},
    // The --option=value form.
    {{"replay", "--seed=", "--worker", "1"}, "--seed must be an integer"},
    {{"replay", "--seed==1", "--worker", "1"}, "not '=1'"},
    {{"replay", "--seed=1=2", "--worker", "1"}, "not '1=2'"},
    {{"replay", "--seed=1", "--worker=1", "--out="}, "--out needs a file name"},
    {{"replay", "--=1"}, "unknown option '--'"},
    {{"replay", "-=1"}, "unknown option '-'"},
    {{"replay", "--Seed=1", "--worker", "1"}, "unknown option '--Seed'"},
    // Options repeated, or left without their value.
    {{"replay", "--seed", "1", "--seed", "1", "--worker", "1"}, "option --seed given twice"},
    {{"replay", "--seed=1", "--worker", "1", "--seed", "2"}, "option --seed given twice"},
    {{"trace", "--seed", "1", "--worker", "1", "--worker=1"}, "option --worker given twice"},
    {{"replay", "--worker", "1", "--seed"}, "option --seed needs a value"},
    {{"replay", "--worker", "1"}, "missing required option --seed"},
    // Bytes that are not UTF-8 and control characters: quoted as \xHH, never passed through.
    {{"replay", "--seed", "\xFF\xFE", "--worker", "1"}, "not '\\xff\\xfe'"},
    {{"replay", "--se\xFF" "ed", "1"}, "unknown option '--se\\xffed'"},
    {{"\xC3\x28"}, "unknown command '\\xc3('"},
    {{"replay", "--seed", "1\n2", "--worker", "1"}, "not '1\\x0a2'"},
    {{"replay", "--seed", "1\r", "--worker", "1"}, "not '1\\r'"},
    {{"replay", "--seed", "\x1B[2J", "--worker", "1"}, "not '\\x1b[2J'"},
    {{"trace\n"}, "unknown command 'trace\\x0a'"},
    // File names: a line end, bytes that are not UTF-8, a folder, an endless device.
    {{"check", "/nonexistent/a\nb.csv"}, "cannot read '/nonexistent/a\\x0ab.csv'"},
    {{"show", "/nonexistent/\xFF\xFE"}, "cannot read '/nonexistent/\\xff\\xfe'"},
    {{"check", "/"}, "cannot read '/': Is a directory"},
    {{"check", "/dev/zero"}, "is larger than 64 MiB"},
    {{"book", "/dev/zero", "--out", "/dev/null"}, "larger than 64 MiB"},
    {{"check", "--input-format", "xml"}, "--input-format must be result, csv, jsonl or lines, not 'xml'"},
    // Each format option takes its own formats of the one table (puzzle/formats.h), and says which.
    {{"show", "--input-format", "detect"}, "--input-format must be result, csv, jsonl or lines, not 'detect'"},
    {{"generate", "--count", "1", "--format", "xml"}, "--format takes csv, jsonl or lines, not 'xml'"},
    {{"merge", "--format", "result", "out.csv", "part.csv"}, "--format takes csv, jsonl or lines, not 'result'"},
    {{"solve", "--format", "detect"}, "--format must be text, csv or jsonl, not 'detect'"},
    {{"solve", "--input-format", "xml"}, "--input-format must be detect, result, csv, jsonl or lines, not 'xml'"},
    {{"show", "--line=1"}, "option --line takes no value"},
    {{"show", "--svg"}, "option --svg needs a value"},
};

TEST(HostileArguments, OneReadableErrorLineAndStatus2) {
    for (const hostile_case& c : hostile_cases) {
        SCOPED_TRACE(shown_args(c.args));
        const child_result run = run_program(CLUE20_TOOL_PATH, c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "exactly one line: " << run.err;
        const std::string line = run.err.substr(0, run.err.size() - 1);
        EXPECT_EQ(line.rfind("clue20-tool", 0), 0u) << line;
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
        for (const char ch : line) {
            EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << "raw byte " << int(ch) << " in: " << line;
        }
    }
}

// The ends of each range are accepted, so the range that an error line states is the truth.
TEST(HostileArguments, RangeEndsAreAccepted) {
    const std::vector<std::vector<std::string>> accepted = {
        {"trace", "--seed", "-2147483648", "--worker", "35", "--attempts", "1"},
        {"trace", "--seed=2147483647", "--worker=0", "--attempts=1"},
        // Worker 0 of base seed 9241 solves its attempt 94, long before this limit.
        {"trace", "--seed", "9241", "--worker", "0", "--attempts", "9223372036854775807"},
    };
    for (const auto& args : accepted) {
        SCOPED_TRACE(args[2]);
        const child_result run = run_program(CLUE20_TOOL_PATH, args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
}

}  // namespace
