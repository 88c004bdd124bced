// clue20-tool check: verifies result files on their own terms, one line per check, and
// collections or puzzle lines on what they carry, with a summary line per input.
#include <cstdio>
#include <string>

#include "tools/command_output.h"
#include "puzzle/repeated_puzzles.h"
#include "tools/commands.h"
#include "tools/input_file.h"
#include "puzzle/puzzle_checks.h"
#include "search/result_file.h"

const option_spec check_options[2] = {
    {"--brief", nullptr, "print one summary line an input instead of every check"},
    {.name = "--format", .value_name = "FMT", .help = "read the inputs as result, csv, jsonl or lines",
     .default_text = "recognised from the content"},
};

namespace {

std::string shown_name(const std::string& path) { return path == "-" ? "standard input" : path; }

// How many puzzles passed one check and how many it ran on.
struct tally {
    std::size_t passed = 0, ran = 0;
};

// "symmetry 48/50", "symmetry 3/4 (1 skipped)", or "symmetry skipped".
std::string tally_text(const char* name, const tally& t, std::size_t puzzles) {
    std::string s = name;
    if (t.ran == 0) return s + " skipped";
    s += " " + std::to_string(t.passed) + "/" + std::to_string(t.ran);
    if (t.ran < puzzles) s += " (" + std::to_string(puzzles - t.ran) + " skipped)";
    return s;
}

// "FILE: result file; format ok, ranges ok, ..."
std::string result_summary(const std::string& path, const check_report& report) {
    std::string s = shown_name(path) + ": result file";
    const char* sep = "; ";
    for (const check_line& line : report.lines) {
        s += sep + std::string(line.name) + " ";
        if (std::string_view(line.name) == "rating") {
            // Not a check that can fail: the level itself says more.
            s += line.detail.substr(0, line.detail.find(' '));
        } else {
            s += line.status == check_status::ok ? "ok" : line.status == check_status::fail ? "FAIL" : "skipped";
        }
        sep = ", ";
    }
    return s + "\n";
}


// The puzzles of a collection or of puzzle lines: each one's report unless `brief`, then the
// summary line. Returns 1 when a check failed for some puzzle, else 0.
int check_puzzles(const std::string& path, const std::vector<puzzle_entry>& puzzles, bool brief, std::string& text,
                  std::FILE* err) {
    std::vector<tally> tallies;
    std::vector<const char*> names;
    int status = 0;
    repeat_finder repeats;
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const std::string repeat = repeats.note(shown_name(path), puzzles[i]);
        if (!repeat.empty()) std::fprintf(err, "clue20-tool check: warning: %s\n", printable(repeat).c_str());
        const check_report report = run_puzzle_checks(puzzles[i]);
        if (report.exit_status > status) status = report.exit_status;
        if (!brief) {
            text += "puzzle " + std::to_string(i + 1) + " (line " + std::to_string(puzzles[i].line) + ")\n" +
                    format_report(report) + "\n";
        }
        tallies.resize(report.lines.size());
        names.resize(report.lines.size());
        for (std::size_t k = 0; k < report.lines.size(); ++k) {
            names[k] = report.lines[k].name;
            if (report.lines[k].status == check_status::skipped) continue;
            ++tallies[k].ran;
            if (report.lines[k].status == check_status::ok) ++tallies[k].passed;
        }
    }
    text += shown_name(path) + ": " + std::to_string(puzzles.size()) + (puzzles.size() == 1 ? " puzzle" : " puzzles");
    if (repeats.distinct() != puzzles.size()) text += " (" + std::to_string(repeats.distinct()) + " distinct)";
    const char* sep = "; ";
    for (std::size_t k = 0; k < tallies.size(); ++k) {
        text += sep + tally_text(names[k], tallies[k], puzzles.size());
        sep = ", ";
    }
    text += "\n";
    return status;
}

}  // namespace

int check_file(const std::string& path, const check_request& request, std::FILE* out, std::FILE* err) {
    input_file input;
    std::string error;
    if (!load_input_file(path, request.format, input, error)) {
        std::fprintf(err, "clue20-tool check: %s\n", printable(error).c_str());
        return 2;
    }
    std::string text;
    int status = 0;
    if (input.result) {
        const check_report report = run_checks(input.bytes);
        text = request.brief ? result_summary(path, report) : format_report(report);
        status = report.exit_status;
    } else {
        status = check_puzzles(path, input.puzzles, request.brief, text, err);
    }
    if (!write_all(text, out)) {
        std::fprintf(err, "clue20-tool check: cannot write to standard output\n");
        return 2;
    }
    return status;
}

int check_file(const std::string& path, std::FILE* out, std::FILE* err) { return check_file(path, {}, out, err); }

int check_files(const std::vector<std::string>& paths, const check_request& request, std::FILE* out,
                std::FILE* err) {
    int status = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Without --brief, several inputs are told apart by a header line each.
        if (paths.size() > 1 && !request.brief) {
            const std::string header = (i > 0 ? "\n# " : "# ") + shown_name(paths[i]) + "\n";
            if (!write_all(header, out)) {
                std::fprintf(err, "clue20-tool check: cannot write to standard output\n");
                return 2;
            }
        }
        const int one = check_file(paths[i], request, out, err);
        if (one > status) status = one;
    }
    return status;
}

int run_check(const command_spec&, const parsed_args& args) {
    check_request request;
    request.brief = args.has("--brief");
    request.format = format_option(args);
    const std::vector<std::string> paths =
        args.positional.empty() ? std::vector<std::string>{result_file_name} : args.positional;
    return check_files(paths, request, stdout, stderr);
}
