/*
 * Turns collection records into text and back. One table of columns, each with a field's name,
 * writer and reader, feeds both the csv and the jsonl form, and a second table reuses its entries
 * for records made before the ladder. The output functions walk the first table from the front, as
 * far as the record's method asks. The method field packs a climb's filter into one string, and
 * its parser accepts a text only if writing the parsed filter again gives the same text. Two
 * setters fill the judged fields from the puzzle alone, so the puzzle must be in place before they
 * run.
 */
#include "collection/collection_format.h"

#include <iterator>

#include "judges/ladder_words.h"
#include "text/text.h"

namespace {

// For unsigned fields only: a negative value would wrap to a huge one, which is why the signed
// stream and seed columns call std::to_string themselves.
std::string number(std::uint64_t value) { return std::to_string(value); }

// A number as std::to_string writes it, within [lo, hi].
template <typename T>
bool read_into(std::string_view text, std::int64_t lo, std::int64_t hi, T& field) {
    // Parsed in 64 bits and narrowed only after the range check, so the cast loses nothing as long
    // as the caller's bounds fit T. On failure the field keeps its old value.
    std::int64_t value = 0;
    if (!parse_decimal(text, lo, hi, value)) return false;
    field = static_cast<T>(value);
    return true;
}

// 81 cells read as every reader reads them (see cell_value); no empty cell in a solution.
bool read_cells(std::string_view text, bool empty_allowed, cell_grid& cells) {
    // The length is settled first, so the loop can't read past the text. A bad character further
    // on returns false with the cells before it already overwritten, so a caller must not use the
    // grid after a false.
    if (text.size() != 81) return false;
    for (std::size_t i = 0; i < 81; ++i) {
        const int value = cell_value(text[i], empty_allowed);
        if (value < 0) return false;
        cells[i] = static_cast<std::uint8_t>(value);
    }
    return true;
}

constexpr std::int64_t count_max = 0xFFFF;  // a profile count is 16 bits

// The order of this table is the order of the fields in every format.
const collection_column columns[] = {
    {"stream", false, [](const collection_record& r) { return std::to_string(r.stream); },
     [](std::string_view t, collection_record& r) { return read_into(t, 0, INT32_MAX, r.stream); }},
    {"seed", false, [](const collection_record& r) { return std::to_string(r.seed); },
     [](std::string_view t, collection_record& r) { return read_into(t, INT32_MIN, INT32_MAX, r.seed); }},
    {"attempts", false, [](const collection_record& r) { return number(r.attempts); },
     [](std::string_view t, collection_record& r) { return read_into(t, 1, INT64_MAX, r.attempts); }},
    {"kind", false, [](const collection_record& r) { return number(r.kind); },
     [](std::string_view t, collection_record& r) { return read_into(t, 0, no_symmetry_kind, r.kind); }},
    {"puzzle", true, [](const collection_record& r) { return puzzle_text(r.puzzle); },
     [](std::string_view t, collection_record& r) { return read_cells(t, true, r.puzzle); }},
    {"solution", true, [](const collection_record& r) { return puzzle_text(r.solution); },
     [](std::string_view t, collection_record& r) { return read_cells(t, false, r.solution); }},
    {"passes", false, [](const collection_record& r) { return number(r.profile.passes); },
     [](std::string_view t, collection_record& r) { return read_into(t, 0, 255, r.profile.passes); }},
    {"hidden_singles", false,
     [](const collection_record& r) { return number(r.profile.placed[technique_hidden_singles]); },
     [](std::string_view t, collection_record& r) {
         // Techniques that place digits are counted in `placed`, those that only strike candidates
         // in `ruled_out`. A row's writer and reader must name the same array and index, or a
         // record would not read back as written.
         return read_into(t, 0, count_max, r.profile.placed[technique_hidden_singles]);
     }},
    {"naked_pairs", false,
     [](const collection_record& r) { return number(r.profile.ruled_out[technique_naked_pairs]); },
     [](std::string_view t, collection_record& r) {
         return read_into(t, 0, count_max, r.profile.ruled_out[technique_naked_pairs]);
     }},
    {"naked_triples", false,
     [](const collection_record& r) { return number(r.profile.ruled_out[technique_naked_triples]); },
     [](std::string_view t, collection_record& r) {
         return read_into(t, 0, count_max, r.profile.ruled_out[technique_naked_triples]);
     }},
    {"x_wing", false, [](const collection_record& r) { return number(r.profile.ruled_out[technique_x_wing]); },
     [](std::string_view t, collection_record& r) {
         return read_into(t, 0, count_max, r.profile.ruled_out[technique_x_wing]);
     }},
    {"naked_singles", false,
     [](const collection_record& r) { return number(r.profile.placed[technique_naked_singles]); },
     [](std::string_view t, collection_record& r) {
         return read_into(t, 0, count_max, r.profile.placed[technique_naked_singles]);
     }},
    {"rating", true, [](const collection_record& r) { return std::string(rating_name(r.rating)); },
     [](std::string_view t, collection_record& r) { return parse_rating_name(t, r.rating); }},
    // The ladder's verdict: its level by key, the scale with one decimal, the hardest
    // technique by its column name. Read as stated: whether it is the puzzle's is for the
    // record checks to say (collection/collection_check.h).
    {"difficulty", true, [](const collection_record& r) { return std::string(ladder_level_key(r.level)); },
     [](std::string_view t, collection_record& r) {
         // The comparison with the key holds the text to the exact spelling the writer uses,
         // whatever else the parser may accept.
         return parse_ladder_level(t, r.level) && t == ladder_level_key(r.level);
     }},
    {"scale", false, [](const collection_record& r) { return scale_text(r.scale); },
     [](std::string_view t, collection_record& r) {
         int tenths = 0;
         // The scale is kept in tenths in 8 bits, so 25.5 (255) is the largest that fits; 25.6
         // would be 256 and wrap to 0.
         if (!parse_scale_text(t, tenths) || tenths > 255) return false;
         r.scale = static_cast<std::uint8_t>(tenths);
         return true;
     }},
    {"hardest", true, [](const collection_record& r) { return std::string(technique_table[r.hardest].column); },
     [](std::string_view t, collection_record& r) { return parse_technique_column(t, r.hardest); }},
    {"score", false, [](const collection_record& r) { return number(r.score); },
     [](std::string_view t, collection_record& r) { return read_into(t, 0, count_max, r.score); }},
    {"minimal", true, [](const collection_record& r) { return std::string(r.minimal ? "yes" : "no"); },
     [](std::string_view t, collection_record& r) {
         // Set before the text is checked: anything but "yes" leaves false here, and the return
         // value alone tells "no" from a bad text.
         r.minimal = t == "yes";
         return t == "yes" || t == "no";
     },
     true},
    // Written only for a climbed record (see collection_header).
    {"method", true, [](const collection_record& r) { return method_text(r.method, r.aim); },
     [](std::string_view t, collection_record& r) { return parse_method_text(t, r.method, r.aim); }},
};
// The extra one is the method, which has to stay last: a searched record is written by stopping
// one column early.
static_assert(std::size(columns) == searched_column_count + 1);

// The difficulty of a record written before the ladder: the older words, one level of the
// check's techniques each, read into stated_difficulty. Never written.
const collection_column pre_ladder_difficulty{
    "difficulty", true, [](const collection_record& r) { return std::string(difficulty_key(r.rating)); },
    [](std::string_view t, collection_record& r) {
        rating_level level{};
        // Goes to stated_difficulty and not to the ladder's level, since the old words name levels
        // of the check's techniques. It is set only when the text is exactly the key.
        if (!parse_difficulty(t, level) || t != difficulty_key(level)) return false;
        r.stated_difficulty = level;
        return true;
    }};

// Defined after `columns`, in the same file, so that it is copied from it once it is set.
const collection_column pre_ladder[] = {
    columns[0], columns[1], columns[2], columns[3], columns[4],  columns[5],  columns[6],
    columns[7], columns[8], columns[9], columns[10], columns[11], columns[12], pre_ladder_difficulty,
    columns[16], columns[17], columns[18],
};
// Checks the number of entries, not which they are. The indices 16 to 18 above pick score, minimal
// and method, so a column inserted before them in `columns` means renumbering them by hand.
static_assert(std::size(pre_ladder) == pre_ladder_searched_count + 1);

}  // namespace

