/*
 * Keeps a run's finished records and the positions of its unfinished streams in a checksummed text
 * file, and reads them back for a later run. open takes the lock, reads the old bytes through
 * read_journal and leaves a descriptor ready for appending; append and append_position then add
 * lines, each flushed before success is reported. The header, record lines and latest positions
 * are also held in memory, and rewrite builds a fresh file from them. The mutex guards that state
 * and the descriptor during appends, but open and remove do not take it, so they must not overlap
 * with other calls.
 */
#include "collection/collection_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>

#include "collection/collection_parse.h"
#include "puzzle/result_reader.h"
#include "files/replace_file.h"
#include "text/text.h"

namespace {

// The run's identity follows this directly, and journal_first_seed expects it to begin with
// "first-seed=".
constexpr const char* header_prefix = "clue20-tool generate journal: ";
constexpr const char* position_prefix = "progress,";

// "STREAM,ATTEMPTS,DRAWS" after the position prefix.
bool parse_position(std::string_view text, std::int64_t& stream, stream_position& position) {
    std::string_view fields[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = text.find(',');
        // The first two fields must end in a comma and the third must not, so "7,1200,56000"
        // passes, while "7,1200" fails at the second field and "7,1,2,3" at the third.
        if ((comma == std::string_view::npos) != (i == 2)) return false;
        fields[i] = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    std::int64_t attempts = 0, draws = 0;
    // Parsing within the signed range means that the casts to unsigned below cannot change a
    // value.
    if (!parse_decimal(fields[0], 0, INT64_MAX, stream) || !parse_decimal(fields[1], 1, INT64_MAX, attempts) ||
        !parse_decimal(fields[2], 0, INT64_MAX, draws)) {
        return false;
    }
    position = {static_cast<std::uint64_t>(attempts), static_cast<std::uint64_t>(draws)};
    return true;
}

// FNV-1a, 32 bits: enough to tell a torn or garbled line from a whole one.
std::string checksum(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (const char ch : text) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed and
        // disturb the upper bits, giving another checksum for the same text.
        h ^= static_cast<unsigned char>(ch);
        h *= 16777619u;
    }
    char hex[9];
    // Padded to 8 digits because the reader compares the checksum as text; the ninth byte of the
    // buffer is the terminator.
    std::snprintf(hex, sizeof hex, "%08x", h);
    return hex;
}

// Reads errno, so it must be called before anything else can overwrite the failed call's value.
std::string system_reason() { return std::strerror(errno); }

// The whole file, or false with errno set. A missing file is `missing`, not a failure.
bool read_whole(const std::string& path, std::string& bytes, bool& missing) {
    missing = false;
    // O_NOFOLLOW: the journal is this tool's own file, never a link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        return missing;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // close may change errno, and the caller builds its message from the read's error.
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// The run's identity split around its count: what comes before "count=", the count, and
// what follows it. False when there is no count to be read.
bool split_at_count(std::string_view identity, std::string_view& before, std::int64_t& count, std::string_view& after) {
    // The leading space makes the match start at a field of its own, so a longer name that merely
    // ends in "count=" is not taken for it.
    constexpr std::string_view key = " count=";
    const std::size_t at = identity.find(key);
    if (at == std::string_view::npos) return false;
    before = identity.substr(0, at);
    const std::string_view rest = identity.substr(at + key.size());
    // When the count is the last field, find gives npos; the minimum turns that into the length,
    // so `after` is empty.
    const std::size_t end = std::min(rest.find(' '), rest.size());
    after = rest.substr(end);
    return parse_decimal(rest.substr(0, end), 0, INT64_MAX, count);
}

}  // namespace

// Sums the positions in memory, so streams whose record has been appended no longer add to it.
std::uint64_t collection_journal::unfinished_attempts() {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::uint64_t total = 0;
    for (const auto& [stream, position] : positions_) total += position.attempts;
    return total;
}

// Everything but the count must match exactly. With the rest equal, a journal of count=10 is taken
// up by a run of count=20, but not the other way round, since its records could lie past the
// smaller count.
bool run_takes_up(std::string_view found, std::string_view identity) {
    if (found == identity) return true;
    std::string_view found_before, found_after, before, after;
    std::int64_t found_count = 0, count = 0;
    return split_at_count(found, found_before, found_count, found_after) &&
           split_at_count(identity, before, count, after) && found_before == before && found_after == after &&
           found_count <= count;
}

std::string journal_line(const collection_record& record) {
    std::string row = format_collection_record(record, puzzle_format::csv);
    // The row's own line end comes off first, so that the checksum covers just the text the reader
    // will find before the last comma.
    row.pop_back();
    return row + ',' + checksum(row) + '\n';
}

std::string journal_position_line(std::int64_t stream, const stream_position& position) {
    const std::string row = std::string(position_prefix) + std::to_string(stream) + ',' +
                            std::to_string(position.attempts) + ',' + std::to_string(position.draws);
    return row + ',' + checksum(row) + '\n';
}

// Looks at the header line alone and checks nothing else of the identity; on false `first_seed` is
// left as it was.
bool journal_first_seed(std::string_view bytes, std::int32_t& first_seed) {
    const std::string_view head = bytes.substr(0, bytes.find('\n'));
    const std::string key = std::string(header_prefix) + "first-seed=";
    if (head.substr(0, key.size()) != key) return false;
    const std::string_view rest = head.substr(key.size());
    std::int64_t seed = 0;
    if (!parse_decimal(rest.substr(0, rest.find(' ')), INT32_MIN, INT32_MAX, seed)) return false;
    first_seed = static_cast<std::int32_t>(seed);
    return true;
}

bool read_journal(std::string_view bytes, const std::string& identity, std::vector<collection_record>& kept,
                  std::size_t& dropped, std::string& error, stream_positions* positions) {
    kept.clear();
    dropped = 0;
    if (positions != nullptr) positions->clear();
    const std::size_t header_end = bytes.find('\n');
    const std::string_view first = bytes.substr(0, header_end);
    const std::size_t prefix_size = std::strlen(header_prefix);
    // The rest of the line is compared only once the prefix has matched, so the substr cannot
    // start past its end. An empty file fails here too, as not being a journal.
    if (first.substr(0, prefix_size) != header_prefix || !run_takes_up(first.substr(prefix_size), identity)) {
        if (first.substr(0, std::strlen(header_prefix)) == header_prefix) {
            error = "it was left by a different run (" +
                    escape_bytes(first.substr(std::strlen(header_prefix)), 200) + ")";
        } else {
            error = "it is not a journal of clue20-tool generate";
        }
        return false;
    }
    std::set<std::int64_t> streams;
    std::string_view rest = header_end == std::string_view::npos ? std::string_view() : bytes.substr(header_end + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // The row has commas of its own, so the checksum is what follows the last one.
        const std::size_t comma = line.rfind(',');
        // A line with no line end is dropped even if its checksum matches; an append would
        // otherwise run on from it.
        const bool checked = end != std::string_view::npos && comma != std::string_view::npos &&
                             line.substr(comma + 1) == checksum(line.substr(0, comma));
        const std::string_view row = checked ? line.substr(0, comma) : std::string_view();
        const std::size_t prefix = std::strlen(position_prefix);
        if (checked && row.substr(0, prefix) == position_prefix) {
            std::int64_t stream = 0;
            stream_position position;
            if (!parse_position(row.substr(prefix), stream, position)) {
                // Malformed positions count as dropped even when the caller passed no map to
                // collect them.
                ++dropped;
            } else if (positions != nullptr) {
                stream_position& last = (*positions)[stream];
                // The position with more attempts stays, whatever the order of the lines: after
                // 500, a line of 300 changes nothing. The superseded line is not counted in
                // `dropped`.
                if (position.attempts > last.attempts) last = position;
            }
            continue;
        }
        collection_record record;
        std::string why;
        // The tests run in this order so that a damaged line does not claim its stream number: a
        // whole record for that stream further down is still kept. Of two good records for one
        // stream, the first stays.
        if (!checked || !parse_collection_line(row, puzzle_format::csv, record, why) ||
            !streams.insert(record.stream).second) {
            ++dropped;
            continue;
        }
        kept.push_back(record);
    }
    if (positions != nullptr) {
        // Done after the loop because a stream's progress lines may stand before or after its
        // record, and a finished stream has nothing left to resume.
        for (const std::int64_t stream : streams) positions->erase(stream);
    }
    return true;
}

// Closes the descriptors but leaves the file, which is what a later run resumes from; only remove
// deletes it.
collection_journal::~collection_journal() {
    if (fd_ >= 0) ::close(fd_);
    if (folder_ >= 0) ::close(folder_);
}

std::string collection_journal::gone_reason() const {
    struct stat folder {}, open_file {}, named {};
    // A removed folder keeps no link, even while it is held open; nor does a removed file.
    if (folder_ >= 0 && ::fstat(folder_, &folder) == 0 && folder.st_nlink == 0) {
        return "the journal " + path_ + " is gone: its folder was removed while the run went on";
    }
    // With no file open, as while open is still creating or rewriting the journal, there is
    // nothing to compare, so only the folder counts.
    if (fd_ < 0 || ::fstat(fd_, &open_file) != 0) return "";
    // The link count alone misses a file that was renamed, or moved away with another put at its
    // name. Device and inode show whether the path still leads to the file held open.
    if (open_file.st_nlink == 0 || ::stat(path_.c_str(), &named) != 0 || named.st_dev != open_file.st_dev ||
        named.st_ino != open_file.st_ino) {
        return "the journal " + path_ + " is gone: it was removed or moved while the run went on";
    }
    return "";
}

bool collection_journal::gone() {
    // Needed because rewrite swaps the descriptor that gone_reason inspects. The mutex is not
    // recursive, so code that already holds it must call gone_reason instead.
    const std::lock_guard<std::mutex> lock(mutex_);
    return !gone_reason().empty();
}

bool collection_journal::open(const std::string& path, const std::string& identity,
                              std::vector<collection_record>& kept, stream_positions& positions, std::size_t& dropped,
                              std::string& error) {
    path_ = path;
    if (folder_ >= 0) ::close(folder_);
    const std::size_t slash = path.rfind('/');
    // The slash stays in the folder name so that a journal in the root works: "/a" gives "/",
    // "runs/a" gives "runs/", and a bare "a" gives ".". If this fails, folder_ is negative and
    // gone_reason skips the folder test.
    folder_ = ::open(slash == std::string::npos ? "." : path.substr(0, slash + 1).c_str(),
                     O_PATH | O_DIRECTORY | O_CLOEXEC);
    kept.clear();
    positions.clear();
    dropped = 0;
    pid_t holder = -1;
    if (!lock_.take(path, holder, error)) {
        // A negative holder means that the lock failed for some reason other than a known holder,
        // and the message from take stands. Zero means held, but by a process that could not be
        // named.
        if (holder >= 0) {
            const std::string who = holder > 0 ? "another run (process " + std::to_string(holder) + ")" : "another run";
            error = who + " is writing " + path + "; wait for it or stop it";
        }
        return false;
    }
    // A journal is always a file this tool made, so a link standing at its name was put there
    // by someone else: it is refused rather than followed or replaced.
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        error = "the journal " + path + " is a symbolic link, which a journal never is; remove it";
        return false;
    }
    std::string bytes;
    bool missing = false;
    if (!read_whole(path, bytes, missing)) {
        error = "cannot read the journal " + path + ": " + system_reason();
        return false;
    }
    std::string why;
    if (!missing && !read_journal(bytes, identity, kept, dropped, why, &positions)) {
        error = "the journal " + path + " cannot be resumed: " + why +
                "; finish that run with its own arguments, or remove the journal";
        return false;
    }
    resumed_ = !missing;
    header_ = header_prefix + identity + '\n';
    records_.clear();
    // Rebuilt from the parsed records, so that a later rewrite need not read the file again.
    for (const collection_record& r : kept) records_ += journal_line(r);
    positions_ = positions;
    // Rewritten whole when anything was cut or superseded, so that appends never follow a
    // cut line.
    std::size_t clean_size = header_.size() + records_.size();
    for (const auto& [stream, position] : positions_) clean_size += journal_position_line(stream, position).size();
    // A journal of the same run with fewer streams is taken up under this run's header.
    if (missing || dropped != 0 || clean_size != bytes.size() || bytes.compare(0, header_.size(), header_) != 0) {
        return rewrite(error);
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        error = "cannot open the journal " + path + ": " + system_reason();
        return false;
    }
    return true;
}

