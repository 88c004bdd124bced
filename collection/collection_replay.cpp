#include "collection/collection_replay.h"

#include <atomic>
#include <thread>

#include "collection/collection_check.h"
#include "collection/collection_climb.h"
#include "collection/collection_run.h"
#include "collection/collection_stream.h"
#include "search/engine.h"

namespace {

// The fields of a csv row, split at its commas (no collection field holds one).
std::vector<std::string> fields_of(const std::string& row) {
    std::vector<std::string> fields(1);
    for (const char ch : row) {
        if (ch == ',') {
            fields.emplace_back();
        } else if (ch != '\n') {
            fields.back() += ch;
        }
    }
    return fields;
}

// The columns in which two records differ, named from the header: "" when none does.
std::string column_difference(const collection_record& replayed, const collection_record& stated) {
    const std::vector<std::string> names = fields_of(collection_header(puzzle_format::csv, stated.method));
    const std::vector<std::string> a = fields_of(format_collection_record(replayed, puzzle_format::csv));
    const std::vector<std::string> b = fields_of(format_collection_record(stated, puzzle_format::csv));
    std::string said;
    for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
        if (a[k] == b[k]) continue;
        const std::string name = k < names.size() ? names[k] : "column " + std::to_string(k + 1);
        // Puzzles and solutions are long: their cells are not repeated, only named.
        const bool grid = a[k].size() > 20;
        said += std::string(said.empty() ? "the replay differs in " : "; ") + name +
                (grid ? "" : " (the replay has " + a[k] + ", the record " + b[k] + ")");
    }
    return said;
}

// A searched record: the stream's worker run to attempt `record.attempts` on slot w, as
// search_stream runs it, and the solved attempt there made a record as it makes one.
std::string replay_search(const collection_record& record, std::uint8_t w, collection_record& out) {
    seed_stream(worker_seed(record.seed, 0), 0, w);
    attempt_outcome outcome = outcome_stuck;
    // Bounded by the record's own count: a replay makes exactly that many attempts.
    for (std::uint64_t n = 1; n <= record.attempts; ++n) outcome = run_stream_attempt(w);
    if (outcome != outcome_solved || !valid_solution(view_attempt(w).grid)) {
        return "the stream solves no puzzle at attempt " + std::to_string(record.attempts);
    }
    out.stream = record.stream;
    out.seed = record.seed;
    out.attempts = record.attempts;
    record_solved_attempt(w, out);
    return "";
}

// A climbed record: the climb of its seed and aim, puzzle after puzzle, up to the one found
// at check `record.attempts`.
std::string replay_climb(const collection_record& record, std::uint8_t w, collection_record& out) {
    const std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> checks{0};
    stream_position from;
    for (;;) {
        climb_outcome how;
        climb_stream(record.stream, record.seed, record.aim, w, stop, checks, out, &how, from);
        if (out.attempts >= record.attempts) break;
        from = how.next;
    }
    if (out.attempts != record.attempts) {
        return "the climb finds no puzzle at check " + std::to_string(record.attempts) + ": it finds one at " +
               std::to_string(out.attempts);
    }
    return "";
}

}  // namespace

std::string replay_difference(const collection_record& record, std::uint8_t w) {
    collection_record replayed;
    const std::string missing = record.method == stream_method::climb ? replay_climb(record, w, replayed)
                                                                      : replay_search(record, w, replayed);
    if (!missing.empty()) return missing;
    collection_record stated = record;
    // The score is judged by the record checks, which also take the older form.
    update_score(stated);
    return column_difference(replayed, stated);
}

std::vector<std::string> replay_differences(const std::vector<collection_record>& records, unsigned threads) {
    std::vector<std::string> differences(records.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&](std::uint8_t w) {
        for (std::size_t i; (i = next.fetch_add(1)) < records.size();) differences[i] = replay_difference(records[i], w);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work, static_cast<std::uint8_t>(t));
    for (std::thread& t : pool) t.join();
    return differences;
}
