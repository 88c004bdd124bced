// The golden result file of the show/check tests, and ways to break it one line at a time.
#pragma once

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/scratch_folder.h"

inline std::string read_data(const std::string& name) {
    std::ifstream in(std::string(CLUE20_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing test data " << name;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string good_path() { return std::string(CLUE20_TEST_DATA) + "/good.csv"; }

// The 143 lines of the golden file, without line ends.
inline std::vector<std::string> good_lines() {
    std::vector<std::string> lines;
    std::istringstream in(read_data("good.csv"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline std::string join_lines(const std::vector<std::string>& lines, const char* end = "\n") {
    std::string out;
    for (const std::string& l : lines) out += l + end;
    return out;
}

// The golden file with line `number` (1-based) replaced by `text` ("%d," style, no end).
inline std::string good_with_line(std::size_t number, const std::string& text) {
    std::vector<std::string> lines = good_lines();
    lines.at(number - 1) = text;
    return join_lines(lines);
}

// The golden file with several lines replaced: {line number, text}.
inline std::string good_with_lines(std::initializer_list<std::pair<std::size_t, std::string>> changes) {
    std::vector<std::string> lines = good_lines();
    for (const auto& [number, text] : changes) lines.at(number - 1) = text;
    return join_lines(lines);
}

// Everything a stream received, for commands that write to a FILE*.
class captured_stream {
public:
    captured_stream() : f_(std::tmpfile()) {}
    ~captured_stream() { std::fclose(f_); }
    std::FILE* get() const { return f_; }
    std::string text() const {
        std::fflush(f_);
        std::rewind(f_);
        std::string out;
        for (int c; (c = std::fgetc(f_)) != EOF;) out += static_cast<char>(c);
        return out;
    }

private:
    std::FILE* f_;
};
