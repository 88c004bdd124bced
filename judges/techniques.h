// The human technique ladder's one table: every technique's order, name, column, level and
// scale value, and the level words. Every command that speaks of difficulty reads these.
//
// The order of the enum is the order the ladder (judges/ladder.h) tries the techniques, simplest
// first, and the order of the table. The scale is in tenths, one decimal when shown (17 = 1.7),
// calibrated to the community's human-style ER scale on rated-calibration.tsv; the level is the
// least level of a puzzle that needs the technique, on the five words of a well-known solver.
// Both never fall along the table (checked below), so that the technique tried last on a path
// is also its hardest. doc/DIFFICULTY.md tells how the values were fitted.
//
// Adding a technique is one enum member, one row here, and one finder in judges/ladder.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

enum class ladder_level : std::uint8_t { easy, medium, hard, unfair, extreme, guessing };

// key: for files and command lines; word: for people.
struct ladder_level_def {
    ladder_level level;
    const char* key;
    const char* word;
};

inline constexpr ladder_level_def ladder_level_table[] = {
    {ladder_level::easy, "easy", "easy"},
    {ladder_level::medium, "medium", "medium"},
    {ladder_level::hard, "hard", "hard"},
    {ladder_level::unfair, "unfair", "unfair"},
    {ladder_level::extreme, "extreme", "extreme"},
    {ladder_level::guessing, "needs-guessing", "needs guessing"},
};

// The techniques in the order the ladder tries them (judges/ladder.cpp says what each one is).
// Named ladder_technique, with ladder_technique_count: the engine's solve check already has an
// enum `technique` and a `technique_count` (5) in state/engine_values.h, seen everywhere through
// puzzle/puzzle.h, so a plain `technique_count` there means the check's, not this table's.
enum ladder_technique : std::uint8_t {
    tech_full_house,
    tech_hidden_single_box,
    tech_hidden_single_line,
    tech_direct_pointing,
    tech_direct_hidden_pair,
    tech_naked_single,
    tech_direct_hidden_triple,
    tech_pointing,
    tech_claiming,
    tech_naked_pair,
    tech_hidden_pair,
    tech_naked_triple,
    tech_hidden_triple,
    tech_x_wing,
    tech_swordfish,
    tech_skyscraper,
    tech_two_string_kite,
    tech_turbot_fish,
    tech_empty_rectangle,
    tech_xy_wing,
    tech_xyz_wing,
    tech_w_wing,
    tech_finned_x_wing,
    tech_unique_rectangle_1,
    tech_unique_rectangle_2,
    tech_unique_rectangle_3,
    tech_unique_rectangle_4,
    tech_simple_colouring,
    tech_naked_quad,
    tech_finned_swordfish,
    tech_x_chain,
    tech_jellyfish,
    tech_hidden_quad,
    tech_finned_jellyfish,
    tech_bug_plus_1,
    tech_xy_chain,
    tech_als_xz,
    tech_aic,
    tech_forcing_chain,
    tech_dynamic_forcing_chain,
    tech_nested_forcing_chain,
    ladder_technique_count
};

struct technique_def {
    ladder_technique id;
    const char* name;     // as people read it: "hidden single", "pointing", "x-wing", "two-string kite"
    const char* column;   // one word for csv/jsonl columns: "hidden_single", "pointing", "two_string_kite"
    ladder_level level;   // a puzzle needing it is at least this level
    std::uint8_t scale;   // its value on the rating scale in tenths (17 = 1.7)
};

