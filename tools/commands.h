// The commands of clue20-tool. Each lives in a file of its own and returns the exit status.
#pragma once

#include <cstdio>
#include <string>

#include "tools/cli.h"

int run_trace(const command_spec& command, const parsed_args& args);
int run_replay(const command_spec& command, const parsed_args& args);
int run_bench(const command_spec& command, const parsed_args& args);

extern const option_spec trace_options[3];
extern const option_spec replay_options[4];
extern const option_spec bench_options[5];

int run_generate(const command_spec& command, const parsed_args& args);
int run_merge(const command_spec& command, const parsed_args& args);

extern const option_spec generate_options[8];
extern const option_spec merge_options[2];

int run_show(const command_spec& command, const parsed_args& args);
int run_check(const command_spec& command, const parsed_args& args);

extern const option_spec show_options[3];

// What `show` is asked for: the drawn grid by default, or the two lines, or an SVG file.
struct show_request {
    bool line = false;
    std::string svg_path;   // empty: no SVG
    bool solution = false;  // SVG of the solution instead of the puzzle
};

// The commands without their command lines, writing to the given streams; each returns the
// exit status. `path` "-" reads standard input.
int show_file(const std::string& path, const show_request& request, std::FILE* out, std::FILE* err);
int check_file(const std::string& path, std::FILE* out, std::FILE* err);