// Must run with the mutex held once appends have begun. It writes from memory alone, so whatever
// the new file should hold has to be in records_ or positions_ before the call.
bool collection_journal::rewrite(std::string& error) {
    if (std::string why = gone_reason(); !why.empty()) {
        error = why;
        return false;
    }
    std::string clean = header_ + records_;
    for (const auto& [stream, position] : positions_) clean += journal_position_line(stream, position);
    if (fd_ >= 0) ::close(fd_);
    // If the replacement fails, no stale descriptor is left to be closed twice or written to;
    // later appends then fail with an error.
    fd_ = -1;
    if (!write_file_replacing(path_, clean, error)) return false;
    // Opened anew from the path, because gone_reason would report the journal as gone if the
    // descriptor still belonged to the replaced file.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        error = "cannot open the journal " + path_ + ": " + system_reason();
        return false;
    }
    // The positions just written are the least the file must hold, so only lines appended from
    // here on count towards the next rewrite.
    progress_bytes_ = 0;
    return true;
}

bool collection_journal::append(const collection_record& record, std::string& error) {
    const std::string line = journal_line(record);
    const std::lock_guard<std::mutex> lock(mutex_);
    records_ += line;
    // The stream is finished, so its position must not return in a rewrite. Progress lines already
    // in the file are harmless, as read_journal discards them beside a record.
    positions_.erase(record.stream);
    return append_line(line, error);
}