std::span<const collection_column> collection_columns() { return columns; }

std::span<const collection_column> pre_ladder_columns() { return pre_ladder; }

// One run of the ladder gives all three fields, so they agree with each other. Only the puzzle is
// read; whatever the fields held before is overwritten.
void set_ladder_fields(collection_record& record) {
    const ladder_result ladder = ladder_rate(record.puzzle);
    record.level = ladder.level;
    record.scale = ladder.scale;
    record.hardest = ladder.hardest;
}

void set_rated_fields(collection_record& record) {
    // Rated afresh from the givens; the record's stored profile and solution are neither read nor
    // changed. Level and score come from the same rating, so they belong together.
    const puzzle_rating rating = rate_puzzle(record.puzzle);
    record.rating = rating.level;
    record.score = static_cast<std::uint16_t>(difficulty_score(rating));
    set_ladder_fields(record);
    // Room for one entry per cell, more than the clues can ever need. Only the returned count is
    // used: 0 means every clue is needed.
    int removable[cell_count];
    record.minimal = removable_clues(record.puzzle, removable) == 0;
}

// For a search the aim is not read at all. For a climb the order of the parts is fixed, because
// parse_method_text takes them apart by position: kinds, check's levels, minimal, shape, ladder
// levels.
std::string method_text(stream_method method, const stream_filter& aim) {
    if (method == stream_method::search) return "search";
    std::string text = "climb/";
    for (int k = 0; k < 4; ++k) {
        // Lowest kind first, as the parser demands: a mask of 0b1010 gives "13". Bits above the
        // fourth are not written.
        if ((aim.kinds >> k & 1) != 0) text += static_cast<char>('0' + k);
    }
    text += std::string("/") + difficulty_key(aim.min_rating) + "-" + difficulty_key(aim.max_rating);
    if (aim.minimal_only) text += "/minimal";
    if (aim.shape.layouts == layout_mode::any) text += "/any/" + std::to_string(aim.shape.givens);
    if (aim.shape.layouts == layout_mode::pattern) text += "/pattern/" + pattern_text(aim.shape.cells);
    if (aim.ladder) text += std::string("/ladder/") + ladder_level_key(aim.ladder_lo) + "-" + ladder_level_key(aim.ladder_hi);
    // With both flags set only "/ladder/" is written, so such a filter reads back with
    // ladder_levels off.
    if (aim.ladder_levels && !aim.ladder) {
        text += std::string("/levels/") + ladder_level_key(aim.ladder_lo) + "-" + ladder_level_key(aim.ladder_hi);
    }
    return text;
}

