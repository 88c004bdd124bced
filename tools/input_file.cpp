/*
 * Sorts an input into a result file, kept as raw bytes, or puzzles parsed at once. The whole input
 * is read first, then the forced format or its leading bytes pick the branch. Only a failure of
 * the whole input stops a load; bad lines travel out beside the good puzzles.
 */
#include "tools/input_file.h"

#include "puzzle/result_reader.h"

#include <cstdio>

bool looks_like_result_file(std::string_view bytes) {
    if (bytes.empty()) return true;  // reported as an empty result file, as ever
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') ++i;
    // "12,5" passes; "12" and ",5" fail, since both a digit and the comma are required.
    return i > 0 && i < bytes.size() && bytes[i] == ',';
}

bool file_looks_like_result_file(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    // A result file's first line is at most ten digits and a comma.
    char head[16];
    const std::size_t n = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    // An empty or unreadable file gives n == 0 and so false, unlike the empty view above.
    return n > 0 && looks_like_result_file(std::string_view(head, n));
}

bool load_input_file(const std::string& path, puzzle_format format, input_file& out, std::string& error) {
    std::string bytes;
    read_error e;
    if (!load_input_bytes(path, puzzle_input_max_bytes, bytes, e)) {
        // Judged from what the failed read left in `bytes`, so this must precede any clearing of
        // it.
        out.too_large = bytes.size() > puzzle_input_max_bytes;
        error = e.message;
        return false;
    }
    out.result = format == puzzle_format::result || (format == puzzle_format::detect && looks_like_result_file(bytes));
    if (out.result) {
        if (bytes.size() > result_file_max_bytes) {
            error = (path == "-" ? std::string("standard input") : "'" + path + "'") + " is larger than " +
                    std::to_string(result_file_max_bytes / 1024) + " KiB, far too large for a result file";
            return false;
        }
        out.bytes = std::move(bytes);
        return true;
    }
    input_error ie;
    // A false return without whole_input() means only some lines failed, so loading still
    // succeeds.
    if (!read_puzzles(bytes, path, format, out.puzzles, ie) && ie.whole_input()) {
        error = ie.message;
        return false;
    }
    out.bad_lines = std::move(ie);
    return true;
}

puzzle_format input_format_option(const parsed_args& args) {
    return format_option(args, "--input-format", input_formats, puzzle_format::detect);
}

std::string input_format_help() { return "read the inputs as " + format_list(input_formats); }
