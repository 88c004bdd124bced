// A run's files: what it takes up before it searches (the journal of a run stopped before,
// or the finished collection it grows) and the collection it writes when every stream is
// found. The rules of resuming, growing and finishing live here; `generate` keeps only its
// command line, its messages and its progress line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "collection/collection_journal.h"
#include "collection/collection_run.h"

// What a run takes up before it searches.
struct run_start {
    std::vector<collection_record> kept;  // streams found before: from the journal, or the grown output
    stream_positions positions;           // where the journal's unfinished streams stood
    std::size_t dropped = 0;              // cut or damaged journal lines
    bool grown = false;                   // `kept` came from the output, a collection this run grows
};

// Opens the journal of the run writing to `out` (journal_path) and takes up what it holds;
// when there was none, keeps the collection at `out` that this run grows (collection_to_grow),
// its records appended to the new journal so that a stop keeps them too. Removes the
// temporary files that a killed run left beside the journal and the output. False with
// `error` when the journal cannot be opened or is another run's, when it holds a stream that
// is not of this run, or when the output is a collection of this first seed that this run
// cannot take up (the new journal is then removed, and the output left as it is).
bool start_run(const run_plan& plan, const std::string& out, collection_journal& journal, run_start& start,
               std::string& error);

// Writes the records in stream order to `out` in `format` (sorting them), then removes the
// journal. False with `error` when the output cannot be written: the journal then stays, with
// every record. `warning` is set when only the journal's removal failed.
bool finish_run(const run_plan& plan, std::vector<collection_record>& records, puzzle_format format,
                const std::string& out, collection_journal& journal, std::string& error, std::string& warning);
