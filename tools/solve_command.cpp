// clue20-tool solve: every puzzle of the inputs with its solution (or why there is none)
// and its rating, as lines for people or as csv or jsonl for programs.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "puzzle/puzzle.h"
#include "puzzle/puzzle_input.h"
#include "puzzle/rating.h"
#include "puzzle/result_reader.h"
#include "puzzle/solution_counter.h"
#include "tools/command_output.h"
#include "tools/commands.h"
#include "text/text.h"

const option_spec solve_options[2] = {
    {.name = "--format", .value_name = "FORMAT", .help = "output as lines, csv or jsonl", .default_text = "lines"},
    {.name = "--input-format", .value_name = "FORMAT", .help = "read every input as result, csv, jsonl or lines",
     .default_text = "recognised from the content"},
};

namespace {

// Names of the rating steps in every output format, in the order of rating_step.
// Steps of the rating, named apart from a collection's columns hidden_singles, naked_pairs and
// the like, which count what the search's own check placed and ruled out, in pass order.
const char* const step_names[rating_step_count] = {"hidden_single_steps", "naked_single_steps", "naked_pair_steps",
                                                   "naked_triple_steps", "x_wing_steps"};

struct solved_puzzle {
    int solutions;        // 0, 1 or 2 (two or more)
    std::string result;   // the 81 digits, "no solution" or "several solutions"
    puzzle_rating rating;
};

solved_puzzle solve_one(const puzzle_entry& p) {
    cell_grid first;
    solved_puzzle s{count_solutions(p.givens, 2, &first), "", rate_puzzle(p.givens)};
    if (s.solutions == 0) {
        s.result = "no solution";
    } else if (s.solutions > 1) {
        s.result = "several solutions";
    } else {
        s.result = puzzle_text(first);
    }
    return s;
}


// A csv field, quoted when it holds a comma, a quote or a line end.
std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string q = "\"";
    for (const char ch : text) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return q + "\"";
}

// A JSON string; bytes from 0x80 up pass as they are.
std::string json_string(const std::string& text) {
    std::string q = "\"";
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            q += '\\';
            q += ch;
        } else if (b < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
            q += escaped;
        } else {
            q += ch;
        }
    }
    return q + "\"";
}

std::string format_record(output_format format, const std::string& source, const puzzle_entry& p,
                          const solved_puzzle& s) {
    std::string out;
    switch (format) {
        case output_format::lines:
            out = escape_bytes(source, 4096) + ":" + std::to_string(p.line) + " " + s.result + " " +
                  rating_name(s.rating.level);
            for (int t = 0; t < rating_step_count; ++t) {
                out += std::string(" ") + step_names[t] + "=" + std::to_string(s.rating.steps[t]);
            }
            break;
        case output_format::csv:
            out = csv_field(source) + "," + std::to_string(p.line) + "," + puzzle_text(p.givens) + "," + s.result + "," +
                  rating_name(s.rating.level);
            for (const std::uint16_t n : s.rating.steps) out += "," + std::to_string(n);
            break;
        case output_format::jsonl:
            out = "{\"source\":" + json_string(source) + ",\"line\":" + std::to_string(p.line) +
                  ",\"puzzle\":\"" + puzzle_text(p.givens) + "\",\"result\":\"" + s.result + "\",\"rating\":\"" +
                  rating_name(s.rating.level) + "\"";
            for (int t = 0; t < rating_step_count; ++t) {
                out += std::string(",\"") + step_names[t] + "\":" + std::to_string(s.rating.steps[t]);
            }
            out += "}";
            break;
    }
    return out + "\n";
}


}  // namespace

bool parse_output_format(std::string_view text, output_format& out) {
    static constexpr enum_names<output_format, 3> names{{"lines", "csv", "jsonl"}};
    return names.parse(text, out);
}

int solve_files(const std::vector<std::string>& paths, input_format in, output_format format, std::FILE* out,
                std::FILE* err) {
    const auto cannot_write = [&] {
        std::fprintf(err, "clue20-tool solve: cannot write to standard output\n");
        return 2;
    };
    if (format == output_format::csv) {
        std::string header = "source,line,puzzle,result,rating";
        for (const char* name : step_names) header += std::string(",") + name;
        if (!write_all(header + "\n", out)) return cannot_write();
    }
    int status = 0;
    bool write_failed = false;
    for (const std::string& path : paths) {
        // Read a piece at a time, so that an input of any size is solved, puzzle by puzzle.
        input_error error;
        const bool read = stream_puzzles(path, in, puzzle_input_max_bytes, [&](const std::vector<puzzle_entry>& puzzles) {
            std::string text;
            for (const puzzle_entry& p : puzzles) {
                if (write_failed) return;
                const solved_puzzle s = solve_one(p);
                if (s.solutions != 1 && status == 0) status = 1;
                text += format_record(format, path, p, s);
                if (text.size() >= (1u << 16)) {
                    write_failed = !write_all(text, out);
                    text.clear();
                }
            }
            if (!write_failed) write_failed = !write_all(text, out);
        }, error);
        if (write_failed) return cannot_write();
        if (!read) {
            std::fputs(input_error_text(error, "clue20-tool solve: ").c_str(), err);
            status = 2;
        }
    }
    if (std::fflush(out) != 0) return cannot_write();
    return status;
}

int run_solve(const command_spec&, const parsed_args& args) {
    output_format format = output_format::lines;
    if (args.has("--format") && !parse_output_format(args.values.at("--format"), format)) {
        throw usage_error{"--format must be lines, csv or jsonl, not '" + args.values.at("--format") + "'"};
    }
    input_format in = input_format::detect;
    if (args.has("--input-format") && !parse_input_format(args.values.at("--input-format"), in)) {
        throw usage_error{"--input-format must be detect, result, csv, jsonl or lines, not '" +
                          args.values.at("--input-format") + "'"};
    }
    std::vector<std::string> paths = args.positional;
    if (paths.empty()) paths.push_back("-");
    return solve_files(paths, in, format, stdout, stderr);
}
