#include "tests/scratch_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

scratch_folder::scratch_folder() {
    char name[] = "/tmp/clue20-test-XXXXXX";
    if (::mkdtemp(name) == nullptr) throw std::runtime_error("cannot create a scratch folder");
    path_ = name;
}

scratch_folder::~scratch_folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = e.path().lexically_relative(folder).string();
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
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}
