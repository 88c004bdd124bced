/*
 * Turns a finished slot into the result file and reports the run's time. The values go through a
 * stdio stream into a temporary file, which is renamed over the target only after it is flushed,
 * synced and closed. finish_run ties this together: it writes the file, reports a failure, prints
 * the timing line either way and returns the exit status.
 */
#include "search/result_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "search/shared_state.h"

namespace {

// "計算時間は" and "秒です。" in code page 932, written as they stand.
constexpr char timing_prefix[] = "\x8C\x76\x8E\x5A\x8E\x9E\x8A\xD4\x82\xCD";
constexpr char timing_suffix[] = "\x95\x62\x82\xC5\x82\xB7\x81\x42";

std::string system_reason(int err) { return std::strerror(err); }

// Permission bits a plainly created file would get (0666 less the umask).
mode_t default_file_mode() {
    // umask can only be read by setting it, so it is put back at once; a mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool write_values(std::FILE* f, std::uint8_t w) {
    const worker_slot& s = slot[w];
    bool ok = true;
    // After the first failed print, `ok` stays false and later calls write nothing, so errno is
    // not disturbed by further prints.
    auto put = [&](int value) { ok = ok && std::fprintf(f, "%d,\n", value) > 0; };
    for (std::uint8_t n = 0; n < clue_total; ++n) {
        const std::uint8_t r = s.clue_row[n], c = s.clue_col[n];
        put(r);
        put(c);
        put(s.grid[r][c]);
    }
    // With 20 clues the file has 60 clue lines, these two values and 81 grid lines, 143 in all.
    put(clue_total);
    put(s.layout_kind);
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) put(s.grid[r][c]);
    }
    return ok;
}

}  // namespace

bool write_result_file(const std::string& path, std::uint8_t w, std::string& error) {
    // mkstemp makes a new file with a random name (O_EXCL), so nothing planted beforehand
    // can redirect the write.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot write '" + path + "': " + system_reason(errno);
        return false;
    }
    // `err` is taken by value, so the unlink cannot change the reason that is reported.
    auto fail = [&](int err) {
        ::unlink(temp.c_str());
        error = "cannot write '" + path + "': " + system_reason(err);
        return false;
    };
    if (::fchmod(fd, default_file_mode()) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(err);
    }
    std::FILE* f = ::fdopen(fd, "w");
    if (f == nullptr) {
        const int err = errno;
        ::close(fd);
        return fail(err);
    }
    // Cleared so that a failure which sets no errno is told apart below and reported as EIO.
    errno = 0;
    // fflush has to come before fsync, which sees only what has left the stdio buffer.
    bool ok = write_values(f, w) && std::fflush(f) == 0 && ::fsync(fd) == 0;
    int err = errno;
    // fclose also closes `fd`, and runs even after a failure; its own error counts only if nothing
    // failed earlier, which keeps the first cause.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) return fail(err != 0 ? err : EIO);
    if (std::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
    return true;
}

int finish_run(const std::string& path, std::uint8_t w, std::int64_t start_ms, std::ostream& out,
               std::ostream& err) {
    std::string error;
    const bool written = write_result_file(path, w, error);
    if (!written) err << "clue20: " << error << std::endl;
    print_timing_line(out, start_ms);
    return written ? 0 : 1;
}

std::int64_t elapsed_clock_ms() {
    using namespace std::chrono;
    // A steady clock is unaffected by changes to the calendar time, but its values mean something
    // only as differences.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void print_timing_line(std::ostream& out, std::int64_t start_ms) {
    const auto elapsed = static_cast<std::int32_t>(elapsed_clock_ms() - start_ms);
    // With default stream formatting 1234 ms prints as 1.234, and 1234567 ms as 1234.57 (six
    // significant digits).
    out << timing_prefix << static_cast<double>(elapsed) / 1000.0 << timing_suffix << std::endl;
}
