/*
 * Turns a plan into stream numbers and seeds, searches those streams on a pool of threads, and
 * then swaps repeated puzzles for new ones. The free functions are pure arithmetic and text that
 * tie a record or a journal to its plan. In the class, run() starts workers that claim streams
 * from a shared counter, journal each record and then add it to the shared list under the mutex,
 * while the calling thread measures time and passes a signal on as the stop flag. settle_repeats()
 * works on that list without locking, so it must come after run() has joined its threads.
 */
#include "collection/collection_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <thread>
#include <unordered_set>

#include "collection/collection_climb.h"
#include "files/replace_file.h"
#include "puzzle/canonical_form.h"
#include "text/text.h"

// The sum is made in unsigned arithmetic because signed overflow is undefined: with first seed
// 2147483647, stream 1 gets seed -2147483648.
std::int32_t stream_seed(const run_plan& plan, std::int64_t j) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(plan.first_seed) + static_cast<std::uint32_t>(j));
}

std::int32_t first_seed_of(const collection_record& record) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(record.seed) -
                                     static_cast<std::uint32_t>(record.stream));
}

// Counts the j below count that leave this shard's remainder: for 10 streams in 3 shards, shard 0
// has 9 / 3 + 1 = 4 (0, 3, 6, 9) and shard 2 has 7 / 3 + 1 = 3. The guard is needed because
// division truncates toward zero: count 2 and shard 2 would give -1 / 3 + 1 = 1 instead of 0.
std::int64_t shard_size(const run_plan& plan) {
    return plan.count <= plan.shard ? 0 : (plan.count - plan.shard - 1) / plan.shards + 1;
}

std::int64_t shard_stream(const run_plan& plan, std::int64_t k) { return plan.shard + k * plan.shards; }

bool stream_of_shard(const run_plan& plan, std::int64_t j) {
    // The lower bound matters as much as the upper one: -3 % 3 is 0, so without it a negative
    // stream would pass for shard 0.
    return j >= 0 && j < plan.count && j % plan.shards == plan.shard;
}

bool run_stream(const run_plan& plan, std::int64_t j, std::uint8_t w, const std::atomic<bool>& stop,
                std::atomic<std::uint64_t>& made, collection_record& out, const stream_position& from,
                const stream_checkpoint& checkpoint, stream_position* next) {
    if (plan.method == stream_method::search) {
        return search_stream(j, stream_seed(plan, j), plan.filter, w, stop, made, out, from, checkpoint, next);
    }
    climb_outcome how;
    if (!climb_stream(j, stream_seed(plan, j), plan.filter, w, stop, made, out, &how, from, checkpoint)) return false;
    // A climb reports where it goes on through its outcome, so the position is copied out here;
    // `next` may be null, and stays untouched when the climb is stopped.
    if (next) *next = how.next;
    return true;
}

// The aim is compared for climbs only, since a climb depends on what it aims at; a search record
// has to match just the method. The seed test refuses a record of the same stream number from a
// run with another first seed.
bool belongs_to_run(const run_plan& plan, const collection_record& r) {
    return r.method == plan.method && (r.method == stream_method::search || r.aim == plan.filter) &&
           stream_of_shard(plan, r.stream) && r.seed == stream_seed(plan, r.stream) &&
           (plan.filter.kinds >> r.kind & 1) != 0 && level_counted(plan.filter, r.rating, r.level) &&
           (r.minimal || !plan.filter.minimal_only);
}

// Lists the set bits among the lowest four in rising order: mask 5 gives "0,2", and mask 0 gives
// an empty text.
std::string kinds_text(std::uint8_t kinds) {
    std::string text;
    for (int k = 0; k < 4; ++k) {
        if ((kinds >> k & 1) == 0) continue;
        if (!text.empty()) text += ',';
        text += static_cast<char>('0' + k);
    }
    return text;
}

namespace {

// A climb's shape in the run's identity: nothing on the builder's layouts, so that a journal
// of a run made before there were other layouts still resumes.
std::string shape_identity(const climb_shape& shape) {
    switch (shape.layouts) {
        case layout_mode::builder: return "";
        case layout_mode::any: return " layouts=any givens=" + std::to_string(shape.givens);
        case layout_mode::pattern: return " pattern=" + pattern_text(shape.cells);
    }
    return "";
}

}  // namespace

