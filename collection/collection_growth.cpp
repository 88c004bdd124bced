/*
 * Decides whether a run can go on with the collection already standing at its output path, and
 * renumbers records of several runs as one. The functions that take a path read it through
 * read_output, so a missing, oversized or unparsable file looks alike to them: nothing to grow.
 * collection_first_seed and collection_method take arguments from the first record alone, while
 * collection_to_grow holds the records one by one against the full plan and stops at the first
 * misfit. join_runs touches no file and works on records in memory.
 */
#include "collection/collection_growth.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "collection/collection_check.h"
#include "collection/collection_parse.h"
#include "puzzle/puzzle_input.h"
#include "text/text.h"

namespace {

// The records of the csv or jsonl collection at `out`, with the line of the first one;
// false when there is no such collection there.
bool read_output(const std::string& out, std::vector<collection_record>& records, std::size_t& first_line) {
    struct stat st {};
    if (out == "-" || ::stat(out.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return false;
    std::string bytes, error;
    // The size is tested again after the read, so bytes beyond the limit are turned away and never
    // parsed.
    if (read_bounded(out, puzzle_input_max_bytes, bytes) != 0 || bytes.size() > puzzle_input_max_bytes) return false;
    puzzle_format format;
    if (!read_collection(bytes, records, format, error) || records.empty()) return false;
    first_line = format == puzzle_format::csv ? 2 : 1;
    return true;
}

}  // namespace

output_growth collection_to_grow(const run_plan& plan, const std::string& out, std::vector<collection_record>& kept,
                                 std::string& error) {
    kept.clear();
    std::vector<collection_record> records;
    std::size_t first_line = 0;
    if (!read_output(out, records, first_line)) return output_growth::other;
    // This pass over the first seeds comes before the other checks, so a single record of another
    // first seed makes the answer `other`, with no error set, even if an earlier record would be
    // refused.
    for (const collection_record& r : records) {
        if (first_seed_of(r) != plan.first_seed) return output_growth::other;
    }
    std::int64_t last = 0;
    // The highest stream gives the count to suggest: with streams up to 99 and a plan of 50, the
    // error asks for --count 100.
    for (const collection_record& r : records) last = std::max(last, r.stream);
    std::set<std::int64_t> streams;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const collection_record& r = records[i];
        const std::string where = out + ":" + std::to_string(first_line + i) + ": stream " + std::to_string(r.stream);
        std::string reason;
        if (r.stream >= plan.count) {
            error = where + " is past this run's " + std::to_string(plan.count) +
                    " streams, and would be lost: give --count " + std::to_string(last + 1) +
                    " or more to grow the collection, or another --out";
        } else if (!belongs_to_run(plan, r)) {
            // A climb made before there was a choice of layouts was on the builder's, which is
            // no longer the default: the same command line no longer names its run.
            run_plan on_builder = plan;
            on_builder.filter.shape = climb_shape{};
            if (plan.filter.shape.layouts != layout_mode::builder && belongs_to_run(on_builder, r)) {
                error = where + " was climbed on the search's own layouts, as climbs were before --layouts: give "
                                "--layouts builder to grow it, or another --out";
            } else {
                error = where + " is not one this run makes (it was made with other arguments): give the arguments "
                                "it was made with to grow it, or another --out";
            }
        } else if (!streams.insert(r.stream).second) {
            error = where + " appears twice";
        } else if (!check_collection_record(r, reason)) {
            error = where + ": " + reason;
        } else {
            continue;
        }
        // Reached only when a branch above has set `error`; a record that passes has already gone
        // on to the next.
        kept.clear();
        return output_growth::refused;
    }
    kept = std::move(records);
    return output_growth::grow;
}

bool collection_first_seed(const std::string& out, std::int32_t& first_seed) {
    std::vector<collection_record> records;
    std::size_t first_line = 0;
    if (!read_output(out, records, first_line)) return false;
    // On false `first_seed` keeps the caller's value.
    first_seed = first_seed_of(records.front());
    return true;
}

bool collection_method(const std::string& out, std::int32_t first_seed, stream_method& method, climb_shape& shape) {
    std::vector<collection_record> records;
    std::size_t first_line = 0;
    if (!read_output(out, records, first_line) || first_seed_of(records.front()) != first_seed) return false;
    method = records.front().method;
    shape = records.front().aim.shape;
    return true;
}

std::int32_t join_runs(std::vector<collection_record>& records) {
    if (records.empty()) return 0;
    std::vector<std::uint32_t> seeds;
    std::vector<std::uint32_t> firsts;
    for (const collection_record& r : records) {
        seeds.push_back(static_cast<std::uint32_t>(r.seed));
        firsts.push_back(static_cast<std::uint32_t>(first_seed_of(r)));
    }
    std::sort(seeds.begin(), seeds.end());
    // Where the seeds begin on the circle: after the widest gap between neighbours (the gap
    // from the last seed round to the first included).
    std::uint32_t start = seeds.front();
    // Unsigned subtraction wraps, which gives the gap round the circle: seeds 10 to 19 yield 2^32
    // - 9, wider than the inner gaps of 1, so the start stays 10.
    std::uint32_t widest = seeds.front() - seeds.back();
    for (std::size_t i = 1; i < seeds.size(); ++i) {
        if (seeds[i] - seeds[i - 1] > widest) widest = seeds[i] - seeds[i - 1], start = seeds[i];
    }
    // The first seed nearest behind that start.
    std::uint32_t base = firsts.front();
    for (const std::uint32_t f : firsts) {
        // Distances are measured backwards and wrap: from start 12, first seed 10 is 2 behind but
        // 15 is 2^32 - 3 behind, so 10 wins.
        if (start - f < start - base) base = f;
    }
    // Subtracting as 32-bit unsigned before widening keeps streams from going negative: with base
    // -2, seed 1 becomes stream 3.
    for (collection_record& r : records) r.stream = static_cast<std::int64_t>(static_cast<std::uint32_t>(r.seed) - base);
    return static_cast<std::int32_t>(base);
}
