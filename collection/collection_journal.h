// The journal of a collection run: every puzzle found is appended whole and flushed to disk
// at once, so that a run stopped in any way (a signal, kill -9, power loss) loses at most
// the streams it was searching, and a run with the same arguments picks up from there.
//
// The file is a header line naming the run, then one line a record: the record's csv row,
// a comma and a checksum of that row (8 hex digits). A line without its line end or whose
// checksum does not match was cut short and is dropped when the journal is read.
//
// Between records stand progress lines, "progress,STREAM,ATTEMPTS,DRAWS,CHECKSUM": where an
// unfinished stream stood (attempts made, generator draws made), written about once a
// second and when the run is stopped, so that a resumed run starts the stream there and
// loses at most a second of its work. The last progress line of a stream counts. Once the
// progress lines written outweigh the rest of the file, the journal is rewritten with only
// the records and the last position of each unfinished stream, so that it stays small.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "collection/collection_format.h"
#include "collection/collection_stream.h"
#include "files/run_lock.h"

// The last known position of each unfinished stream, by stream index.
using stream_positions = std::map<std::int64_t, stream_position>;

class collection_journal {
public:
    collection_journal() = default;
    ~collection_journal();
    collection_journal(const collection_journal&) = delete;
    collection_journal& operator=(const collection_journal&) = delete;

    // Opens the journal at `path` for the run described by `identity` (one line), after
    // taking its lock: while another process has the journal open, it is refused at once
    // with an error naming that process. The lock goes with this object. A journal
    // that the same run left is read: its records go to `kept`, the positions of its
    // unfinished streams to `positions`, the lines dropped are counted in `dropped`, and the
    // file is rewritten with only what was kept. A journal of another run is refused.
    // Without a journal, an empty one is created.
    bool open(const std::string& path, const std::string& identity, std::vector<collection_record>& kept,
              stream_positions& positions, std::size_t& dropped, std::string& error);

    // Appends one record with a single write and flushes it to disk. Safe from any thread.
    bool append(const collection_record& record, std::string& error);

    // Appends where stream `stream` stands, the same way; a stream that has made no attempt
    // yet gets no line, since it resumes from its start.
    bool append_position(std::int64_t stream, const stream_position& position, std::string& error);

    // Closes the journal and deletes it.
    bool remove(std::string& error);

    const std::string& path() const { return path_; }

    // Whether `open` found a journal of this run and read it, rather than creating one.
    bool resumed() const { return resumed_; }

    // The attempts that the unfinished streams have made, as their last positions say.
    std::uint64_t unfinished_attempts();

    // Whether the journal is gone from under the run: the file was removed or renamed, or
    // its folder was. Looked at before every write, by the open journal and folder, so that a
    // write never goes on into a file nobody can find; `append` fails then, saying so.
    bool gone();

private:
    bool append_line(const std::string& line, std::string& error);
    bool rewrite(std::string& error);

    // Called with the mutex held: "" while the journal is where it was, else why not.
    std::string gone_reason() const;

    run_lock lock_;
    int fd_ = -1;
    int folder_ = -1;                  // the journal's folder, held open (O_PATH)
    std::string header_;
    std::string records_;              // every record line, as in the file
    stream_positions positions_;       // last position of each unfinished stream
    std::size_t progress_bytes_ = 0;   // position lines appended since the last rewrite
    std::string path_;
    bool resumed_ = false;
    std::mutex mutex_;
};

// The journal's line for a record, and for a stream's position, with its line end.
std::string journal_line(const collection_record& record);
std::string journal_position_line(std::int64_t stream, const stream_position& position);

// Whether a journal left by the run named `found` is one that the run named `identity` can
// take up: the same run, or the same run with fewer streams, which a run with a larger
// count extends (its streams are the first streams of the larger run).
bool run_takes_up(std::string_view found, std::string_view identity);

// Reads journal bytes: the header must be "clue20-tool generate journal: IDENTITY", or name
// a run that this one takes up (run_takes_up). Records
// go to `kept`, and, when `positions` is given, the last position of every stream without a
// record to it; cut or damaged lines and repeated streams are counted in `dropped`. Fails
// only when the header is not this run's, with `error` saying so.
bool read_journal(std::string_view bytes, const std::string& identity, std::vector<collection_record>& kept,
                  std::size_t& dropped, std::string& error, stream_positions* positions = nullptr);

// The first seed named in a journal's header, when `bytes` begin with one.
bool journal_first_seed(std::string_view bytes, std::int32_t& first_seed);
