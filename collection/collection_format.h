// A collection: many puzzles, one record per stream, written as csv (a header row, then one
// row a puzzle), jsonl (one object a line, the same fields) or lines (the puzzle alone).
//
// Stream j of a collection with first seed S is the search of one worker seeded with S + j
// (32-bit wrap), or a climb from that seed; its record is the first puzzle the stream's
// filter counts, so `clue20-tool replay --seed S+j --worker 0` reproduces a searched one,
// and `replay --seed S+j --method METHOD` (the record's method field) a climbed one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "puzzle/formats.h"
#include "puzzle/puzzle.h"
#include "judges/difficulty.h"
#include "judges/ladder.h"
#include "judges/techniques.h"
#include "search/engine.h"

// A collection is written in one of collection_formats (puzzle/formats.h): csv, jsonl or lines.

// Layout kinds as a mask: bit k set when kind k counts.
inline constexpr std::uint8_t all_kinds = 0x0F;

// Where a climb puts its givens (collection/collection_climb.h):
//   builder  the search's own layouts, 20 givens, as every climb did at first;
//   any      any layout of the kind's orbits with `givens` givens, moved as the climb goes;
//   pattern  the cells of `cells` alone, only their digits climbed.
enum class layout_mode : std::uint8_t { builder, any, pattern };

// Given count bounds for `--givens`.
inline constexpr int min_climb_givens = 17;
inline constexpr int max_climb_givens = 40;

// The cells of a maker's pattern: bit i (i = row * 9 + column) set for a given.
using cell_pattern = std::array<std::uint64_t, 2>;

// The shape of a climb's puzzles. A searched stream, and a climb on the builder's layouts,
// keep the defaults.
struct climb_shape {
    layout_mode layouts = layout_mode::builder;
    std::uint8_t givens = 20;  // any: the count; pattern: the pattern's cells, counted
    cell_pattern cells = {};   // pattern only
    bool operator==(const climb_shape&) const = default;
};

// Whether cell i (row * 9 + column) is one of the pattern's.
inline bool pattern_has(const cell_pattern& p, int i) { return (p[static_cast<std::size_t>(i / 64)] >> (i % 64) & 1) != 0; }

// Which puzzles of a stream count: those of a layout kind in `kinds` whose rating lies from
// `min_rating` to `max_rating`, and, when `minimal_only`, whose puzzle is minimal. Another
// puzzle does not end the stream; it goes on. A climb's path depends on its `shape` too.
struct stream_filter {
    std::uint8_t kinds = all_kinds;
    rating_level min_rating = rating_level::singles;
    rating_level max_rating = rating_level::beyond;
    bool minimal_only = false;
    climb_shape shape = {};
    // A climb that the human technique ladder (judges/ladder.h) judges: its puzzles are those
    // the ladder completes, with one solution, at a level from `ladder_lo` to `ladder_hi`,
    // whether or not the search's check completes them.
    bool ladder = false;
    ladder_level ladder_lo = ladder_level::easy;
    ladder_level ladder_hi = ladder_level::extreme;
    // A run the check judges whose levels are the ladder's: its puzzles are those the check
    // completes, as ever, that the ladder rates from `ladder_lo` to `ladder_hi`; `min_rating`
    // and `max_rating` then keep their defaults. Off, with `ladder` off too, the levels are
    // `min_rating` to `max_rating`, the check's techniques, as runs made before the ladder
    // counted them.
    bool ladder_levels = false;
    bool operator==(const stream_filter&) const = default;
};

// Whether the filter counts the ladder's levels (either solver) rather than the check's.
inline bool counts_ladder_levels(const stream_filter& f) { return f.ladder || f.ladder_levels; }

// Whether a record's levels are ones the filter counts: the ladder's level, or the check's
// rating, as the filter counts them.
inline bool level_counted(const stream_filter& f, rating_level rating, ladder_level level) {
    if (counts_ladder_levels(f)) return level >= f.ladder_lo && level <= f.ladder_hi;
    return rating >= f.min_rating && rating <= f.max_rating;
}

// The pattern as 21 lower-case hex digits: the 81 cells row by row, r1c1 first, four to a
// digit, the first cell of each four its highest bit, three zero bits after r9c9 at the end.
std::string pattern_text(const cell_pattern& p);
bool parse_pattern_text(std::string_view text, cell_pattern& p);

// How a stream reaches its puzzles: the exact search of clue20, or climbing over clue digits
// (collection/collection_climb.h).
enum class stream_method : std::uint8_t { search, climb };

// A climb's path depends on its filter, so a climbed record names it: "climb/KINDS/LO-HI",
// with "/minimal" when only minimal puzzles counted, e.g. "climb/2/easy-expert" (kinds as
// digits, levels as difficulty keys); then, for a climb off the builder's layouts, "/any/N"
// (N givens) or "/pattern/HEX" (pattern_text), e.g. "climb/3/easy-beyond/any/20". A climb on
// the builder's layouts names no layout mode, as every climb's record did before there were
// others. A climb the ladder judges ends in "/ladder/LO-HI" (its levels by their keys), e.g.
// "climb/2/easy-beyond/any/20/ladder/hard-hard"; one the check judges on the ladder's levels
// ends in "/levels/LO-HI", e.g. "climb/3/easy-beyond/any/20/levels/hard-hard", its LO-HI of
// the check's levels then always "easy-beyond". A text without either marker names the
// check's levels, as every climb's did before the ladder. A searched record is "search".
std::string method_text(stream_method method, const stream_filter& aim);
bool parse_method_text(std::string_view text, stream_method& method, stream_filter& aim);

struct collection_record {
    std::int64_t stream = 0;         // j, from 0
    std::int32_t seed = 0;           // S + j, as `replay --seed` takes it
    std::uint64_t attempts = 0;      // 1-based attempt of the stream's first counted solve
    std::uint8_t kind = 0;           // layout kind 0..3, or 4 (no_symmetry_kind) for no symmetry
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

// Sets every field a record's puzzle decides, as a found puzzle's record has them: the check's
// rating and score, the ladder fields (set_ladder_fields) and minimal.
void set_rated_fields(collection_record& record);

// What a file of the format starts with: the csv header row with its line end, or "". The
// header of a collection of climbed puzzles names the method field too.
std::string collection_header(puzzle_format format, stream_method method = stream_method::search);

// One record in the format, with its line end.
std::string format_collection_record(const collection_record& record, puzzle_format format);
