// clue20's outputs: the result file and the timing line (files/ is the files room: safe
// writing of whole files in replace_file.h, and these).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

// Name of the result file, in the working directory.
inline constexpr const char* result_file_name = "a.csv";

// Writes `content`, a result file's text (format_result_file in search/engine.h makes it
// from a worker's puzzle), to `path` through write_file_replacing, which says what becomes
// of links, devices and an existing file, and when `notice` is set. On failure returns false
// with `error` set to one line naming the file and the system's reason.
bool write_result_file(const std::string& path, std::string_view content, std::string& error,
                       std::string* notice = nullptr);

// Milliseconds of a monotonic wall clock.
std::int64_t elapsed_clock_ms();

// How the timing line's Japanese text is written: the program's own Shift-JIS bytes, which
// its home console shows and files and pipes keep as they are, or UTF-8 for a terminal that
// shows UTF-8 (where those bytes would be mojibake).
enum class timing_encoding { shift_jis, utf8 };

// UTF-8 when `fd` is a terminal and the locale of the environment (LC_ALL, LC_CTYPE, LANG)
// uses UTF-8; Shift-JIS otherwise.
timing_encoding timing_encoding_for(int fd);

// The end of a run: writes `content`, the puzzle's result file text, to `path`; on failure
// prints one line "clue20: <error>" on `err`, and so does a notice of the writer. Prints the
// timing line on `out` in either case, and one line on `err` when that fails. Returns the
// exit status: 0 when the file and the timing line were written, 1 when not.
int finish_run(const std::string& path, std::string_view content, std::int64_t start_ms, std::ostream& out,
               std::ostream& err, timing_encoding encoding = timing_encoding::shift_jis);

// Prints "計算時間は<seconds>秒です。" (Shift-JIS bytes unless told otherwise), with the
// seconds since `start_ms` in the stream's default floating-point format, then a line end
// and a flush.
void print_timing_line(std::ostream& out, std::int64_t start_ms,
                       timing_encoding encoding = timing_encoding::shift_jis);