std::string pattern_text(const cell_pattern& p) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // 84 is 81 rounded up to whole hex digits, 21 in all. Givens at cells 0 and 3 alone make the
    // first digit 1001, "9". The last digit holds r9c9 and three padding bits, so it is "8" or
    // "0"; the test against 81 keeps the padding zero.
    for (int i = 0; i < 84; i += 4) {
        int v = 0;
        for (int b = 0; b < 4; ++b) v = v << 1 | (i + b < 81 && pattern_has(p, i + b) ? 1 : 0);
        text += digits[v];
    }
    return text;
}

bool parse_pattern_text(std::string_view text, cell_pattern& p) {
    if (text.size() != 21) return false;
    // Built in a local, so `p` is untouched when the text is refused.
    cell_pattern read = {};
    for (int d = 0; d < 21; ++d) {
        const char ch = text[static_cast<std::size_t>(d)];
        int v = 0;
        if (ch >= '0' && ch <= '9') {
            v = ch - '0';
        } else if (ch >= 'a' && ch <= 'f') {
            // Upper-case digits are refused, which leaves one text for each pattern.
            v = ch - 'a' + 10;
        } else {
            return false;
        }
        for (int b = 0; b < 4; ++b) {
            const int i = d * 4 + b;
            if ((v >> (3 - b) & 1) == 0) continue;
            if (i >= 81) return false;  // the three bits after r9c9 stay clear
            // The reverse of the writer's packing: in digit 17 the bit of value 2 has b = 2, so i
            // = 70, which is bit 6 of the second word. In the last digit "8" sets cell 80, while
            // "c" would also ask for 81 and has been refused above.
            read[static_cast<std::size_t>(i / 64)] |= std::uint64_t{1} << (i % 64);
        }
    }
    p = read;
    return true;
}

