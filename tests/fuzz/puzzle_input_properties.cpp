#include "tests/fuzz/puzzle_input_properties.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "puzzle/puzzle_input.h"

namespace {

bool one_printable_line(const std::string& text) {
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b >= 0x7f) return false;
    }
    return !text.empty();
}

// A file that holds the bytes for the piece-at-a-time reader, which reads files only; made
// once and rewritten for every input.
const std::string& scratch_input() {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                           "/clue20-fuzz-input.XXXXXX";
        const int fd = ::mkstemp(name.data());
        if (fd < 0) std::abort();
        ::close(fd);
        static const std::string removed_at_exit = name;
        std::atexit([] { ::unlink(removed_at_exit.c_str()); });
        return name;
    }();
    return path;
}

void put_in_scratch_input(std::string_view bytes) {
    std::FILE* f = std::fopen(scratch_input().c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::abort();
    }
}

struct streamed {
    bool ok;
    std::vector<puzzle_entry> puzzles;
    input_error error;
};

streamed read_in_pieces(puzzle_format format, std::size_t piece, std::size_t longest_line) {
    streamed got{};
    got.ok = stream_puzzles(
        scratch_input(), format, piece,
        [&](const std::vector<puzzle_entry>& some) { got.puzzles.insert(got.puzzles.end(), some.begin(), some.end()); },
        got.error, longest_line);
    return got;
}

bool same_puzzles(const std::vector<puzzle_entry>& a, const std::vector<puzzle_entry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].line != b[i].line || a[i].givens != b[i].givens || a[i].stream != b[i].stream) return false;
    }
    return true;
}

// The numbers of the lines longer than `longest` bytes, counted as the piece reader counts
// them: without the line end, a byte order mark included.
std::vector<std::size_t> lines_longer_than(std::string_view bytes, std::size_t longest) {
    std::vector<std::size_t> numbers;
    std::size_t number = 1;
    for (std::size_t at = 0; at < bytes.size(); ++number) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        const std::size_t length = end - at - (end > at && bytes[end - 1] == '\r' ? 1 : 0);
        if (length > longest) numbers.push_back(number);
        at = end + 1;
    }
    return numbers;
}

// The piece-at-a-time reader against the whole-input one, on pieces smaller than the input.
// Both sizes come from the input, so that the fuzzer reaches every way pieces can fall:
//  - with lines of any length allowed, it reads `bytes`, and `bytes` repeated past the 4 KiB
//    that one read takes at least, as the whole reader does (a result file excepted, which
//    is refused when it takes more than one piece);
//  - with a short longest line, each longer line is one bad line, named once, and none of it
//    is read as a puzzle.
std::string streamed_property_violation(std::string_view bytes, puzzle_format format) {
    const std::string name = format_name(format);
    const auto seed = [&](std::size_t i) { return bytes.size() > i ? static_cast<unsigned char>(bytes[i]) : 0u; };
    const std::size_t piece = 1 + seed(0) % 251;
    std::string repeated(bytes);
    if (!repeated.empty()) {
        if (repeated.back() != '\n') repeated += '\n';
        const std::string once = repeated;
        while (repeated.size() <= 4096) repeated += once;
    }
    for (const std::string_view input : {bytes, std::string_view(repeated)}) {
        std::vector<puzzle_entry> whole;
        input_error whole_error;
        read_puzzles(input, scratch_input(), format, whole, whole_error);
        put_in_scratch_input(input);
        const streamed got = read_in_pieces(format, piece, puzzle_line_max_bytes);
        if (got.error.message.find("far too large for a result file") != std::string::npos) continue;
        if (got.ok != whole_error.message.empty()) return name + ": streamed and whole disagree on success";
        if (!same_puzzles(got.puzzles, whole)) return name + ": streamed puzzles differ from the whole input's";
        if (got.error.bad_lines != whole_error.bad_lines) return name + ": streamed bad lines differ from the whole input's";
    }

    const std::size_t longest = 1 + seed(1) % 128;
    const std::vector<std::size_t> too_long = lines_longer_than(bytes, longest);
    put_in_scratch_input(bytes);
    const streamed got = read_in_pieces(format, piece, longest);
    std::size_t last_line = 0;
    for (const puzzle_entry& p : got.puzzles) {
        if (p.line <= last_line) return name + ": streamed puzzles out of order";
        last_line = p.line;
        for (const std::size_t n : too_long) {
            if (p.line == n) return name + ": a puzzle read from a line too long to be read";
        }
    }
    if (got.error.bad_line_count > bad_lines_kept) return "";
    // A reader that stopped at a fault of the whole input (a result file of more than one
    // piece, a format it cannot tell) names no line after it; one that read to the end names
    // every line too long.
    const bool read_to_the_end =
        got.error.message.empty() || (!got.error.bad_lines.empty() && got.error.message == got.error.bad_lines[0] &&
                                      got.error.message.find("far too large") == std::string::npos);
    const std::string named_too_long = "longer than the " + std::to_string(longest) + " bytes a line may have";
    for (const std::size_t n : too_long) {
        const std::string start = scratch_input() + ":" + std::to_string(n) + ": ";
        std::size_t times = 0;
        for (const std::string& bad : got.error.bad_lines) {
            times += bad.rfind(start, 0) == 0 && bad.find(named_too_long) != std::string::npos;
        }
        if (times > 1 || (times == 0 && read_to_the_end)) return name + ": line " + std::to_string(n) + " too long, named " + std::to_string(times) + " times";
    }
    return "";
}

}  // namespace