// Every optional part brings its own leading space, and the shard part always comes last, so "
// method=climb" is followed by a space, which identity_method relies on. Changing the wording or
// order of a part would keep existing journals from matching their run. The thread count and the
// distinct rule are not named, so a journal resumes under other values of both.
std::string run_identity(const run_plan& plan) {
    const stream_filter& f = plan.filter;
    return "first-seed=" + std::to_string(plan.first_seed) + " count=" + std::to_string(plan.count) +
           " kinds=" + kinds_text(f.kinds) + " min-rating=" + rating_name(f.min_rating) +
           // Said only when asked for, so that a journal of a run without them still resumes.
           (f.max_rating != rating_level::beyond ? std::string(" max-rating=") + rating_name(f.max_rating)
                                                 : std::string()) +
           (f.minimal_only ? " minimal" : "") + (plan.method == stream_method::climb ? " method=climb" : "") + shape_identity(f.shape) +
           (f.ladder ? std::string(" solver=ladder levels=") + ladder_level_key(f.ladder_lo) + "-" +
                           ladder_level_key(f.ladder_hi)
                     : std::string()) +
           // A run the check judges on the ladder's levels: "min-rating=singles" (the check's
           // levels, none) is followed by them, which no run made before the ladder names.
           (f.ladder_levels && !f.ladder ? std::string(" levels=") + ladder_level_key(f.ladder_lo) + "-" +
                                               ladder_level_key(f.ladder_hi)
                                         : std::string()) +
           " shard=" + std::to_string(plan.shard) + "/" + std::to_string(plan.shards);
}

bool identity_method(std::string_view line, stream_method& method, climb_shape& shape) {
    method = line.find(" method=climb ") != std::string_view::npos ? stream_method::climb : stream_method::search;
    shape = climb_shape{};
    constexpr std::string_view any = " layouts=any givens=";
    const std::size_t at = line.find(any);
    if (at == std::string_view::npos) return true;
    const std::string_view rest = line.substr(at + any.size());
    std::int64_t givens = 0;
    // The count runs up to the next space, or to the end of the line when there is none. The range
    // is checked before the value is narrowed to 8 bits below.
    if (!parse_decimal(rest.substr(0, rest.find(' ')), min_climb_givens, max_climb_givens, givens)) return false;
    shape.layouts = layout_mode::any;
    shape.givens = static_cast<std::uint8_t>(givens);
    return true;
}

std::string journal_path(const run_plan& plan, const std::string& out) {
    struct stat info {};
    // An output that does not exist yet counts as a plain file, so its journal goes beside it; an
    // existing one that is not a regular file, such as /dev/null, gets the journal in the working
    // folder.
    const bool beside = out != "-" && (::stat(out.c_str(), &info) != 0 || S_ISREG(info.st_mode));
    // Named from the file the output's links lead to, so that every name of it shares one
    // journal and one lock.
    if (beside) return output_real_name(out) + ".journal";
    std::string name = "clue20-generate-" + std::to_string(plan.first_seed) + "-" + std::to_string(plan.count);
    // The shard is part of the name so that shards run in one folder do not share a journal: first
    // seed 7, count 100, shard 1 of 4 gives clue20-generate-7-100-shard-1-of-4.journal.
    if (plan.shards > 1) name += "-shard-" + std::to_string(plan.shard) + "-of-" + std::to_string(plan.shards);
    return name + ".journal";
}

bool journal_beside(const std::string& journal, const std::string& out) {
    return journal == output_real_name(out) + ".journal";
}

collection_run::collection_run(const run_plan& plan, unsigned threads, collection_journal& journal,
                               std::vector<collection_record> kept, stream_positions positions)
    : plan_(plan), threads_(threads), journal_(journal), found_(std::move(kept)), positions_(std::move(positions)),
      counters_(threads), start_(std::chrono::steady_clock::now()) {
    // Reads found_, not `kept`, which has been moved from by now.
    for (const collection_record& r : found_) done_.insert(r.stream);
    kept_ = found_.size();
}

int collection_run::run(const std::atomic<int>& signal, const std::function<void()>& tick) {
    const std::int64_t wanted = shard_size(plan_);
    // No more threads than streams left: 12 wanted with 9 kept starts at most 3. With none left
    // the pool stays empty and the loop below is skipped.
    const auto threads =
        static_cast<unsigned>(std::min<std::int64_t>(threads_, wanted - static_cast<std::int64_t>(kept_)));
    prepare_stream_searches();
    int signo = signal.load();
    if (signo != 0) stop_.store(true);
    std::vector<std::thread> pool;
    // Set before any thread starts: each worker subtracts one when it ends, so a later store could
    // overwrite those decrements and the loop below would never see 0.
    running_.store(threads);
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back([this, t] { work(t); });
    auto last = std::chrono::steady_clock::now();
    while (running_.load() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Thread time spent searching, counted by the threads that search in each interval.
        const auto now = std::chrono::steady_clock::now();
        // With 3 threads searching, an interval of 50 ms adds 0.15 s. A separate load and store
        // are enough, as only this thread writes the value.
        busy_seconds_.store(busy_seconds_.load() +
                            std::chrono::duration<double>(now - last).count() * searching_.load());
        last = now;
        if (signo == 0 && (signo = signal.load()) != 0) stop_.store(true);
        if (tick) tick();
    }
    for (std::thread& t : pool) t.join();
    return signo;
}

