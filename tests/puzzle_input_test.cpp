// The puzzle reader: every format recognised from its content, the fields each carries, and
// one fault per case with the file, line and reason of the message.
#include "collection/collection_parse.h"
#include "puzzle/puzzle_input.h"
#include "puzzle/result_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/fuzz/puzzle_input_properties.h"
#include "tests/result_file_fixture.h"
#include "tests/scratch_folder.h"
#include "text/text.h"

namespace {

// The golden result file's puzzle and solution (tests/data/good.line).
const std::string puzzle = "9.3....1.1....2.9....6......4....8.6.........3.7....2......1....6.8....9.7....5.4";
// Agrees with `puzzle` wherever that has a digit: row 1 is "9.3....1." against "923754618". Tests
// that pair the two on neighbouring lines or side by side depend on this, so the two constants
// must change together.
const std::string solution = "923754618156382497784619253542193876698275341317468925839541762465827139271936584";

// Takes its argument by value, so the shared `puzzle` stays as it is. Only dots are replaced, one
// byte for one, so all 81 positions and every offset computed from them stay valid.
std::string with_zeros(std::string p) {
    for (char& ch : p) {
        if (ch == '.') ch = '0';
    }
    return p;
}

// The general form of with_zeros. Passing '.' as `empty` returns the text unchanged, which lets a
// loop over all the empty-cell characters include the plain form.
std::string stars_for_dots(std::string p, char empty) {
    for (char& ch : p) {
        if (ch == '.') ch = empty;
    }
    return p;
}

// The puzzle `p` (81 characters, '.' empty) as nine lines of nine, each after `indent`, as
// `solve --steps` prints a grid.
std::string nine_lines(const std::string& p, const std::string& indent = "") {
    // Without an indent each row takes 10 bytes, nine cells and the line end, 90 in all. Tests
    // that cut or damage a grid by offset rely on this: row r (from 0), column c is at 10 * r + c.
    std::string s;
    for (std::size_t r = 0; r < 9; ++r) s += indent + p.substr(r * 9, 9) + "\n";
    return s;
}

// The boxed form, "9 . 3 | . . . | . 1 ." with a rule between bands; with `framed`, a frame
// around it as well ("+-------+...", "| 9 . 3 | ... |").
std::string boxed(const std::string& p, bool framed = false) {
    // The rule carries its own line end, so it always stands on a line of its own. A plain box has
    // 9 rows and 2 rules, 11 lines; a framed one has 13, and its first row is on its second line.
    const std::string rule = framed ? "+-------+-------+-------+\n" : "------+-------+------\n";
    std::string s = framed ? rule : "";
    for (std::size_t r = 0; r < 9; ++r) {
        // Rows 3 and 6 (from 0) open the second and third bands, so the rule goes in before them.
        // Row 0 gets none here: with a frame, `s` already starts with it.
        if (r == 3 || r == 6) s += rule;
        std::string row = framed ? "| " : "";
        for (std::size_t c = 0; c < 9; ++c) {
            row += p[r * 9 + c];
            // The last cell gets no separator, columns 2 and 5 close a box and get " | ", the
            // others a blank. The test for 8 must come first, since 8 % 3 is also 2 and the row
            // would otherwise end in a bar of its own.
            row += c == 8 ? "" : c % 3 == 2 ? " | " : " ";
        }
        s += row + (framed ? " |" : "") + "\n";
    }
    return s + (framed ? rule : "");
}

// 81 cells with a blank between each two, on one line.
std::string spaced(const std::string& p) {
    std::string s;
    // The blank goes before each cell but the first, so the text neither starts nor ends with one.
    // 81 cells give 81 + 80 bytes and a line end, 162; a single row of nine gives 18.
    for (const char ch : p) s += std::string(s.empty() ? "" : " ") + ch;
    return s + "\n";
}

// Turns the parsed cells back into text, 0 becoming '.', whatever character the input used for an
// empty cell. Every spelling can therefore be compared with the one constant `puzzle`.
std::string givens_text(const puzzle_entry& e) {
    std::string s;
    for (const std::uint8_t d : e.givens) s += d == 0 ? '.' : static_cast<char>('0' + d);
    return s;
}

// An entry without a solution gives "", so one comparison checks both the flag and the digits.
// There is no case for 0 here: an unfilled cell would show as '0' and fail to match `solution`.
std::string solution_text(const puzzle_entry& e) {
    if (!e.has_solution) return "";
    std::string s;
    for (const std::uint8_t d : e.solution) s += static_cast<char>('0' + d);
    return s;
}

// Sixteen columns. The rows the tests build after it must have sixteen fields in the same order,
// because a row with another number of fields is reported as a bad line.
const std::string generator_header =
    "stream,seed,attempts,kind,puzzle,solution,passes,hidden_singles,naked_pairs,naked_triples,x_wing,"
    "naked_singles,rating,difficulty,score,minimal";

// One accepted input and what must be read from it. -1 in `kind` and `stream` means the input gave
// no such value; 0 is not used for that, because one case really has stream 0.
struct detect_case {
    const char* what;
    std::string bytes;
    puzzle_format format;   // as given to the reader
    std::size_t count;     // puzzles read
    std::size_t line;      // line of the last puzzle
    bool has_solution;     // of the last puzzle
    int kind;              // of the last puzzle
    std::int64_t stream;   // of the last puzzle
};

// Covers inputs that must be read without a fault. Most cases leave the format to be found from
// the bytes; the few that force one show that forcing gives the same kind of entry, or allows an
// input that detection would refuse.
TEST(PuzzleInput, RecognisesEveryFormatAndReadsItsFields) {
    // Sixteen fields for the sixteen columns of generator_header. Stream 7, seed 1000007 and
    // attempts 123456 are repeated in the jsonl case in generator order, so that the checks on
    // seed and attempts serve both.
    const std::string csv_row = "7,1000007,123456,2," + puzzle + "," + solution + ",3,46,0,0,0,15,singles,easy,61,yes";
    const detect_case cases[] = {
        {"puzzle lines with '.'", puzzle + "\n" + puzzle + "\n", puzzle_format::detect, 2, 2, false, -1, -1},
        {"puzzle lines with '0', CRLF, no last line end", with_zeros(puzzle) + "\r\n" + puzzle,
         puzzle_format::detect, 2, 2, false, -1, -1},
        {"blank and '#' lines skipped", "# my puzzles\n\n" + puzzle + "\n\n#" + puzzle + "\n", puzzle_format::detect,
         1, 3, false, -1, -1},
        {"what people write: BOM, blanks, comment, '*' '_' '-' for an empty cell",
         "\xef\xbb\xbf " + stars_for_dots(puzzle, '*') + "\n\t" + stars_for_dots(puzzle, '_') + "  # hard\n" +
             stars_for_dots(puzzle, '-') + " \n",
         puzzle_format::detect, 3, 3, false, -1, -1},
        {"generator csv", generator_header + "\n" + csv_row + "\n", puzzle_format::detect, 1, 2, true, 2, 7},
        {"csv by header name, in any order, CRLF", "solution,puzzle,kind\r\n" + solution + "," + puzzle + ",1\r\n",
         puzzle_format::detect, 1, 2, true, 1, -1},
        {"csv with only the puzzle column", "puzzle\n" + puzzle + "\n", puzzle_format::detect, 1, 2, false, -1, -1},
        {"csv with empty optional fields", "puzzle,solution,kind,stream\n" + puzzle + ",,,\n",
         puzzle_format::detect, 1, 2, false, -1, -1},
        {"csv header only", generator_header + "\n", puzzle_format::detect, 0, 0, false, -1, -1},
        {"jsonl in generator order",
         "{\"stream\":7,\"seed\":1000007,\"attempts\":123456,\"kind\":2,\"puzzle\":\"" + puzzle +
             "\",\"solution\":\"" + solution + "\",\"passes\":3,\"rating\":\"singles\"}\n",
         puzzle_format::detect, 1, 1, true, 2, 7},
        {"jsonl, keys in any order, blanks, other keys", "\n{ \"note\" : \"a \\\"b\\\" \\u00e9\" , \"puzzle\" : \"" +
                                                             puzzle + "\", \"stream\": 0, \"neg\": -4 }\n",
         puzzle_format::detect, 1, 2, false, -1, 0},
        {"jsonl with only the puzzle", "{\"puzzle\":\"" + puzzle + "\"}", puzzle_format::jsonl, 1, 1, false, -1, -1},
        {"jsonl with JSON's other values: what collections and solve write",
         "{\"puzzle\":\"" + puzzle + "\",\"minimal\":true,\"rating\":null,\"score\":null,\"capped\":false,"
             "\"clashes\":[[\"r1c1\",\"r1c2\"], [ ], [1,-2,[null]]],\"stream\":3}\n",
         puzzle_format::detect, 1, 1, false, -1, 3},
        {"result file", read_data("good.csv"), puzzle_format::detect, 1, 1, true, 2, -1},
        {"result file forced", read_data("good.csv"), puzzle_format::result, 1, 1, true, 2, -1},
        {"lines forced on an empty input", "", puzzle_format::lines, 0, 0, false, -1, -1},
    };
    for (const detect_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<puzzle_entry> out;
        input_error error;
        ASSERT_TRUE(read_puzzles(c.bytes, "in.txt", c.format, out, error)) << error.message;
        // An assertion, not an expectation: the code below takes the last element, so it must not
        // go on with a wrong count.
        ASSERT_EQ(out.size(), c.count);
        // A case that reads no puzzles has nothing more to compare, and calling back() on an empty
        // vector would be undefined.
        if (c.count == 0) continue;
        const puzzle_entry& e = out.back();
        EXPECT_EQ(givens_text(e), puzzle);
        EXPECT_EQ(e.line, c.line);
        EXPECT_EQ(solution_text(e), c.has_solution ? solution : "");
        EXPECT_EQ(e.layout_kind, c.kind);
        EXPECT_EQ(e.stream, c.stream);
        // Stream 7 marks the two cases, generator csv and generator jsonl, whose records also
        // carry a seed and attempts. A new case with stream 7 must use the same two numbers, or
        // this block fails for it.
        if (c.stream == 7) {
            EXPECT_EQ(e.seed, 1000007);
            EXPECT_EQ(e.attempts, 123456);
        }
    }
}

// One refused input. The message is checked in two parts, its start and a piece of the reason, so
// wording around them may change without breaking the case.
struct error_case {
    const char* what;
    std::string bytes;
    puzzle_format format;
    const char* starts;    // the message's beginning: source and line
    const char* contains;  // the reason
};

// Also fixes what a message looks like in general: the source name, then the line if the fault
// belongs to one ("in.txt:2: "), or only the name ("in.txt: ") if it concerns the input as a
// whole, such as one with no puzzle or one too large.
TEST(PuzzleInput, NamesTheFileTheLineAndTheReasonOfTheFirstFault) {
    const std::string csv_head = "stream,kind,puzzle,solution\n";
    // An object left open after the puzzle string. Each case adds its own faulty member and, where
    // the fault is not the missing end itself, the closing brace, so the puzzle before the fault
    // is always a good one.
    const std::string json_start = "{\"puzzle\":\"" + puzzle + "\"";
    // Positions count characters from 1, not bytes: 79 cells and two two-byte characters are 83
    // bytes but 81 characters, and the fault is at character 80. Replacing cell 41 by a blank
    // leaves 80 cells, which must not pass as 81 characters. A stray byte among 81 good cells is
    // named by its place, 41 in the jsonl case and 82 in the csv one, not dropped to make the
    // count fit. Lists nested six deep are refused, while the accepted cases above go three deep.
    // The last input is one byte over the limit.
    const error_case cases[] = {
        {"empty input", "", puzzle_format::detect, "in.txt: ", "no puzzle"},
        {"only comments", "# nothing\n\n", puzzle_format::detect, "in.txt: ", "no puzzle"},
        {"short line", puzzle + "\n" + puzzle.substr(1) + "\n", puzzle_format::detect, "in.txt:2: ",
         "80 characters, a puzzle has 81"},
        {"bad character, escaped", puzzle + "\n" + puzzle.substr(0, 80) + "\x1b", puzzle_format::detect, "in.txt:2: ",
         "character 81 is '\\x1b'"},
        {"characters, not bytes", puzzle.substr(0, 79) + "\xc3\xa9\xc3\xa9\n", puzzle_format::detect, "in.txt:1: ",
         "character 80 is '\\xc3\\xa9'"},
        {"a cell missing between blanks", puzzle.substr(0, 40) + " " + puzzle.substr(41) + "\n", puzzle_format::detect,
         "in.txt:1: ", "80 cells, a puzzle has 81 on one line, or 9 on each of nine lines"},
        {"words that no puzzle follows", "hello\n", puzzle_format::detect, "in.txt:1: ",
         "'hello': words, and no puzzle after them"},
        {"a puzzle with a word typed into it", puzzle.substr(0, 79) + "ab\n" + puzzle + "\n", puzzle_format::detect,
         "in.txt:1: ", "character 80 is 'a'"},
        {"csv without puzzle column", "a,b\n1,2\n", puzzle_format::detect, "in.txt:1: ", "no 'puzzle' column"},
        {"csv column named twice", "puzzle,kind,puzzle\n", puzzle_format::detect, "in.txt:1: ", "'puzzle' named twice"},
        {"csv row too short", csv_head + "1,2," + puzzle + "\n", puzzle_format::detect, "in.txt:2: ",
         "3 fields, the header on line 1 has 4"},
        {"csv kind out of range", csv_head + "\n1,5," + puzzle + ",\n", puzzle_format::detect, "in.txt:3: ",
         "kind '5' is not an integer from 0 to 4"},
        {"csv negative stream", csv_head + "-1,0," + puzzle + ",\n", puzzle_format::detect, "in.txt:2: ",
         "stream '-1'"},
        {"csv bad solution", csv_head + "1,0," + puzzle + "," + puzzle + "\n", puzzle_format::detect, "in.txt:2: ",
         "solution '9.3"},
        {"csv bad puzzle", csv_head + "1,0,x," + solution + "\n", puzzle_format::detect, "in.txt:2: ",
         "puzzle 'x': 1 characters"},
        {"csv quoted field", csv_head + "1,0,\"" + puzzle + "\",\n", puzzle_format::detect, "in.txt:2: ",
         "quoted csv fields are not supported"},
        {"csv forced on puzzle lines", puzzle + "\n", puzzle_format::csv, "in.txt:1: ", "no 'puzzle' column"},
        {"jsonl without puzzle", "{\"stream\":1}\n", puzzle_format::detect, "in.txt:1: ", "no puzzle in this record"},
        {"jsonl fraction", json_start + ",\"seed\":1.5}\n", puzzle_format::detect, "in.txt:1: ",
         "seed '1.5' is not an integer"},
        {"jsonl exponent", json_start + ",\"seed\":1e5}\n", puzzle_format::detect, "in.txt:1: ",
         "'seed' is not a string, a number, true, false, null or a list of them"},
        {"jsonl nested", json_start + ",\"x\":{\"y\":1}}\n", puzzle_format::detect, "in.txt:1: ",
         "'x' is not a string, a number, true, false, null or a list of them"},
        {"jsonl list not closed", json_start + ",\"x\":[1,2}\n", puzzle_format::detect, "in.txt:1: ",
         "'x' is not a string, a number, true, false, null or a list of them"},
        {"jsonl lists too deep", json_start + ",\"x\":[[[[[[1]]]]]]}\n", puzzle_format::detect, "in.txt:1: ",
         "'x' is not a string"},
        {"jsonl word cut short", json_start + ",\"x\":tru}\n", puzzle_format::detect, "in.txt:1: ", "'x' is not a string"},
        {"jsonl minimal as a number", json_start + ",\"minimal\":1}\n", puzzle_format::detect, "in.txt:1: ",
         "'minimal' must be true or false"},
        {"jsonl minimal a word of its own", json_start + ",\"minimal\":\"maybe\"}\n", puzzle_format::detect, "in.txt:1: ",
         "minimal 'maybe' is not yes or no"},
        {"jsonl score as a list", json_start + ",\"score\":[61]}\n", puzzle_format::detect, "in.txt:1: ",
         "'score' must be an integer"},
        {"jsonl scale as a string", json_start + ",\"scale\":\"2.6\"}\n", puzzle_format::detect, "in.txt:1: ",
         "'scale' must be a number"},
        {"jsonl scale with two decimals", json_start + ",\"scale\":2.65}\n", puzzle_format::detect, "in.txt:1: ",
         "scale '2.65' is not a number with one decimal, such as 4.2"},
        {"csv scale without its decimal", "puzzle,scale\n" + puzzle + ",26\n", puzzle_format::detect, "in.txt:2: ",
         "scale '26' is not a number with one decimal"},
        {"jsonl key twice", json_start + ",\"puzzle\":\"" + puzzle + "\"}\n", puzzle_format::detect, "in.txt:1: ",
         "key 'puzzle' given twice"},
        {"jsonl puzzle with a stray byte among 81 cells",
         "{\"puzzle\":\"" + puzzle.substr(0, 40) + "\xab" + puzzle.substr(40) + "\"}\n", puzzle_format::detect,
         "in.txt:1: ", "character 41 is '\\xab'"},
        {"csv puzzle with a stray byte among 81 cells", csv_head + "1,0," + puzzle + "\x80,\n", puzzle_format::detect,
         "in.txt:2: ", "character 82 is '\\x80'"},
        {"jsonl number puzzle", "{\"puzzle\":12}\n", puzzle_format::detect, "in.txt:1: ", "'puzzle' must be a string"},
        {"jsonl string kind", json_start + ",\"kind\":\"2\"}\n", puzzle_format::detect, "in.txt:1: ",
         "'kind' must be an integer"},
        {"jsonl text after the object", json_start + "} x\n", puzzle_format::detect, "in.txt:1: ",
         "text after the end of the object"},
        {"jsonl string not closed", "{\"puzzle\":\"12\n", puzzle_format::detect, "in.txt:1: ", "string not closed"},
        {"jsonl missing comma", json_start + " \"kind\":1}\n", puzzle_format::detect, "in.txt:1: ",
         "expected ',' or '}'"},
        {"jsonl second line cut short", json_start + "}\n" + json_start, puzzle_format::detect, "in.txt:2: ",
         "expected ',' or '}'"},
        {"jsonl forced on puzzle lines", puzzle + "\n", puzzle_format::jsonl, "in.txt:1: ", "expected '{'"},
        {"result file with a bad line", good_with_line(7, "x,"), puzzle_format::detect, "in.txt:7: ",
         "'x,': not a non-negative decimal number"},
        {"result file cut short", "3,\n6,\n", puzzle_format::detect, "in.txt: ", "only 2 lines"},
        {"result forced on puzzle lines", puzzle + "\n", puzzle_format::result, "in.txt:1: ", "'9.3....1.1"},
        {"too large", std::string(puzzle_input_max_bytes + 1, '.'), puzzle_format::detect, "in.txt: ",
         "larger than 64 MiB"},
    };
    for (const error_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<puzzle_entry> out;
        input_error error;
        ASSERT_FALSE(read_puzzles(c.bytes, "in.txt", c.format, out, error));
        // rfind with position 0 can match only at the very start, so this is a starts-with test; a
        // plain find would also accept the source name further on in the message.
        EXPECT_EQ(error.message.rfind(c.starts, 0), 0u) << error.message;
        EXPECT_NE(error.message.find(c.contains), std::string::npos) << error.message;
        // Messages quote the input, so a raw line end in them would split one report over two
        // lines. Control and non-ASCII bytes are expected in escaped form, such as '\x1b'.
        EXPECT_EQ(error.message.find('\n'), std::string::npos) << error.message;
        // Holds for every case, including the input of over 64 MiB: a message may quote the input
        // but must not grow with it.
        EXPECT_LT(error.message.size(), 200u) << error.message;
    }
}

// A bad record costs its line: the reader goes on, keeps the good puzzles, and reports every
// bad line in order, the first as the message.
TEST(PuzzleInput, ABadLineCostsThatLineAlone) {
    // Three columns, so a row such as "3,1" is bad for having two fields, and "2,9,..." is bad for
    // its kind although its puzzle is good.
    const std::string csv_head = "stream,kind,puzzle\n";
    const std::string json = "{\"puzzle\":\"" + puzzle + "\"}\n";
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::size_t> good_lines;
        std::vector<std::string> bad;  // the start of each bad line's message
    } cases[] = {
        {"lines", puzzle + "\nx\n" + puzzle + "\n" + puzzle + "1\n", {1, 3}, {"in.txt:2: 'x'", "in.txt:4: "}},
        {"csv", csv_head + "1,0," + puzzle + "\n2,9," + puzzle + "\n3,1\n4,1," + puzzle + "\n", {2, 5},
         {"in.txt:3: kind '9'", "in.txt:4: '3,1': 2 fields"}},
        {"jsonl", json + "{\"puzzle\":1}\n" + json, {1, 3}, {"in.txt:2: "}},
        // A bad first line does not decide the format: the first line that shows one does.
        {"jsonl after a bad first line", "x\n" + json + json, {2, 3}, {"in.txt:1: 'x': expected '{'"}},
        {"jsonl after a bad first line with a comma", "cut, short\n" + json, {2}, {"in.txt:1: 'cut, short'"}},
        {"csv after a bad first line", "oops\n" + csv_head + "1,0," + puzzle + "\n", {3},
         {"in.txt:1: 'oops': not a record, and the csv header row is on line 2"}},
        {"lines after a bad first line with a comma", "a,b\n" + puzzle + "\n", {2}, {"in.txt:1: 'a,b': 3 characters"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<puzzle_entry> out;
        input_error error;
        // False means that at least one line was bad, not that nothing was read: `out` still holds
        // the good puzzles. A caller has to look at `error` to tell the two apart.
        EXPECT_FALSE(read_puzzles(c.bytes, "in.txt", puzzle_format::detect, out, error));
        // The faults here belong to single lines, so the error must not claim that the input as a
        // whole was unusable.
        EXPECT_FALSE(error.whole_input());
        std::vector<std::size_t> lines;
        for (const puzzle_entry& e : out) lines.push_back(e.line);
        EXPECT_EQ(lines, c.good_lines);
        // Stops the case on a mismatch, because the lines below index bad_lines by the positions
        // of c.bad and read its element 0.
        ASSERT_EQ(error.bad_lines.size(), c.bad.size());
        EXPECT_EQ(error.bad_line_count, c.bad.size());
        EXPECT_EQ(error.message, error.bad_lines[0]);
        // Compares starts only, so the table can give a bare "in.txt:4: " where just the line
        // matters.
        for (std::size_t i = 0; i < c.bad.size(); ++i) EXPECT_EQ(error.bad_lines[i].rfind(c.bad[i], 0), 0u) << error.bad_lines[i];
    }
}

// Every common way of writing a grid is read, alone or among others, each puzzle named by the
// line its first row stands on.
TEST(PuzzleInput, ReadsAGridInEveryCommonForm) {
    const struct {
        const char* what;
        std::string bytes;
        std::size_t line;
    } forms[] = {
        {"nine lines of nine", nine_lines(puzzle), 1},
        {"nine lines of nine, '0' for empty, CRLF", "\r\n" + nine_lines(with_zeros(puzzle)), 2},
        {"as solve --steps prints it", "  solved\n" + nine_lines(puzzle, "  "), 2},
        {"boxed", boxed(puzzle), 1},
        {"boxed in a frame, under a header", "Grid 01\n" + boxed(puzzle, true), 3},
        {"81 cells between blanks", "# spaced\n" + spaced(puzzle), 2},
        {"nine spaced rows, tabs and '_'", [] {
             // Each row is cut from the 81 cells and spaced by itself. spaced() ends it with "\n",
             // which is taken off again so that a tab can stand between the last cell and the line
             // end: blanks after the cells must not count as a tenth cell.
             std::string s;
             for (std::size_t r = 0; r < 9; ++r) {
                 const std::string row = spaced(stars_for_dots(puzzle, '_').substr(r * 9, 9));
                 s += row.substr(0, row.size() - 1) + "\t\n";
             }
             return s;
         }(), 1},
        {"'·' for an empty cell between box lines",
         [] {
             std::string s;
             for (std::size_t r = 0; r < 9; ++r) {
                 s += "\xe2\x94\x83";  // ┃
                 for (std::size_t c = 0; c < 9; ++c) {
                     const char ch = puzzle[r * 9 + c];
                     s += std::string(" ") + (ch == '.' ? "\xc2\xb7" : std::string(1, ch)) + " \xe2\x94\x82";  // │
                 }
                 s += "\n\xe2\x94\xa0\xe2\x94\x80\xe2\x94\xbc\n";  // ┠─┼
             }
             return s;
         }(), 1},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.what);
        // Forcing `lines` must give the same as detection, since grids are a form of the
        // puzzle-line format and have no format value of their own in these tests.
        for (const puzzle_format format : {puzzle_format::detect, puzzle_format::lines}) {
            std::vector<puzzle_entry> out;
            input_error error;
            ASSERT_TRUE(read_puzzles(f.bytes, "in.txt", format, out, error)) << error.message;
            // One grid must give one puzzle: not nine, one for each row, and not a second one made
            // from a header or a rule.
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(givens_text(out[0]), puzzle);
            EXPECT_EQ(out[0].line, f.line);
            EXPECT_FALSE(out[0].has_solution);
        }
    }
}

// One file holds puzzles in any mix of forms, apart by blank lines, headers or nothing at all.
// A puzzle line followed by a line of its filled grid (as `show --line` writes them) is one
// puzzle with its solution; a full grid that is no solution of the line above is a puzzle of
// its own. Each grid drawn with its solution beside it (as `show` draws them) carries both.
TEST(PuzzleInput, ReadsPuzzlesOfEveryFormInOneFile) {
    // The cell opened here holds a 9 in `solution` too, so `solution` still fits `other`. That
    // lets the same filled line complete both puzzles in the pairs below.
    std::string other = puzzle;
    other[0] = '.';  // another puzzle: r1c1 left open
    std::string beside;
    // Each line holds nine cells, three blanks and nine digits. Read as one row it would have 18
    // cells, so the reader must take the right half as the solution.
    for (std::size_t r = 0; r < 9; ++r) beside += puzzle.substr(r * 9, 9) + "   " + solution.substr(r * 9, 9) + "\n";
    const std::string bytes = "Grid 01\n" + nine_lines(puzzle) +                  // lines 1-10
                              boxed(other) +                                     // 11-21
                              "\n" + puzzle + "\n" + solution + "\n" +          // 22-24: a pair
                              other + "\n" + solution + "\n" +                  // 25-26: a pair
                              solution + "\n" +                                  // 27: a puzzle
                              "puzzle 9 (line 3): 20 givens\n\nPuzzle   Solution\n" + beside +  // 28-39
                              spaced(other);                                     // 40
    // `givens` is a reference, so no text is copied; the strings it binds to must outlive the
    // table, as the constants and the local `other` do. An empty `solution` means the entry must
    // have none.
    const struct {
        std::size_t line;
        const std::string& givens;
        const char* solution;
    } want[] = {
        {2, puzzle, ""}, {11, other, ""}, {23, puzzle, solution.c_str()}, {25, other, solution.c_str()},
        {27, solution, ""}, {31, puzzle, solution.c_str()}, {40, other, ""},
    };
    std::vector<puzzle_entry> out;
    input_error error;
    ASSERT_TRUE(read_puzzles(bytes, "in.txt", puzzle_format::detect, out, error)) << error.message;
    // Guards the loop below, which uses one index for both lists.
    ASSERT_EQ(out.size(), std::size(want));
    for (std::size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].line, want[i].line);
        EXPECT_EQ(givens_text(out[i]), want[i].givens);
        EXPECT_EQ(solution_text(out[i]), want[i].solution);
    }
}

