// The journal of a collection run: every puzzle found is appended whole and flushed to disk
// at once, so that a run stopped in any way (a signal, kill -9, power loss) loses at most
// the streams it was searching, and a run with the same arguments picks up from there.
//
// The file is a header line naming the run, then one line a record: the record's csv row,
// a comma and a checksum of that row (8 hex digits). A line without its line end or whose
// checksum does not match was cut short and is dropped when the journal is read.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "puzzle/collection_format.h"

class collection_journal {
public:
    collection_journal() = default;
    ~collection_journal();
    collection_journal(const collection_journal&) = delete;
    collection_journal& operator=(const collection_journal&) = delete;

    // Opens the journal at `path` for the run described by `identity` (one line). A journal
    // that the same run left is read: its records go to `kept`, the lines dropped are
    // counted in `dropped`, and the file is rewritten with only what was kept. A journal of
    // another run is refused. Without a journal, an empty one is created.
    bool open(const std::string& path, const std::string& identity, std::vector<collection_record>& kept,
              std::size_t& dropped, std::string& error);

    // Appends one record with a single write and flushes it to disk. Safe from any thread.
    bool append(const collection_record& record, std::string& error);

    // Closes the journal and deletes it.
    bool remove(std::string& error);

    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
    std::mutex mutex_;
};

// The journal's line for a record, with its line end.
std::string journal_line(const collection_record& record);

// Reads journal bytes: the header must be "clue20-tool generate journal: IDENTITY". Records
// go to `kept`; cut or damaged lines and repeated streams are counted in `dropped`. Fails
// only when the header is not this run's, with `error` saying so.
bool read_journal(std::string_view bytes, const std::string& identity, std::vector<collection_record>& kept,
                  std::size_t& dropped, std::string& error);