bool collection_journal::append_position(std::int64_t stream, const stream_position& position, std::string& error) {
    // A stream stopped before its first attempt stands where it starts: a line for it would
    // say nothing, and the reader counts a position of 0 attempts as damaged.
    if (position.attempts == 0) return true;
    const std::string line = journal_position_line(stream, position);
    const std::lock_guard<std::mutex> lock(mutex_);
    // Stored before the size test, so that a rewrite already contains this position and no append
    // has to follow it.
    positions_[stream] = position;
    progress_bytes_ += line.size();
    // Rewriting costs the whole file, so it waits until as many bytes of progress have piled
    // up: the file stays within about twice what it must hold, at a constant cost a line.
    if (progress_bytes_ > std::max<std::size_t>(65536, header_.size() + records_.size())) return rewrite(error);
    return append_line(line, error);
}

// Called with the mutex held.
bool collection_journal::append_line(const std::string& line, std::string& error) {
    if (std::string why = gone_reason(); !why.empty()) {
        error = why;
        return false;
    }
    std::size_t written = 0;
    while (written < line.size()) {
        // write may take only part of the line, so the loop goes on from where it stopped. A
        // result of zero counts as a failure, since retrying could loop for ever.
        const ssize_t n = ::write(fd_, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write the journal " + path_ + ": " + (n < 0 ? system_reason() : "nothing written");
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // Success is reported only after the flush, so a caller told true can count on the line having
    // been handed to the disk.
    if (::fsync(fd_) != 0) {
        error = "cannot flush the journal " + path_ + " to disk: " + system_reason();
        return false;
    }
    return true;
}

bool collection_journal::remove(std::string& error) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // A journal that is already absent counts as removed.
    const bool removed = ::unlink(path_.c_str()) == 0 || errno == ENOENT;
    if (!removed) error = "cannot remove the journal " + path_ + ": " + system_reason();
    // Released after the unlink: if the lock went first, another run could create its journal at
    // this path and have it deleted here.
    lock_.release();
    return removed;
}
