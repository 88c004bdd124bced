// A collection: many puzzles, one record per stream, written as csv (a header row, then one
// row a puzzle), jsonl (one object a line, the same fields) or lines (the puzzle alone).
//
// Stream j of a collection with first seed S is the search of one worker seeded with S + j
// (32-bit wrap); its record is that search's first solved attempt, so `clue20-tool replay
// --seed S+j --worker 0` reproduces it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "puzzle/formats.h"
#include "puzzle/puzzle.h"
#include "judges/difficulty.h"
#include "search/engine.h"

// A collection is written in one of collection_formats (puzzle/formats.h): csv, jsonl or lines.

struct collection_record {
    std::int64_t stream = 0;         // j, from 0
    std::int32_t seed = 0;           // S + j, as `replay --seed` takes it
    std::uint64_t attempts = 0;      // 1-based attempt of the stream's first counted solve
    std::uint8_t kind = 0;           // layout kind 0..3
    cell_grid puzzle = {};           // the givens
    cell_grid solution = {};         // 1..9
    solve_profile profile;           // the solve check from the clues
    rating_level rating = rating_level::singles;  // what a person needs (judges/rating.h)
    std::uint16_t score = 0;         // difficulty score within the level (judges/difficulty.h)
    bool minimal = false;            // no clue can be taken away with one solution kept
};

// One field of a record: its name (the csv header and the jsonl key), whether it is text
// (quoted in jsonl), its value as written, and its reader, which takes exactly what `value`
// writes and returns false for anything else. Every format takes its fields from this
// table, in this order.
struct collection_column {
    const char* name;
    bool text;
    std::string (*value)(const collection_record& record);
    bool (*read)(std::string_view text, collection_record& record);
};
std::span<const collection_column> collection_columns();

// What a file of the format starts with: the csv header row with its line end, or "".
std::string collection_header(puzzle_format format);

// One record in the format, with its line end.
std::string format_collection_record(const collection_record& record, puzzle_format format);
