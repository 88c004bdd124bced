// clue20-tool merge: one collection from the parts that shards of a run wrote, checked
// record by record and written in stream order, as one machine would have written it.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "collection/collection_check.h"
#include "collection/collection_format.h"
#include "collection/collection_growth.h"
#include "collection/collection_parse.h"
#include "collection/collection_run.h"
#include "puzzle/puzzle_input.h"
#include "text/text.h"
#include "puzzle/result_reader.h"
#include "files/replace_file.h"
#include "tools/command_output.h"
#include "tools/commands.h"
#include "text/text.h"

const option_def merge_option_table[] = {
    // Every stream from 0 to N-1 must be there.
    shared_option::defaulting(shared_option::count, 0, "up to the last found"),
    shared_option::made(shared_option::defaulting_text(shared_option::format, "the format of the first part"),
                        [] { return format_list(collection_formats); }),
    shared_option::noted(shared_option::quiet, "no summary line"),
};
constinit const std::span<const option_def> merge_options = merge_option_table;

namespace {

// Where a record came from, for messages.
struct record_origin {
    std::string part;
    // Counted from 1 in the part, including a csv header.
    std::size_t line;
};

// Gives "part:line", such as a.csv:2 for the first record of a csv part.
std::string where(const record_origin& o) { return printable(o.part) + ":" + std::to_string(o.line); }

// A part that cannot be read, a folder, or one that holds nothing at all (an empty file,
// /dev/null) is an error: merging nothing from it would hide a shard that never ran.
bool load_part(const std::string& path, std::string& bytes, std::string& error) {
    const int err = read_bounded(path, puzzle_input_max_bytes, bytes);
    if (err != 0) {
        error = "cannot read the part " + path + ": " + std::strerror(err);
        return false;
    }
    // Tested apart from read errors; a part of exactly puzzle_input_max_bytes passes. The shift by
    // 20 turns bytes into whole MiB for the message.
    if (bytes.size() > puzzle_input_max_bytes) {
        error = "the part " + path + " is larger than " + std::to_string(puzzle_input_max_bytes >> 20) + " MiB";
        return false;
    }
    if (bytes.empty()) {
        error = "the part " + path + " is empty";
        return false;
    }
    return true;
}

// Prints the message and hands back the status, so a caller can report and leave in one return.
// The default status is for trouble with the files or the set of parts; a record that fails its
// own check passes exit_puzzle_failed instead.
int refuse(const std::string& message, int status = exit_trouble) {
    std::fprintf(stderr, "clue20-tool merge: %s\n", message.c_str());
    return status;
}

}  // namespace

