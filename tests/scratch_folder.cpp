/*
 * Gives a test a private folder to work in and plain values describing what a folder holds. The
 * class ties the folder's life to an object, while the free functions take a path and so work on
 * other folders too. Reading, writing and taking a snapshot throw on failure, whereas listing
 * names and the final removal ignore file system errors.
 */
#include "tests/scratch_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

scratch_folder::scratch_folder() {
    char name[] = "/tmp/clue20-test-XXXXXX";
    // mkdtemp overwrites the X's with the name it chose, so `name` must be a writable array.
    if (::mkdtemp(name) == nullptr) throw std::runtime_error("cannot create a scratch folder");
    path_ = name;
}

scratch_folder::~scratch_folder() {
    // With an error code remove_all does not throw file system errors, which would end the program
    // if they left a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string scratch_folder::add_file(const std::string& name, const std::string& bytes) const {
    const std::string path = *this / name;
    write_file(path, bytes);
    return path;
}

std::vector<std::string> scratch_folder::entries() const { return folder_entries(path_); }

std::vector<std::string> folder_entries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = e.path().lexically_relative(folder).string();
        // Looks at the entry itself, so a link to a folder counts as a link and a dangling one is
        // never opened.
        const fs::file_status st = e.symlink_status();
        if (fs::is_symlink(st)) {
            entries[name] = "link -> " + fs::read_symlink(e.path()).string();
        } else if (fs::is_directory(st)) {
            entries[name] = "folder";
        } else {
            entries[name] = "file " + read_file(e.path().string());
        }
    }
    return entries;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Buffered bytes may fail only when flushed, and a failed open shows here too.
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}
