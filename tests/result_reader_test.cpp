// The strict result-file reader: the golden file in both line-end styles, one fault per
// case for the format and the ranges, the file loader, and arbitrary bytes.
#include "puzzle/result_reader.h"

#include <random>

#include "result_file_fixture.h"

namespace {

TEST(ResultReader, ReadsTheGoldenFileWithEitherLineEnd) {
    const std::vector<std::string> lines = good_lines();
    // The program's home platform ends lines with "\r\n"; a file may even mix both.
    std::string mixed;
    for (std::size_t i = 0; i < lines.size(); ++i) mixed += lines[i] + (i % 2 ? "\r\n" : "\n");
    for (const std::string& bytes : {join_lines(lines), join_lines(lines, "\r\n"), mixed}) {
        result_puzzle p;
        read_error error;
        ASSERT_TRUE(read_result(bytes, p, error)) << error.message;
        EXPECT_EQ(p.clues[0].row, 3);
        EXPECT_EQ(p.clues[0].col, 6);
        EXPECT_EQ(p.clues[0].digit, 8);
        EXPECT_EQ(p.clues[19].row, 5);
        EXPECT_EQ(p.clues[19].col, 2);
        EXPECT_EQ(p.clues[19].digit, 7);
        EXPECT_EQ(p.layout_kind, 2);
        EXPECT_EQ(p.solution[0], 9);
        EXPECT_EQ(p.solution[8], 8);
        EXPECT_EQ(p.solution[80], 4);
    }
}

// One row of the tables in the format test and the range test. Because `contains` is matched as a
// substring, the rest of a message can be reworded without touching the table.
struct format_case {
    const char* what;
    std::string bytes;
    std::size_t line;      // 0: not about one line
    const char* contains;  // part of the message
};

TEST(ResultReader, ReportsTheFirstMalformedLineWithItsNumberAndContent) {
    const std::string good = join_lines(good_lines());
    std::string no_last_end = good;
    no_last_end.pop_back();
    const format_case cases[] = {
        {"empty file", "", 0, "empty"},
        {"142 lines", good.substr(0, good.rfind('\n', good.size() - 2) + 1), 0, "only 142 lines"},
        {"144 lines", good + "1,\n", 144, "only 143 lines"},
        {"blank line at the end", good + "\n", 144, "''"},
        {"last line without line end", no_last_end, 143, "no line end"},
        {"word", good_with_line(5, "x,"), 5, "'x,': not a non-negative decimal number"},
        {"no comma", good_with_line(6, "5"), 6, "no comma"},
        {"minus sign", good_with_line(7, "-1,"), 7, "'-1,'"},
        {"blank before the number", good_with_line(8, " 5,"), 8, "' 5,'"},
        {"blank before the comma", good_with_line(9, "5 ,"), 9, "'5 ,'"},
        {"two commas", good_with_line(10, "5,,"), 10, "'5,,'"},
        {"empty line", good_with_line(11, ""), 11, "empty line"},
        {"leading zero", good_with_line(12, "05,"), 12, "leading zero"},
        {"eleven digits", good_with_line(13, "12345678901,"), 13, "more than ten digits"},
        {"stray carriage return", good_with_line(14, "5\r,"), 14, "'5\\r,'"},
        {"control and non-ASCII bytes echoed escaped", good_with_line(15, "\x01\xff,"), 15, "'\\x01\\xff,'"},
        {"long line echoed shortened", good_with_line(16, std::string(200, '7') + ","), 16, "7777...'"},
        {"fault after a good line 1", good_with_line(1, "3") + "junk\n", 1, "no comma"},
        {"too large", std::string(result_file_max_bytes + 1, '1'), 0, "too large"},
    };
    for (const format_case& c : cases) {
        SCOPED_TRACE(c.what);
        result_values values;
        read_error error;
        ASSERT_FALSE(parse_result(c.bytes, values, error));
        EXPECT_EQ(error.line, c.line);
        if (c.line != 0) {
            // rfind with position 0 can match only at the very start, so this demands the "line N:
            // " prefix rather than finding it somewhere in the text.
            EXPECT_EQ(error.message.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << error.message;
        }
        EXPECT_NE(error.message.find(c.contains), std::string::npos) << error.message;
        // Holds for the 200-digit line as well, so echoed content has to be cut before it goes
        // into the message.
        EXPECT_LT(error.message.size(), 120u) << error.message;
    }
}

TEST(ResultReader, ReportsTheFirstValueOutOfRange) {
    // Golden clue 1 is (3,6) digit 8, clue 2 is (0,0) digit 9.
    const format_case cases[] = {
        {"given row 9", good_with_line(1, "9,"), 1, "row of given 1 is 9, not 0 to 8"},
        {"given column 9", good_with_line(5, "9,"), 5, "column of given 2 is 9"},
        {"given digit 0", good_with_line(3, "0,"), 3, "digit of given 1 is 0, not 1 to 9"},
        {"given digit 10", good_with_line(60, "10,"), 60, "digit of given 20 is 10"},
        {"ten-digit value", good_with_line(4, "9999999999,"), 4, "is 9999999999, not 0 to 8"},
        {"given count 19", good_with_line(61, "19,"), 61, "given count is 19, not 20"},
        {"layout kind 4", good_with_line(62, "4,"), 62, "layout kind is 4, not 0 to 3"},
        {"solution digit 0", good_with_line(63, "0,"), 63, "solution digit of cell (0,0) is 0"},
        {"solution digit 10", good_with_line(143, "10,"), 143, "cell (8,8) is 10"},
    };
    for (const format_case& c : cases) {
        SCOPED_TRACE(c.what);
        result_values values;
        read_error error;
        // These rows are well formed, so parsing must accept them and leave the refusal to
        // check_result_ranges. That includes 9999999999, which has the permitted ten digits but
        // does not fit in 32 bits, and the range message must still show it unchanged.
        ASSERT_TRUE(parse_result(c.bytes, values, error)) << error.message;
        result_puzzle p;
        ASSERT_FALSE(check_result_ranges(values, p, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.message.find(c.contains), std::string::npos) << error.message;
    }
    // Clue 2 naming clue 1's cell (3,6).
    std::vector<std::string> lines = good_lines();
    lines[3] = "3,";
    lines[4] = "6,";
    result_puzzle p;
    read_error error;
    ASSERT_FALSE(read_result(join_lines(lines), p, error));
    EXPECT_EQ(error.line, 4u);
    EXPECT_NE(error.message.find("given 2 names cell (3,6) a second time"), std::string::npos) << error.message;
}

TEST(ResultReader, LoaderFailsCleanlyOnWhatIsNoResultFile) {
    scratch_folder dir;
    std::string bytes;
    read_error error;
    ASSERT_TRUE(load_result_bytes(good_path(), bytes, error)) << error.message;
    EXPECT_EQ(bytes, read_data("good.csv"));

    EXPECT_FALSE(load_result_bytes(dir / "missing.csv", bytes, error));
    EXPECT_NE(error.message.find("cannot read '" + (dir / "missing.csv") + "': No such file"), std::string::npos)
        << error.message;
    EXPECT_FALSE(load_result_bytes(dir.path(), bytes, error));
    EXPECT_NE(error.message.find("directory"), std::string::npos) << error.message;
    // An endless device is cut off at the size limit rather than read to its end.
    EXPECT_FALSE(load_result_bytes("/dev/zero", bytes, error));
    EXPECT_NE(error.message.find("too large"), std::string::npos) << error.message;
    // One byte past the limit is enough to tell that the input is too large, so the loader may
    // hold that much and no more.
    EXPECT_LE(bytes.size(), result_file_max_bytes + 1);
}

// Whatever the bytes, the reader answers with a verdict and, on failure, a one-line message
// that names a line no further than the one after the last.
TEST(ResultReader, SurvivesArbitraryDamageToTheGoldenFile) {
    const std::string good = read_data("good.csv");
    // The fixed seed makes a failing round come back on the next run of the same build.
    std::mt19937 rng(20);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = good;
        const int edits = 1 + static_cast<int>(rng() % 4);
        // An earlier edit can leave no bytes at all, for example a cut at position 0, and the
        // modulo below would then divide by zero.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at = rng() % bytes.size();
            switch (rng() % 4) {
                case 0: bytes[at] = static_cast<char>(rng()); break;
                case 1: bytes.erase(at, 1 + rng() % 8); break;
                // The literal has eight characters, so index 8 picks its terminating NUL and zero
                // bytes are inserted too. The other choices are mostly characters that matter to
                // the format: digits, comma, line ends and minus.
                case 2: bytes.insert(at, 1 + rng() % 3, "0,\n\r-9x\xc3"[rng() % 9]); break;
                default: bytes.resize(at); break;
            }
        }
        result_puzzle p;
        read_error error;
        // Damage can still leave a valid file, for instance when one digit of the solution becomes
        // another from 1 to 9, so success is no failure here and only refusals are examined.
        if (read_result(bytes, p, error)) continue;
        EXPECT_LE(error.line, result_line_count + 1);
        EXPECT_FALSE(error.message.empty());
        EXPECT_EQ(error.message.find('\n'), std::string::npos) << error.message;
    }
}

}  // namespace
