/*
 * Writes a run's result file, then reports the elapsed time in bytes that suit where it is read.
 * finish_run writes the file, passes any error or notice to the error stream, and prints the
 * timing line even when the file failed. Its start time must be an earlier elapsed_clock_ms
 * reading, since that clock's zero means nothing by itself.
 */
#include "files/result_file.h"

#include <langinfo.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstring>

#include "files/replace_file.h"

namespace {

// "計算時間は" and "秒です。" in code page 932, written as they stand.
constexpr char timing_prefix[] = "\x8C\x76\x8E\x5A\x8E\x9E\x8A\xD4\x82\xCD";
constexpr char timing_suffix[] = "\x95\x62\x82\xC5\x82\xB7\x81\x42";
// The same texts in UTF-8.
constexpr char timing_prefix_utf8[] = "\u8A08\u7B97\u6642\u9593\u306F";
constexpr char timing_suffix_utf8[] = "\u79D2\u3067\u3059\u3002";

}  // namespace

bool write_result_file(const std::string& path, std::string_view content, std::string& error,
                       std::string* notice) {
    return write_file_replacing(path, content, error, notice);
}

timing_encoding timing_encoding_for(int fd) {
    if (::isatty(fd) != 1) return timing_encoding::shift_jis;
    // The environment's character set, read once and the C locale put back, so that nothing
    // else the program prints changes.
    const char* set = std::setlocale(LC_CTYPE, "");
    // nl_langinfo answers for the locale now in force, so it is asked before the C locale is put
    // back.
    const bool utf8 = set != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, "C");
    return utf8 ? timing_encoding::utf8 : timing_encoding::shift_jis;
}

int finish_run(const std::string& path, std::string_view content, std::int64_t start_ms, std::ostream& out,
               std::ostream& err, timing_encoding encoding) {
    std::string error, notice;
    const bool written = write_result_file(path, content, error, &notice);
    if (!written) err << "clue20: " << error << std::endl;
    // Set only when the write succeeded in place, so never together with the error above.
    if (!notice.empty()) err << "clue20: " << notice << std::endl;
    print_timing_line(out, start_ms, encoding);
    // The timing line ends with a flush, so a failed write already shows in the stream's state
    // here.
    if (!out) {
        err << "clue20: cannot write the timing line to standard output" << std::endl;
        return 1;
    }
    return written ? 0 : 1;
}

std::int64_t elapsed_clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void print_timing_line(std::ostream& out, std::int64_t start_ms, timing_encoding encoding) {
    // 32 bits hold about 24.8 days of milliseconds. A difference of 1500 prints as 1.5; at the
    // default six digits, 1234567 prints as 1234.57.
    const auto elapsed = static_cast<std::int32_t>(elapsed_clock_ms() - start_ms);
    const bool utf8 = encoding == timing_encoding::utf8;
    out << (utf8 ? timing_prefix_utf8 : timing_prefix) << static_cast<double>(elapsed) / 1000.0
        << (utf8 ? timing_suffix_utf8 : timing_suffix) << std::endl;
}
