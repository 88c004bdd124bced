#include <algorithm>
#include <cstdint>
#include <iterator>

#include "puzzle/input_parts.h"
#include "text/text.h"

namespace {

using input_parts::character_at;
using input_parts::character_count;
using input_parts::quoted;
using input_parts::record_fields;

// 81 characters row by row, '1'-'9' a digit, '.', '0', '*', '_' or '-' an empty cell.
bool parse_givens(std::string_view text, cell_grid& out, std::string& reason) {
    if (character_count(text) != 81) {
        reason = quoted(text) + ": " + std::to_string(character_count(text)) +
                 " characters, a puzzle has 81 (1-9, or '.', '0', '*', '_', '-' for an empty cell)";
        return false;
    }
    // Every cell is one ASCII byte, so the first byte that is not a cell ends the check: the
    // lead byte of a wider character, or a stray continuation byte, which the count above
    // passed over and which must not be read as a cell.
    for (std::size_t i = 0, n = 0; i < text.size(); ++i) {
        ++n;
        if (cell_value(text[i]) >= 0) continue;
        reason = quoted(text) + ": character " + std::to_string(n) + " is " + quoted(character_at(text, i)) +
                 ", not 1-9 or an empty cell ('.', '0', '*', '_', '-')";
        return false;
    }
    for (std::size_t i = 0; i < 81; ++i) out[i] = static_cast<std::uint8_t>(cell_value(text[i]));
    return true;
}

// 81 digits 1-9 row by row.
bool parse_solution(std::string_view text, cell_grid& out, std::string& reason) {
    if (text.size() != 81) {
        reason = "solution " + quoted(text) + ": " + std::to_string(text.size()) +
                 " characters, a solution has 81 digits";
        return false;
    }
    for (std::size_t i = 0; i < 81; ++i) {
        const int value = cell_value(text[i], false);
        if (value < 0) {
            reason = "solution " + quoted(text) + ": character " + std::to_string(i + 1) +
                     " is not a digit 1-9";
            return false;
        }
        out[i] = static_cast<std::uint8_t>(value);
    }
    return true;
}

// A stated word, kept as written (cut where no name reaches) for the checks to judge.
template <std::size_t size>
void keep_word(std::string_view text, char (&out)[size]) {
    const std::size_t n = std::min(text.size(), sizeof out - 1);
    std::copy_n(text.data(), n, out);
    out[n] = '\0';
}

// Fills `entry` from a record's fields; `reason` says what is wrong with the first bad one.
bool fill_entry(const record_fields& f, puzzle_entry& entry, std::string& reason) {
    if (!f.has_puzzle) {
        reason = "no puzzle in this record";
        return false;
    }
    if (!parse_givens(f.puzzle, entry.givens, reason)) {
        reason = "puzzle " + reason;
        return false;
    }
    if (f.has_solution && !f.solution.empty()) {
        if (!parse_solution(f.solution, entry.solution, reason)) return false;
        entry.has_solution = true;
    }
    const auto number = [&](bool present, std::string_view text, const char* name, std::int64_t lo,
                            std::int64_t hi, std::int64_t& out) {
        if (!present || text.empty()) return true;
        if (parse_decimal(text, lo, hi, out)) return true;
        reason = std::string(name) + " " + quoted(text) + " is not an integer from " +
                 std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    };
    constexpr std::int64_t big = 999999999999999999;
    std::int64_t kind = -1;
    if (!number(f.has_kind, f.kind, "kind", 0, no_symmetry_kind, kind)) return false;
    entry.layout_kind = static_cast<int>(kind);
    if (!number(f.has_stream, f.stream, "stream", 0, big, entry.stream)) return false;
    // Seeds are 32-bit and signed, as generate draws them and replay takes them.
    if (!number(f.has_seed, f.seed, "seed", INT32_MIN, INT32_MAX, entry.seed)) return false;
    if (!number(f.has_attempts, f.attempts, "attempts", 0, big, entry.attempts)) return false;
    // What the record states about the puzzle's worth: a collection's columns (minimal is
    // yes or no in csv, true or false in jsonl, "yes" or "no" in older jsonl).
    if (f.has_rating) keep_word(f.rating, entry.stated_rating);
    if (f.has_difficulty) keep_word(f.difficulty, entry.stated_difficulty);
    if (f.has_hardest) keep_word(f.hardest, entry.stated_hardest);
    // The ladder's scale, as "4.2": whole number, point, one digit.
    if (f.has_scale && !f.scale.empty()) {
        const std::size_t dot = f.scale.find('.');
        std::int64_t whole = 0, tenth = 0;
        if (dot == std::string_view::npos || !parse_decimal(f.scale.substr(0, dot), 0, 999, whole) ||
            f.scale.size() != dot + 2 || !parse_decimal(f.scale.substr(dot + 1), 0, 9, tenth)) {
            reason = "scale " + quoted(f.scale) + " is not a number with one decimal, such as 4.2";
            return false;
        }
        entry.stated_scale = static_cast<std::int16_t>(whole * 10 + tenth);
    }
    std::int64_t score = -1;
    if (!number(f.has_score, f.score, "score", 0, INT32_MAX, score)) return false;
    entry.stated_score = static_cast<std::int32_t>(score);
    // The solve check's counts, when they are counts: another kind of record may hold other
    // things under those names, and they are compared only for a collection's records.
    for (std::size_t k = 0; k < puzzle_entry::stated_profile_size; ++k) {
        std::int64_t count = -1;
        if (f.has_profile[k] && parse_decimal(f.profile[k], 0, INT32_MAX, count)) {
            entry.stated_profile[k] = static_cast<std::int32_t>(count);
        }
    }
    if (f.has_minimal && !f.minimal.empty()) {
        const bool yes = f.minimal == "yes" || f.minimal == "true";
        if (!yes && f.minimal != "no" && f.minimal != "false") {
            reason = "minimal " + quoted(f.minimal) + " is not yes or no";
            return false;
        }
        entry.stated_minimal = yes ? 1 : 0;
    }
    // A climb on a maker's own pattern names it in its method ("climb/.../pattern/HEX"); the
    // rest of the method is the climb's, and not read here.
    entry.maker_pattern = f.has_method && f.method.find("/pattern/") != std::string_view::npos;
    entry.ladder_accepted = f.has_method && f.method.find("/ladder/") != std::string_view::npos;
    return true;
}

}  // namespace

