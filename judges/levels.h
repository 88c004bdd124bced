// The judges: what a puzzle is worth, decided apart from the engine. First, levels and steps.
//
// Each is written once: every name a level or a step goes by, and every fact derived from
// them, comes from the two tables here.
//
// A level is the hardest technique the simplest-first solver (judges/rating.h) needed:
//
//   level     key      word                       technique
//   singles   easy     easy                       singles
//   pairs     medium   medium                     pairs
//   triples   hard     hard                       triples
//   x_wing    expert   expert                     x-wing
//   beyond    beyond   beyond these techniques    beyond
//
// The key is the level as one word, for files and command lines; the word is what people
// read; the technique name is the rating's own name for it (the `rating` column of a
// collection). A step is one deduction of the solver; its weight is how hard it is to spot,
// and it makes the puzzle at least its level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

enum class rating_level : std::uint8_t { singles, pairs, triples, x_wing, beyond };

// The techniques of the simplest-first solver, in the order it tries them.
enum rating_step : std::uint8_t {
    step_hidden_single,
    step_naked_single,
    step_naked_pair,
    step_naked_triple,
    step_x_wing,
    rating_step_count
};

struct level_def {
    rating_level level;
    const char* key;
    const char* word;
    const char* technique;
};

inline constexpr level_def level_table[] = {
    {rating_level::singles, "easy", "easy", "singles"},
    {rating_level::pairs, "medium", "medium", "pairs"},
    {rating_level::triples, "hard", "hard", "triples"},
    {rating_level::x_wing, "expert", "expert", "x-wing"},
    {rating_level::beyond, "beyond", "beyond these techniques", "beyond"},
};

struct step_def {
    rating_step step;
    const char* name;    // "hidden single"; a plural adds "s"
    int weight;          // in the difficulty score (judges/difficulty.h)
    rating_level level;  // a puzzle that needs the step is at least this hard
};

inline constexpr step_def step_table[] = {
    {step_hidden_single, "hidden single", 1, rating_level::singles},
    {step_naked_single, "naked single", 2, rating_level::singles},
    {step_naked_pair, "naked pair", 5, rating_level::pairs},
    {step_naked_triple, "naked triple", 10, rating_level::triples},
    {step_x_wing, "x-wing", 20, rating_level::x_wing},
};

// Each table holds its enum's values in order, so that a value is its row.
consteval bool tables_in_order() {
    for (std::size_t i = 0; i < std::size(level_table); ++i) {
        if (static_cast<std::size_t>(level_table[i].level) != i) return false;
    }
    for (std::size_t i = 0; i < std::size(step_table); ++i) {
        if (static_cast<std::size_t>(step_table[i].step) != i) return false;
    }
    return std::size(level_table) == static_cast<std::size_t>(rating_level::beyond) + 1 &&
           std::size(step_table) == rating_step_count;
}
static_assert(tables_in_order());

// The names below are "?" for a value past the table.

// "easy", "medium", "hard", "expert", "beyond these techniques".
const char* difficulty_name(rating_level level);
// The level as one word, for files and command lines: "easy" ... "expert", "beyond".
const char* difficulty_key(rating_level level);
// "singles", "pairs", "triples", "x-wing", "beyond".
const char* rating_name(rating_level level);

// Reads a technique name; false for anything else.
bool parse_rating_name(std::string_view text, rating_level& out);
// Reads a level from its key ("easy", "beyond"), its word ("beyond these techniques") or its
// technique name ("singles", "x-wing"), case-blind; false for anything else.
bool parse_difficulty(std::string_view text, rating_level& out);