// A malformed grid is named by the lines it spans and costs itself alone: the puzzles before
// and after it are read.
TEST(PuzzleInput, AMalformedGridCostsOnlyItself) {
    const std::string rows = nine_lines(puzzle);
    const std::string first_four = rows.substr(0, 40);
    std::string bad_cell = rows;
    // Offset 34 is row 4, column 5 counted from 1: ".4....8.6" becomes ".4..x.8.6", and the
    // message has to say character 5 of row 4.
    bad_cell[10 * 3 + 4] = 'x';  // row 4
    std::string short_row = rows;
    // Offset 52 is the third cell of row 6, its 7. "3.7....2." becomes "3.....2.", eight cells,
    // while the line end stays, so the rows below keep their line numbers.
    short_row.erase(10 * 5 + 2, 1);  // row 6 has 8 cells
    std::string empty_beside;
    for (std::size_t r = 0; r < 9; ++r) {
        // Row 3 repeats the puzzle's own row on the solution side. That row, "...6.....", starts
        // with an empty cell, so the first cell without a digit is r3c1.
        empty_beside += puzzle.substr(r * 9, 9) + " " + (r == 2 ? puzzle : solution).substr(r * 9, 9) + "\n";
    }
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::size_t> good_lines;
        std::string bad;  // the message after "in.txt:"
    } cases[] = {
        {"four rows and a blank line", puzzle + "\n" + first_four + "\n" + rows, {1, 7},
         "2-5: a grid of 4 rows, ended by a blank line; a grid has 9 rows, on lines next to each other"},
        {"four rows and a header", first_four + "Grid 02\n" + rows, {6},
         "1-4: a grid of 4 rows, ended by line 5, which holds words; a grid has 9 rows, on lines next to each other"},
        {"four rows and a puzzle line", first_four + puzzle + "\n" + rows, {5, 6},
         "1-4: a grid of 4 rows, ended by line 5, a puzzle of its own; a grid has 9 rows, on lines next to each other"},
        {"four rows at the end", rows + first_four, {1},
         "10-13: a grid of 4 rows, ended by the end of the input; a grid has 9 rows, on lines next to each other"},
        {"one row alone", puzzle.substr(0, 9) + "\n\n" + puzzle + "\n", {3},
         "1: a grid of 1 row, ended by a blank line; a grid has 9 rows, on lines next to each other"},
        {"a row with a letter", bad_cell + "\n" + rows, {11},
         "1-9: a grid with a bad row: row 4 (line 4): '.4..x.8.6': character 5 is 'x', not 1-9 or an empty cell"},
        {"a row of 8 cells", short_row + rows, {10},
         "1-9: a grid with a bad row: row 6 (line 6): '3.....2.': 8 cells, where the rows above have 9"},
        {"a solution beside with an empty cell", empty_beside + puzzle + "\n", {10},
         "1-9: a grid with a bad row: row 3 (line 3): the solution beside the puzzle has no digit at r3c1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<puzzle_entry> out;
        input_error error;
        EXPECT_FALSE(read_puzzles(c.bytes, "in.txt", puzzle_format::detect, out, error));
        std::vector<std::size_t> lines;
        for (const puzzle_entry& e : out) {
            lines.push_back(e.line);
            // Every survivor must be the whole puzzle. A reader that filled up a broken grid with
            // rows of the next one could give plausible line numbers but not these cells.
            EXPECT_EQ(givens_text(e), puzzle);
        }
        EXPECT_EQ(lines, c.good_lines);
        // Exactly one report for each broken grid, however many rows it has. The assertion also
        // makes the access to bad_lines[0] below valid.
        ASSERT_EQ(error.bad_line_count, 1u);
        EXPECT_EQ(error.bad_lines[0].rfind("in.txt:" + c.bad, 0), 0u) << error.bad_lines[0];
    }
}

