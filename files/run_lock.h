// One process at a time on a file: an advisory lock the kernel drops when its holder dies, so
// a run killed in any way never keeps the next one out.
#pragma once

#include <sys/types.h>

#include <string>

class run_lock {
public:
    run_lock() = default;
    ~run_lock();
    run_lock(const run_lock&) = delete;
    run_lock& operator=(const run_lock&) = delete;

    // Takes the lock of `path` without waiting. False when another process holds it, with
    // `holder` its process id (0 when the system does not say), or when the lock file cannot
    // be made, with `error` saying why (and `holder` -1).
    bool take(const std::string& path, pid_t& holder, std::string& error);

    // Removes the lock file and lets the lock go; the destructor does the same.
    void release();

private:
    int fd_ = -1;
    std::string path_;
};
