/*
 * Keeps the puzzles a run has found on disk as checksummed lines and restores them when the same
 * run starts again. Opening reads the old bytes, has read_journal check the header and sort whole
 * lines from damaged ones, and only then takes the descriptor that append writes through.
 * journal_line and read_journal are two halves of one format, so a change to either needs its
 * match in the other. The mutex is taken by append alone: open must have succeeded before it, and
 * neither open nor remove may overlap it.
 */
#include "puzzle/collection_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "puzzle/collection_parse.h"
#include "puzzle/result_reader.h"
#include "search/replace_file.h"
#include "text/text.h"

namespace {

constexpr const char* header_prefix = "clue20-tool generate journal: ";

// FNV-1a, 32 bits: enough to tell a torn or garbled line from a whole one.
std::string checksum(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (const char ch : text) {
        // The cast matters where char is signed: a byte above 127 would otherwise be sign-extended
        // and alter the upper 24 bits of the hash too.
        h ^= static_cast<unsigned char>(ch);
        h *= 16777619u;
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", h);
    return hex;
}

std::string system_reason() { return std::strerror(errno); }

// The whole file, or false with errno set. A missing file is `missing`, not a failure.
bool read_whole(const std::string& path, std::string& bytes, bool& missing) {
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOENT returns true with `bytes` untouched, so a caller has to look at `missing` before
        // taking the bytes for a file's content.
        missing = errno == ENOENT;
        return missing;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // close may overwrite errno, and the caller builds its message from it afterwards.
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

}  // namespace

std::string journal_line(const collection_record& record) {
    std::string row = format_collection_record(record, collection_format::csv);
    // Takes off the row's line end, so that the checksum covers exactly what read_journal hashes:
    // the text before the last comma.
    row.pop_back();
    return row + ',' + checksum(row) + '\n';
}

bool read_journal(std::string_view bytes, const std::string& identity, std::vector<collection_record>& kept,
                  std::size_t& dropped, std::string& error) {
    kept.clear();
    dropped = 0;
    const std::string header = header_prefix + identity;
    const std::size_t header_end = bytes.find('\n');
    const std::string_view first = bytes.substr(0, header_end);
    // An empty file fails here as well: its first line is empty and matches neither the header nor
    // its prefix.
    if (first != header) {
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
        // The row has commas of its own but the hex checksum has none, so the last comma is the
        // one that divides them.
        const std::size_t comma = line.rfind(',');
        collection_record record;
        std::string why;
        // The order counts: a line without its line end is refused even if its checksum matches,
        // and the parser sees only text whose checksum held.
        const bool whole = end != std::string_view::npos && comma != std::string_view::npos &&
                           line.substr(comma + 1) == checksum(line.substr(0, comma)) &&
                           parse_collection_line(line.substr(0, comma), collection_format::csv, record, why);
        // The stream is inserted only for a whole line, so a damaged one cannot claim a number.
        // The first record of a stream wins: whole lines for streams 4, 7, 4 keep two and drop
        // one.
        if (!whole || !streams.insert(record.stream).second) {
            ++dropped;
            continue;
        }
        kept.push_back(record);
    }
    return true;
}

collection_journal::~collection_journal() {
    if (fd_ >= 0) ::close(fd_);
}

bool collection_journal::open(const std::string& path, const std::string& identity,
                              std::vector<collection_record>& kept, std::size_t& dropped, std::string& error) {
    path_ = path;
    kept.clear();
    dropped = 0;
    std::string bytes;
    bool missing = false;
    if (!read_whole(path, bytes, missing)) {
        error = "cannot read the journal " + path + ": " + system_reason();
        return false;
    }
    std::string why;
    if (!missing && !read_journal(bytes, identity, kept, dropped, why)) {
        error = "the journal " + path + " cannot be resumed: " + why +
                "; finish that run with its own arguments, or remove the journal";
        return false;
    }
    // Rewritten whole, so that appends never follow a cut line.
    std::string clean = header_prefix + identity + '\n';
    for (const collection_record& r : kept) clean += journal_line(r);
    if (missing || dropped != 0) {
        if (!write_file_replacing(path, clean, error)) return false;
    }
    // No O_CREAT is needed: the file was either read above or has just been written.
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ < 0) {
        error = "cannot open the journal " + path + ": " + system_reason();
        return false;
    }
    return true;
}

bool collection_journal::append(const collection_record& record, std::string& error) {
    const std::string line = journal_line(record);
    // Held until the flush is done, so that a line written in several pieces is not mixed with
    // another thread's.
    const std::lock_guard<std::mutex> lock(mutex_);
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure, since retrying could loop forever; errno says nothing about it,
        // hence the fixed text.
        if (n <= 0) {
            error = "cannot write the journal " + path_ + ": " + (n < 0 ? system_reason() : "nothing written");
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd_) != 0) {
        error = "cannot flush the journal " + path_ + " to disk: " + system_reason();
        return false;
    }
    return true;
}

bool collection_journal::remove(std::string& error) {
    if (fd_ >= 0) ::close(fd_);
    // Keeps the destructor from closing the same descriptor number again.
    fd_ = -1;
    // A file that is already gone counts as removed.
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT) {
        error = "cannot remove the journal " + path_ + ": " + system_reason();
        return false;
    }
    return true;
}