// An input read a small piece at a time gives what it gives read whole: the same puzzles on
// the same lines and the same bad lines, the csv header holding for every piece.
TEST(PuzzleInput, AStreamedInputReadsAsTheWholeOne) {
    // Unlike the row of the first test this one includes its line end, so rows can be joined
    // directly.
    const std::string csv_row = "7,1000007,123456,2," + puzzle + "," + solution + ",3,46,0,0,0,15,singles,easy,61,yes\n";
    const std::string json = "{\"stream\":7,\"puzzle\":\"" + puzzle + "\"}\n";
    // Each input has something that a cut can spoil: a byte order mark, comments, CRLF and a last
    // line without an end; a csv header needed by every later row; bad lines in the middle; and
    // grids whose rows may arrive in different pieces. No expected values are listed, because the
    // whole read of the same bytes supplies them.
    const std::string inputs[] = {
        "\xef\xbb\xbf" + puzzle + "\n# note\n" + puzzle + "  # c\nbad\n\n" + with_zeros(puzzle) + "\r\n" + puzzle,
        generator_header + "\n" + csv_row + csv_row + "1,2\n" + csv_row,
        json + json + "{\"puzzle\":1}\n" + json,
        // A first piece of blank and comment lines alone (reads take 4 KiB at least): the
        // format shows only later.
        std::string(10000, '\n') + "# many blank lines first\n" + puzzle + "\n",
        std::string(10000, '\n') + generator_header + "\n" + csv_row,
        "bad first line\n" + generator_header + "\n" + csv_row + csv_row,
        // Grids and a puzzle line with its solution, which pieces of 90 bytes cut through,
        // a malformed grid among them.
        "Grid 1\n" + nine_lines(puzzle, "  ") + "\n" + boxed(puzzle, true) + puzzle + "\n" + solution + "\n" +
            nine_lines(puzzle).substr(0, 50) + "\n" + spaced(puzzle) + boxed(puzzle),
    };
    scratch_folder dir;
    for (const std::string& bytes : inputs) {
        std::vector<puzzle_entry> whole;
        input_error whole_error;
        // The result is not checked here, since several inputs contain bad lines on purpose. The
        // name passed is the path used for streaming below: messages start with the name, so
        // another one would make equal faults compare unequal.
        read_puzzles(bytes, dir / "in.txt", puzzle_format::detect, whole, whole_error);
        write_file(dir / "in.txt", bytes);
        // From one byte asked for up to 1 MiB, which is larger than any of these inputs. The sizes
        // between are near the length of a puzzle line, 82 bytes with its end, so cuts tend to
        // fall inside records.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{90}, std::size_t{200}, std::size_t{1} << 20}) {
            SCOPED_TRACE(escape_bytes(bytes.substr(0, 20)) + " in pieces of " + std::to_string(piece));
            std::vector<puzzle_entry> streamed;
            input_error error;
            // The callback can be called more than once, each time with the puzzles of one part,
            // so it appends. Assigning instead would keep only the last part.
            const bool ok = stream_puzzles(dir / "in.txt", puzzle_format::detect, piece,
                                           [&](const std::vector<puzzle_entry>& got) {
                                               streamed.insert(streamed.end(), got.begin(), got.end());
                                           },
                                           error);
            // Streaming must return success exactly when the whole read left no message, so a bad
            // line in any piece has to show in the final result.
            EXPECT_EQ(ok, whole_error.message.empty());
            ASSERT_EQ(streamed.size(), whole.size());
            for (std::size_t i = 0; i < whole.size(); ++i) {
                EXPECT_EQ(streamed[i].line, whole[i].line);
                EXPECT_EQ(givens_text(streamed[i]), givens_text(whole[i]));
                EXPECT_EQ(streamed[i].stream, whole[i].stream);
                EXPECT_EQ(solution_text(streamed[i]), solution_text(whole[i]));
            }
            // Compares the full texts in order, which also covers the line numbers: counting lines
            // afresh in each piece would show up here even if every puzzle were right.
            EXPECT_EQ(error.bad_lines, whole_error.bad_lines);
        }
    }
}

