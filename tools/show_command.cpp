// clue20-tool show: a result file as people want to see it: a drawn grid, the two lines
// that puzzle programs exchange, or a printable SVG page.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "tools/commands.h"
#include "search/replace_file.h"
#include "search/result_file.h"
#include "puzzle/puzzle_render.h"
#include "puzzle/result_reader.h"

const option_spec show_options[3] = {
    {"--line", nullptr, "print the puzzle and the solution as two 81-character lines ('.' = empty)"},
    {"--svg", "OUT", "write a printable A4 SVG of the puzzle to OUT instead ('-': standard output)"},
    {"--solution", nullptr, "with --svg: draw the solution, the clue digits in bold"},
};

namespace {

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

int show_file(const std::string& path, const show_request& request, std::FILE* out, std::FILE* err) {
    const auto complain = [&](const std::string& message, int status) {
        std::fprintf(err, "clue20-tool show: %s\n", printable(message).c_str());
        return status;
    };
    std::string bytes;
    read_error error;
    if (!load_result_bytes(path, bytes, error)) return complain(error.message, 2);
    const std::string source = path == "-" ? "standard input" : path;
    result_values values;
    if (!parse_result(bytes, values, error)) {
        return complain(source + " is not a result file: " + error.message, 2);
    }
    result_puzzle puzzle;
    if (!check_result_ranges(values, puzzle, error)) {
        return complain(source + " holds no puzzle that can be shown: " + error.message, 1);
    }

    // An SVG for "-" goes where the other renderings go.
    const bool svg_file = !request.svg_path.empty() && request.svg_path != "-";
    if (svg_file) {
        if (path != "-" && same_file(path, request.svg_path)) {
            return complain("--svg " + request.svg_path + " would overwrite the result file itself", 2);
        }
        std::string write_error, notice;
        if (!write_file_replacing(request.svg_path, render_svg(puzzle, request.solution), write_error,
                                  &notice)) {
            return complain(write_error, 1);
        }
        if (!notice.empty()) complain(notice, 0);
        std::fprintf(err, "wrote %s\n", printable(request.svg_path).c_str());
        return 0;
    }
    const std::string text = !request.svg_path.empty() ? render_svg(puzzle, request.solution)
                             : request.line              ? render_line(puzzle)
                                                         : render_text(puzzle);
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
        return complain("cannot write to standard output", 1);
    }
    return 0;
}

int run_show(const command_spec&, const parsed_args& args) {
    show_request request;
    request.line = args.has("--line");
    request.solution = args.has("--solution");
    if (args.has("--svg")) {
        request.svg_path = args.values.at("--svg");
        if (request.svg_path.empty()) throw usage_error{"--svg needs a file name"};
        if (request.line) throw usage_error{"--line and --svg cannot be used together"};
    } else if (request.solution) {
        throw usage_error{"--solution goes with --svg"};
    }
    const std::string path = args.positional.empty() ? result_file_name : args.positional[0];
    return show_file(path, request, stdout, stderr);
}
