// The manual pages and shell completion of both programs, made from the option tables (each
// command's, and clue20's own in search/clue20_help.h) when the programs are built, so that
// neither can miss an option the programs take.
#pragma once

#include <span>
#include <string>

#include "tools/cli.h"

// clue20(1), as roff.
std::string clue20_manual_page();
// clue20-tool(1), as roff: a section for each command of `commands`, in their order.
std::string tool_manual_page(std::span<const command_def> commands);
// Bash completion of clue20-tool (its commands, then each command's options) and of clue20.
std::string bash_completion(std::span<const command_def> commands);
// Zsh completion of both, for a folder on $fpath (the file _clue20-tool).
std::string zsh_completion(std::span<const command_def> commands);

// `clue20-tool __manual WHAT`, WHAT one of clue20.1, clue20-tool.1, bash, zsh: that file on
// standard output; exit status 0, or 2 for another WHAT or a failed write.
int write_manual(std::span<const command_def> commands, int argc, char** argv);