// Simplest first.
inline constexpr technique_def technique_table[] = {
    {tech_full_house, "full house", "full_house", ladder_level::easy, 10},
    {tech_hidden_single_box, "hidden single in a box", "hidden_single_box", ladder_level::easy, 12},
    {tech_hidden_single_line, "hidden single in a line", "hidden_single_line", ladder_level::easy, 15},
    {tech_direct_pointing, "direct pointing", "direct_pointing", ladder_level::easy, 17},
    {tech_direct_hidden_pair, "direct hidden pair", "direct_hidden_pair", ladder_level::easy, 20},
    {tech_naked_single, "naked single", "naked_single", ladder_level::easy, 23},
    {tech_direct_hidden_triple, "direct hidden triple", "direct_hidden_triple", ladder_level::easy, 25},
    {tech_pointing, "pointing", "pointing", ladder_level::medium, 26},
    {tech_claiming, "claiming", "claiming", ladder_level::medium, 28},
    {tech_naked_pair, "naked pair", "naked_pair", ladder_level::medium, 30},
    {tech_hidden_pair, "hidden pair", "hidden_pair", ladder_level::medium, 34},
    {tech_naked_triple, "naked triple", "naked_triple", ladder_level::medium, 36},
    {tech_hidden_triple, "hidden triple", "hidden_triple", ladder_level::medium, 38},
    {tech_x_wing, "x-wing", "x_wing", ladder_level::hard, 38},
    {tech_swordfish, "swordfish", "swordfish", ladder_level::hard, 40},
    {tech_skyscraper, "skyscraper", "skyscraper", ladder_level::hard, 40},
    {tech_two_string_kite, "two-string kite", "two_string_kite", ladder_level::hard, 41},
    {tech_turbot_fish, "turbot fish", "turbot_fish", ladder_level::hard, 42},
    {tech_empty_rectangle, "empty rectangle", "empty_rectangle", ladder_level::hard, 42},
    {tech_xy_wing, "xy-wing", "xy_wing", ladder_level::hard, 42},
    {tech_xyz_wing, "xyz-wing", "xyz_wing", ladder_level::hard, 44},
    {tech_w_wing, "w-wing", "w_wing", ladder_level::hard, 44},
    {tech_finned_x_wing, "finned x-wing", "finned_x_wing", ladder_level::hard, 44},
    {tech_unique_rectangle_1, "unique rectangle type 1", "unique_rectangle_1", ladder_level::hard, 45},
    {tech_unique_rectangle_2, "unique rectangle type 2", "unique_rectangle_2", ladder_level::hard, 45},
    {tech_unique_rectangle_3, "unique rectangle type 3", "unique_rectangle_3", ladder_level::hard, 46},
    {tech_unique_rectangle_4, "unique rectangle type 4", "unique_rectangle_4", ladder_level::hard, 46},
    {tech_simple_colouring, "simple colouring", "simple_colouring", ladder_level::hard, 46},
    {tech_naked_quad, "naked quad", "naked_quad", ladder_level::hard, 50},
    {tech_finned_swordfish, "finned swordfish", "finned_swordfish", ladder_level::unfair, 50},
    {tech_x_chain, "x-chain", "x_chain", ladder_level::unfair, 52},
    {tech_jellyfish, "jellyfish", "jellyfish", ladder_level::unfair, 52},
    {tech_hidden_quad, "hidden quad", "hidden_quad", ladder_level::unfair, 54},
    {tech_finned_jellyfish, "finned jellyfish", "finned_jellyfish", ladder_level::unfair, 56},
    {tech_bug_plus_1, "bug+1", "bug_plus_1", ladder_level::unfair, 56},
    {tech_xy_chain, "xy-chain", "xy_chain", ladder_level::unfair, 60},
    {tech_als_xz, "als-xz", "als_xz", ladder_level::extreme, 62},
    {tech_aic, "alternating inference chain", "aic", ladder_level::extreme, 66},
    {tech_forcing_chain, "forcing chain", "forcing_chain", ladder_level::extreme, 75},
    {tech_dynamic_forcing_chain, "dynamic forcing chain", "dynamic_forcing_chain", ladder_level::extreme, 85},
    {tech_nested_forcing_chain, "nested forcing chain", "nested_forcing_chain", ladder_level::extreme, 95},
};

static_assert(std::size(technique_table) == ladder_technique_count, "one row per technique");

// The table is in enum order, and neither level nor scale ever falls along it.
constexpr bool technique_table_in_order() {
    for (std::size_t i = 0; i < std::size(technique_table); ++i) {
        if (technique_table[i].id != i) return false;
        if (i > 0 && technique_table[i].scale < technique_table[i - 1].scale) return false;
        if (i > 0 && technique_table[i].level < technique_table[i - 1].level) return false;
        if (technique_table[i].level == ladder_level::guessing) return false;
    }
    return true;
}
static_assert(technique_table_in_order(), "technique table in enum order, level and scale never falling");
static_assert(std::size(ladder_level_table) == static_cast<std::size_t>(ladder_level::guessing) + 1,
              "one row per level");

// The level's key ("needs-guessing") and word ("needs guessing"); "?" past the last level.
const char* ladder_level_key(ladder_level level);
const char* ladder_level_word(ladder_level level);

// Reads a level from its key or its word, case-blind; false (out untouched) for anything else.
bool parse_ladder_level(std::string_view text, ladder_level& out);

// The scale value in tenths as people read it, one decimal: 26 -> "2.6", 100 -> "10.0".
std::string scale_text(int tenths);
