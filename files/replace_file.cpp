#include "files/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Links followed before a chain counts as a loop, as the kernel counts them.
constexpr int max_link_hops = 40;

// Permission bits a plainly created file would get (0666 less the umask).
mode_t default_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The folder part of `name`, with its final '/': "" for a bare name.
std::string folder_prefix(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// What the names of the temporary files for `target` begin with: ".NAME.clue20-tmp." in
// its folder, hidden and plainly ours, so that one a killed run left can be told apart from
// the user's files and removed by the next run.
std::string temporary_prefix(const std::string& target) {
    const std::string folder = folder_prefix(target);
    return folder + "." + target.substr(folder.size()) + ".clue20-tmp.";
}

// The folder that holds `name`, as a path that can be opened.
std::string folder_of(const std::string& name) {
    const std::string prefix = folder_prefix(name);
    return prefix.empty() ? "." : prefix;
}

// Follows `path` through symbolic links to the name that is to be written: the target of
// the last link in the chain (which need not exist), or `path` itself. Returns 0 or an errno.
int resolve_links(const std::string& path, std::string& target) {
    target = path;
    std::vector<char> buffer(PATH_MAX);
    for (int hops = 0; hops < max_link_hops; ++hops) {
        struct stat st;
        // Anything but a link (or nothing at all) ends the chain; the write itself reports
        // a name that cannot be looked at.
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
        const ::ssize_t n = ::readlink(target.c_str(), buffer.data(), buffer.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) == buffer.size()) return ENAMETOOLONG;
        const std::string link(buffer.data(), static_cast<std::size_t>(n));
        // A relative link is relative to the folder that holds it.
        target = link.front() == '/' ? link : folder_prefix(target) + link;
    }
    return ELOOP;
}

// Writes all of `content` to `fd`. Returns 0 or an errno.
int write_all(int fd, std::string_view content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ::ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Writes and closes `fd`; a failed close counts, since it can carry a delayed write error.
int write_and_close(int fd, std::string_view content) {
    const int err = write_all(fd, content);
    if (::close(fd) != 0 && err == 0) return errno;
    return err;
}

// A descriptor connected to the stream socket at `name`, or -1 with errno set.
int connect_socket(const std::string& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

// A device, FIFO or socket: written as it stands. Returns 0 or an errno.
int write_special(const std::string& target, const struct stat& st, std::string_view content) {
    const int fd = S_ISSOCK(st.st_mode)
                       ? connect_socket(target)
                       : ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    return write_and_close(fd, content);
}

// An existing regular file rewritten through its own descriptor: not atomic, a failure part
// way leaves it damaged. Keeps mode and owner by its nature. Returns 0 or an errno; `opened`
// tells whether the file was reached at all.
int write_in_place(const std::string& target, std::string_view content, bool& opened) {
    // Not truncated on opening: a file that cannot be written is not emptied either.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    opened = fd >= 0;
    if (!opened) return errno;
    int err = write_all(fd, content);
    if (err == 0 && ::ftruncate(fd, static_cast<off_t>(content.size())) != 0) err = errno;
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

// A fresh temporary file next to `target`, renamed over it once complete. `existing` is the
// target's status when it is a file already. Returns 0 or an errno; sets `mkstemp_err` when
// no temporary file could be made.
int replace_through_temporary(const std::string& target, const struct stat* existing,
                              std::string_view content, int& mkstemp_err) {
    // mkostemp makes a new file under a random name (O_EXCL), so nothing planted beforehand
    // can redirect the write.
    std::string temp = temporary_prefix(target) + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        mkstemp_err = errno;
        return mkstemp_err;
    }
    const auto give_up = [&](int err) {
        ::unlink(temp.c_str());
        return err;
    };
    if (existing != nullptr) {
        // Only root may give a file away; for anyone else it becomes theirs, as a new file
        // would.
        [[maybe_unused]] const int owner_kept = ::fchown(fd, existing->st_uid, existing->st_gid);
    }
    // After the owner: a change of owner clears the set-id bits.
    const mode_t mode = existing != nullptr ? existing->st_mode & 07777 : default_file_mode();
    if (::fchmod(fd, mode) != 0) {
        const int err = errno;
        ::close(fd);
        return give_up(err);
    }
    int err = write_all(fd, content);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) return give_up(err);
    if (std::rename(temp.c_str(), target.c_str()) != 0) return give_up(errno);
    return 0;
}

// The one-line reason for errno `err`, for `path`.
std::string reason(const std::string& path, int err) {
    return "cannot write '" + path + "': " + std::strerror(err);
}

}  // namespace

