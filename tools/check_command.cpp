// clue20-tool check: verifies a result file on its own terms, one line per check.
#include <cstdio>
#include <string>

#include "tools/commands.h"
#include "puzzle/puzzle_checks.h"
#include "puzzle/result_reader.h"
#include "search/result_file.h"

int check_file(const std::string& path, std::FILE* out, std::FILE* err) {
    std::string bytes;
    read_error error;
    if (!load_result_bytes(path, bytes, error)) {
        std::fprintf(err, "clue20-tool check: %s\n", printable(error.message).c_str());
        return 2;
    }
    const check_report report = run_checks(bytes);
    const std::string text = format_report(report);
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
        std::fprintf(err, "clue20-tool check: cannot write to standard output\n");
        return 2;
    }
    return report.exit_status;
}

int run_check(const command_spec&, const parsed_args& args) {
    return check_file(args.positional.empty() ? result_file_name : args.positional[0], stdout, stderr);
}
