#include "puzzle/puzzle_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "puzzle/input_parts.h"
#include "text/text.h"

// The readers of each format live in the input_*.cpp files beside this one (puzzle/input_parts.h
// names them); this file picks the reader and feeds it a whole input or a piece at a time.

namespace {

using namespace input_parts;

// ===== Reading a piece at a time =====

// Appends up to `want` bytes of `fd` to `buffer`: how many, 0 at the end, or -1 with errno set.
::ssize_t read_more(int fd, std::string& buffer, std::size_t want) {
    const std::size_t had = buffer.size();
    buffer.resize(had + want);
    ::ssize_t n = 0;
    do {
        n = ::read(fd, buffer.data() + had, want);
    } while (n < 0 && errno == EINTR);
    const int err = errno;
    buffer.resize(had + (n > 0 ? static_cast<std::size_t>(n) : 0u));
    errno = err;
    return n;
}

// The length of the first line of `bytes` without its line end, or of all of them when no
// line end has come yet.
std::size_t line_length(std::string_view bytes) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) return bytes.size();
    return end > 0 && bytes[end - 1] == '\r' ? end - 1 : end;
}

// "64 MiB", or a byte count when it is no whole number of MiB.
std::string size_text(std::size_t bytes) {
    constexpr std::size_t mib = std::size_t{1} << 20;
    return bytes % mib == 0 ? std::to_string(bytes / mib) + " MiB" : std::to_string(bytes) + " bytes";
}

// Where the first line of `piece` longer than `longest` bytes (without its line end) starts,
// or npos when no line is.
std::size_t first_long_line(std::string_view piece, std::size_t longest) {
    for (std::size_t pos = 0; pos < piece.size();) {
        std::size_t end = piece.find('\n', pos);
        if (end == std::string_view::npos) end = piece.size();
        const std::size_t length = end - pos - (end > pos && piece[end - 1] == '\r' ? 1 : 0);
        if (length > longest) return pos;
        pos = end + 1;
    }
    return std::string_view::npos;
}

// The line that `buffer` starts with, longer than `longest`, is the bad line `number`: its
// bytes are read up to its line end and dropped, and its length told. `buffer` is left with
// what follows the line. False when the input cannot be read (errno says why).
bool skip_long_line(int fd, std::string& buffer, bool& at_end, const std::string& source, std::size_t number,
                    std::size_t longest, input_error& error) {
    const std::string start = buffer.substr(0, 64);
    std::size_t length = 0;
    bool after_return = false;  // the bytes counted so far end with '\r', which is no part of the line
    while (true) {
        const std::size_t end = buffer.find('\n');
        const std::size_t taken = end == std::string::npos ? buffer.size() : end;
        if (taken > 0) after_return = buffer[taken - 1] == '\r';
        length += taken;
        if (end != std::string::npos) {
            buffer.erase(0, end + 1);
            break;
        }
        buffer.clear();
        if (at_end) break;
        const ::ssize_t n = read_more(fd, buffer, std::size_t{1} << 20);
        if (n < 0) return false;
        at_end = n == 0;
    }
    if (after_return) --length;
    bad_line(error, source, number,
             quoted(start) + ": a line of " + std::to_string(length) + " bytes, longer than the " + size_text(longest) +
                 " a line may have; skipped whole");
    return true;
}

}  // namespace

std::string input_error_text(const input_error& error, const std::string& prefix) {
    if (error.message.empty()) return "";
    if (error.bad_line_count == 0) return prefix + error.message + "\n";
    std::string text;
    for (const std::string& line : error.bad_lines) text += prefix + line + "\n";
    if (error.bad_line_count > error.bad_lines.size()) {
        text += prefix + "... and " +
                counted(static_cast<long long>(error.bad_line_count - error.bad_lines.size()), "more bad line",
                        "more bad lines") +
                " (" + std::to_string(error.bad_line_count) + " in all)\n";
    }
    return text;
}

bool read_puzzles(std::string_view bytes, const std::string& source, puzzle_format format,
                  std::vector<puzzle_entry>& out, input_error& error) {
    if (bytes.size() > puzzle_input_max_bytes) {
        return fail(error, source, 0,
                    "larger than " + std::to_string(puzzle_input_max_bytes >> 20) + " MiB, too large to read");
    }
    if (format == puzzle_format::result) return read_result_file(bytes, source, out, error);
    const record_lines lines(bytes);
    std::size_t header_at = 0;
    if (format == puzzle_format::detect) {
        if (!detect_format(lines, source, format, header_at, error)) return false;
        if (format == puzzle_format::result) return read_result_file(bytes, source, out, error);
    }
    switch (format) {
        case puzzle_format::csv: return read_csv(lines, source, out, error, header_at);
        case puzzle_format::jsonl: return read_jsonl(lines, source, out, error);
        default: return read_lines(lines, source, out, error);
    }
}

