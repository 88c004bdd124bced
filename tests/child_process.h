// Running code or a program in a child process, with limits set up in the child first, and
// capturing what it printed. For tests that must not disturb the test process itself
// (resource limits, signal dispositions) or that check a program's exit status and output.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct child_result {
    int status = -1;  // exit status; 128 + signal number when killed by a signal
    std::string out;  // everything written to standard output
    std::string err;  // everything written to standard error
};

// Looked at in the parent while the child runs, with the child's pid and what it has printed
// so far: after every piece of output, and every 20 ms besides, so that it can also follow
// a file the child writes. It may signal the child; it is not called again once it has
// returned true.
using child_watch = std::function<bool(pid_t child, const child_result& so_far)>;

// Forks; the child runs `setup` (may be empty), then `body`, and exits with what `body`
// returns. The child reads `input` (at most 64 KiB) on standard input, a pipe that ends
// there, so nothing waits for a terminal; its standard output and error go to the result.
// `watch` (may be empty) follows the child as above.
child_result run_in_child(const std::function<void()>& setup, const std::function<int()>& body,
                          const std::string& input = "", const child_watch& watch = {});

// Runs the program at `path` with `args` (bytes passed exactly as given: empty strings,
// newlines, non-UTF-8) after `setup` has run in the child, with `input` and `watch` as above.
child_result run_program(const std::string& path, const std::vector<std::string>& args,
                         const std::function<void()>& setup = {}, const std::string& input = "",
                         const child_watch& watch = {});

#ifdef CLUE20_TOOL_PATH
// clue20-tool run as it is installed, as above. Every test program is built with the path.
inline child_result run_tool(const std::vector<std::string>& args, const std::function<void()>& setup = {},
                             const std::string& input = "") {
    return run_program(CLUE20_TOOL_PATH, args, setup, input);
}

// clue20-tool run as above, and sent `signo` as soon as `ready` holds for what it has printed
// (looked at as `watch` is): a test stops the tool when the tool says it has got so far.
inline child_result run_tool_until(const std::vector<std::string>& args, int signo,
                                   const std::function<bool(const child_result&)>& ready) {
    return run_program(CLUE20_TOOL_PATH, args, {}, "", [&](pid_t child, const child_result& so_far) {
        if (!ready(so_far)) return false;
        ::kill(child, signo);
        return true;
    });
}
#endif

// The lines of `text`, split at '\n' (a last line without line end counts as a line).
std::vector<std::string> split_lines(const std::string& text);

// A program found on PATH, or "" when it is not installed.
std::string on_path(const std::string& name);

// `text` without its spaces, tabs, line and page ends: what a page's text reads as when the
// way a tool breaks it into lines is of no matter.
std::string without_blanks(const std::string& text);