int run_merge(const command_def&, const parsed_args& args) {
    if (args.positional.size() < 2) throw usage_error{"needs the output file and at least one part"};
    const std::string out = args.positional[0];
    if (out.empty()) throw usage_error{"the output file needs a name"};
    const std::int64_t count = integer_option(args, "--count");
    puzzle_format format = format_option(args, "--format", collection_formats, puzzle_format::csv, "takes");
    bool format_known = args.has("--format");

    // Before any work: an output that cannot take the collection, or that is one of the
    // parts under any name, is refused now.
    output_target target;
    std::string target_error;
    if (!target.check(out, target_error, {args.positional.begin() + 1, args.positional.end()})) {
        return refuse(printable(target_error));
    }

    // Every part's records, where each came from, and the first seed of the run that made it.
    std::vector<collection_record> all;
    std::vector<record_origin> origins;
    std::vector<std::int32_t> first_seeds;
    for (std::size_t p = 1; p < args.positional.size(); ++p) {
        const std::string& part = args.positional[p];
        std::string bytes, error;
        std::vector<collection_record> records;
        puzzle_format part_format;
        if (!load_part(part, bytes, error)) return refuse(printable(error));
        if (!read_collection(bytes, records, part_format, error)) return refuse(printable(part) + ":" + error);
        if (!format_known && !records.empty()) format = part_format, format_known = true;
        const std::size_t header_lines = part_format == puzzle_format::csv ? 1 : 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            origins.push_back({part, i + 1 + header_lines});
            first_seeds.push_back(first_seed_of(records[i]));
            all.push_back(records[i]);
        }
    }
    // Runs with consecutive first seeds are streams of one run; the parts of one run keep
    // their streams.
    const std::int32_t first_seed = join_runs(all);
    std::map<std::int64_t, std::size_t> by_stream;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const collection_record& r = all[i];
        const record_origin& origin = origins[i];
        std::string reason;
        if (!check_collection_record(r, reason)) {
            return refuse(where(origin) + ": stream " + std::to_string(r.stream) + ": " + reason, exit_puzzle_failed);
        }
        update_score(all[i]);
        if (count != 0 && r.stream >= count) {
            return refuse(where(origin) + ": stream " + std::to_string(r.stream) + " (seed " + std::to_string(r.seed) +
                          ") is past the run's " + std::to_string(count) + " streams from first seed " +
                          std::to_string(first_seed));
        }
        if (!by_stream.empty() && (r.method != all[by_stream.begin()->second].method ||
                                   r.aim != all[by_stream.begin()->second].aim)) {
            const std::size_t other = by_stream.begin()->second;
            return refuse(where(origin) + ": stream " + std::to_string(r.stream) + " was made by " +
                          method_text(r.method, r.aim) + ", but " + where(origins[other]) + " by " +
                          method_text(all[other].method, all[other].aim) + ": the parts are of different runs");
        }
        const auto [it, fresh] = by_stream.try_emplace(r.stream, i);
        if (fresh) continue;
        const std::size_t earlier = it->second;
        if (first_seeds[earlier] != first_seeds[i]) {
            return refuse("the runs with first seeds " + std::to_string(first_seeds[earlier]) + " and " +
                          std::to_string(first_seeds[i]) + " overlap: seed " + std::to_string(r.seed) + " is stream " +
                          std::to_string(static_cast<std::uint32_t>(all[earlier].seed) - static_cast<std::uint32_t>(first_seeds[earlier])) + " of one (" +
                          where(origins[earlier]) + ") and stream " +
                          std::to_string(static_cast<std::uint32_t>(r.seed) - static_cast<std::uint32_t>(first_seeds[i])) +
                          " of the other (" + where(origin) + ")");
        }
        return refuse("stream " + std::to_string(r.stream) + " appears twice: " + where(origins[earlier]) + " and " +
                      where(origin));
    }
    if (by_stream.empty()) return refuse("the parts hold no records");
    const std::int64_t streams = count != 0 ? count : by_stream.rbegin()->first + 1;
    if (static_cast<std::int64_t>(by_stream.size()) != streams) {
        std::int64_t missing = -1;
        for (std::int64_t j = 0; missing < 0; ++j) {
            if (by_stream.count(j) == 0) missing = j;
        }
        const std::int64_t absent = streams - static_cast<std::int64_t>(by_stream.size());
        return refuse("stream " + std::to_string(missing) + " is missing" +
                      (absent == 1 ? ": no part holds it (the run has " + counted(streams, "stream", "streams") + ")"
                                   : ", and " + std::to_string(absent - 1) + " more of the run's " +
                                         counted(streams, "stream", "streams") + ": no part holds them"));
    }

    std::string text = collection_header(format, all[by_stream.begin()->second].method);
    for (const auto& [j, i] : by_stream) text += format_collection_record(all[i], format);
    std::string error;
    if (!write_file_replacing(out, text, error)) return refuse(printable(error));
    if (args.has("--quiet")) return exit_ok;
    std::fprintf(stderr, "merged %s from %s into %s",
                 counted(static_cast<long long>(by_stream.size()), "puzzle", "puzzles").c_str(),
                 counted(static_cast<long long>(args.positional.size() - 1), "part", "parts").c_str(),
                 printable(out).c_str());
    // The runs in the order their streams come, named as "5, 8 and 11".
    std::map<std::uint32_t, std::int32_t> runs;
    for (const std::int32_t f : first_seeds) {
        runs[static_cast<std::uint32_t>(f) - static_cast<std::uint32_t>(first_seed)] = f;
    }
    if (runs.size() > 1) {
        std::string seeds;
        std::size_t named = 0;
        for (const auto& [offset, f] : runs) {
            seeds += (named == 0 ? "" : ++named == runs.size() ? " and " : ", ") + std::to_string(f);
            if (named == 0) named = 1;
        }
        std::fprintf(stderr, ", the runs with first seeds %s joined as one from first seed %d", seeds.c_str(),
                     first_seed);
    }
    if (count == 0) {
        // Streams past the last one found leave no trace in the parts: only the run's count
        // tells that the end of the run is there.
        const std::int64_t last = streams - 1;
        const std::string held = last == 0 ? "stream 0" : "streams 0 to " + std::to_string(last);
        std::fprintf(stderr, ", %s; without --count it cannot know whether streams past %lld are missing "
                     "(give the run's --count to check)", held.c_str(), static_cast<long long>(last));
    }
    std::fputs("\n", stderr);
    return exit_ok;
}
