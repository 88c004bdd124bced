// What the commands share about their output: writing a whole text to a stream, and telling
// whether an output path names one of the inputs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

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

// How several inputs are told apart in the output.
enum class input_headers {
    none,           // no header lines
    lines,          // "# NAME" before each
    blank_between,  // "# NAME" before each, a blank line before all but the first
};

// Runs `one` on each of `paths` in turn, under its header line when there are several, and
// returns the worst status. A header that cannot be written stops it: trouble, said once on
// `err` in the name of `command`. "-" is named "standard input".
int for_each_input(const std::vector<std::string>& paths, input_headers headers, const char* command,
                   std::FILE* out, std::FILE* err, const std::function<int(const std::string&)>& one);

// A seed nobody has used before, in all likelihood, for a command run without one: the
// system's random source mixed with the clock, so that even a source that repeats itself
// gives a new seed each run.
std::int32_t fresh_seed();