namespace input_parts {

void add_record(const record_fields& f, const std::string& source, std::size_t line, std::vector<puzzle_entry>& out,
                input_error& error) {
    puzzle_entry entry;
    entry.line = line;
    std::string reason;
    if (fill_entry(f, entry, reason)) {
        out.push_back(entry);
    } else {
        bad_line(error, source, line, reason);
    }
}

std::string_view* field_named(record_fields& f, std::string_view name, bool*& present) {
    struct named {
        std::string_view name;
        std::string_view record_fields::*text;
        bool record_fields::*has;
    };
    static const named table[] = {
        {"puzzle", &record_fields::puzzle, &record_fields::has_puzzle},
        {"solution", &record_fields::solution, &record_fields::has_solution},
        {"kind", &record_fields::kind, &record_fields::has_kind},
        {"stream", &record_fields::stream, &record_fields::has_stream},
        {"seed", &record_fields::seed, &record_fields::has_seed},
        {"attempts", &record_fields::attempts, &record_fields::has_attempts},
        {"rating", &record_fields::rating, &record_fields::has_rating},
        {"difficulty", &record_fields::difficulty, &record_fields::has_difficulty},
        {"scale", &record_fields::scale, &record_fields::has_scale},
        {"hardest", &record_fields::hardest, &record_fields::has_hardest},
        {"score", &record_fields::score, &record_fields::has_score},
        {"minimal", &record_fields::minimal, &record_fields::has_minimal},
        {"method", &record_fields::method, &record_fields::has_method},
    };
    static_assert(std::size(table) == record_field_count);
    for (const named& n : table) {
        if (name == n.name) {
            present = &(f.*n.has);
            return &(f.*n.text);
        }
    }
    for (std::size_t k = 0; k < puzzle_entry::stated_profile_size; ++k) {
        if (name == puzzle_entry::profile_columns[k]) {
            present = &f.has_profile[k];
            return &f.profile[k];
        }
    }
    return nullptr;
}

}  // namespace input_parts
