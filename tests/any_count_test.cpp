// Collections of any given count from 17 to 40, in any orbit of their kind's symmetry (the
// centre and the axes, which the search's layouts never use, included) or in a pattern of no
// symmetry (kind 4), go through every command that reads a collection: they read back, check,
// show, solve, book, transform and merge as a 20-given collection does. Result files stay held
// to the search's own layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/collection_check.h"
#include "collection/collection_format.h"
#include "collection/collection_parse.h"
#include "judges/difficulty.h"
#include "judges/puzzle_checks.h"
#include "judges/rating.h"
#include "judges/solution_counter.h"
#include "puzzle/layout_symmetry.h"
#include "puzzle/puzzle_input.h"
#include "search/engine.h"
#include "tests/child_process.h"
#include "tests/scratch_folder.h"

namespace {

// Puzzles with one solution, made for these tests by giving whole orbits of a solution until
// the rating completed it, each then checked by the solution counter and by the search's
// check from its givens in row order (which completes every one).
const struct fixture {
    const char* what;
    const char* puzzle;
    std::uint8_t kind;
    int givens;
    bool off_builder;  // uses a cell the search's layouts never give: the centre, or an axis for both mirrors
} fixtures[] = {
    {"18 givens, half turn", "....92..7..8......63.......529.....................863.......52......9..4..68....", 2, 18, false},
    {"19 givens, half turn through the centre",
     "......578............391...824..........3..........957...614............782......", 2, 19, true},
    {"19 givens, half turn through the centre, another",
     "...238............619...........96..7...5...3..31...........918............674...", 2, 19, true},
    {"23 givens, left-right mirror with three on column 5",
     "....8....3.7...1.5...1.9....16...78.....2.......4.6............8.2...5.76..573..4", 0, 23, false},
    {"21 givens, top-bottom mirror with three on row 5",
     ".........8.24......7....1.94.92......2..3.9..3.85......9....7.25.48..............", 1, 21, false},
    {"25 givens, both mirrors through the centre and the axes",
     "....9.......1.3...82.....16..25.69...3..2..5...73.94..16.....48...4.7.......5....", 3, 25, true},
    {"30 givens, half turn", "3..2..8...8.3.6.5...5...96..38..9...6..5.7..4...4..29..52...6...4.8.3.2...3..2..7", 2, 30, false},
    {"40 givens, left-right mirror",
     "3962.5841.8439675...5.8.9....8.2.1..6.......4.1.4.8.9.95..4..38.41.6.52....952...", 0, 40, false},
    {"22 givens in a pattern of no symmetry",
     "..6.7.....8.3...5.2.........38.2.1.......7..4...4..2.6.5.....3874...........52...", 4, 22, false},
    {"22 givens in another pattern of no symmetry",
     "..1...7...3.4....2.......6...6..91..1......8.5...73.....86..9......2.3....4....17", 4, 22, false},
};
constexpr std::size_t fixture_count = std::size(fixtures);
constexpr std::size_t unsymmetric_count = 2;

cell_grid cells_of(const char* line) {
    cell_grid g;
    for (int i = 0; i < 81; ++i) g[i] = static_cast<std::uint8_t>(line[i] == '.' ? 0 : line[i] - '0');
    return g;
}

// Fixture `j` as stream `stream` (j when not given) of a climbed collection of first seed 500:
// every field worked out as generate works it.
collection_record record_of(std::size_t j, std::int64_t stream = -1) {
    const fixture& f = fixtures[j];
    collection_record r;
    r.stream = stream >= 0 ? stream : static_cast<std::int64_t>(j);
    r.seed = 500 + static_cast<std::int32_t>(r.stream);
    r.attempts = 1 + j;
    r.kind = f.kind;
    r.puzzle = cells_of(f.puzzle);
    EXPECT_EQ(count_solutions(r.puzzle, 2, &r.solution), 1) << f.what;
    const solve_check_result check = check_in_row_order(r.puzzle, f.kind <= 3 ? f.kind : 0, 0);
    EXPECT_EQ(check.outcome, outcome_solved) << f.what;
    r.profile = check.profile;
    set_rated_fields(r);
    // The climb that made it names its count and layout: a pattern for kind 4, else any
    // layout of the kind with this many givens.
    r.method = stream_method::climb;
    r.aim.kinds = static_cast<std::uint8_t>(1u << (f.kind <= 3 ? f.kind : 0));
    r.aim.shape.givens = static_cast<std::uint8_t>(f.givens);
    if (f.kind == no_symmetry_kind) {
        r.aim.shape.layouts = layout_mode::pattern;
        for (int i = 0; i < 81; ++i) {
            if (r.puzzle[i] != 0) r.aim.shape.cells[static_cast<std::size_t>(i / 64)] |= std::uint64_t{1} << (i % 64);
        }
    } else {
        r.aim.shape.layouts = layout_mode::any;
    }
    return r;
}

// Every fixture as a collection in `format`, header first.
std::string collection_of(puzzle_format format) {
    std::string text = collection_header(format, stream_method::climb);
    for (std::size_t j = 0; j < fixture_count; ++j) text += format_collection_record(record_of(j), format);
    return text;
}

TEST(AnyCountCollection, FixturesAreWhatTheySay) {
    for (const fixture& f : fixtures) {
        SCOPED_TRACE(f.what);
        const cell_grid g = cells_of(f.puzzle);
        int givens = 0;
        for (const std::uint8_t d : g) givens += d != 0;
        EXPECT_EQ(givens, f.givens);
        EXPECT_EQ(count_solutions(g, 2), 1);
        EXPECT_EQ(symmetry_fault(f.kind, g), "");
        if (f.kind == no_symmetry_kind) {
            EXPECT_EQ(layout_kind_of(g), -1);
        } else {
            // A result file would refuse exactly the ones off the builders' layouts.
            EXPECT_EQ(builder_shape_fault(f.kind, g).empty(), !f.off_builder) << builder_shape_fault(f.kind, g);
        }
    }
}

// Each record reads back to the same bytes in both formats, and passes merge's checks.
TEST(AnyCountCollection, RecordsReadBackAndPassTheRecordChecks) {
    for (const puzzle_format format : {puzzle_format::csv, puzzle_format::jsonl}) {
        const std::string text = collection_of(format);
        std::vector<collection_record> read;
        puzzle_format found{};
        std::string error;
        ASSERT_TRUE(read_collection(text, read, found, error)) << error;
        ASSERT_EQ(read.size(), fixture_count);
        std::string again = collection_header(format, stream_method::climb);
        for (const collection_record& r : read) {
            SCOPED_TRACE(fixtures[static_cast<std::size_t>(r.stream)].what);
            std::string reason;
            EXPECT_TRUE(check_collection_record(r, reason)) << reason;
            again += format_collection_record(r, format);
        }
        EXPECT_EQ(again, text);
        // The puzzle reader takes the kind as written, kind 4 included.
        std::vector<puzzle_entry> entries;
        input_error input;
        ASSERT_TRUE(read_puzzles(text, "any", puzzle_format::detect, entries, input)) << input.message;
        ASSERT_EQ(entries.size(), fixture_count);
        for (std::size_t j = 0; j < fixture_count; ++j) EXPECT_EQ(entries[j].layout_kind, fixtures[j].kind);
    }
}

// A record of a climb on a maker's pattern names the pattern in its method; whatever kind it
// states, check notes the symmetry its cells have rather than failing it.
TEST(AnyCountCollection, APatternsRecordIsNotHeldToTheKindItStates) {
    const char* unsymmetric = fixtures[fixture_count - 1].puzzle;
    const std::string csv = std::string("kind,puzzle,method\n0,") + unsymmetric + ",climb/0/easy-beyond/pattern/0\n" +
                            "0," + unsymmetric + ",climb/0/easy-beyond\n";
    const std::string jsonl = std::string("{\"kind\":0,\"puzzle\":\"") + unsymmetric +
                              "\",\"method\":\"climb/0/easy-beyond/pattern/0\"}\n";
    for (const std::string& text : {csv, jsonl}) {
        std::vector<puzzle_entry> entries;
        input_error error;
        ASSERT_TRUE(read_puzzles(text, "in", puzzle_format::detect, entries, error)) << error.message;
        ASSERT_GE(entries.size(), 1u);
        EXPECT_TRUE(entries[0].maker_pattern);
        // Captions and transform take the symmetry its cells show: none.
        EXPECT_EQ(symmetry_kind_of(entries[0]), -1);
        const check_line symmetry = run_puzzle_checks(entries[0]).lines.at(0);
        EXPECT_EQ(symmetry.status, check_status::note);
        EXPECT_EQ(symmetry.detail, "a pattern of its own, of no symmetry, from the givens");
        if (entries.size() > 1) {
            // Not a pattern's record: the kind it states is checked.
            EXPECT_FALSE(entries[1].maker_pattern);
            EXPECT_EQ(symmetry_kind_of(entries[1]), 0);
            EXPECT_EQ(run_puzzle_checks(entries[1]).lines.at(0).status, check_status::fail);
        }
    }
}

// check, show, solve, book and merge on such a collection, as people run them.
TEST(AnyCountCollection, EveryCommandTakesTheCollection) {
    scratch_folder dir;
    write_file(dir / "any.csv", collection_of(puzzle_format::csv));
    write_file(dir / "any.jsonl", collection_of(puzzle_format::jsonl));
    const std::string n = std::to_string(fixture_count);
    const std::string symmetric = std::to_string(fixture_count - unsymmetric_count);

    for (const char* file : {"any.csv", "any.jsonl"}) {
        SCOPED_TRACE(file);
        const child_result checked = run_tool({"check", "--brief", dir / file});
        EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
        EXPECT_NE(checked.out.find(": " + n + " puzzles; symmetry " + symmetric + "/" + n + " (" +
                                   std::to_string(unsymmetric_count) + " with no symmetry claimed), agreement " + n + "/" + n +
                                   ", solution " + n + "/" + n + ", logic " + n + "/" + n + ", uniqueness " + n +
                                   "/" + n),
                  std::string::npos)
            << checked.out;
    }

    const child_result shown = run_tool({"show", dir / "any.csv"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    for (const char* header : {"puzzle 1 (line 2): 18 givens, half turn (layout kind 2)",
                               "puzzle 6 (line 7): 25 givens, both mirrors (layout kind 3)",
                               "puzzle 9 (line 10): 22 givens, a pattern of its own, medium"}) {
        EXPECT_NE(shown.out.find(header), std::string::npos) << header << "\n" << shown.out.substr(0, 400);
    }

    const child_result solved = run_tool({"solve", dir / "any.jsonl"});
    EXPECT_EQ(solved.status, 0) << solved.err;
    EXPECT_NE(solved.err.find(n + " puzzles, " + n + " valid (" + n + " solved without guessing), 0 invalid"),
              std::string::npos)
        << solved.err;

    for (const char* book : {"b.pdf", "b.html"}) {
        const child_result made = run_tool({"book", "--out", dir / book, dir / "any.csv"});
        EXPECT_EQ(made.status, 0) << made.err;
        EXPECT_NE(made.err.find("wrote " + dir / book + ": " + n + " puzzles"), std::string::npos) << made.err;
    }
    // The web page names each puzzle's symmetry, or that it has none.
    const std::string page = read_file(dir / "b.html");
    EXPECT_NE(page.find("\"symmetry\":\"both mirrors\""), std::string::npos);
    EXPECT_NE(page.find("\"symmetry\":\"not symmetric\""), std::string::npos);

    // Two shards' parts of one run, the two 19-given half turns through the centre, merge into
    // the collection one machine writes.
    const std::string header = collection_header(puzzle_format::csv, stream_method::climb);
    const std::string stream_0 = format_collection_record(record_of(1, 0), puzzle_format::csv);
    const std::string stream_1 = format_collection_record(record_of(2, 1), puzzle_format::csv);
    write_file(dir / "p1.csv", header + stream_0);
    write_file(dir / "p2.csv", header + stream_1);
    const child_result merged =
        run_tool({"merge", "--count", "2", "--quiet", dir / "m.csv", dir / "p2.csv", dir / "p1.csv"});
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(read_file(dir / "m.csv"), header + stream_0 + stream_1);
}

// Copies keep each puzzle's kind and check as the originals do; a pattern of no symmetry is
// given more of its solution a cell at a time.
TEST(AnyCountCollection, TransformKeepsTheKindsAndAddsGivensToAnyPattern) {
    scratch_folder dir;
    write_file(dir / "any.csv", collection_of(puzzle_format::csv));
    const child_result copied = run_tool({"transform", "--seed", "3", "--keep-symmetry", "--quiet", "--out",
                                          dir / "copies.csv", dir / "any.csv"});
    ASSERT_EQ(copied.status, 0) << copied.err;
    std::vector<puzzle_entry> copies;
    input_error error;
    ASSERT_TRUE(load_puzzles(dir / "copies.csv", puzzle_format::detect, copies, error)) << error.message;
    ASSERT_EQ(copies.size(), fixture_count);
    for (std::size_t j = 0; j < fixture_count; ++j) {
        SCOPED_TRACE(fixtures[j].what);
        EXPECT_NE(copies[j].givens, cells_of(fixtures[j].puzzle));
        EXPECT_EQ(copies[j].layout_kind, fixtures[j].kind == no_symmetry_kind ? -1 : fixtures[j].kind);
        EXPECT_EQ(run_puzzle_checks(copies[j]).exit_status, 0) << format_report(run_puzzle_checks(copies[j]));
    }
    const child_result checked = run_tool({"check", "--brief", dir / "copies.csv"});
    EXPECT_EQ(checked.status, 0) << checked.out;

    const child_result easier = run_tool({"transform", "--add-givens", "27", "--quiet", "--format", "lines", "--out",
                                          dir / "easier.txt", dir / "any.csv"});
    // The 30 and 40 have more already; every other reaches 27 in whole orbits.
    EXPECT_EQ(easier.status, 1);
    EXPECT_NE(easier.err.find("any.csv:9: skipped: the puzzle has 40 givens already"), std::string::npos) << easier.err;
    std::vector<puzzle_entry> made;
    ASSERT_TRUE(load_puzzles(dir / "easier.txt", puzzle_format::detect, made, error)) << error.message;
    std::size_t unsymmetric = 0;
    EXPECT_EQ(made.size(), fixture_count - 2);
    for (const puzzle_entry& e : made) {
        int givens = 0;
        for (const std::uint8_t d : e.givens) givens += d != 0;
        EXPECT_EQ(givens, 27);
        EXPECT_EQ(count_solutions(e.givens, 2), 1);
        unsymmetric += layout_kind_of(e.givens) < 0;
    }
    EXPECT_EQ(unsymmetric, unsymmetric_count);
}

}  // namespace
