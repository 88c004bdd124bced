/*
 * Reads input bytes up to a limit and converts between text and values for messages, csv and JSON.
 * Arguments taken as input go into one process-wide list, which the opening step searches before
 * it turns to the file system, so a bounded read gets typed cells and files through the same
 * descriptor path. The list has no lock, so it must be filled before anything is opened. The
 * remaining functions keep no state and work only on what they are passed.
 */
#include "text/text.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <utility>

namespace {

// The puzzles taken from the command line, by the argument that gave them. Filled by the
// program's main before any input is read, read only afterwards.
std::vector<std::pair<std::string, std::string>>& argument_inputs() {
    static std::vector<std::pair<std::string, std::string>> inputs;
    return inputs;
}

}  // namespace

// The length is tested before each append, so an 82nd cell is refused while spaces after the 81st
// still pass. On false, `cells` may hold the part accepted so far.
bool is_puzzle_argument(std::string_view argument, std::string& cells) {
    cells.clear();
    for (const char c : argument) {
        if (c == ' ') continue;
        if (!((c >= '1' && c <= '9') || c == '.' || c == '0') || cells.size() == 81) return false;
        cells += c;
    }
    return cells.size() == 81;
}

void take_argument_as_input(const std::string& argument, std::string bytes) {
    argument_inputs().emplace_back(argument, std::move(bytes));
}

int open_input(const std::string& path) {
    // An argument taken twice yields the bytes of its first entry.
    for (const auto& [argument, bytes] : argument_inputs()) {
        if (argument != path) continue;
        // Each call makes a new file with its own offset, so the same argument can be opened again
        // and read from the start. The writes leave the offset at the end, hence the rewind before
        // returning.
        const int fd = ::memfd_create("clue20-argument", MFD_CLOEXEC);
        if (fd < 0) return -1;
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ::ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // Closing may overwrite errno, which the caller reads after a -1.
                const int err = errno;
                ::close(fd);
                errno = err;
                return -1;
            }
            done += static_cast<std::size_t>(n);
        }
        ::lseek(fd, 0, SEEK_SET);
        return fd;
    }
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

int read_bounded(const std::string& path, std::size_t limit, std::string& bytes) {
    const bool from_stdin = path == "-";
    const int fd = from_stdin ? STDIN_FILENO : open_input(path);
    if (fd < 0) {
        bytes.clear();
        return errno;
    }
    // One byte more than allowed tells a file that is too large from one that just fits,
    // without reading an endless one (a device, a pipe) to its end. The buffer grows as the
    // bytes come, so that a small file does not cost the whole limit; a regular file says its
    // size, and gets a buffer of that size at once (growing to it would hold the old buffer
    // and the new one together, half as much again as the file).
    struct stat info {};
    std::size_t first = 64 * 1024;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        // The extra byte leaves room for the read that returns 0 at the end of the file, so an
        // unchanged file never makes the buffer grow.
        first = std::max(first, static_cast<std::size_t>(info.st_size) + 1);
    }
    bytes.assign(std::min(limit + 1, first), '\0');
    std::size_t got = 0;
    int err = 0;
    while (got <= limit) {
        // A full buffer must grow here, because a read of zero bytes would return 0 and pass for
        // the end of input. As got <= limit, the new size is always larger: 65536 becomes 131072,
        // or limit + 1 if that is less.
        if (got == bytes.size()) bytes.resize(std::min(limit + 1, 2 * bytes.size()));
        const ::ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (!from_stdin) ::close(fd);
    // Cuts off the unused zero bytes, after an error too.
    bytes.resize(got);
    return err;
}

std::string counted(long long n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string word_list(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t k = 0; k < items.size(); ++k) {
        // For three items, k = 1 adds a comma and k = 2, the last, adds " and ".
        if (k > 0) text += k + 1 == items.size() ? " and " : ", ";
        text += items[k];
    }
    return text;
}

std::string escape_bytes(std::string_view bytes, std::size_t limit) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    const std::size_t n = bytes.size() < limit ? bytes.size() : limit;
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned, so that a byte such as 0xe9 gives the hex indexes 14 and 9 instead of negative
        // ones.
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\\') {
            out += "\\\\";
        } else if (b >= 0x20 && b < 0x7f) {
            out += static_cast<char>(b);
        } else if (b == '\r') {
            out += "\\r";
        } else if (b == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    if (bytes.size() > n) out += "...";
    return out;
}

bool parse_decimal(std::string_view text, std::int64_t lo, std::int64_t hi, std::int64_t& out, decimal_form form) {
    const bool negative = !text.empty() && text[0] == '-';
    std::size_t i = negative ? 1 : 0;
    // Refuses both the empty text and a lone "-".
    if (i == text.size()) return false;
    if (form == decimal_form::as_written && text[i] == '0' && (text.size() - i > 1 || negative)) return false;
    // Accumulated as a negative number, whose range reaches INT64_MIN.
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        const int digit = text[i] - '0';
        // Division truncates toward zero, which makes this bound exact. With value
        // -922337203685477580, digit 8 passes and gives INT64_MIN, while digit 9 moves the bound
        // to -922337203685477579 and is refused.
        if (value < (INT64_MIN + digit) / 10) return false;
        value = value * 10 - digit;
    }
    if (!negative) {
        // INT64_MIN has no positive counterpart, so negating it would overflow.
        if (value == INT64_MIN) return false;
        value = -value;
    }
    if (value < lo || value > hi) return false;
    out = value;
    return true;
}

int find_name(std::string_view text, std::span<const char* const> names) {
    const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = names[i];
        // The sizes are compared first because std::equal is given no end for `text`.
        if (name.size() == text.size() &&
            std::equal(name.begin(), name.end(), text.begin(), [&](char a, char b) { return lower(a) == lower(b); })) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The fields are views into `line`, so its characters must outlive them. An empty line gives one
// empty field, and "a,,b" gives three.
std::vector<std::string_view> split_csv_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (true) {
        const std::size_t comma = line.find(',', pos);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(pos));
            return fields;
        }
        fields.push_back(line.substr(pos, comma - pos));
        pos = comma + 1;
    }
}

std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string q = "\"";
    for (const char ch : text) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return q + "\"";
}

std::string json_string(std::string_view text) {
    std::string q = "\"";
    for (const char ch : text) {
        // As a signed char, a byte from 0x80 up would be negative and fall into the control
        // character branch.
        const auto b = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            q += '\\';
            q += ch;
        } else if (b < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
            q += escaped;
        } else {
            q += ch;
        }
    }
    return q + "\"";
}
