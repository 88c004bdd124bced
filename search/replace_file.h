// Writing a whole file so that an existing one is never left half written.
#pragma once

#include <string>
#include <string_view>

// Writes `content` to a fresh temporary file in the folder of `path`, flushes it to disk and
// renames it over `path`. On failure the temporary file is removed, whatever stood at
// `path` is left as it was, and `error` holds one line naming the file and the reason.
bool write_file_replacing(const std::string& path, std::string_view content, std::string& error);