bool write_file_replacing(const std::string& path, std::string_view content, std::string& error,
                          std::string* notice) {
    if (path == "-") {
        // What this process has already put into stdout's buffer goes first.
        int err = std::fflush(stdout) == 0 ? 0 : errno;
        if (err == 0) err = write_all(STDOUT_FILENO, content);
        if (err == 0) return true;
        error = std::string("cannot write to standard output: ") + std::strerror(err);
        return false;
    }
    std::string target;
    if (const int err = resolve_links(path, target); err != 0) {
        error = reason(path, err);
        return false;
    }
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    int err = 0;
    if (exists && S_ISDIR(st.st_mode)) {
        err = EISDIR;
    } else if (exists && !S_ISREG(st.st_mode)) {
        err = write_special(target, st, content);
    } else {
        int mkstemp_err = 0;
        err = replace_through_temporary(target, exists ? &st : nullptr, content, mkstemp_err);
        if (exists && (mkstemp_err == EACCES || mkstemp_err == EPERM)) {
            bool opened = false;
            err = write_in_place(target, content, opened);
            if (err != 0 && opened) {
                error = reason(path, err) + " (written in place: its old content may be lost)";
                return false;
            }
            if (err == 0) {
                const std::string line = "wrote '" + path +
                                         "' in place, not atomically: its folder takes no new file (" +
                                         std::strerror(mkstemp_err) + ")";
                if (notice != nullptr) {
                    *notice = line;
                } else {
                    std::fprintf(stderr, "%s\n", line.c_str());
                }
            }
        }
    }
    if (err == 0) return true;
    error = reason(path, err);
    return false;
}

bool check_writable(const std::string& path, std::string& error) {
    if (path == "-") return true;
    const auto fail = [&](int err) {
        error = reason(path, err);
        return false;
    };
    std::string target;
    if (const int err = resolve_links(path, target); err != 0) return fail(err);
    const auto writable = [](const std::string& name, int mode) {
        return ::faccessat(AT_FDCWD, name.c_str(), mode, AT_EACCESS) == 0;
    };
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) return fail(errno);
        // Missing: the folder must take a new file (and exist).
        return writable(folder_of(target), W_OK | X_OK) || fail(errno);
    }
    if (S_ISDIR(st.st_mode)) return fail(EISDIR);
    if (!S_ISREG(st.st_mode)) return writable(target, W_OK) || fail(errno);
    return writable(folder_of(target), W_OK | X_OK) || writable(target, W_OK) || fail(errno);
}

void remove_stale_temporaries(const std::string& path) {
    std::string target;
    if (path == "-" || resolve_links(path, target) != 0) return;
    const std::string prefix = temporary_prefix(target);
    const std::string name_prefix = prefix.substr(folder_prefix(target).size());
    DIR* folder = ::opendir(folder_of(target).c_str());
    if (folder == nullptr) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        // The name mkostemp makes: the prefix and six characters.
        if (name.size() == name_prefix.size() + 6 && name.compare(0, name_prefix.size(), name_prefix) == 0) {
            stale.push_back(folder_prefix(target) + name);
        }
    }
    ::closedir(folder);
    for (const std::string& name : stale) {
        struct stat st;
        if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(name.c_str());
    }
}

output_target::~output_target() {
    if (held_ >= 0) ::close(held_);
}

bool output_target::check(const std::string& path, std::string& error) {
    if (!check_writable(path, error)) return false;
    if (path == "-") return true;
    std::string target;
    if (const int err = resolve_links(path, target); err != 0) {
        error = reason(path, err);
        return false;
    }
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) return true;
    if (S_ISFIFO(st.st_mode)) {
        // Opened without waiting, a FIFO nobody reads gives ENXIO. One that is read stays
        // open until the end: closed now, it would give its reader an end of file before
        // the output is written.
        const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            error = errno == ENXIO ? "cannot write '" + path + "': no process reads this FIFO" : reason(path, errno);
            return false;
        }
        if (held_ >= 0) ::close(held_);
        held_ = fd;
        return true;
    }
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        // A write of no bytes changes nothing, yet reaches the device: /dev/full refuses it
        // as it would refuse the output.
        const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            error = reason(path, errno);
            return false;
        }
        const bool refused = ::write(fd, "", 0) < 0 && errno != EAGAIN;
        const int err = errno;
        ::close(fd);
        if (refused) {
            error = reason(path, err);
            return false;
        }
    }
    return true;
}
