// The commands of clue20-tool. Each lives in a file of its own and returns the exit status.
#pragma once

#include "tools/cli.h"

int run_trace(const command_spec& command, const parsed_args& args);
int run_replay(const command_spec& command, const parsed_args& args);
int run_bench(const command_spec& command, const parsed_args& args);

extern const option_spec trace_options[3];
extern const option_spec replay_options[4];
extern const option_spec bench_options[5];