// A line longer than a line may be is one bad line, named once with its true length and
// skipped whole, however the pieces fall: none of it is read as a line of its own (a
// commented-out puzzle at its end stays commented out), and the lines after it keep their
// numbers. The limit is lowered so that the lines stay small.
TEST(PuzzleInput, AStreamedLineTooLongIsOneBadLineSkippedWhole) {
    // Passed as the last argument of stream_puzzles. The longest good line in the cases below is
    // well under 1000 bytes, so only the lines made long on purpose meet the limit.
    constexpr std::size_t longest = 1000;
    const std::string json = "{\"puzzle\":\"" + puzzle + "\"}\n";
    // 2 + 3000 + 81 bytes. The puzzle comes last so that a reader which dropped the start of the
    // line and then carried on would find 81 good cells and wrongly report a puzzle.
    const std::string commented = "# " + std::string(3000, 'x') + puzzle;  // 3083 bytes
    // 3 * 1048576 = 3145728 bytes, three times the largest piece used below, so the line cannot
    // fit in one piece at any of the sizes.
    const std::string huge = std::string(3u << 20, 'y');                    // read in several reads
    // Exactly 1000 bytes, which the limit still allows. It is therefore judged as a puzzle line
    // and refused for its 1000 characters, not skipped for its length.
    const std::string at_limit = std::string(longest, '1');                 // long, but a line
    // The lengths in the messages leave out the line end: the csv row ends in CRLF and is still
    // 3145728 bytes, and the line of 1000 ones with CRLF is still within the limit. An overlong
    // comment line is reported too, although a short one would be skipped silently. An overlong
    // first line does not settle the format; the jsonl lines after it do.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::size_t> good_lines;
        std::vector<std::string> bad;  // each bad line's message after "FILE:"
    } cases[] = {
        {"puzzle lines", puzzle + "\n" + commented + "\n" + puzzle + "\n", {1, 3},
         {"2: '# xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...': a line of 3083 bytes, longer than the 1000 bytes a line "
          "may have; skipped whole"}},
        {"the first line, then jsonl", huge + "\n" + json + json, {2, 3},
         {"1: 'yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy...': a line of 3145728 bytes, longer than the 1000 bytes a "
          "line may have; skipped whole"}},
        {"a csv row", "stream,kind,puzzle\r\n" + huge + "\r\n3,1," + puzzle + "\r\n", {3},
         {"2: 'yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy...': a line of 3145728 bytes, longer than the 1000 bytes a "
          "line may have; skipped whole"}},
        {"the last line, without a line end", puzzle + "\r\n" + at_limit + "\r\n" + commented, {1},
         {"2: '1111111111111111111111111111111111111111...': 1000 characters, a puzzle has 81 (1-9, or '.', '0', "
          "'*', '_', '-' for an empty cell)",
          "3: '# xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...': a line of 3083 bytes, longer than the 1000 bytes a line "
          "may have; skipped whole"}},
    };
    scratch_folder dir;
    const std::string in = dir / "in.txt";
    for (const auto& c : cases) {
        write_file(in, c.bytes);
        for (const std::size_t piece : {std::size_t{1}, std::size_t{200}, std::size_t{1} << 20}) {
            SCOPED_TRACE(std::string(c.what) + " in pieces of " + std::to_string(piece));
            std::vector<std::size_t> lines;
            input_error error;
            // Returns false because of the overlong line, yet the callback has by then received
            // the good puzzles before and after it.
            EXPECT_FALSE(stream_puzzles(
                in, puzzle_format::detect, piece,
                [&](const std::vector<puzzle_entry>& got) {
                    for (const puzzle_entry& e : got) lines.push_back(e.line);
                },
                error, longest));
            EXPECT_EQ(lines, c.good_lines);
            std::vector<std::string> bad;
            for (const std::string& b : c.bad) bad.push_back(in + ":" + b);
            // Compares whole messages, not just their starts, so the length and the quoted
            // beginning must be the same for every piece size.
            EXPECT_EQ(error.bad_lines, bad);
            EXPECT_EQ(error.bad_line_count, bad.size());
        }
    }
}

