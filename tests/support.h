// Test helpers that do not touch the search state: scratch folders, running the programs,
// hashing output, and an independent solution counter for checking written puzzles.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// A fresh empty folder, removed with everything in it when the object goes.
class scratch_dir {
public:
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> entries() const;

private:
    std::filesystem::path path_;
};

struct run_result {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with the given arguments (no shell), standard input closed, and collects
// its exit status and both output streams.
run_result run_program(const std::string& program, const std::vector<std::string>& args);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view content);

// FNV-1a, 64 bits.
inline constexpr std::uint64_t fnv_offset = 0xcbf29ce484222325ull;
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t h = fnv_offset);

// Number of ways to complete an 81-character grid ('0' = empty) into a valid solution,
// counted by plain backtracking up to `limit`.
int count_solutions(std::string_view grid81, int limit = 2);

// Lines of a text, each without its "\n".
std::vector<std::string> split_lines(std::string_view text);

}  // namespace support
