// Command-line plumbing of clue20-tool: each command declares its options in one table,
// from which both the parser and the command's --help are made.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct option_spec {
    const char* name;        // "--seed"
    const char* value_name;  // "SEED", or nullptr for a flag without value
    const char* help;        // one line; mention the default here
};

struct parsed_args {
    std::map<std::string, std::string> values;  // option name -> value ("" for flags)
    std::vector<std::string> positional;

    bool has(const std::string& name) const { return values.count(name) != 0; }
};

struct command_spec;

// Error raised for a bad command line; main prints it as one line and exits with status 2.
struct usage_error {
    std::string message;
};

struct command_spec {
    const char* name;
    const char* arguments;  // positional arguments as shown in the usage line, or ""
    const char* summary;
    std::span<const option_spec> options;
    std::size_t max_positional;
    int (*run)(const command_spec& command, const parsed_args& args);
};

// `text` with every byte that is not printable ASCII written as \xHH, so that a message
// quoting an argument stays one readable line whatever bytes the argument holds (line
// ends, terminal escapes, bytes that are not UTF-8).
std::string printable(const std::string& text);

// Parses argv[first..argc) against the command's table; throws usage_error.
parsed_args parse_command_line(const command_spec& command, int argc, char** argv, int first);

// Prints the command's usage and option table.
void print_command_help(const command_spec& command, std::FILE* out);

// Strict decimal integer in [lo, hi]: optional minus sign, digits only, nothing else.
// Throws usage_error naming the option and the accepted range.
std::int64_t parse_integer(const std::string& option, const std::string& text, std::int64_t lo,
                           std::int64_t hi);

// The value of a numeric option, or `fallback` when it is absent.
std::int64_t integer_option(const parsed_args& args, const std::string& option, std::int64_t lo,
                            std::int64_t hi, std::int64_t fallback);

// The value of a required numeric option.
std::int64_t required_integer(const parsed_args& args, const std::string& option,
                              std::int64_t lo, std::int64_t hi);
