#include "tools/input_file.h"

#include "puzzle/result_reader.h"

bool looks_like_result_file(std::string_view bytes) {
    if (bytes.empty()) return true;  // reported as an empty result file, as ever
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') ++i;
    return i > 0 && i < bytes.size() && bytes[i] == ',';
}

bool load_input_file(const std::string& path, input_format format, input_file& out, std::string& error) {
    std::string bytes;
    read_error e;
    if (!load_input_bytes(path, puzzle_input_max_bytes, bytes, e)) {
        out.too_large = bytes.size() > puzzle_input_max_bytes;
        error = e.message;
        return false;
    }
    out.result = format == input_format::result || (format == input_format::detect && looks_like_result_file(bytes));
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
    if (!read_puzzles(bytes, path, format, out.puzzles, ie) && ie.whole_input()) {
        error = ie.message;
        return false;
    }
    out.bad_lines = std::move(ie);
    return true;
}

input_format format_option(const parsed_args& args) {
    input_format format = input_format::detect;
    const auto it = args.values.find("--input-format");
    if (it != args.values.end() && (!parse_input_format(it->second, format) || format == input_format::detect)) {
        throw usage_error{"--input-format must be result, csv, jsonl or lines, not '" + it->second + "'"};
    }
    return format;
}