// A drawn first seed is often negative; every reader takes what generate writes.
TEST(PuzzleInput, ReadsTheNegativeSeedsThatGenerateDraws) {
    // The row has the usual sixteen fields; only the seed differs. The same bytes go to both
    // readers below, so neither can accept a seed that the other refuses.
    const std::string bytes = generator_header + "\n7,-78099809,123456,2," + puzzle + "," + solution +
                              ",3,46,0,0,0,15,singles,easy,61,yes\n";
    std::vector<puzzle_entry> entries;
    input_error error;
    ASSERT_TRUE(read_puzzles(bytes, "in.csv", puzzle_format::detect, entries, error)) << error.message;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].seed, -78099809);
    std::vector<collection_record> records;
    puzzle_format format;
    std::string reason;
    // The collection reader takes no file name and gives its reason as plain text, and it reports
    // the format it found through `format`.
    ASSERT_TRUE(read_collection(bytes, records, format, reason)) << reason;
    EXPECT_EQ(records[0].seed, -78099809);
    // Past 32 bits it is no seed of ours.
    const std::string past = generator_header + "\n7,2147483648,123456,2," + puzzle + "," + solution +
                             ",3,46,0,0,0,15,singles,easy,61,yes\n";
    // 2147483648 is 2^31, one more than the largest signed 32-bit value. It has to be refused with
    // the allowed range; stored in 32 bits it would turn into a negative seed, which looks just
    // like a valid one.
    EXPECT_FALSE(read_puzzles(past, "in.csv", puzzle_format::detect, entries, error));
    EXPECT_NE(error.message.find("seed '2147483648' is not an integer from -2147483648 to 2147483647"),
              std::string::npos)
        << error.message;
}

