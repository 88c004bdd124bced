// Collections in memory: the record formats, reading them back, the record checks, the
// journal's reading, and a stream's kind filter.
#include <gtest/gtest.h>

#include <atomic>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "collection/collection_check.h"
#include "collection/collection_format.h"
#include "collection/collection_journal.h"
#include "collection/collection_parse.h"
#include "collection/collection_stream.h"
#include "collection/collection_yield.h"
#include "tests/scratch_folder.h"
#include "judges/ladder_words.h"

namespace {

cell_grid grid_of(const std::string& line) {
    cell_grid g;
    for (std::size_t i = 0; i < 81; ++i) g[i] = static_cast<std::uint8_t>(line[i] == '.' ? 0 : line[i] - '0');
    return g;
}

// The ladder's fields of a puzzle as a record holds them, worked out here:
// "easy,1.5,hidden_single_line", or in jsonl "\"difficulty\":\"easy\",\"scale\":1.5,...".
std::string ladder_part(const std::string& puzzle, bool json = false) {
    const ladder_result r = ladder_rate(grid_of(puzzle));
    const std::string level = ladder_level_key(r.level), hardest = technique_table[r.hardest].column;
    if (!json) return level + "," + scale_text(r.scale) + "," + hardest;
    return "\"difficulty\":\"" + level + "\",\"scale\":" + scale_text(r.scale) + ",\"hardest\":\"" + hardest + "\"";
}

const std::string puzzle_0 = "9............9.4.8.7.1..........7.5.5.1...2.4.2.6..........9.6.3.4.2............1";
const std::string puzzle_1 = ".....6.3.2.7.5............1.4.1.8.2...........8.7.2.9.1............3.7.5.2.9.....";
const std::string puzzle_c = ".7..1...8...9..5...8......4...3..2...2.....7...1..4...5......3...6..1...9...8..2.";

// Streams 0 and 1 of first seed 1667 (seeds 1667 and 1668, both half turns, solved at
// attempts 74823 and 1506), as generate writes them, and as it wrote them before the ladder
// (pre_*: the difficulty in the older words, no scale or hardest).
const std::string pre_header =
    "stream,seed,attempts,kind,puzzle,solution,passes,hidden_singles,naked_pairs,naked_triples,x_wing,"
    "naked_singles,rating,difficulty,score,minimal\n";
const std::string header =
    "stream,seed,attempts,kind,puzzle,solution,passes,hidden_singles,naked_pairs,naked_triples,x_wing,"
    "naked_singles,rating,difficulty,scale,hardest,score,minimal\n";
const std::string head_0 = "0,1667,74823,2," + puzzle_0 +
                           ",943582617156793428278164539839247156561938274427651983785419362314826795692375841,3,48,2,"
                           "18,3,13,singles,";
const std::string pre_row_0 = head_0 + "easy,61,yes\n";
const std::string row_0 = head_0 + ladder_part(puzzle_0) + ",61,yes\n";
const std::string json_head_0 =
    "{\"stream\":0,\"seed\":1667,\"attempts\":74823,\"kind\":2,\"puzzle\":\"" + puzzle_0 +
    "\",\"solution\":\"943582617156793428278164539839247156561938274427651983785419362314826795692375841\","
    "\"passes\":3,\"hidden_singles\":48,\"naked_pairs\":2,\"naked_triples\":18,\"x_wing\":3,"
    "\"naked_singles\":13,\"rating\":\"singles\",";
const std::string pre_json_0 = json_head_0 + "\"difficulty\":\"easy\",\"score\":61,\"minimal\":true}\n";
const std::string json_0 = json_head_0 + ladder_part(puzzle_0, true) + ",\"score\":61,\"minimal\":true}\n";
const std::string head_1 = "1,1668,1506,2," + puzzle_1 +
                           ",951826437237451689468379251749168523612593874385742196173685942896234715524917368,5,46,2,"
                           "21,2,15,triples,";
const std::string pre_row_1 = head_1 + "hard,71,yes\n";
const std::string row_1 = head_1 + ladder_part(puzzle_1) + ",71,yes\n";

// A climbed record: the method field names the climb and the filter it climbed toward.
const std::string head_c = "1,2,6230,2," + puzzle_c +
                           ",275416398463978512189532764654397281328165479791824653512749836836251947947683125,3,45,6,"
                           "19,2,16,triples,";
const std::string pre_climbed_row = head_c + "hard,73,yes,climb/2/easy-beyond\n";
const std::string climbed_row = head_c + ladder_part(puzzle_c) + ",73,yes,climb/2/easy-beyond\n";

collection_record parsed(const std::string& line) {
    collection_record r;
    std::string error;
    EXPECT_TRUE(parse_collection_line(line.substr(0, line.size() - 1), puzzle_format::csv, r, error)) << error;
    return r;
}

TEST(CollectionFormat, EveryFormatWritesTheSameFieldsAndReadsBackToTheSameBytes) {
    const collection_record r = parsed(row_0);
    EXPECT_EQ(r.stream, 0);
    EXPECT_EQ(r.seed, 1667);
    EXPECT_EQ(r.attempts, 74823u);
    EXPECT_EQ(r.profile.placed[technique_naked_singles], 13);
    EXPECT_EQ(collection_header(puzzle_format::csv), header);
    EXPECT_EQ(collection_header(puzzle_format::jsonl), "");
    EXPECT_EQ(format_collection_record(r, puzzle_format::csv), row_0);
    EXPECT_EQ(format_collection_record(r, puzzle_format::jsonl), json_0);
    EXPECT_EQ(format_collection_record(r, puzzle_format::lines), row_0.substr(15, 81) + "\n");

    const collection_record climbed = parsed(climbed_row);
    EXPECT_EQ(climbed.method, stream_method::climb);
    EXPECT_EQ(climbed.aim, (stream_filter{0x04, rating_level::singles, rating_level::beyond, false}));
    const std::string climbed_header = collection_header(puzzle_format::csv, stream_method::climb);
    EXPECT_EQ(climbed_header, header.substr(0, header.size() - 1) + ",method\n");
    const std::string climbed_json = format_collection_record(climbed, puzzle_format::jsonl);
    EXPECT_NE(climbed_json.find(",\"minimal\":true,\"method\":\"climb/2/easy-beyond\"}"), std::string::npos);

    for (const std::string& file : {header + row_0 + row_1, json_0, climbed_header + climbed_row, climbed_json}) {
        std::vector<collection_record> records;
        puzzle_format format;
        std::string error;
        ASSERT_TRUE(read_collection(file, records, format, error)) << error;
        std::string again = collection_header(format, records[0].method);
        for (const collection_record& k : records) again += format_collection_record(k, format);
        EXPECT_EQ(again, file);
    }
}

// A collection, journal line or shard written before the ladder (the difficulty in the older
// words, no scale or hardest), or before the difficulty, score and minimal fields, reads as
// the same records, the fields it lacks worked out from the puzzle, and is written again in
// the current form.
TEST(CollectionFormat, RecordsOfTheOlderShapeReadWithTheirLaterFieldsWorkedOut) {
    const auto without = [](std::string text, const std::string& part) {
        const std::size_t at = text.find(part);
        EXPECT_NE(at, std::string::npos) << part;
        return at == std::string::npos ? text : text.erase(at, part.size());
    };
    const std::string older_header = without(pre_header, ",difficulty,score,minimal");
    const std::string older_row_0 = without(pre_row_0, ",easy,61,yes");
    const std::string older_row_1 = without(pre_row_1, ",hard,71,yes");
    const std::string older_json_0 = without(pre_json_0, ",\"difficulty\":\"easy\",\"score\":61,\"minimal\":true");
    const std::string pre_climbed_header = pre_header.substr(0, pre_header.size() - 1) + ",method\n";
    const struct {
        std::string file;
        std::string written;  // the records as they are written again
        const char* older;    // the difficulty a pre-ladder record states, "" for none
    } forms[] = {
        {pre_header + pre_row_0 + pre_row_1, row_0 + row_1, "easy"},
        {pre_climbed_header + pre_climbed_row, climbed_row, "hard"},
        {pre_json_0, json_0, "easy"},
        {older_header + older_row_0 + older_row_1, row_0 + row_1, ""},
        {older_json_0, json_0, ""},
    };
    for (const auto& f : forms) {
        std::vector<collection_record> records;
        puzzle_format format;
        std::string error;
        ASSERT_TRUE(read_collection(f.file, records, format, error)) << error << "\n" << f.file;
        std::string again;
        for (const collection_record& k : records) again += format_collection_record(k, format);
        EXPECT_EQ(again, f.written);
        rating_level stated{};
        if (*f.older != '\0') {
            ASSERT_TRUE(parse_difficulty(f.older, stated));
            EXPECT_EQ(records[0].stated_difficulty, stated);
        } else {
            EXPECT_FALSE(records[0].stated_difficulty.has_value());
        }
        std::string reason;
        EXPECT_TRUE(check_collection_record(records[0], reason)) << reason;
    }

    std::vector<collection_record> records;
    puzzle_format format;
    std::string error;
    ASSERT_TRUE(read_collection(older_header + older_row_0 + older_row_1, records, format, error)) << error;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(format_collection_record(records[0], puzzle_format::csv), row_0);
    EXPECT_EQ(format_collection_record(records[1], puzzle_format::csv), row_1);
    ASSERT_TRUE(read_collection(older_json_0, records, format, error)) << error;
    EXPECT_EQ(format_collection_record(records[0], puzzle_format::jsonl), json_0);
    // jsonl written while minimal was the string "yes" or "no", not a JSON boolean.
    for (const char* stored : {"\"yes\"", "true"}) {
        std::string json = json_0;
        json.replace(json.find("true}"), 4, stored);
        ASSERT_TRUE(read_collection(json, records, format, error)) << error;
        EXPECT_TRUE(records[0].minimal);
        EXPECT_EQ(format_collection_record(records[0], puzzle_format::jsonl), json_0);
    }
    // A journal line: one record without a header.
    collection_record r;
    ASSERT_TRUE(parse_collection_line(older_row_1.substr(0, older_row_1.size() - 1), puzzle_format::csv, r, error))
        << error;
    EXPECT_EQ(format_collection_record(r, puzzle_format::csv), row_1);
}

TEST(CollectionFormat, ReadingRefusesAnythingGenerateDoesNotWrite) {
    const std::string tail = row_0.substr(row_0.find(",1667"));
    const struct {
        std::string file;
        const char* error;
    } cases[] = {
        {header + "-0" + tail, "2: bad stream '-0'"},
        {header + "00" + tail, "2: bad stream '00'"},
        {header + "0,1667,74823,5," + row_0.substr(15), "2: bad kind '5'"},
        {header + "0,1667,0,2," + row_0.substr(15), "2: bad attempts '0'"},
        {header + row_0.substr(0, 16) + "x" + row_0.substr(17), "2: bad puzzle"},
        {header + row_0.substr(0, row_0.size() - 1) + ",7\n", "2: bad method '7'"},
        {header + row_0.substr(0, row_0.size() - 1) + ",search\n", "2: bad method 'search'"},
        {header + climbed_row.substr(0, climbed_row.size() - 1) + ",7\n", "2: more than 19 fields"},
        // Each form's difficulty in its own words only; the scale with one decimal; the
        // hardest technique by its column name.
        {header + head_0 + "expert,1.5,hidden_single_line,61,yes\n", "2: bad difficulty 'expert'"},
        {header + head_0 + "Easy,1.5,hidden_single_line,61,yes\n", "2: bad difficulty 'Easy'"},
        {pre_header + head_0 + "unfair,61,yes\n", "2: bad difficulty 'unfair'"},
        {header + head_0 + "easy,15,hidden_single_line,61,yes\n", "2: bad scale '15'"},
        {header + head_0 + "easy,1.50,hidden_single_line,61,yes\n", "2: bad scale '1.50'"},
        {header + head_0 + "easy,1.5,hidden single in a line,61,yes\n", "2: bad hardest 'hidden single in a line'"},
        {json_head_0 + "\"difficulty\":\"easy\",\"scale\":\"1.5\"}\n", "1: bad scale ''"},
        {"stream,seed,attempts,kind,puzzle\n", "1: the csv header row is not the one this version writes"},
        {header + "0,1667,74823\n", "2: only 3 fields"},
        {header + row_0.substr(0, row_0.size() - 1), "2: the last line has no line end"},
        {json_0.substr(0, json_0.size() - 2) + " }\n", "1: unexpected ' }'"},
        {"{\"seed\":1667}\n", "1: expected the key \"stream\""},
        {json_0.substr(0, json_0.find("true}")) + "1}\n", "1: the value of \"minimal\" is not true or false"},
        {json_0.substr(0, json_0.find("true}")) + "\"maybe\"}\n", "1: bad minimal 'maybe'"},
        {row_0.substr(15, 81) + "\n", "1: neither the csv header row nor a jsonl record"},
    };
    for (const auto& c : cases) {
        std::vector<collection_record> records;
        puzzle_format format;
        std::string error;
        EXPECT_FALSE(read_collection(c.file, records, format, error)) << c.file;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    // A method field reads only in the form it is written in.
    for (const char* method : {"climb/2/easy-beyond/", "climb/20/easy-expert", "climb/2/Easy-expert",
                               "climb/2/hard-easy", "climb//easy-expert", "climb/2/easy-expert/min", "climb",
                               // Off the builder's layouts: a count in 17..40 as written, a pattern of 21
                               // hex digits with r9c9's three following bits clear and 17 cells or more.
                               "climb/2/easy-beyond/any/16", "climb/2/easy-beyond/any/41", "climb/2/easy-beyond/any/020",
                               "climb/2/easy-beyond/any/", "climb/2/easy-beyond/any/20/",
                               "climb/2/easy-beyond/any/20/minimal", "climb/2/easy-beyond/pattern/880082d4880895a08008",
                               "climb/2/easy-beyond/pattern/880082d4880895a080089",
                               "climb/2/easy-beyond/pattern/880082D4880895A080088",
                               "climb/0/easy-beyond/pattern/ff0000000000000000000",
                               "climb/2/easy-beyond/any/20/ladder/hard", "climb/2/easy-beyond/any/20/ladder/unfair-hard",
                               "climb/2/easy-beyond/any/20/ladder/hard-needs-guessing",
                               "climb/2/easy-beyond/any/20/ladder/Hard-hard", "climb/2/easy-beyond/ladder/hard-hard/any/20",
                               // The ladder's levels for the check: the check's own then none.
                               "climb/2/medium-beyond/any/20/levels/hard-hard", "climb/2/easy-beyond/levels/hard",
                               "climb/2/easy-beyond/any/20/levels/easy-easy/ladder/hard-hard",
                               "climb/2/easy-beyond/levels/medium-easy"}) {
        stream_method m{};
        stream_filter aim;
        EXPECT_FALSE(parse_method_text(method, m, aim)) << method;
    }
    // Each layout mode reads back to the filter it was written from.
    for (const char* method : {"climb/2/easy-beyond", "climb/3/easy-beyond/any/20", "climb/02/medium-expert/minimal/any/17",
                               "climb/2/easy-beyond/pattern/880082d4880895a080088",
                               "climb/2/easy-beyond/any/20/ladder/hard-extreme", "climb/2/easy-beyond/ladder/easy-easy",
                               "climb/3/easy-beyond/any/20/levels/hard-hard", "climb/2/easy-beyond/levels/easy-medium",
                               "climb/2/easy-beyond/minimal/pattern/880082d4880895a080088/levels/medium-extreme"}) {
        stream_method m{};
        stream_filter aim;
        ASSERT_TRUE(parse_method_text(method, m, aim)) << method;
        EXPECT_EQ(m, stream_method::climb);
        EXPECT_EQ(method_text(m, aim), method);
    }
    stream_method m{};
    stream_filter aim;
    ASSERT_TRUE(parse_method_text("climb/2/easy-beyond/pattern/880082d4880895a080088", m, aim));
    EXPECT_EQ(aim.shape.layouts, layout_mode::pattern);
    EXPECT_EQ(aim.shape.givens, 20);
    EXPECT_TRUE(pattern_has(aim.shape.cells, 0));    // r1c1
    EXPECT_TRUE(pattern_has(aim.shape.cells, 80));   // r9c9
    EXPECT_FALSE(pattern_has(aim.shape.cells, 1));
    // A text without a marker names the check's older levels; "/levels/" the ladder's, for
    // the check; "/ladder/" the ladder's, for the ladder.
    ASSERT_TRUE(parse_method_text("climb/2/hard-expert/any/20", m, aim));
    EXPECT_FALSE(counts_ladder_levels(aim));
    EXPECT_EQ(aim.min_rating, rating_level::triples);
    EXPECT_FALSE(level_counted(aim, rating_level::pairs, ladder_level::hard));
    EXPECT_TRUE(level_counted(aim, rating_level::triples, ladder_level::medium));
    ASSERT_TRUE(parse_method_text("climb/2/easy-beyond/any/20/levels/hard-hard", m, aim));
    EXPECT_TRUE(aim.ladder_levels);
    EXPECT_FALSE(aim.ladder);
    EXPECT_TRUE(level_counted(aim, rating_level::x_wing, ladder_level::hard));
    EXPECT_FALSE(level_counted(aim, rating_level::x_wing, ladder_level::medium));
    ASSERT_TRUE(parse_method_text("climb/2/easy-beyond/any/20/ladder/hard-hard", m, aim));
    EXPECT_TRUE(aim.ladder);
    EXPECT_FALSE(aim.ladder_levels);
}

TEST(CollectionCheck, FindsEachFaultOfARecord) {
    std::string reason;
    EXPECT_TRUE(check_collection_record(parsed(row_0), reason)) << reason;
    EXPECT_TRUE(check_collection_record(parsed(row_1), reason)) << reason;

    const auto with = [](auto change) {
        collection_record r = parsed(row_0);
        change(r);
        return r;
    };
    const struct {
        collection_record record;
        std::string reason;
    } cases[] = {
        // The clues of r1c1 and r9c9 are partners under the half turn, not across row 5.
        {with([](collection_record& r) { r.kind = 1; }), "the given at r1c1 breaks the top-bottom mirror pattern of kind 1: its image r9c1 holds no given"},
        // A searched record has the search's 20 givens; a climb names any other count.
        {with([](collection_record& r) { r.puzzle[0] = r.puzzle[80] = 0; }), "the puzzle has 18 givens, not 20"},
        {with([](collection_record& r) { r.puzzle[0] = 4; }), "the given at r1c1 is 4, the solution has 9 there"},
        // Two cells that are not clues swap their digits: the grid is no solution any more.
        {with([](collection_record& r) { std::swap(r.solution[1], r.solution[2]); }),
         "the solution is not the givens' only solution: it differs at r1c2"},
        // The solve check's counts, edited by hand: no order of the givens makes them.
        {with([](collection_record& r) { ++r.profile.passes; }),
         "the solve check makes passes 3, not 4, in any order the layout gives its givens"},
        {with([](collection_record& r) { ++r.profile.placed[technique_hidden_singles]; }),
         "the solve check makes hidden_singles 48, not 49, in any order the layout gives its givens"},
        // The ladder's verdict, field by field; and a record written before the ladder states
        // its difficulty in the older words, which must be the check's techniques' level.
        {with([](collection_record& r) { r.level = ladder_level::unfair; }),
         "the ladder rates the puzzle easy, not unfair as its difficulty says"},
        {with([](collection_record& r) { r.scale = static_cast<std::uint8_t>(r.scale + 1); }),
         "the puzzle's scale is " + scale_text(parsed(row_0).scale) + ", not " + scale_text(parsed(row_0).scale + 1)},
        {with([](collection_record& r) { r.hardest = tech_x_wing; }),
         "the puzzle's hardest step is " + hardest_column(ladder_rate(grid_of(puzzle_0))) + ", not x_wing"},
        {with([](collection_record& r) { r.stated_difficulty = rating_level::x_wing; }),
         "the puzzle is easy, not expert as its difficulty says"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(check_collection_record(c.record, reason));
        EXPECT_EQ(reason, c.reason);
    }

    // A puzzle that scores 69 counted in rounds, and 74 (2 naked pairs, not 1 round of them)
    // with its steps taken one at a time, as collections written before the rounds hold it:
    // both are taken, and the record is brought up to date; any other score is a fault.
    const std::string puzzle = "9.3....1.1....2.9....6......4....8.6.........3.7....2......1....6.8....9.7....5.4";
    const std::string solution = "923754618156382497784619253542193876698275341317468925839541762465827139271936584";
    collection_record golden = parsed(row_0);
    for (std::size_t i = 0; i < 81; ++i) {
        golden.puzzle[i] = static_cast<std::uint8_t>(puzzle[i] == '.' ? 0 : puzzle[i] - '0');
        golden.solution[i] = static_cast<std::uint8_t>(solution[i] - '0');
    }
    golden.rating = rating_level::pairs;
    golden.stated_difficulty = rating_level::pairs;
    // Its own counts, from its givens in row order, as its record would hold them.
    golden.profile = check_in_row_order(golden.puzzle, golden.kind, 0).profile;
    set_ladder_fields(golden);
    for (const int score : {69, 74, 73}) {
        golden.score = static_cast<std::uint16_t>(score);
        EXPECT_EQ(check_collection_record(golden, reason), score != 73) << reason;
    }
    EXPECT_EQ(reason, "the puzzle scores 69, not 73");
    update_score(golden);
    EXPECT_EQ(golden.score, 69);
}

TEST(CollectionJournal, KeepsWholeRecordsAndDropsCutOrRepeatedLines) {
    const std::string identity = "first-seed=1667 count=2 kinds=0,1,2,3 min-rating=singles shard=0/1";
    const std::string head = "clue20-tool generate journal: " + identity + "\n";
    const std::string line_0 = journal_line(parsed(row_0));
    const std::string line_1 = journal_line(parsed(row_1));
    std::string garbled = line_1;
    garbled[40] = garbled[40] == '.' ? '1' : '.';
    const struct {
        std::string bytes;
        std::vector<std::int64_t> kept;
        std::size_t dropped;
    } cases[] = {
        {head, {}, 0},
        {head + line_0 + line_1, {0, 1}, 0},
        {head + line_0 + line_1.substr(0, 100), {0}, 1},                          // cut by a crash
        {head + line_0 + line_1.substr(0, line_1.size() - 1), {0}, 1},           // no line end
        {head + garbled + line_0, {0}, 1},                                         // checksum fails
        {head + line_0 + line_0, {0}, 1},                                          // stream repeated
    };
    for (const auto& c : cases) {
        std::vector<collection_record> kept;
        std::size_t dropped = 99;
        std::string error;
        ASSERT_TRUE(read_journal(c.bytes, identity, kept, dropped, error)) << error;
        std::vector<std::int64_t> streams;
        for (const collection_record& r : kept) streams.push_back(r.stream);
        EXPECT_EQ(streams, c.kept);
        EXPECT_EQ(dropped, c.dropped);
    }

    std::vector<collection_record> kept;
    std::size_t dropped = 0;
    std::string error;
    // A run with more streams takes the journal up and grows the collection; fewer streams,
    // or any other argument changed, is another run.
    EXPECT_TRUE(read_journal(head + line_0, "first-seed=1667 count=3 kinds=0,1,2,3 min-rating=singles shard=0/1",
                             kept, dropped, error));
    EXPECT_EQ(kept.size(), 1u);
    for (const char* other : {"first-seed=1667 count=1 kinds=0,1,2,3 min-rating=singles shard=0/1",
                              "first-seed=1667 count=3 kinds=0,1,2 min-rating=singles shard=0/1",
                              "first-seed=1668 count=3 kinds=0,1,2,3 min-rating=singles shard=0/1",
                              "first-seed=1667 count=3 kinds=0,1,2,3 min-rating=singles method=climb shard=0/1"}) {
        EXPECT_FALSE(read_journal(head + line_0, other, kept, dropped, error)) << other;
        EXPECT_EQ(error, "it was left by a different run (" + identity + ")");
    }
    EXPECT_FALSE(read_journal("stream,seed\n", identity, kept, dropped, error));
}

TEST(CollectionJournal, KeepsTheLastPositionOfEachUnfinishedStream) {
    const std::string identity = "first-seed=1667 count=3 kinds=0,1,2,3 min-rating=singles shard=0/1";
    const std::string head = "clue20-tool generate journal: " + identity + "\n";
    std::string garbled = journal_position_line(2, {700, 18000});
    garbled[12] = '9';
    const std::string bytes = head + journal_position_line(0, {500, 12000}) + journal_position_line(2, {600, 15000}) +
                              journal_position_line(0, {900, 23000}) + garbled + journal_line(parsed(row_0)) +
                              journal_position_line(1, {40, 1000}).substr(0, 20);
    std::vector<collection_record> kept;
    std::size_t dropped = 0;
    std::string error;
    stream_positions positions;
    ASSERT_TRUE(read_journal(bytes, identity, kept, dropped, error, &positions)) << error;
    ASSERT_EQ(kept.size(), 1u);
    // Stream 0 has its record, so its positions are moot; the garbled and the cut line go.
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions.at(2).attempts, 600u);
    EXPECT_EQ(positions.at(2).draws, 15000u);
    EXPECT_EQ(dropped, 2u);
    std::int32_t first = 0;
    EXPECT_TRUE(journal_first_seed(bytes, first));
    EXPECT_EQ(first, 1667);
}

// A clean stop checkpoints every stream where it stands, a stream that had only just begun
// at 0 attempts: the journal writes no line for it, so the next run reads every line whole
// and says nothing of damage.
TEST(CollectionJournal, AStopBeforeAStreamsFirstAttemptLeavesNoLineToDrop) {
    scratch_folder dir;
    const std::string identity = "first-seed=5 count=3 kinds=0,1,2,3 min-rating=singles method=climb shard=0/1";
    std::vector<collection_record> kept;
    stream_positions positions;
    std::size_t dropped = 0;
    std::string error;
    {
        collection_journal journal;
        ASSERT_TRUE(journal.open(dir / "c.csv.journal", identity, kept, positions, dropped, error)) << error;
        ASSERT_TRUE(journal.append_position(0, {0, 0}, error)) << error;
        ASSERT_TRUE(journal.append_position(1, {12, 340}, error)) << error;
        ASSERT_TRUE(journal.append_position(2, {0, 0}, error)) << error;
    }
    collection_journal again;
    ASSERT_TRUE(again.open(dir / "c.csv.journal", identity, kept, positions, dropped, error)) << error;
    EXPECT_EQ(dropped, 0u);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions.at(1).attempts, 12u);
    EXPECT_EQ(positions.at(1).draws, 340u);
}

// Runs stream 0 of first seed `seed` until it returns or `limit` attempts have been made.
bool run_stream_up_to(const stream_filter& filter, std::uint64_t limit, collection_record& out, std::uint64_t& made,
                      std::int32_t seed = 1667) {
    prepare_stream_searches();
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> attempts{0};
    std::atomic<bool> returned{false};
    std::thread watcher([&] {
        while (!returned.load() && attempts.load() < limit) std::this_thread::yield();
        stop.store(true);
    });
    const bool solved = search_stream(0, seed, filter, 7, stop, attempts, out);
    returned.store(true);
    watcher.join();
    made = attempts.load();
    return solved;
}

TEST(CollectionStream, ASolveThatTheFilterDoesNotCountDoesNotEndTheStream) {
    collection_record r;
    std::uint64_t made = 0;
    ASSERT_TRUE(run_stream_up_to({all_kinds, rating_level::singles}, 100000, r, made));
    EXPECT_EQ(format_collection_record(r, puzzle_format::csv), row_0);
    EXPECT_EQ(made, 74823u);

    // The first solve is of kind 2 and rated singles; without either the stream goes on
    // past that attempt.
    const stream_filter passed_over[] = {{0x0B, rating_level::singles}, {all_kinds, rating_level::pairs}};
    for (const stream_filter& f : passed_over) {
        EXPECT_FALSE(run_stream_up_to(f, 80000, r, made));
        EXPECT_GE(made, 80000u);
    }
    ASSERT_TRUE(run_stream_up_to({0x04, rating_level::singles}, 100000, r, made));
    EXPECT_EQ(r.attempts, 74823u);

    // Seed 1668 first solves a hard puzzle at attempt 1506, and seed 129 a hard one at
    // 181808 from which the clue at r1c5 can go: a range up to medium, or asking for minimal
    // puzzles, passes over them.
    EXPECT_FALSE(run_stream_up_to({all_kinds, rating_level::singles, rating_level::pairs}, 3000, r, made, 1668));
    EXPECT_GE(made, 3000u);
    ASSERT_TRUE(run_stream_up_to({all_kinds, rating_level::singles, rating_level::beyond}, 200000, r, made, 129));
    EXPECT_EQ(r.attempts, 181808u);
    EXPECT_FALSE(r.minimal);
    EXPECT_FALSE(run_stream_up_to({all_kinds, rating_level::singles, rating_level::beyond, true}, 200000, r, made, 129));
}

TEST(CollectionStream, AStreamStoppedMidwayResumesWhereItStoodAndFindsTheSamePuzzle) {
    prepare_stream_searches();
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> attempts{0};
    stream_position stood;
    int checkpoints = 0;
    const stream_checkpoint keep = [&](const stream_position& p) {
        stood = p;
        ++checkpoints;
    };
    collection_record r;
    std::thread watcher([&] {
        while (attempts.load() < 30000) std::this_thread::yield();
        stop.store(true);
    });
    EXPECT_FALSE(search_stream(0, 1667, {}, 7, stop, attempts, r, {}, keep));
    watcher.join();
    // The stop itself leaves a checkpoint at the attempt where the stream stood.
    ASSERT_GE(checkpoints, 1);
    EXPECT_EQ(stood.attempts, attempts.load());
    EXPECT_GT(stood.draws, 25 * stood.attempts);

    // A copy: the resumed stream's own checkpoints (one a second, several on a slow machine)
    // move `stood` on.
    const stream_position from = stood;
    stop.store(false);
    std::atomic<std::uint64_t> more{0};
    ASSERT_TRUE(search_stream(0, 1667, {}, 7, stop, more, r, from, keep));
    EXPECT_EQ(format_collection_record(r, puzzle_format::csv), row_0);
    EXPECT_EQ(more.load(), 74823u - from.attempts) << "the resumed stream repeats no attempt";
}

}  // namespace

