#include "collection/collection_parse.h"


#include "puzzle/result_reader.h"
#include "text/text.h"

namespace {

// Records written before the difficulty, score and minimal columns end at the rating: they
// are read as they are, and those fields worked out from the puzzle, so that a journal or a
// shard of an older run still resumes or merges. Records written before the ladder
// (pre_ladder_columns) have their ladder fields worked out the same way.
constexpr std::size_t older_column_count = oldest_column_count;

// Needs the puzzle to have been read already. A puzzle is minimal when not one of its clues can be
// removed.
void derive_later_fields(collection_record& record) {
    const puzzle_rating rating = rate_puzzle(record.puzzle);
    record.score = static_cast<std::uint16_t>(difficulty_score(rating));
    int removable[cell_count];
    record.minimal = removable_clues(record.puzzle, removable) == 0;
}

// The form of a csv record, told by how many fields it has: the current one (searched, or
// climbed with the method field), or one written before the ladder (searched, climbed, or the
// oldest, ending at the rating). Any other count is taken as the current form, whose reader
// then says what is missing or too much.
struct csv_form {
    std::span<const collection_column> columns;
    bool pre_ladder = false;
};

csv_form csv_form_of(std::size_t fields) {
    const auto now = collection_columns(), before = pre_ladder_columns();
    if (fields == searched_column_count) return {now.first(searched_column_count)};
    if (fields == now.size()) return {now};
    if (fields == older_column_count || fields == pre_ladder_searched_count || fields == before.size()) {
        return {before.first(fields), true};
    }
    return {now};
}

// A record's method field names a climb: a searched record is written without it.
bool climbed_or_refused(const collection_record& record, std::string& error) {
    if (record.method == stream_method::climb) return true;
    error = "bad method 'search': a searched record is written without a method field";
    return false;
}

bool parse_csv(std::string_view line, collection_record& out, std::string& error) {
    const std::vector<std::string_view> fields = split_csv_fields(line);
    const csv_form form = csv_form_of(fields.size());
    const auto columns = form.columns;
    const bool older = fields.size() == older_column_count;
    if (fields.size() < columns.size()) {
        error = "only " + std::to_string(fields.size()) + " fields, a record has " + std::to_string(searched_column_count);
        return false;
    }
    if (fields.size() > columns.size()) {
        error = "more than " + std::to_string(columns.size()) + " fields";
        return false;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i].read(fields[i], out)) {
            error = std::string("bad ") + columns[i].name + " '" + escape_bytes(fields[i], 90) + "'";
            return false;
        }
    }
    if (older) derive_later_fields(out);
    if (form.pre_ladder) set_ladder_fields(out);
    const std::size_t searched = form.pre_ladder ? pre_ladder_searched_count : searched_column_count;
    return columns.size() <= searched || climbed_or_refused(out, error);
}

// Consumes the text on a match and leaves `rest` alone otherwise, so that the caller's error can
// quote what stood there.
bool expect(std::string_view& rest, std::string_view what) {
    if (rest.substr(0, what.size()) != what) return false;
    rest.remove_prefix(what.size());
    return true;
}