namespace {

// The layout mode's part of a method text, after the levels (and "/minimal"): "" for the
// builder, "/any/N" or "/pattern/HEX". False for anything else.
bool parse_shape_text(std::string_view rest, climb_shape& shape) {
    // Starts from the defaults so that an empty text means the builder's layouts with 20 givens. A
    // later failure can leave the shape partly filled, so the caller passes a filter it drops on
    // false.
    shape = climb_shape{};
    if (rest.empty()) return true;
    if (rest.substr(0, 5) == "/any/") {
        std::int64_t n = 0;
        if (!parse_decimal(rest.substr(5), min_climb_givens, max_climb_givens, n)) return false;
        shape.layouts = layout_mode::any;
        shape.givens = static_cast<std::uint8_t>(n);
        return true;
    }
    if (rest.substr(0, 9) == "/pattern/") {
        if (!parse_pattern_text(rest.substr(9), shape.cells)) return false;
        int n = 0;
        // The text doesn't carry the count, so it is taken from the cells. Only the lower bound is
        // tested here; max_climb_givens limits the "/any/N" form alone.
        for (int i = 0; i < 81; ++i) n += pattern_has(shape.cells, i) ? 1 : 0;
        if (n < min_climb_givens) return false;
        shape.layouts = layout_mode::pattern;
        shape.givens = static_cast<std::uint8_t>(n);
        return true;
    }
    return false;
}

}  // namespace

