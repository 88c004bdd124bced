// Running code or a program in a child process, with limits set up in the child first, and
// capturing what it printed. For tests that must not disturb the test process itself
// (resource limits, signal dispositions) or that check a program's exit status and output.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct child_result {
    int status = -1;  // exit status; 128 + signal number when killed by a signal
    std::string out;  // everything written to standard output
    std::string err;  // everything written to standard error
};

// Forks; the child runs `setup` (may be empty), then `body`, and exits with what `body`
// returns. The child reads `input` (at most 64 KiB) on standard input, a pipe that ends
// there, so nothing waits for a terminal; its standard output and error go to the result.
child_result run_in_child(const std::function<void()>& setup, const std::function<int()>& body,
                          const std::string& input = "");

// Runs the program at `path` with `args` (bytes passed exactly as given: empty strings,
// newlines, non-UTF-8) after `setup` has run in the child, with `input` as above.
child_result run_program(const std::string& path, const std::vector<std::string>& args,
                         const std::function<void()>& setup = {}, const std::string& input = "");

#ifdef CLUE20_TOOL_PATH
// clue20-tool run as it is installed, as above. Every test program is built with the path.
inline child_result run_tool(const std::vector<std::string>& args, const std::function<void()>& setup = {},
                             const std::string& input = "") {
    return run_program(CLUE20_TOOL_PATH, args, setup, input);
}
#endif

// The lines of `text`, split at '\n' (a last line without line end counts as a line).
std::vector<std::string> split_lines(const std::string& text);
