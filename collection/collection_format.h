// A collection: many puzzles, one record per stream, written as csv (a header row, then one
// row a puzzle), jsonl (one object a line, the same fields) or lines (the puzzle alone).
//
// Stream j of a collection with first seed S is the search of one worker seeded with S + j
// (32-bit wrap), or a climb from that seed; its record is the first puzzle the stream's
// filter counts, so `clue20-tool replay --seed S+j --worker 0` reproduces a searched one,
// and `replay --seed S+j --method METHOD` (the record's method field) a climbed one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "puzzle/formats.h"
#include "puzzle/puzzle.h"
#include "judges/difficulty.h"
#include "judges/ladder.h"
#include "search/engine.h"

// A collection is written in one of collection_formats (puzzle/formats.h): csv, jsonl or lines.

// Layout kinds as a mask: bit k set when kind k counts.
inline constexpr std::uint8_t all_kinds = 0x0F;

// Which puzzles of a stream count: those of a layout kind in `kinds` whose rating lies from
// `min_rating` to `max_rating`, and, when `minimal_only`, whose puzzle is minimal. Another
// puzzle does not end the stream; it goes on.
struct stream_filter {
    std::uint8_t kinds = all_kinds;
    rating_level min_rating = rating_level::singles;
    rating_level max_rating = rating_level::beyond;
    bool minimal_only = false;
    bool operator==(const stream_filter&) const = default;
};

// How a stream reaches its puzzles: the exact search of clue20, or climbing over clue digits
// (collection/collection_climb.h).
enum class stream_method : std::uint8_t { search, climb };

// A climb's path depends on its filter, so a climbed record names it: "climb/KINDS/LO-HI",
// with "/minimal" when only minimal puzzles counted, e.g. "climb/2/easy-expert" (kinds as
// digits, levels as difficulty keys). A searched record is "search".
std::string method_text(stream_method method, const stream_filter& aim);
bool parse_method_text(std::string_view text, stream_method& method, stream_filter& aim);

struct collection_record {
    std::int64_t stream = 0;         // j, from 0
    std::int32_t seed = 0;           // S + j, as `replay --seed` takes it
    std::uint64_t attempts = 0;      // 1-based attempt of the stream's first counted solve
    std::uint8_t kind = 0;           // layout kind 0..3
    cell_grid puzzle = {};           // the givens
    cell_grid solution = {};         // 1..9
    solve_profile profile;           // the solve check from the clues
    rating_level rating = rating_level::singles;  // the check's techniques a person needs (judges/rating.h)
    // The human technique ladder's verdict (judges/ladder.h): the level (the difficulty
    // field), the scale in tenths and the hardest technique taken.
    ladder_level level = ladder_level::easy;
    std::uint8_t scale = 0;
    ladder_technique hardest{};
    std::uint16_t score = 0;         // difficulty score within the rating (judges/difficulty.h)
    bool minimal = false;            // no clue can be taken away with one solution kept
    // A record written before the ladder states its difficulty in the older words, a level of
    // the check's techniques (easy, medium, hard, expert, beyond): that word as read back,
    // which the record checks compare with the puzzle's rating; none for any other record.
    std::optional<rating_level> stated_difficulty;
    stream_method method = stream_method::search;  // how the stream reached it
    stream_filter aim;               // a climb's filter, which its path depends on (else unused)
};

// One field of a record: its name (the csv header and the jsonl key), whether it is text
// (quoted in jsonl), its value as written, and its reader, which takes exactly what `value`
// writes and returns false for anything else. Every format takes its fields from this
// table, in this order. The last field, "method", is written only in a collection of
// climbed puzzles, so that a searched collection is what it always was.
struct collection_column {
    const char* name;
    bool text;
    std::string (*value)(const collection_record& record);
    bool (*read)(std::string_view text, collection_record& record);
    // A yes-or-no field: "yes" or "no" in csv, true or false in jsonl. jsonl written before
    // it was a JSON boolean held the string "yes" or "no", which still reads.
    bool boolean = false;
};
std::span<const collection_column> collection_columns();

// Fields of a searched record: every field but the method.
inline constexpr std::size_t searched_column_count = 18;

// The fields of records written before the ladder, in their order: the same as above up to
// the rating, then the difficulty in the older words (read into stated_difficulty), score,
// minimal and method, without scale and hardest. The oldest records end at the rating.
std::span<const collection_column> pre_ladder_columns();
inline constexpr std::size_t pre_ladder_searched_count = 16;
inline constexpr std::size_t oldest_column_count = 13;

// Sets the record's ladder fields (level, scale, hardest) from its puzzle.
void set_ladder_fields(collection_record& record);

// What a file of the format starts with: the csv header row with its line end, or "". The
// header of a collection of climbed puzzles names the method field too.
std::string collection_header(puzzle_format format, stream_method method = stream_method::search);

// One record in the format, with its line end.
std::string format_collection_record(const collection_record& record, puzzle_format format);
