// clue20's help and its options, apart from its main, so that its manual page and shell
// completion are made from them too (clue20-tool __manual, when the programs are built).
#pragma once

// Every option clue20 takes, as the help below explains each.
inline constexpr const char* clue20_option_names[] = {"--verbose", "-h", "--help", "--version"};

inline constexpr char clue20_help_text[] =
    "Usage: clue20 [--verbose]\n"
    "\n"
    "Finds one symmetric 20-given puzzle that logic alone solves, writes it with its\n"
    "solution to a.csv in the working directory and prints the computation time\n"
    "(in UTF-8 on a terminal whose locale is UTF-8; as Shift-JIS bytes otherwise).\n"
    "\n"
    "Options:\n"
    "  --verbose   after the search, tell on standard error the base seed, the\n"
    "              winning worker, the attempts and the clue20-tool command that\n"
    "              reproduces the puzzle\n"
    "  -h, --help  print this help and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  the puzzle is written and the time printed\n"
    "  1  a.csv cannot be written (told before any search), or the time cannot be\n"
    "     printed\n"
    "  2  a wrong command line; nothing is searched\n";
