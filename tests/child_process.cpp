/*
 * Runs a function or a program in a forked child and returns its exit status with all it printed.
 * run_program only wraps an exec in a body for run_in_child, which does the forking, plumbing and
 * waiting. The order there matters: input is written before the fork, the child points its
 * standard streams at the pipes before setup and body run, and the parent drains both outputs
 * before it waits. The remaining functions are plain text and PATH helpers for the tests.
 */
#include "tests/child_process.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

// Reads both pipes to their ends, whichever the child fills first, showing `watch` what has
// come so far until it is satisfied.
void drain(pid_t pid, int out_fd, int err_fd, const child_watch& watch, child_result& result) {
    // fds and texts run in parallel: index 0 is standard output, index 1 standard error.
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* texts[2] = {&result.out, &result.err};
    int open_count = 2;
    char buffer[4096];
    bool watching = static_cast<bool>(watch);
    while (open_count > 0) {
        // Asked before the first poll too, so `watch` must cope with a result that is still empty.
        if (watching && watch(pid, result)) watching = false;
        // Once nobody is watching, the wait has no time limit: only output or a closed pipe
        // matters then.
        const int ready = ::poll(fds, 2, watching ? 20 : -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("poll failed");
        }
        for (int i = 0; i < 2; ++i) {
            // Any event counts, not just POLLIN: a pipe whose writer has gone may report only a
            // hangup, and the read then returns 0.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                // poll skips negative descriptors, so the other pipe can go on alone.
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
}

}  // namespace

// Pipes rather than files capture the output, so that a file size limit set in the child
// does not cut it short.
child_result run_in_child(const std::function<void()>& setup, const std::function<int()>& body,
                          const std::string& input, const child_watch& watch) {
    // The whole input goes into the pipe before the fork, so it must fit in the pipe's buffer.
    if (input.size() > 65536) throw std::invalid_argument("more input than a pipe holds");
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (::pipe(in_pipe) != 0 || ::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) {
        throw std::runtime_error("pipe failed");
    }
    if (!input.empty() && ::write(in_pipe[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        throw std::runtime_error("cannot fill the input pipe");
    }
    ::close(in_pipe[1]);
    std::fflush(nullptr);  // nothing buffered in this process may be written twice
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(in_pipe[0], STDIN_FILENO);
        ::dup2(out_pipe[1], STDOUT_FILENO);
        ::dup2(err_pipe[1], STDERR_FILENO);
        // The copies on 0, 1 and 2 stay open; in_pipe[1] was already closed before the fork.
        for (const int fd : {in_pipe[0], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) ::close(fd);
        if (setup) setup();
        const int status = body();
        // _exit does not flush stdio, so what body printed would be lost without this.
        std::fflush(nullptr);
        ::_exit(status);
    }
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    child_result result;
    // Draining comes before waiting: a child that prints more than a pipe holds would block, and
    // waitpid with it.
    drain(pid, out_pipe[0], err_pipe[0], watch, result);
    int wait_status = 0;
    while (::waitpid(pid, &wait_status, 0) < 0) {
    }
    // Exit code 3 gives 3; death by SIGKILL (9) gives 137.
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    return result;
}

child_result run_program(const std::string& path, const std::vector<std::string>& args,
                         const std::function<void()>& setup, const std::string& input,
                         const child_watch& watch) {
    // argv is built before the fork, so that the child only calls exec.
    std::vector<std::string> words{path};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into `words`, which must not change from here on.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return run_in_child(setup, [&] {
        ::execv(path.c_str(), argv.data());
        // Reached only when execv fails; the message ends up in the result's err, with status 127.
        std::perror("execv");
        return 127;
    }, input, watch);
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\n\nb" gives "a", "", "b"; "a\n" gives just "a", and empty text gives no lines.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        // With "/usr/bin:/bin" the second round runs from 9 to 13, and start then becomes 14, past
        // the size, which ends the loop.
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

std::string without_blanks(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        if (ch != ' ' && ch != '\n' && ch != '\r' && ch != '\t' && ch != '\f') out += ch;
    }
    return out;
}