// The collection reader of merge and the journal and the puzzle reader of check, show, solve
// and book read a record's cells alike, whatever stands for an empty cell.
TEST(PuzzleInput, BothCollectionReadersAgreeOnEveryCell) {
    // Everything after the puzzle column is the same for each round, so a difference between
    // rounds can come only from the character for an empty cell.
    const std::string row_tail = "," + solution + ",3,46,0,0,0,15,singles,easy,61,yes\n";
    for (const char empty : {'.', '0', '*', '_', '-'}) {
        SCOPED_TRACE(std::string(1, empty));
        const std::string bytes = generator_header + "\n7,1000007,123456,2," + stars_for_dots(puzzle, empty) + row_tail;
        std::vector<collection_record> records;
        puzzle_format format;
        std::string reason;
        ASSERT_TRUE(read_collection(bytes, records, format, reason)) << reason;
        std::vector<puzzle_entry> entries;
        input_error error;
        ASSERT_TRUE(read_puzzles(bytes, "in.txt", puzzle_format::detect, entries, error)) << error.message;
        ASSERT_EQ(records.size(), 1u);
        ASSERT_EQ(entries.size(), 1u);
        // Each reader's own form of the grid is turned back to text with dots, so both are
        // compared with the same constant and thereby with each other.
        EXPECT_EQ(puzzle_text(records[0].puzzle), puzzle);
        EXPECT_EQ(givens_text(entries[0]), puzzle);
    }
}