bool parse_jsonl(std::string_view line, collection_record& out, std::string& error) {
    // A record of the ladder's form has the scale key; one without is older. No value of a
    // record holds a quotation mark, so the key cannot stand inside one.
    const bool pre_ladder = line.find(",\"scale\":") == std::string_view::npos;
    const auto columns = pre_ladder ? pre_ladder_columns() : collection_columns();
    const std::size_t searched = pre_ladder ? pre_ladder_searched_count : searched_column_count;
    std::string_view rest = line;
    if (!expect(rest, "{")) {
        error = "not a JSON object";
        return false;
    }
    bool older = false;
    bool climbed = false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (pre_ladder && i == older_column_count && rest == "}") {
            older = true;
            break;
        }
        // A searched record ends before the method field: what follows is "}" or a fault.
        if (i == searched && rest.substr(0, 10) != ",\"method\":") break;
        climbed = i == searched;
        const collection_column& c = columns[i];
        const std::string key = std::string(i == 0 ? "" : ",") + '"' + c.name + "\":";
        if (!expect(rest, key)) {
            error = std::string("expected the key \"") + c.name + "\" at '" + escape_bytes(rest, 30) + "'";
            return false;
        }
        std::string_view value;
        if (c.boolean && (rest.substr(0, 4) == "true" || rest.substr(0, 5) == "false")) {
            value = rest[0] == 't' ? "yes" : "no";
            rest.remove_prefix(rest[0] == 't' ? 4 : 5);
        } else if (c.text || c.boolean) {
            const std::size_t close = rest.size() > 0 && rest[0] == '"' ? rest.find('"', 1) : std::string_view::npos;
            if (close == std::string_view::npos) {
                error = std::string("the value of \"") + c.name + "\" is not " + (c.boolean ? "true or false" : "a string");
                return false;
            }
            value = rest.substr(1, close - 1);
            rest.remove_prefix(close + 1);
        } else {
            // A number as written: digits, a minus sign, the scale's decimal point.
            const std::size_t end = rest.find_first_not_of("-0123456789.");
            value = rest.substr(0, end);
            rest.remove_prefix(value.size());
        }
        if (!c.read(value, out)) {
            error = std::string("bad ") + c.name + " '" + escape_bytes(value, 90) + "'";
            return false;
        }
    }
    if (rest != "}") {
        error = "unexpected '" + escape_bytes(rest, 30) + "' after the last field";
        return false;
    }
    if (older) derive_later_fields(out);
    if (pre_ladder) set_ladder_fields(out);
    return !climbed || climbed_or_refused(out, error);
}

}  // namespace

bool parse_collection_line(std::string_view line, puzzle_format format, collection_record& out,
                           std::string& error) {
    // Starts from a blank record, so a column the line lacks cannot keep a value from an earlier
    // use of `out`.
    out = collection_record{};
    switch (format) {
        case puzzle_format::csv: return parse_csv(line, out, error);
        case puzzle_format::jsonl: return parse_jsonl(line, out, error);
        default: break;  // lines
    }
    error = "a lines file carries no stream numbers";
    return false;
}

bool read_collection(std::string_view bytes, std::vector<collection_record>& out, puzzle_format& format,
                     std::string& error) {
    out.clear();
    format = puzzle_format::csv;
    std::string header = collection_header(puzzle_format::csv);
    header.pop_back();
    std::string climbed_header = collection_header(puzzle_format::csv, stream_method::climb);
    climbed_header.pop_back();
    // The header rows of the forms written before the ladder: the oldest, searched and climbed.
    const auto names = [](std::span<const collection_column> columns) {
        std::string row;
        for (const collection_column& c : columns) row += (row.empty() ? "" : ",") + std::string(c.name);
        return row;
    };
    const std::string older_header = names(pre_ladder_columns().first(older_column_count));
    const std::string pre_ladder_header = names(pre_ladder_columns().first(pre_ladder_searched_count));
    const std::string pre_ladder_climbed_header = names(pre_ladder_columns());
    std::size_t number = 0;
    while (!bytes.empty()) {
        ++number;
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            error = std::to_string(number) + ": the last line has no line end (cut short?)";
            return false;
        }
        const std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        if (number == 1) {
            if (line == header || line == older_header || line == climbed_header || line == pre_ladder_header ||
                line == pre_ladder_climbed_header) {
                continue;
            }
            // An older collection lacks the columns added since; its puzzles still read with
            // show, check, solve and book, which take columns by name.
            if (line.substr(0, 7) == "stream,") {
                error = "1: the csv header row is not the one this version writes ('" + escape_bytes(line, 60) +
                        "' where it writes '" + escape_bytes(header, 60) +
                        "'); make the collection again, or convert it with generate of the same version";
                return false;
            }
            if (line.substr(0, 1) != "{") {
                error = "1: neither the csv header row nor a jsonl record: '" + escape_bytes(line, 60) +
                        "' (a lines file carries no stream numbers)";
                return false;
            }
            format = puzzle_format::jsonl;
        }
        collection_record record;
        std::string why;
        if (!parse_collection_line(line, format, record, why)) {
            error = std::to_string(number) + ": " + why;
            return false;
        }
        out.push_back(record);
    }
    return true;
}
