/*
 * Turns levels into names and names back into levels through one table, with a pointer to member
 * choosing which column is read or searched.
 */
#include "judges/levels.h"

#include <iterator>

#include "text/text.h"

namespace {

// The level whose column `field` names `text` (case-blind).
bool find_level(std::string_view text, const char* level_def::* field, rating_level& out) {
    for (const level_def& l : level_table) {
        const char* const name[1] = {l.*field};
        if (find_name(text, name) == 0) {
            out = l.level;
            return true;
        }
    }
    // `out` is still untouched here, so a caller can go on to search another column.
    return false;
}

const char* name_of(rating_level level, const char* level_def::* field) {
    const auto i = static_cast<std::size_t>(level);
    // A level is its own row number, as the header's static_assert guarantees; a value of 5 gives
    // "?".
    return i < std::size(level_table) ? level_table[i].*field : "?";
}

}  // namespace

const char* difficulty_name(rating_level level) { return name_of(level, &level_def::word); }

const char* difficulty_key(rating_level level) { return name_of(level, &level_def::key); }

const char* rating_name(rating_level level) { return name_of(level, &level_def::technique); }

bool parse_rating_name(std::string_view text, rating_level& out) {
    return find_level(text, &level_def::technique, out);
}

bool parse_difficulty(std::string_view text, rating_level& out) {
    // No text names different levels in different columns ("beyond" is key and technique of one
    // row), so the search order cannot change the result.
    return find_level(text, &level_def::key, out) || find_level(text, &level_def::word, out) ||
           find_level(text, &level_def::technique, out);
}