void collection_run::work(unsigned t) {
    const auto w = static_cast<std::uint8_t>(t);
    const std::int64_t wanted = shard_size(plan_);
    while (!stop_.load()) {
        const std::int64_t k = next_.fetch_add(1);
        if (k >= wanted) break;
        const std::int64_t j = shard_stream(plan_, k);
        // Read without the lock, which holds only as long as nothing adds to done_ while workers
        // run.
        if (done_.count(j) != 0) continue;
        const auto at = positions_.find(j);
        const stream_position from = at == positions_.end() ? stream_position{} : at->second;
        const auto checkpoint = [this, j](const stream_position& p) {
            std::string error;
            // A failed write raises the stop flag, which the search running here also watches, so
            // it ends through its normal stop path.
            if (!journal_.append_position(j, p, error)) fail(error);
        };
        collection_record record;
        searching_.fetch_add(1);
        const bool solved = run_stream(plan_, j, w, stop_, counters_[t].value, record, from, checkpoint, nullptr);
        searching_.fetch_sub(1);
        if (!solved) break;
        std::string error;
        // Journal first, list second: a process that ends between the two has the record on file
        // for the next run. fail() locks the mutex itself, so it must be called before the lock
        // below is taken.
        if (!journal_.append(record, error)) {
            fail(error);
            break;
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        found_.push_back(record);
    }
    running_.fetch_sub(1);
}

// A journal write failed: the run stops, since what it finds could not be kept.
void collection_run::fail(const std::string& error) {
    // Only the first error is kept, as other threads may fail in turn before they notice the stop
    // flag.
    const std::lock_guard<std::mutex> lock(mutex_);
    if (error_.empty()) error_ = error;
    stop_.store(true);
}

std::uint64_t collection_run::attempts() const {
    std::uint64_t total = 0;
    // Relaxed order is enough: the sum is only a count for reports, and no other data is read on
    // the strength of it.
    for (const attempt_counter& c : counters_) total += c.value.load(std::memory_order_relaxed);
    return total;
}

run_progress collection_run::progress() {
    run_progress p;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        p.found = found_.size();
    }
    p.attempts = attempts();
    p.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    p.searching = searching_.load();
    p.busy_seconds = busy_seconds_.load();
    return p;
}

namespace {

// What two puzzles share when they count as repeats under the rule.
std::string repeat_key(const cell_grid& puzzle, distinct_rule rule) {
    return rule == distinct_rule::equivalent ? canonical_text(puzzle) : puzzle_text(puzzle);
}

}  // namespace

settle_result collection_run::settle_repeats(const std::atomic<int>& signal) {
    settle_result result;
    if (plan_.distinct == distinct_rule::none) return result;
    // Threads add records in any order; sorting makes the lowest stream keep a shared puzzle. If
    // streams 0, 1 and 2 hold A, B and A, stream 2 moves on, say to C, and a later stream holding
    // C must then move on too.
    std::sort(found_.begin(), found_.end(),
              [](const collection_record& a, const collection_record& b) { return a.stream < b.stream; });
    std::unordered_set<std::string> held;
    for (collection_record& r : found_) {
        std::string key = repeat_key(r.puzzle, plan_.distinct);
        if (held.count(key) == 0) {
            held.insert(std::move(key));
            continue;
        }
        // The stream again from its start, taking its puzzles one by one until one is new.
        // Its record then says where that one was found, as replay --at finds it.
        stream_position from;
        collection_record next_record;
        int repeats = 0;
        std::atomic<bool> stop{false};
        // The search watches a bool while the signal is an int, so this thread carries one over to
        // the other, looking every 20 ms.
        std::thread watch([&] {
            while (!stop.load() && signal.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            stop.store(true);
        });
        bool stopped = false;
        while (true) {
            stream_position next;
            // Slot 0 and its counter are free because the workers have been joined. The empty
            // checkpoint means that no position is journaled here.
            if (!run_stream(plan_, r.stream, 0, stop, counters_[0].value, next_record, from, {}, &next)) {
                stopped = true;
                break;
            }
            from = next;
            key = repeat_key(next_record.puzzle, plan_.distinct);
            // Puzzles up to the record's own attempt are only passed through again. For a record
            // at attempt 500, a held puzzle at 900 counts as the first repeat, and a new one at
            // 1300 is taken.
            if (next_record.attempts > r.attempts && held.count(key) == 0) break;
            if (next_record.attempts > r.attempts && ++repeats == settle_patience) break;
        }
        // The watcher must be told to end and be joined on every way out of the loop, since it
        // refers to the local `stop`, and destroying a joinable std::thread ends the program.
        stop.store(true);
        watch.join();
        if (stopped) {
            result.status = settle_status::stopped;
            return result;
        }
        if (repeats == settle_patience) {
            error_ = "stream " + std::to_string(r.stream) + " found only puzzles that earlier streams hold, " +
                     std::to_string(settle_patience) + " in a row";
            result.status = settle_status::gave_up;
            return result;
        }
        held.insert(std::move(key));
        // Replaces the record in place, so the list stays in stream order; the new key is already
        // held against the streams that follow.
        r = next_record;
        ++result.replaced;
    }
    return result;
}