bool parse_method_text(std::string_view text, stream_method& method, stream_filter& aim) {
    // Kept for the comparison at the end, since `text` is eaten from the front as parts are read.
    const std::string_view whole = text;
    // Cleared even when the text turns out bad, whereas `method` is set only on success.
    aim = stream_filter{};
    if (text == "search") {
        method = stream_method::search;
        return true;
    }
    if (text.substr(0, 6) != "climb/") return false;
    text.remove_prefix(6);
    // Kinds: distinct digits 0 to 3 in increasing order, at least one.
    std::uint8_t kinds = 0;
    // Starts below 0 so that kind 0 can come first. A repeated or falling digit, as in "22" or
    // "31", ends the loop, and the test for "/" then refuses the text.
    int last = -1;
    while (!text.empty() && text[0] >= '0' && text[0] <= '3' && text[0] - '0' > last) {
        last = text[0] - '0';
        kinds = static_cast<std::uint8_t>(kinds | 1u << last);
        text.remove_prefix(1);
    }
    if (kinds == 0 || text.substr(0, 1) != "/") return false;
    text.remove_prefix(1);
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return false;
    const std::size_t slash = text.find('/', dash);
    rating_level lo{}, hi{};
    // Without a slash the length worked out from npos is huge, and substr cuts it at the end of
    // the text, so the second level runs to the end.
    if (!parse_difficulty(text.substr(0, dash), lo) || !parse_difficulty(text.substr(dash + 1, slash - dash - 1), hi)) {
        return false;
    }
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : text.substr(slash);
    // The word must end there or be followed by "/"; otherwise it stays in `rest`, where the shape
    // parser refuses it.
    const bool minimal = rest.substr(0, 8) == "/minimal" && (rest.size() == 8 || rest[8] == '/');
    if (minimal) rest.remove_prefix(8);
    stream_filter read{kinds, lo, hi, minimal};
    // The ladder's levels, after either marker: "/ladder/" (the ladder judges) or "/levels/"
    // (the check judges, on the ladder's levels). method_text writes at most one.
    std::size_t ladder_at = rest.find("/ladder/");
    bool by_ladder = true;
    if (ladder_at == std::string_view::npos) {
        ladder_at = rest.find("/levels/");
        by_ladder = false;
    }
    if (ladder_at != std::string_view::npos) {
        // Both markers are 8 characters long, so one offset serves. From
        // "/any/20/ladder/hard-hard" the marker is found at 7, the levels are "hard-hard", and
        // "/any/20" is left for the shape parser.
        const std::string_view levels = rest.substr(ladder_at + 8);
        const std::size_t to = levels.find('-');
        // Keys hold no '-' but "needs-guessing", which a climb never aims at.
        if (to == std::string_view::npos || !parse_ladder_level(levels.substr(0, to), read.ladder_lo) ||
            !parse_ladder_level(levels.substr(to + 1), read.ladder_hi) || read.ladder_lo > read.ladder_hi ||
            read.ladder_hi == ladder_level::guessing) {
            return false;
        }
        read.ladder = by_ladder;
        read.ladder_levels = !by_ladder;
        rest = rest.substr(0, ladder_at);
    }
    if (!parse_shape_text(rest, read.shape)) return false;
    // Only the form method_text writes: the levels by their keys, in lower case, in order.
    if (lo > hi || whole != method_text(stream_method::climb, read)) return false;
    // On the ladder's levels the check's levels are not a filter, and are written as none.
    if (read.ladder_levels && (lo != rating_level::singles || hi != rating_level::beyond)) return false;
    aim = read;
    method = stream_method::climb;
    return true;
}

namespace {

// Fields that a record of `method` is written with.
std::size_t written_columns(stream_method method) {
    // Rows take their length from the record's own method and the header from its argument, so the
    // two must match within one csv file, or rows and header differ by a field.
    return method == stream_method::climb ? std::size(columns) : searched_column_count;
}

}  // namespace

std::string collection_header(puzzle_format format, stream_method method) {
    if (format != puzzle_format::csv) return "";
    std::string header;
    for (std::size_t i = 0; i < written_columns(method); ++i) {
        if (!header.empty()) header += ',';
        header += columns[i].name;
    }
    return header + '\n';
}

std::string format_collection_record(const collection_record& record, puzzle_format format) {
    // This form drops everything but the givens, so no other field can be read back from it.
    if (format == puzzle_format::lines) return puzzle_text(record.puzzle) + '\n';
    std::string line = format == puzzle_format::jsonl ? "{" : "";
    for (std::size_t i = 0; i < written_columns(record.method); ++i) {
        const collection_column& c = columns[i];
        // Decided by index, since a jsonl line already holds its opening brace and is never empty.
        if (i != 0) line += ',';
        if (format == puzzle_format::csv) {
            // Written bare, with no quoting, so a column's value must not hold a comma, a quote or
            // a line break.
            line += c.value(record);
        } else {
            line += json_string(c.name);
            line += ':';
            const std::string value = c.value(record);
            // The boolean test comes first because `minimal` is marked as text too and would
            // otherwise come out as a quoted "yes". Fields that are neither go out as bare JSON
            // numbers.
            line += c.boolean ? (value == "yes" ? "true" : "false") : c.text ? json_string(value) : value;
        }
    }
    if (format == puzzle_format::jsonl) line += '}';
    return line + '\n';
}

