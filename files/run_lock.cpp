#include "files/run_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// The lock is taken on a file of its own (PATH.lock), not on the file it guards: a file that
// is rewritten by a rename over it is a new file afterwards, and a lock on the old one would
// guard nothing. fcntl locks are used because F_GETLK names the holder's process; they
// belong to the process, so nothing else in it may open and close the lock file.
//
// The holder removes the lock file when it is done. A process that opened the file just
// before could then lock a file that no longer has the name, while a third one makes a new
// file and locks that; so a lock counts only when the name still leads to the locked file,
// and otherwise is taken again on the file that has it now.
bool run_lock::take(const std::string& path, pid_t& holder, std::string& error) {
    release();
    holder = -1;
    const std::string name = path + ".lock";
    for (;;) {
        // O_NOFOLLOW: a link planted under the lock file's name is refused, not followed.
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            error = "cannot make the lock file " + name + ": " + std::strerror(errno);
            return false;
        }
        struct flock want {};
        want.l_type = F_WRLCK;
        want.l_whence = SEEK_SET;
        if (::fcntl(fd, F_SETLK, &want) != 0) {
            const int err = errno;
            if (err != EACCES && err != EAGAIN) {
                ::close(fd);
                error = "cannot lock " + name + ": " + std::strerror(err);
                return false;
            }
            struct flock who {};
            who.l_type = F_WRLCK;
            who.l_whence = SEEK_SET;
            const bool known = ::fcntl(fd, F_GETLK, &who) == 0;
            ::close(fd);
            // Let go of between the two calls: try again.
            if (known && who.l_type == F_UNLCK) continue;
            holder = known ? who.l_pid : 0;
            return false;
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(name.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            fd_ = fd;
            path_ = name;
            return true;
        }
        ::close(fd);
    }
}

void run_lock::release() {
    if (fd_ < 0) return;
    // Removed while still held, so that nobody locks the file between the two steps and
    // counts on it afterwards.
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

run_lock::~run_lock() { release(); }