bool stream_puzzles(const std::string& path, puzzle_format format, std::size_t piece_bytes,
                    const std::function<void(const std::vector<puzzle_entry>&)>& each, input_error& error,
                    std::size_t longest_line) {
    const bool from_stdin = path == "-";
    const int fd = from_stdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(error, path, 0, std::string("cannot read: ") + std::strerror(errno));
    const auto done = [&](bool result) {
        if (!from_stdin) ::close(fd);
        return result;
    };
    const auto read_failed = [&] {
        return done(fail(error, path, 0, std::string("cannot read: ") + std::strerror(errno)));
    };
    std::string buffer;        // bytes read and not yet taken as lines
    // Room for a whole piece and the last read past it, set aside at once: grown a read at a
    // time, the buffer would double its room, and a piece just under the size would be
    // copied into twice its size, holding both while it moves. Pages not yet read into cost
    // nothing.
    buffer.reserve(piece_bytes + (std::size_t{1} << 20));
    std::string header;        // csv: the header row, put before every later piece
    std::size_t header_number = 0;
    std::size_t next_line = 1;
    bool at_end = false;
    bool first = true;  // no meaningful line seen yet: the format is told from the first one
    // Puzzle lines: a grid, or a puzzle line and its solution, may straddle two pieces.
    puzzle_text_reader text_reader(path, error);
    const auto hand_on = [&](const std::vector<puzzle_entry>& out) {
        if (!out.empty()) each(out);
    };
    while (!at_end || !buffer.empty()) {
        // A piece holds at least one whole line, unless that line is too long to be read:
        // then enough of it to tell.
        bool whole_line = buffer.find('\n') != std::string::npos;
        while (!at_end && (buffer.size() < piece_bytes || (!whole_line && buffer.size() <= longest_line))) {
            const std::size_t had = buffer.size();
            // At most 1 MiB more at a time: growing by the whole piece would first fill 64 MiB
            // with zeros, which costs a small input a quarter of a second.
            const std::size_t want = piece_bytes > had ? piece_bytes - had : 0;
            const ::ssize_t n = read_more(fd, buffer, std::clamp<std::size_t>(want, 4096, std::size_t{1} << 20));
            if (n < 0) return read_failed();
            at_end = n == 0;
            whole_line = whole_line || std::memchr(buffer.data() + had, '\n', static_cast<std::size_t>(n)) != nullptr;
        }
        // A line too long to be a record is one bad line, however long: read to its end and
        // dropped, so that what follows it is read from the next line on.
        if (line_length(buffer) > longest_line) {
            if (!first && format == puzzle_format::lines) {
                std::vector<puzzle_entry> out;
                text_reader.cut(next_line, out);
                hand_on(out);
            }
            if (!skip_long_line(fd, buffer, at_end, path, next_line, longest_line, error)) return read_failed();
            ++next_line;
            continue;
        }
        // A piece ends at a line end, and before a line too long to be read with the others
        // (which the next piece starts with).
        const std::size_t last = buffer.rfind('\n');
        std::size_t cut = at_end || last == std::string::npos ? buffer.size() : last + 1;
        cut = std::min(cut, first_long_line(std::string_view(buffer.data(), cut), longest_line));
        const std::string_view piece(buffer.data(), cut);
        const bool last_piece = at_end && cut == buffer.size();
        const record_lines lines(piece, next_line, text_line{header_number, header});
        // A piece of blank and comment lines alone says nothing of the format: the next one
        // may (an input that starts with 64 MiB of them is no less an input).
        text_line ignored;
        if (first && !last_piece && !record_lines(piece, next_line).next(ignored)) {
            next_line += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
            buffer.erase(0, cut);
            continue;
        }
        std::size_t header_at = 0;
        if (first) {
            first = false;
            if (format == puzzle_format::detect && !detect_format(lines, path, format, header_at, error)) {
                return done(false);
            }
            if (format == puzzle_format::result) {
                if (!last_piece) return done(fail(error, path, 0, "far too large for a result file"));
                std::vector<puzzle_entry> out;
                if (!read_result_file(piece, path, out, error)) return done(false);
                each(out);
                return done(true);
            }
            record_lines after(piece, next_line);
            for (text_line l; format == puzzle_format::csv && after.next(l);) {
                if (l.number < header_at) continue;
                header.assign(l.content);
                header_number = l.number;
                break;
            }
        }
        std::vector<puzzle_entry> out;
        switch (format) {
            case puzzle_format::csv: read_csv(lines, path, out, error, header_at); break;
            case puzzle_format::jsonl: read_jsonl(lines, path, out, error); break;
            default: {
                record_lines every = lines;
                for (text_line l; every.next(l, true);) text_reader.take(l, out);
                hand_on(out);
                next_line += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
                buffer.erase(0, cut);
                continue;
            }
        }
        if (error.whole_input()) return done(false);
        each(out);
        next_line += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
        buffer.erase(0, cut);
    }
    if (!first && format == puzzle_format::lines) {
        std::vector<puzzle_entry> out;
        text_reader.finish(out);
        hand_on(out);
    }
    return done(error.message.empty());
}

bool load_puzzles(const std::string& path, puzzle_format format, std::vector<puzzle_entry>& out,
                  input_error& error) {
    std::string bytes;
    const int err = read_bounded(path, puzzle_input_max_bytes, bytes);
    if (err != 0) return fail(error, path, 0, std::string("cannot read: ") + std::strerror(err));
    return read_puzzles(bytes, path, format, out, error);
}
