#include "files/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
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

// The folder that holds `name`, as a path that can be opened.
std::string folder_of(const std::string& name) {
    const std::string prefix = folder_prefix(name);
    return prefix.empty() ? "." : prefix;
}

// Whether the link `name`, owned by `link_owner`, is one the kernel's protection of shared
// folders refuses to follow: it stands in a sticky folder that everyone may write (/tmp),
// and neither the caller nor the folder's owner owns it. Decided here, whatever that
// protection is set to, since a link planted there by another user is never ours to follow.
bool planted_in_shared_folder(const std::string& name, uid_t link_owner) {
    struct stat folder;
    if (::stat(folder_of(name).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return shared && link_owner != ::geteuid() && link_owner != folder.st_uid;
}

// An errno of our own: a link in the chain was planted in a shared folder (see above).
constexpr int planted_link = -2;

// Reads the chain of symbolic links that starts at `path` to the name that is to be written:
// the target of the last link in the chain (which need not exist), or `path` itself. Only
// reads the links; whether they may be followed is the kernel's to say (see open_target),
// except that a link planted in a shared folder is refused here, every link of the chain
// checked in turn. Returns 0, an errno or planted_link.
int resolve_links(const std::string& path, std::string& target) {
    target = path;
    std::vector<char> buffer(PATH_MAX);
    for (int hops = 0; hops < max_link_hops; ++hops) {
        struct stat st;
        // Anything but a link (or nothing at all) ends the chain; the write itself reports
        // a name that cannot be looked at.
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
        if (planted_in_shared_folder(target, st.st_uid)) return planted_link;
        const ::ssize_t n = ::readlink(target.c_str(), buffer.data(), buffer.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) == buffer.size()) return ENAMETOOLONG;
        const std::string link(buffer.data(), static_cast<std::size_t>(n));
        // A relative link is relative to the folder that holds it.
        target = link.front() == '/' ? link : folder_prefix(target) + link;
    }
    return ELOOP;
}

// An errno of our own: the links changed between reading them and following them.
constexpr int links_changed = -1;

// The name an output is written under, once its links are followed: the real folder, held
// open, and the name in it. Every later step works relative to `folder` and never follows a
// link at `name`, so what is written is what was looked at here.
struct open_target_t {
    int folder = -1;
    std::string name;
    bool exists = false;
    struct stat st {};
    // The kernel would not follow the user's link, though its chain could be read.
    bool refused = false;

    open_target_t() = default;
    open_target_t(const open_target_t&) = delete;
    open_target_t& operator=(const open_target_t&) = delete;
    ~open_target_t() {
        if (folder >= 0) ::close(folder);
    }
};

// Finds what `path` names for writing. A link the user made is followed, but by the kernel:
// reading the chain only tells where it ends, and the path is then looked up as a whole, so
// that the kernel's own refusals apply (a link planted by another user in a shared sticky
// folder, a file system mounted not to follow links). The two must agree on the file, or the
// links changed in between. Returns 0, an errno, or links_changed.
int open_target(const std::string& path, open_target_t& t) {
    std::string target;
    if (const int err = resolve_links(path, target); err != 0) return err;
    t.folder = ::open(folder_of(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (t.folder < 0) return errno;
    t.name = target.substr(folder_prefix(target).size());
    if (t.name.empty()) t.name = ".";
    t.exists = ::fstatat(t.folder, t.name.c_str(), &t.st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!t.exists && errno != ENOENT) return errno;
    if (target == path) return 0;
    struct stat followed;
    if (::stat(path.c_str(), &followed) != 0) {
        // A dangling link: the kernel looked up its target and found nothing, as we did.
        if (errno == ENOENT && !t.exists) return 0;
        t.refused = errno == EACCES || errno == ELOOP;
        return errno;
    }
    if (!t.exists || followed.st_dev != t.st.st_dev || followed.st_ino != t.st.st_ino) return links_changed;
    return 0;
}

// Six characters for a temporary file's name, unpredictable to anyone who would plant a
// file there in advance.
std::string random_suffix() {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ::ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    std::string suffix;
    for (const unsigned char b : bytes) suffix += alphabet[b % (sizeof alphabet - 1)];
    return suffix;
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

// Writes every piece that `produce` makes to `fd`, in order, counting the bytes in `written`.
// Returns 0 or an errno.
// Small pieces are gathered up to a megabyte a write; a large one goes out as it is.
int write_produced(int fd, const content_producer& produce, std::size_t* written = nullptr) {
    constexpr std::size_t gathered = std::size_t{1} << 20;
    int err = 0;
    std::size_t total = 0;
    std::string pending;
    const bool made = produce([&](std::string_view piece) {
        total += piece.size();
        if (pending.size() + piece.size() <= gathered) {
            pending.append(piece);
            return true;
        }
        err = write_all(fd, pending);
        pending.clear();
        if (err == 0 && piece.size() > gathered) {
            err = write_all(fd, piece);
        } else {
            pending.append(piece);
        }
        return err == 0;
    });
    if (err == 0 && !pending.empty()) err = write_all(fd, pending);
    if (written != nullptr) *written = total;
    if (err == 0 && !made) err = EIO;
    return err;
}

// Writes and closes `fd`; a failed close counts, since it can carry a delayed write error.
int write_and_close(int fd, const content_producer& content) {
    const int err = write_produced(fd, content);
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

// A device, FIFO or socket: written as it stands. A socket is reached by the user's path,
// which the kernel looks up with its own checks, since connect takes no folder. Returns 0 or
// an errno.
int write_special(const std::string& path, const open_target_t& t, const content_producer& content) {
    const int fd = S_ISSOCK(t.st.st_mode)
                       ? connect_socket(path)
                       : ::openat(t.folder, t.name.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    return write_and_close(fd, content);
}

// An existing regular file rewritten through its own descriptor: not atomic, a failure part
// way leaves it damaged. Keeps mode and owner by its nature. Returns 0 or an errno; `opened`
// tells whether the file was reached at all.
int write_in_place(const open_target_t& t, const content_producer& content, bool& opened) {
    // Not truncated on opening: a file that cannot be written is not emptied either.
    const int fd = ::openat(t.folder, t.name.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    opened = fd >= 0;
    if (!opened) return errno;
    std::size_t size = 0;
    int err = write_produced(fd, content, &size);
    if (err == 0 && ::ftruncate(fd, static_cast<off_t>(size)) != 0) err = errno;
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

// A new temporary file in the target's folder, under a fresh random name. O_EXCL and
// O_NOFOLLOW: nothing planted beforehand, file or link, can redirect the write. Returns the
// descriptor, or -1 with errno set.
int make_temporary(const open_target_t& t, std::string& temp) {
    const std::string prefix = "." + t.name + ".clue20-tmp.";
    for (int tries = 0; tries < 100; ++tries) {
        temp = prefix + random_suffix();
        const int fd = ::openat(t.folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A fresh temporary file next to the target, renamed over it once complete. Returns 0 or an
// errno; sets `create_err` when no temporary file could be made.
int replace_through_temporary(const open_target_t& t, const content_producer& content, int& create_err) {
    std::string temp;
    const int fd = make_temporary(t, temp);
    if (fd < 0) {
        create_err = errno;
        return create_err;
    }
    const auto give_up = [&](int err) {
        ::unlinkat(t.folder, temp.c_str(), 0);
        return err;
    };
    const struct stat* existing = t.exists ? &t.st : nullptr;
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
    int err = write_produced(fd, content);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) return give_up(err);
    // Within the folder held open: whatever has come to stand at the name meanwhile, a link
    // included, is replaced, never followed.
    if (::renameat(t.folder, temp.c_str(), t.folder, t.name.c_str()) != 0) return give_up(errno);
    return 0;
}

// The one-line reason for errno `err` (or links_changed), for `path`; `refused` when the
// kernel would not follow the link at `path`.
std::string reason(const std::string& path, int err, bool refused = false) {
    if (err == links_changed) return "cannot write '" + path + "': its links changed while they were followed";
    if (err == planted_link) {
        return "cannot write '" + path + "': it leads through a link that another user made in a shared "
               "folder, which is never followed";
    }
    std::string line = "cannot write '" + path + "': " + std::strerror(err);
    if (refused) line += " (the system does not let this link be followed here)";
    return line;
}

}  // namespace

bool write_file_replacing(const std::string& path, std::string_view content, std::string& error,
                          std::string* notice) {
    return write_file_replacing(
        path, content_producer([content](const std::function<bool(std::string_view)>& put) { return put(content); }),
        error, notice);
}

bool write_file_replacing(const std::string& path, const content_producer& content, std::string& error,
                          std::string* notice) {
    if (path == "-") {
        // What this process has already put into stdout's buffer goes first.
        int err = std::fflush(stdout) == 0 ? 0 : errno;
        if (err == 0) err = write_produced(STDOUT_FILENO, content);
        if (err == 0) return true;
        error = std::string("cannot write to standard output: ") + std::strerror(err);
        return false;
    }
    open_target_t t;
    int err = open_target(path, t);
    if (err == 0 && t.exists && S_ISDIR(t.st.st_mode)) {
        err = EISDIR;
    } else if (err == 0 && t.exists && !S_ISREG(t.st.st_mode)) {
        err = write_special(path, t, content);
    } else if (err == 0) {
        int create_err = 0;
        err = replace_through_temporary(t, content, create_err);
        if (t.exists && (create_err == EACCES || create_err == EPERM)) {
            bool opened = false;
            err = write_in_place(t, content, opened);
            if (err != 0 && opened) {
                error = reason(path, err) + " (written in place: its old content may be lost)";
                return false;
            }
            if (err == 0) {
                const std::string line = "wrote '" + path +
                                         "' in place, not atomically: its folder takes no new file (" +
                                         std::strerror(create_err) + ")";
                if (notice != nullptr) {
                    *notice = line;
                } else {
                    std::fprintf(stderr, "%s\n", line.c_str());
                }
            }
        }
    }
    if (err == 0) return true;
    error = reason(path, err, t.refused);
    return false;
}

bool check_writable(const std::string& path, std::string& error) {
    if (path == "-") return true;
    open_target_t t;
    const auto fail = [&](int err) {
        error = reason(path, err, t.refused);
        return false;
    };
    if (const int err = open_target(path, t); err != 0) return fail(err);
    const auto writable = [&](const char* name, int mode) {
        return ::faccessat(t.folder, name, mode, AT_EACCESS) == 0;
    };
    // Missing: the folder must take a new file.
    if (!t.exists) return writable(".", W_OK | X_OK) || fail(errno);
    if (S_ISDIR(t.st.st_mode)) return fail(EISDIR);
    if (!S_ISREG(t.st.st_mode)) return writable(t.name.c_str(), W_OK) || fail(errno);
    return writable(".", W_OK | X_OK) || writable(t.name.c_str(), W_OK) || fail(errno);
}

std::string output_real_name(const std::string& path) {
    if (path == "-") return path;
    std::string target;
    return resolve_links(path, target) == 0 ? target : path;
}

void remove_stale_temporaries(const std::string& path) {
    if (path == "-") return;
    open_target_t t;
    if (open_target(path, t) != 0) return;
    const std::string name_prefix = "." + t.name + ".clue20-tmp.";
    const int listing = ::openat(t.folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* folder = ::fdopendir(listing);
    if (folder == nullptr) {
        ::close(listing);
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        // The names make_temporary makes: the prefix and six characters.
        if (name.size() == name_prefix.size() + 6 && name.compare(0, name_prefix.size(), name_prefix) == 0) {
            stale.push_back(name);
        }
    }
    ::closedir(folder);
    for (const std::string& name : stale) {
        struct stat st;
        if (::fstatat(t.folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
            ::unlinkat(t.folder, name.c_str(), 0);
        }
    }
}

output_target::~output_target() {
    if (held_ >= 0) ::close(held_);
}

bool output_target::check(const std::string& path, std::string& error, const std::vector<std::string>& inputs) {
    if (!check_writable(path, error)) return false;
    if (path == "-") return true;
    open_target_t t;
    if (const int err = open_target(path, t); err != 0) {
        error = reason(path, err, t.refused);
        return false;
    }
    if (!t.exists) return true;
    // The same file under any name (a link, a hard link, "..", standard input redirected
    // from it) is refused: the output would replace what is still to be read.
    for (const std::string& input : inputs) {
        struct stat in;
        const bool known = input == "-" ? ::fstat(STDIN_FILENO, &in) == 0 : ::stat(input.c_str(), &in) == 0;
        if (!known || in.st_dev != t.st.st_dev || in.st_ino != t.st.st_ino) continue;
        // A terminal or /dev/null read and written is no clash; only a file is replaced.
        if (!S_ISREG(in.st_mode)) continue;
        error = "'" + path + "' would overwrite " +
                (input == "-" ? std::string("the file standard input reads") : "the input '" + input + "' itself") +
                "; write the output elsewhere";
        return false;
    }
    const auto open_for_writing = [&] {
        return ::openat(t.folder, t.name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    };
    if (S_ISFIFO(t.st.st_mode)) {
        // Opened without waiting, a FIFO nobody reads gives ENXIO. One that is read stays
        // open until the end: closed now, it would give its reader an end of file before
        // the output is written.
        const int fd = open_for_writing();
        if (fd < 0) {
            error = errno == ENXIO ? "cannot write '" + path + "': no process reads this FIFO" : reason(path, errno);
            return false;
        }
        if (held_ >= 0) ::close(held_);
        held_ = fd;
        return true;
    }
    if (S_ISCHR(t.st.st_mode) || S_ISBLK(t.st.st_mode)) {
        // A write of no bytes changes nothing, yet reaches the device: /dev/full refuses it
        // as it would refuse the output.
        const int fd = open_for_writing();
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
