/*
 * Brackets a search with its files: one function takes up earlier work before it, the other
 * publishes the result after it. Control goes through the journal first, since only a journal that
 * was not resumed lets an existing collection at the output be considered for growth. Both
 * functions share the caller's journal object, which has to stay open from the first to the second
 * because it holds the records until the output is written.
 */
#include "collection/run_files.h"

#include <algorithm>

#include "collection/collection_growth.h"
#include "collection/collection_journal.h"
#include "text/text.h"
#include "files/replace_file.h"

bool start_run(const run_plan& plan, const std::string& out, collection_journal& journal, run_start& start,
               std::string& error) {
    start = run_start{};
    if (!journal.open(journal_path(plan, out), run_identity(plan), start.kept, start.positions, start.dropped, error)) {
        // A climb's journal left before there was a choice of layouts names the builder's
        // layouts, no longer the default: the same command line no longer names its run.
        run_plan on_builder = plan;
        on_builder.filter.shape = climb_shape{};
        std::string bytes, ignored;
        std::vector<collection_record> records;
        std::size_t dropped = 0;
        // Only the first line of the journal is parsed again, so this tests whose journal it is
        // without reading its records. The result goes to throwaway variables, and `error` changes
        // only if the builder identity matches.
        if (error.find("left by a different run") != std::string::npos && plan.method == stream_method::climb &&
            plan.filter.shape.layouts == layout_mode::any &&
            read_bounded(journal_path(plan, out), 1 << 20, bytes) == 0 &&
            read_journal(bytes.substr(0, bytes.find('\n') + 1), run_identity(on_builder), records, dropped, ignored)) {
            error = "the journal " + journal_path(plan, out) +
                    " was left by a climb on the search's own layouts, as climbs were before --layouts: give "
                    "--layouts builder to resume it";
        }
        return false;
    }
    // The journal's lock keeps every other run off this output, so temporary files of its
    // name are what a killed run left.
    remove_stale_temporaries(journal.path());
    remove_stale_temporaries(out);
    const auto not_of_run = [&](std::int64_t stream) {
        error = "the journal " + journal.path() + " holds stream " + std::to_string(stream) + ", which is not of this run";
        return false;
    };
    // Checked before anything is appended, so a foreign record ends the start with the journal's
    // records as they were.
    for (const collection_record& r : start.kept) {
        if (!belongs_to_run(plan, r)) return not_of_run(r.stream);
    }
    for (const auto& [stream, position] : start.positions) {
        if (!stream_of_shard(plan, stream)) return not_of_run(stream);
    }
    // A resumed journal wins over the output: `grown` stays false and the collection at `out` is
    // not consulted.
    if (journal.resumed()) return true;
    switch (collection_to_grow(plan, out, start.kept, error)) {
        case output_growth::other:
            return true;
        // The journal opened above is new here, so it goes again; its removal error is dropped to
        // keep the reason already in `error`.
        case output_growth::refused: {
            std::string ignored;
            journal.remove(ignored);
            return false;
        }
        case output_growth::grow:
            for (const collection_record& r : start.kept) {
                if (!journal.append(r, error)) return false;
            }
            start.grown = true;
            return true;
    }
    return true;
}

bool finish_run(const run_plan& plan, std::vector<collection_record>& records, puzzle_format format,
                const std::string& out, collection_journal& journal, std::string& error, std::string& warning) {
    // Sorts the caller's own vector, so its order changes even if the write then fails.
    std::sort(records.begin(), records.end(),
              [](const collection_record& a, const collection_record& b) { return a.stream < b.stream; });
    std::string text = collection_header(format, plan.method);
    for (const collection_record& r : records) text += format_collection_record(r, format);
    // The write must succeed before the journal goes; a failed removal afterwards still returns
    // true.
    if (!write_file_replacing(out, text, error)) return false;
    journal.remove(warning);
    return true;
}
