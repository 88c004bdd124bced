// The files room (files/): whole files written safely, and clue20's outputs (result_file.h).
//
// Writing a whole output file without ever destroying what the user pointed us at.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Writes `content` to `path`, according to what stands there:
//  - "-": standard output (the stdio buffer is flushed first, so earlier output stays ahead);
//  - a symbolic link, or a chain of them: its final target is written as below, in the
//    target's folder, and the link stays a link; a dangling link creates its target;
//  - a character or block device, a FIFO or a socket: opened (a socket connected) and written
//    directly, never truncated, renamed or replaced;
//  - a regular file, or nothing yet: a fresh temporary file in the same folder (named
//    ".NAME.clue20-tmp." and six random characters), flushed to disk and renamed over it, so
//    that the old file is either replaced whole or left as it was. An existing file's
//    permission bits carry over, and its owner where the system lets us; a new file gets
//    0666 less the umask. When the folder takes no new file but the existing file is
//    writable, the file is rewritten in place instead, and `notice` receives one line saying
//    that the write was not atomic (printed as it stands on standard error when `notice` is
//    null);
//  - a folder: an error.
// On failure returns false with `error` one line naming `path` and the system's reason; no
// temporary file is left behind.
bool write_file_replacing(const std::string& path, std::string_view content, std::string& error,
                          std::string* notice = nullptr);

// An output made a piece at a time, so that a large one is never held whole: hands each piece
// to `put` in order and returns true, or false as soon as `put` returns false.
using content_producer = std::function<bool(const std::function<bool(std::string_view)>& put)>;

// The same as above, the content written as `content` makes it, piece by piece.
bool write_file_replacing(const std::string& path, const content_producer& content, std::string& error,
                          std::string* notice = nullptr);

// Whether write_file_replacing(path) can be expected to succeed, decided without writing: "-"
// always; otherwise, after following links, a folder cannot, a device, FIFO or socket must be
// writable, and a file must be either new or replaceable in a folder that takes a new file,
// or writable itself. On false, `error` is set as by write_file_replacing.
bool check_writable(const std::string& path, std::string& error);

// The file that `path` names once its chain of links is followed (the chain's last target,
// relative to the working folder as `path` is), or `path` itself when it is no link or the
// chain cannot be read. Every name of one file leads to the same folder and name, so a lock
// or journal named from this is shared by them all.
std::string output_real_name(const std::string& path);

// Removes the temporary files that write_file_replacing(path) makes and that a run killed in
// the middle of a write left behind. Call it only when no other process can be writing
// `path` (generate holds its journal's lock).
void remove_stale_temporaries(const std::string& path);

// An output looked at before the work that makes it, so that a long run does not find at its
// end that it cannot write: check_writable, and besides, a device must take a write of no
// bytes (/dev/full does not) and a FIFO must have a reader. A FIFO that has one is held open
// until this object goes, after the output is written. Sockets are not tried, since
// connecting is itself something their listener sees.
class output_target {
public:
    output_target() = default;
    ~output_target();
    output_target(const output_target&) = delete;
    output_target& operator=(const output_target&) = delete;

    // Whether `path` can take the output; on false, `error` is set as by write_file_replacing,
    // or says that the output is one of `inputs` ("-": standard input), the same file under
    // any name. Every command that writes a file calls this before any work.
    bool check(const std::string& path, std::string& error, const std::vector<std::string>& inputs = {});

private:
    int held_ = -1;
};
