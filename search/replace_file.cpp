/*
 * Builds the new content in a temporary file beside the target and renames it over the target as
 * the last step, so a reader finds either the old file or the whole new one. Permissions, data and
 * the flush to disk must all succeed before that rename. Failures set the error text through one
 * lambda, and a second one also closes and removes the temporary file once it exists.
 */
#include "search/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Permission bits a plainly created file would get (0666 less the umask).
mode_t default_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool write_file_replacing(const std::string& path, std::string_view content, std::string& error) {
    const auto fail = [&](int err) {
        error = "cannot write '" + path + "': " + std::strerror(err);
        return false;
    };
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return fail(EISDIR);

    // mkstemp makes a new file under a random name (O_EXCL), so nothing planted beforehand
    // can redirect the write.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail(errno);
    const auto fail_and_remove = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(err);
    };
    // mkstemp creates the file with mode 0600, which the rename would carry over to the target.
    if (::fchmod(fd, default_file_mode()) != 0) return fail_and_remove(errno);
    std::size_t done = 0;
    while (done < content.size()) {
        const ::ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write may take only part of the data, so the loop resumes at `done`; a return of 0
        // becomes EIO rather than looping forever.
        if (n <= 0) return fail_and_remove(n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail_and_remove(errno);
    // The descriptor must not be closed a second time, so this path bypasses fail_and_remove.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fail(err);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fail(err);
    }
    return true;
}
