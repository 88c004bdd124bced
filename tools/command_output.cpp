/*
 * Writes whole texts, runs a callback over several inputs while keeping the highest status, and
 * draws a seed from the random device and the clock.
 */
#include "tools/command_output.h"

#include <sys/stat.h>

#include <chrono>
#include <random>

bool write_all(const std::string& text, std::FILE* out) {
    // The flush brings out errors that buffering would hide from fwrite's count; empty text still
    // flushes.
    return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

int for_each_input(const std::vector<std::string>& paths, input_headers headers, const char* command,
                   std::FILE* out, std::FILE* err, const std::function<int(const std::string&)>& one) {
    int status = exit_ok;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths.size() > 1 && headers != input_headers::none) {
            const bool blank = i > 0 && headers == input_headers::blank_between;
            const std::string name = paths[i] == "-" ? "standard input" : paths[i];
            if (!write_all((blank ? "\n# " : "# ") + name + "\n", out)) {
                std::fprintf(err, "clue20-tool %s: cannot write to standard output\n", command);
                return exit_trouble;
            }
        }
        const int result = one(paths[i]);
        // Statuses rise with severity, so results 0, 2, 1 give 2, and a failed input does not stop
        // the later ones.
        if (result > status) status = result;
    }
    return status;
}

std::int32_t fresh_seed() {
    std::random_device source;
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Successive clock readings differ mostly in their low bits; the multiplication carries those
    // differences into the upper half, which is the half used below.
    const std::uint64_t mixed = (ticks ^ (ticks >> 29)) * 0x9E3779B97F4A7C15u;
    return static_cast<std::int32_t>(source() ^ static_cast<std::uint32_t>(mixed >> 32));
}
