// What the commands share about their output: writing a whole text to a stream, and telling
// whether an output path names one of the inputs.
#pragma once

#include <cstdio>
#include <string>

// The exit status of every command, as grep has them: the work was done and all was well;
// the work was done and a puzzle failed (no solution or several, a check that fails, a
// replay that ran out of attempts); or trouble (a usage error, an input that cannot be read
// or is malformed, an output that cannot be written). When both happen, trouble wins.
inline constexpr int exit_ok = 0;
inline constexpr int exit_puzzle_failed = 1;
inline constexpr int exit_trouble = 2;

// Writes all of `text` to `out` and flushes; false on any write error (a full disk, a closed
// pipe).
bool write_all(const std::string& text, std::FILE* out);

// True when both paths name the same existing file (links and other names included), so that
// an output would overwrite an input.
bool same_file(const std::string& a, const std::string& b);
