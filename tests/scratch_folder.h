// A fresh folder under /tmp for one test, removed with everything in it at the end, and a
// way to see exactly what a folder holds.
#pragma once

#include <map>
#include <string>
#include <vector>

class scratch_folder {
public:
    scratch_folder();
    ~scratch_folder();
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Creates (or replaces) the file `name` in the folder with `bytes`; returns its path.
    std::string add_file(const std::string& name, const std::string& bytes) const;

    // The names in the folder itself, sorted.
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

// Everything in `folder`, recursively, without following links: relative name ->
// "file <bytes>", "folder" or "link -> <target>". Two equal snapshots mean that nothing was
// added, removed, replaced or changed.
std::map<std::string, std::string> snapshot(const std::string& folder);

// The names in `folder` itself, sorted; none when it cannot be read.
std::vector<std::string> folder_entries(const std::string& folder);

// The bytes of a file; throws when it cannot be read.
std::string read_file(const std::string& path);

// Creates or replaces a file with `bytes`; throws on failure.
void write_file(const std::string& path, const std::string& bytes);
