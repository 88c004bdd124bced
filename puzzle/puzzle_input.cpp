// Stand-in until the real reader lands
// Result files and plain puzzle lines only.
#include "puzzle/puzzle_input.h"

#include "puzzle/result_reader.h"

namespace {

bool fail(input_error& error, const std::string& source, std::size_t line, const std::string& reason) {
    error.message = source + (line != 0 ? ":" + std::to_string(line) : std::string()) + ": " + reason;
    return false;
}

bool looks_like_result(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') ++i;
    return i > 0 && i < bytes.size() && bytes[i] == ',';
}

bool read_result_entry(std::string_view bytes, const std::string& source, std::vector<puzzle_entry>& out,
                       input_error& error) {
    result_puzzle p;
    read_error e;
    if (!read_result(bytes, p, e)) return fail(error, source, e.line, e.message);
    puzzle_entry entry;
    entry.line = 1;
    for (const clue& k : p.clues) entry.givens[k.row * 9 + k.col] = k.digit;
    entry.has_solution = true;
    for (int i = 0; i < 81; ++i) entry.solution[i] = p.solution[i / 9][i % 9];
    entry.layout_kind = p.layout_kind;
    out.push_back(entry);
    return true;
}

bool read_lines(std::string_view bytes, const std::string& source, std::vector<puzzle_entry>& out,
                input_error& error) {
    std::size_t number = 0;
    while (!bytes.empty()) {
        ++number;
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        if (line.size() != 81) {
            return fail(error, source, number, "not a puzzle of 81 characters: '" + escape_bytes(line) + "'");
        }
        puzzle_entry entry;
        entry.line = number;
        for (std::size_t i = 0; i < 81; ++i) {
            const char ch = line[i];
            if (ch >= '1' && ch <= '9') {
                entry.givens[i] = static_cast<std::uint8_t>(ch - '0');
            } else if (ch != '.' && ch != '0') {
                return fail(error, source, number, "not a puzzle line: '" + escape_bytes(line) + "'");
            }
        }
        out.push_back(entry);
    }
    return true;
}

}  // namespace

const char* input_format_name(input_format format) {
    switch (format) {
        case input_format::detect: return "detect";
        case input_format::result: return "result";
        case input_format::csv: return "csv";
        case input_format::jsonl: return "jsonl";
        case input_format::lines: return "lines";
    }
    return "?";
}

bool parse_input_format(std::string_view text, input_format& out) {
    for (const input_format f : {input_format::detect, input_format::result, input_format::csv,
                                 input_format::jsonl, input_format::lines}) {
        if (text == input_format_name(f)) {
            out = f;
            return true;
        }
    }
    return false;
}

bool read_puzzles(std::string_view bytes, const std::string& source, input_format format,
                  std::vector<puzzle_entry>& out, input_error& error) {
    if (format == input_format::detect) format = looks_like_result(bytes) ? input_format::result : input_format::lines;
    switch (format) {
        case input_format::result: return read_result_entry(bytes, source, out, error);
        case input_format::lines: return read_lines(bytes, source, out, error);
        default: return fail(error, source, 0, std::string(input_format_name(format)) + " is not read yet");
    }
}

bool load_puzzles(const std::string& path, input_format format, std::vector<puzzle_entry>& out,
                  input_error& error) {
    std::string bytes;
    read_error e;
    if (!load_input_bytes(path, puzzle_input_max_bytes, bytes, e)) {
        error.message = e.message;
        return false;
    }
    return read_puzzles(bytes, path, format, out, error);
}