// Walks the whole table, so a format added to it is covered here without a change to the test: the
// name written for it must be read back as the same value.
TEST(PuzzleInput, FormatNamesReadBack) {
    for (const puzzle_format f : input_formats_or_detect) {
        puzzle_format back = puzzle_format::detect;
        EXPECT_TRUE(parse_format(format_name(f), input_formats_or_detect, back));
        EXPECT_EQ(back, f);
    }
    // Names are case-blind; nothing else passes.
    puzzle_format back = puzzle_format::detect;
    // Only case is forgiven. The name must otherwise match in full: a trailing blank is not
    // trimmed, and an empty name does not stand for a default.
    EXPECT_TRUE(parse_format("CSV", input_formats_or_detect, back));
    EXPECT_EQ(back, puzzle_format::csv);
    EXPECT_FALSE(parse_format("", input_formats_or_detect, back));
    EXPECT_FALSE(parse_format("csv ", input_formats_or_detect, back));
}

// All commands share the names, but each passes the list of formats it can handle. The same name
// may therefore be accepted in one place and refused in another.
TEST(PuzzleInput, EachReaderAndWriterTakesItsOwnFormatsFromTheOneTable) {
    // A name of the table outside the accepted ones is refused, and `out` is left alone.
    puzzle_format back = puzzle_format::lines;
    // `detect` is a way to read input, not a format of its own, so it passes only with
    // input_formats_or_detect.
    EXPECT_FALSE(parse_format("detect", input_formats, back));
    EXPECT_FALSE(parse_format("result", collection_formats, back));
    EXPECT_FALSE(parse_format("result", solve_output_formats, back));
    // `back` was set to `lines` before three refused names. A caller may thus preset a default and
    // still have it after a failed parse.
    EXPECT_EQ(back, puzzle_format::lines);
    EXPECT_TRUE(parse_format("Jsonl", collection_formats, back));
    EXPECT_EQ(back, puzzle_format::jsonl);
    // The lists name them in each one's order, as the commands' messages do.
    EXPECT_EQ(format_list(collection_formats), "csv, jsonl or lines");
    // Commas between the names and "or" before the last, without a comma there. The order is that
    // of the list passed in, so reordering a list changes the text users see.
    EXPECT_EQ(format_list(solve_output_formats), "text, csv or jsonl");
    EXPECT_EQ(format_list(input_formats), "result, csv, jsonl or lines");
    EXPECT_EQ(format_list(input_formats_or_detect), "detect, result, csv, jsonl or lines");
}