std::string puzzle_input_property_violation(std::string_view bytes) {
    std::size_t line_count = 0;
    for (const char ch : bytes) line_count += ch == '\n';
    if (!bytes.empty() && bytes.back() != '\n') ++line_count;
    // The piece-at-a-time reader goes through a file and many small pieces, which costs far
    // more than the rest: it is tried on one format an input, picked by the input's third byte,
    // so that the fuzzer still reaches it for every format. Not on `detect`: the piece reader
    // tells the format from its first piece alone, where the whole reader looks at every line
    // for the first that shows one, so with pieces this small the two may rightly differ.
    const std::size_t streamed_format = bytes.size() > 2 ? static_cast<unsigned char>(bytes[2]) : 0u;
    std::size_t index = 0;
    for (const puzzle_format format : input_formats_or_detect) {
        const bool streamed = format != puzzle_format::detect &&
                              index++ == streamed_format % (std::size(input_formats_or_detect) - 1);
        const std::string name = format_name(format);
        std::vector<puzzle_entry> puzzles;
        input_error error;
        if (!read_puzzles(bytes, "in\n", format, puzzles, error)) {
            if (!one_printable_line(error.message)) return name + ": an error that is not one printable line";
            if (error.message.rfind("in\\x0a", 0) != 0) return name + ": an error that does not name the input";
            for (const std::string& bad : error.bad_lines) {
                if (!one_printable_line(bad) || bad.rfind("in\\x0a:", 0) != 0) return name + ": a bad line unnamed";
            }
            if (error.bad_line_count < error.bad_lines.size()) return name + ": fewer bad lines than kept";
            if (error.whole_input() && !puzzles.empty()) return name + ": puzzles from an input that failed whole";
        } else if (!error.message.empty() || error.bad_line_count != 0) {
            return name + ": success with an error message";
        }
        std::size_t last_line = 0;
        for (const puzzle_entry& p : puzzles) {
            if (p.line <= last_line || p.line > line_count) return name + ": a puzzle on a line out of order";
            last_line = p.line;
            for (const std::uint8_t d : p.givens) {
                if (d > 9) return name + ": a given out of range";
            }
            for (const std::uint8_t d : p.solution) {
                if (p.has_solution ? d < 1 || d > 9 : d != 0) return name + ": a solution digit out of range";
            }
            if (p.layout_kind < -1 || p.layout_kind > 3) return name + ": a layout kind out of range";
            if (p.stream < -1 || p.seed < 0 || p.attempts < 0) return name + ": a negative stream, seed or attempts";
        }
        if (!streamed) continue;
        if (std::string in_pieces = streamed_property_violation(bytes, format); !in_pieces.empty()) return in_pieces;
    }
    return "";
}
