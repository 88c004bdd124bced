/*
 * Looks format names up in the shared table and joins them for messages; `out` is written only
 * once a name is both known and accepted.
 */
#include "puzzle/formats.h"

#include <algorithm>

const char* format_name(puzzle_format format) { return puzzle_format_names.name(format); }

bool parse_format(std::string_view text, std::span<const puzzle_format> accepted, puzzle_format& out) {
    puzzle_format format;
    if (!puzzle_format_names.parse(text, format)) return false;
    if (std::find(accepted.begin(), accepted.end(), format) == accepted.end()) return false;
    out = format;
    return true;
}

std::string format_list(std::span<const puzzle_format> formats) {
    std::string text;
    for (std::size_t k = 0; k < formats.size(); ++k) {
        // Two names give "csv or jsonl"; a single name gets no separator.
        if (k > 0) text += k + 1 == formats.size() ? " or " : ", ";
        text += format_name(formats[k]);
    }
    return text;
}
