/*
 * Starts programs and collects their output, reads and writes whole files, hashes text and counts
 * the solutions of a grid. A program run sends its output to files in a scratch folder of its own,
 * and these are read back once the program has ended and before the folder is removed. The
 * solution counter keeps a grid with digit masks for rows, columns and boxes; the givens must be
 * entered before the search, which then fills cells and undoes each change on its way back.
 */
#include "tests/support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace support {

scratch_dir::scratch_dir() {
    // mkdtemp replaces the six X in place, so it needs a string it can write to, and that string
    // then holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "clue20-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

scratch_dir::~scratch_dir() {
    // The overload with an error code does not report a failed removal by throwing, which in a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> scratch_dir::entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) {
        names.push_back(e.path().filename().string());
    }
    // A directory is listed in no particular order, so tests could not compare the names without
    // this.
    std::sort(names.begin(), names.end());
    return names;
}

run_result run_program(const std::string& program, const std::vector<std::string>& args) {
    scratch_dir io;
    const std::string out_path = (io / "out").string(), err_path = (io / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // words owns the texts and argv only points into them, so words must not change once argv is
    // built. The program's own path is the first word.
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : words) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, and takes the path as it is, without searching
    // PATH.
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + program);
    int wstatus = 0;
    // A signal can interrupt the wait, so it is repeated until the child has been collected.
    while (::waitpid(pid, &wstatus, 0) < 0) {
    }
    run_result result;
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    return result;
}

std::string read_file(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty string, just as an empty file does.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::filesystem::path& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// Passing the last result as h continues the hash, so a text can be hashed in pieces. The bytes
// are taken as unsigned, as a negative value would change the upper bits of h.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t h) {
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

namespace {

// Bit d (1..9) set = digit d used in that row / column / box.
struct counter {
    std::array<std::uint8_t, 81> cell{};
    std::array<std::uint16_t, 9> row{}, col{}, box{};
    int found = 0;
    int limit = 2;

    static int box_of(int i) { return i / 27 * 3 + i % 9 / 3; }

    void search() {
        // The empty cell with the fewest possible digits first.
        int best = -1, best_n = 10;
        std::uint16_t best_free = 0;
        for (int i = 0; i < 81; ++i) {
            if (cell[i] != 0) continue;
            const std::uint16_t used = row[i / 9] | col[i % 9] | box[box_of(i)];
            // 0x3FE keeps bits 1 to 9. A cell with no digit left gets n = 0 and is chosen, and the
            // loop below then has nothing to try: a dead end.
            const std::uint16_t free = static_cast<std::uint16_t>(~used & 0x3FE);
            const int n = __builtin_popcount(free);
            if (n < best_n) {
                best = i;
                best_n = n;
                best_free = free;
            }
        }
        if (best < 0) {
            ++found;
            return;
        }
        // Checking found here stops every level of the recursion once the limit is reached.
        for (int d = 1; d <= 9 && found < limit; ++d) {
            if (!(best_free & (1 << d))) continue;
            const std::uint16_t bit = static_cast<std::uint16_t>(1 << d);
            cell[best] = static_cast<std::uint8_t>(d);
            row[best / 9] |= bit;
            col[best % 9] |= bit;
            box[box_of(best)] |= bit;
            search();
            // The digit was free in all three units before, so clearing its bit restores exactly
            // the former state.
            row[best / 9] &= static_cast<std::uint16_t>(~bit);
            col[best % 9] &= static_cast<std::uint16_t>(~bit);
            box[box_of(best)] &= static_cast<std::uint16_t>(~bit);
            cell[best] = 0;
        }
    }
};

}  // namespace

int count_solutions(std::string_view grid81, int limit) {
    counter c;
    c.limit = limit;
    for (int i = 0; i < 81; ++i) {
        const int d = grid81[i] - '0';
        if (d == 0) continue;
        const std::uint16_t bit = static_cast<std::uint16_t>(1 << d);
        // Givens that clash have no completion.
        if ((c.row[i / 9] | c.col[i % 9] | c.box[counter::box_of(i)]) & bit) return 0;
        c.cell[i] = static_cast<std::uint8_t>(d);
        c.row[i / 9] |= bit;
        c.col[i % 9] |= bit;
        c.box[counter::box_of(i)] |= bit;
    }
    c.search();
    return c.found;
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final newline adds no empty line, but empty lines inside are kept: "a\n\nb\n" gives "a",
    // "" and "b".
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace support
