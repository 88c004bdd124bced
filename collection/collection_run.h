// One collection run: which streams it searches, the seed of each, the line that names it in
// a journal, and the pool of threads that searches its streams.
//
// Stream j of a run with first seed S is worker 0 of a search cycle with base seed S + j
// (32-bit wrap), run until its first solved attempt that the run's filter counts. A run of
// shard I of K searches the streams j with j mod K = I. Threads take the next stream from a
// shared counter, each on a slot of its own, so the answer does not depend on the thread
// count; records are found in any order and belong in stream order.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "collection/collection_format.h"
#include "collection/collection_journal.h"
#include "collection/collection_stream.h"

// Seeds are 32 bits and wrap around, so a run holds at most 2^32 distinct streams.
inline constexpr std::int64_t max_stream_count = std::int64_t{1} << 32;

// Which repeats a run replaces: none, the same puzzle, or the same puzzle in another form
// (rows, columns or digits exchanged; puzzle/canonical_form.h).
enum class distinct_rule : std::uint8_t { none, exact, equivalent };

// What a run is: its streams, how they find puzzles and which of them count.
struct run_plan {
    std::int64_t count = 0;  // streams 0 to count - 1, over all shards
    std::int32_t first_seed = 1;
    std::int64_t shard = 0, shards = 1;
    stream_filter filter;
    stream_method method = stream_method::search;
    distinct_rule distinct = distinct_rule::none;
};

// Runs stream j of the plan by its method on slot w from `from`, as the run does: true with
// `out` at the stream's first counted puzzle from there and `next` where it goes on from;
// false once `stop` is raised. `made` counts the attempts (or checks) made.
bool run_stream(const run_plan& plan, std::int64_t j, std::uint8_t w, const std::atomic<bool>& stop,
                std::atomic<std::uint64_t>& made, collection_record& out, const stream_position& from,
                const stream_checkpoint& checkpoint, stream_position* next);

// The seed of stream j, and the first seed that a record's seed and stream imply (its
// inverse, by which shards are told apart).
std::int32_t stream_seed(const run_plan& plan, std::int64_t j);
std::int32_t first_seed_of(const collection_record& record);

// The streams of this shard: j = shard + k * shards for k from 0 to shard_size - 1.
std::int64_t shard_size(const run_plan& plan);
std::int64_t shard_stream(const run_plan& plan, std::int64_t k);
bool stream_of_shard(const run_plan& plan, std::int64_t j);

// Whether a record (from a journal) is one that this run could have made.
bool belongs_to_run(const run_plan& plan, const collection_record& record);

// The layout kinds of a mask as "0,2".
std::string kinds_text(std::uint8_t kinds);

// The line that names the run in its journal header: a journal resumes only the run it
// names.
std::string run_identity(const run_plan& plan);

// The method and the climb's layouts that a journal's header line (run_identity) names: a
// climb when it says method=climb, else the search; on any layout with N givens when it says
// layouts=any givens=N, else on the builder's layouts. False for a count that no climb takes.
bool identity_method(std::string_view line, stream_method& method, climb_shape& shape);

// Where the journal of a run writing to `out` lives: beside the file the output's links lead
// to, named after it; for standard output ("-") or a device, in the working folder, named
// after the run.
std::string journal_path(const run_plan& plan, const std::string& out);

// Whether `journal` is the one beside the output `out` (not one named after the run).
bool journal_beside(const std::string& journal, const std::string& out);

// Repeats in a row after which settling gives a stream up.
inline constexpr int settle_patience = 100;

// Where a run stands, as its progress report shows it.
struct run_progress {
    std::size_t found = 0;  // records, those from the journal included
    std::uint64_t attempts = 0;  // this process's own
    double seconds = 0;          // since the run was set up
    unsigned searching = 0;      // streams being searched now, one a thread
    // Seconds that threads spent searching, summed over the threads: attempts / busy_seconds
    // is what one thread makes a second, whether or not every thread has a stream left.
    double busy_seconds = 0;
};

// How settling repeats ended: every repeat replaced, stopped by a signal, or given up on a
// stream that found only repeats.
enum class settle_status : std::uint8_t { settled, stopped, gave_up };
struct settle_result {
    settle_status status = settle_status::settled;
    int replaced = 0;  // streams that went on to a puzzle no earlier stream holds
};

// The streams of one run searched by a pool of threads, each on a slot of its own; every
// record found is appended to the journal before it counts.
class collection_run {
public:
    // `kept` and `positions` are what the journal gave back: streams found before, and where
    // unfinished streams stood.
    collection_run(const run_plan& plan, unsigned threads, collection_journal& journal,
                   std::vector<collection_record> kept, stream_positions positions);

    // Searches every stream not yet found until all are found, `signal` turns non-zero or a
    // journal write fails. `tick` is called on this thread about every 50 ms while the
    // threads run. Returns the signal that stopped the search, or 0: a signal that was raised
    // before the call stops the run before any attempt, and one after the last stream was
    // found is not looked at.
    int run(const std::atomic<int>& signal, const std::function<void()>& tick);

    // With the plan's distinct rule, goes through the records in stream order and replaces
    // each whose puzzle an earlier stream's record already holds by its stream's next puzzle
    // that none holds, so that the outcome is the same on any thread count. Call after run()
    // found every stream. Says how it ended and how many streams it replaced: it stops early
    // when `signal` turns non-zero, and gives up, with `error()` set, when a stream gives only
    // repeats `settle_patience` times in a row.
    settle_result settle_repeats(const std::atomic<int>& signal);

    // The first journal write that failed, or "".
    const std::string& error() const { return error_; }
    // Records from the journal, and all records: call found() only after run().
    std::size_t kept() const { return kept_; }
    std::vector<collection_record>& found() { return found_; }
    run_progress progress();

private:
    void work(unsigned t);
    void fail(const std::string& error);
    std::uint64_t attempts() const;

    // Attempts of one thread, on a cache line of its own.
    struct alignas(64) attempt_counter {
        std::atomic<std::uint64_t> value{0};
    };

    const run_plan plan_;
    const unsigned threads_;
    collection_journal& journal_;
    std::vector<collection_record> found_;
    std::set<std::int64_t> done_;       // streams found before this run; read-only while threads run
    const stream_positions positions_;  // where unfinished streams stood; read-only too
    std::size_t kept_ = 0;
    std::vector<attempt_counter> counters_;
    std::atomic<std::int64_t> next_{0};
    std::atomic<unsigned> running_{0};
    std::atomic<unsigned> searching_{0};  // threads inside a stream's search
    std::atomic<double> busy_seconds_{0};  // written by the thread that calls run()
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string error_;
    std::chrono::steady_clock::time_point start_;
};
