// Reading collections back: one record line, or a whole csv or jsonl collection. Strict: a
// record is read only in exactly the form that format_collection_record writes, so reading
// and writing again gives the same bytes. The one other form taken is that of the records
// written before the difficulty, score and minimal fields, which end at the rating: those
// fields are then worked out from the puzzle, so that older journals and shards still serve.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "collection/collection_format.h"

// Reads one csv row or jsonl object (without its line end). On failure `error` says what
// is wrong, without a line number.
bool parse_collection_line(std::string_view line, puzzle_format format, collection_record& out,
                           std::string& error);

// Reads a whole csv (header row first) or jsonl collection, recognised from its first
// line; an empty file is an empty collection. Every line must end with "\n". `lines`
// files are refused: they carry no stream numbers. On failure `error` is "LINE: reason".
bool read_collection(std::string_view bytes, std::vector<collection_record>& out, puzzle_format& format,
                     std::string& error);
