// The options that more than one command takes, each written once: a name means one thing in
// every command, and every --help that lists it says the same words. A command's table takes
// an entry from here as it is, or with its own range, default or choices (the helpers below);
// its meaning, the help text, stays this one. tests/tool_cli_test.cpp holds every command to it.
#pragma once

#include <cstdint>
#include <string_view>

#include "collection/collection_run.h"
#include "judges/techniques.h"
#include "state/engine_values.h"
#include "tools/cli.h"

namespace shared_option {

// The seed of a command's random draws, from which the same run is made again: for the
// search (trace, replay, bench) the base seed of its cycle.
inline constexpr option_def seed{.name = "--seed", .value_name = "SEED",
                                 .help = "seed of the random draws, to make the same again",
                                 .range = integer_range{INT32_MIN, INT32_MAX}};
inline constexpr option_def worker{.name = "--worker", .value_name = "W",
                                   .help = "worker of the search cycle (a collection's streams are worker 0)",
                                   .range = integer_range{0, worker_count - 1}};
// At most K attempts of one worker; a run that stops at its first solved attempt (trace,
// replay) stops earlier when it solves. `trace` took it as --attempts, which it still takes.
inline constexpr option_def max_attempts{.name = "--max-attempts", .value_name = "K",
                                         .help = "run at most K attempts; stop early at the first solved one",
                                         .range = integer_range{1, INT64_MAX}, .alias = "--attempts"};
// Each command says what a thread runs where it is more than a share of the work (noted).
inline constexpr option_def threads{.name = "--threads", .value_name = "T", .help = "threads to run"};
// Streams are seeds, so a run holds at most 2^32 of them, in generate and merge alike.
inline constexpr option_def count{.name = "--count", .value_name = "N",
                                  .help = "the run's streams, one puzzle each: streams 0 to N-1",
                                  .range = integer_range{1, max_stream_count}};
inline constexpr option_def out{.name = "--out", .value_name = "FILE", .help = "the file to write, '-' for standard output"};
// The formats a command writes are named from puzzle/formats.h by the command (made_help).
inline constexpr option_def format{.name = "--format", .value_name = "FORMAT"};
inline constexpr option_def input_format{.name = "--input-format", .value_name = "FORMAT",
                                         .default_text = "recognised from the content"};
// Each command names what --quiet leaves out (noted below in its table).
inline constexpr option_def quiet{.name = "--quiet", .value_name = nullptr,
                                  .help = "nothing on standard error but warnings and errors"};
// Each command says its own default and what else it takes (generate and replay differ).
inline constexpr option_def method{.name = "--method", .value_name = "M",
                                   .help = "how puzzles are reached: climb (change given digits while the check gets "
                                           "further: hundreds of times more puzzles a second) or search (clue20's "
                                           "exact search)"};
inline constexpr option_def distinct{.name = "--distinct", .value_name = "D",
                                     .help = "none, exact (no puzzle twice) or equivalent (no puzzle twice even with "
                                             "rows, columns or digits exchanged)"};
// The levels of puzzles a command keeps: the human technique ladder's (judges/techniques.h),
// by key or word. `check`, which keeps every puzzle, expects levels under other names;
// `generate` chooses among the levels of its own filter.
inline constexpr const char* every_level = "easy, medium, hard, unfair, extreme or needs-guessing";
// The list names every level of the table, by key.
consteval bool names_every_level(std::string_view text) {
    for (const ladder_level_def& l : ladder_level_table) {
        if (text.find(l.key) == std::string_view::npos) return false;
    }
    return true;
}
static_assert(names_every_level(every_level), "every_level names each level of judges/techniques.h");
inline constexpr option_def min_rating{.name = "--min-rating", .value_name = "LEVEL",
                                       .help = "keep only puzzles at least this hard", .choices_text = every_level};
inline constexpr option_def max_rating{.name = "--max-rating", .value_name = "LEVEL",
                                       .help = "keep only puzzles at most this hard", .choices_text = every_level};
inline constexpr option_def difficulty{.name = "--difficulty", .value_name = "LEVEL",
                                       .help = "keep only puzzles of this level", .choices_text = every_level};

// The entry with the command's own range, default, choices, or as required.
constexpr option_def ranged(option_def o, std::int64_t lo, std::int64_t hi) {
    o.range = integer_range{lo, hi};
    return o;
}
constexpr option_def defaulting(option_def o, std::int64_t value, const char* text = nullptr) {
    o.default_value = value;
    o.default_text = text;
    return o;
}
constexpr option_def defaulting_text(option_def o, const char* text) {
    o.default_text = text;
    return o;
}
constexpr option_def required(option_def o) {
    o.required = true;
    return o;
}
constexpr option_def choosing(option_def o, const char* choices) {
    o.choices_text = choices;
    return o;
}
constexpr option_def noted(option_def o, const char* note) {
    o.note = note;
    return o;
}
constexpr option_def made(option_def o, std::string (*help)()) {
    o.made_help = help;
    return o;
}

// For the search (trace, replay, bench) the seed is the base seed of its cycle.
inline constexpr option_def search_seed = noted(seed, "the base seed of the search cycle");

}  // namespace shared_option
