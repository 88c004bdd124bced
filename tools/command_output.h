// What the commands share about their output: writing a whole text to a stream, and telling
// whether an output path names one of the inputs.
#pragma once

#include <cstdio>
#include <string>

// Writes all of `text` to `out` and flushes; false on any write error (a full disk, a closed
// pipe).
bool write_all(const std::string& text, std::FILE* out);

// True when both paths name the same existing file (links and other names included), so that
// an output would overwrite an input.
bool same_file(const std::string& a, const std::string& b);