// Uses real files and paths, because the faults tested here come from opening and reading, before
// any puzzle is parsed.
TEST(PuzzleInput, LoadsFilesAndNamesTheOnesItCannotRead) {
    scratch_folder dir;
    write_file(dir / "p.txt", puzzle + "\n" + puzzle + "\n");
    std::vector<puzzle_entry> out;
    input_error error;
    ASSERT_TRUE(load_puzzles(dir / "p.txt", puzzle_format::detect, out, error)) << error.message;
    EXPECT_EQ(out.size(), 2u);

    out.clear();
    // The file name contains a line end, which the message must show as \x0a. Names are escaped
    // like input bytes, so a message stays on one line whatever the file is called.
    EXPECT_FALSE(load_puzzles(dir / "missing\n.txt", puzzle_format::detect, out, error));
    EXPECT_EQ(error.message, dir.path() + "/missing\\x0a.txt: cannot read: No such file or directory");
    // On Linux a directory can be opened for reading and only the read itself fails, so this
    // covers a failure after a successful open.
    EXPECT_FALSE(load_puzzles(dir.path(), puzzle_format::detect, out, error));
    EXPECT_NE(error.message.find("cannot read: Is a directory"), std::string::npos) << error.message;

    // A source that never ends is read up to the limit and no further.
    EXPECT_FALSE(load_puzzles("/dev/zero", puzzle_format::detect, out, error));
    // A device such as this one has no useful size to ask for beforehand, so the limit has to be
    // applied to the bytes actually read. Without that the call would not return.
    EXPECT_EQ(error.message, "/dev/zero: larger than 64 MiB, too large to read");
}

// Good inputs of each format with bytes changed, dropped and added: the reader stays
// within its promises whatever it is handed.
TEST(PuzzleInput, KeepsItsPromisesOnDamagedInput) {
    // One good input for each way of reading: puzzle lines, csv, jsonl, a result file, and drawn
    // grids with a solved pair. Starting from good inputs matters, since random bytes would mostly
    // be refused at the first line and seldom get deep into a parser.
    const std::string inputs[] = {
        puzzle + "\n# c\n" + with_zeros(puzzle) + "\r\n",
        generator_header + "\n7,1000007,123456,2," + puzzle + "," + solution + ",3,46,0,0,0,15,singles,easy,61,yes\n",
        "{\"stream\":7,\"seed\":100,\"kind\":2,\"puzzle\":\"" + puzzle + "\",\"solution\":\"" + solution + "\"}\n",
        read_data("good.csv"),
        // Its third byte has the piece reader read it as puzzle lines (the corpus holds grids of
        // every form, tests/fuzz/corpus/grids.txt).
        "# grid\n" + nine_lines(puzzle, " ") + puzzle + "\n" + solution + "\n",
    };
    // Mostly bytes that mean something in one of the formats: line ends, separators, quotes,
    // braces, cells and parts of a box, with a zero byte and 0xff added. It is an array of
    // characters, not a string literal, so it has no terminator and sizeof gives exactly its 18
    // elements.
    const char interesting[] = {'\n', '\r', ',', '"', '{', '}', ':', '\\', '.', '0', '9', '-', '#', '\0', '\xff',
                                ' ', '|', '+'};
    // A fixed start value makes the damaged inputs the same on each run with the same standard
    // library, so a failure can be repeated. Adding, removing or reordering a draw changes all the
    // variants that follow.
    std::mt19937 rng(3);
    for (const std::string& good : inputs) {
        // The undamaged input must satisfy the properties first; an empty string means no
        // violation. Otherwise a failure further down could not be put down to the damage.
        ASSERT_EQ(puzzle_input_property_violation(good), "");
        for (int n = 0; n < 1500; ++n) {
            std::string bytes = good;
            const int changes = std::uniform_int_distribution<int>(1, 4)(rng);
            // Erasing can shorten the text, and for an empty one size() - 1 would wrap round to a
            // huge index, so the loop stops there.
            for (int k = 0; k < changes && !bytes.empty(); ++k) {
                const std::size_t at = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng);
                const char ch = interesting[std::uniform_int_distribution<std::size_t>(0, sizeof interesting - 1)(rng)];
                // Equal chances to overwrite, drop or insert a byte. Inserting puts the byte
                // before position `at`, which is at most the last index, so nothing is ever added
                // behind the final byte.
                switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
                    case 0: bytes[at] = ch; break;
                    case 1: bytes.erase(at, 1); break;
                    default: bytes.insert(at, 1, ch); break;
                }
            }
            // Stops at the first violation and prints the damaged input with its bytes escaped, so
            // that line ends and zero bytes in it can be seen and the input rebuilt.
            ASSERT_EQ(puzzle_input_property_violation(bytes), "") << escape_bytes(bytes, 400);
        }
    }
}

}  // namespace