// The time left is the time until the last stream is found. With attempts that succeed
// independently, k streams side by side end, the last of them, after the mean of one times
// 1 + 1/2 + ... + 1/k; streams beyond the threads end one every mean / threads before that.
// An estimate by the mean of one stream stays put while the last stream runs on alone.
TEST(CollectionYield, TheTimeLeftIsUntilTheLastStreamEnds) {
    const struct {
        double streams_left;
        unsigned threads;
        double seconds;  // a stream takes 1000 attempts; a thread makes 100 a second: 10 s
    } cases[] = {
        {0, 2, 0},
        {1, 2, 10},           // the last stream, alone
        {2, 2, 15},           // 10 + 10/2
        {4, 2, 10 + 15},      // two end one every 5 s, then the last two side by side
        {3, 4, 10 + 5 + 10.0 / 3},
        {1, 1, 10},
        {5, 1, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.streams_left) + " streams, " + std::to_string(c.threads) + " threads");
        EXPECT_NEAR(seconds_until_last_stream(c.streams_left, c.threads, 1000, 100), c.seconds, 1e-9);
    }
    EXPECT_EQ(seconds_until_last_stream(3, 2, 1000, 0), 0) << "no rate measured yet: no estimate";
}

// A rare filter is told as rough, not left without an estimate; one that no measured puzzle
// meets says the run may never end.
TEST(CollectionYield, RareAndUnseenFiltersAreSaidPlainly) {
    stream_filter rare;
    rare.kinds = 1u << 0;
    rare.min_rating = rating_level::x_wing;
    EXPECT_NE(rare_filter_notice(rare).find("may be out by a factor of two or more"), std::string::npos)
        << rare_filter_notice(rare);
    stream_filter both_mirrors;
    both_mirrors.kinds = 1u << 3;
    EXPECT_NE(rare_filter_notice(both_mirrors).find("no puzzle of this layout kind has ever been found"),
              std::string::npos);
    EXPECT_NE(rare_filter_notice(both_mirrors).find("may never end"), std::string::npos);
    EXPECT_EQ(rare_filter_notice(stream_filter{}), "");
}
