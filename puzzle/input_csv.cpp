/*
 * Turns a collection's csv into puzzle entries in one pass over the meaningful lines. The first
 * line not passed over as coming before `header_at` becomes the header, and its names then steer
 * each later row's fields into a fresh record_fields, which add_record checks and stores. A faulty
 * header ends the reading through fail, while a faulty row costs only itself through bad_line.
 */
#include "puzzle/input_parts.h"
#include "text/text.h"

namespace input_parts {

bool read_csv(record_lines lines, const std::string& source, std::vector<puzzle_entry>& out, input_error& error,
              std::size_t header_at) {
    std::vector<std::string_view> header;
    std::size_t header_line = 0;
    for (text_line l; lines.next(l);) {
        if (l.number < header_at) {
            bad_line(error, source, l.number,
                     quoted(l.content) + ": not a record, and the csv header row is on line " +
                         std::to_string(header_at));
            continue;
        }
        // Tested before the split, since a comma inside quotes would shift the fields after it. In
        // the header this is fatal, as no later row could be matched to its columns.
        if (l.content.find('"') != std::string_view::npos) {
            const std::string reason = quoted(l.content) + ": quoted csv fields are not supported";
            if (header_line == 0) return fail(error, source, l.number, reason);
            bad_line(error, source, l.number, reason);
            continue;
        }
        const std::vector<std::string_view> fields = split_csv_fields(l.content);
        if (header_line == 0) {
            header = fields;
            header_line = l.number;
            bool has_puzzle = false;
            for (std::size_t i = 0; i < header.size(); ++i) {
                for (std::size_t j = 0; j < i; ++j) {
                    if (header[i] == header[j]) {
                        return fail(error, source, l.number, "column " + quoted(header[i]) + " named twice in the header");
                    }
                }
                has_puzzle = has_puzzle || header[i] == "puzzle";
            }
            if (!has_puzzle) {
                return fail(error, source, l.number,
                            quoted(l.content) + ": the csv header names no 'puzzle' column");
            }
            continue;
        }
        // Fields are matched by position alone, so with a header of 3 columns a row of 2 or 4 is
        // refused whole rather than read shifted.
        if (fields.size() != header.size()) {
            bad_line(error, source, l.number,
                     quoted(l.content) + ": " + std::to_string(fields.size()) + " fields, the header on line " +
                         std::to_string(header_line) + " has " + std::to_string(header.size()));
            continue;
        }
        record_fields f;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // A column that field_named does not know yields nullptr and is passed over.
            bool* present = nullptr;
            if (std::string_view* text = field_named(f, header[i], present)) {
                *text = fields[i];
                *present = true;
            }
        }
        add_record(f, source, l.number, out, error);
    }
    if (header_line == 0) return fail(error, source, 0, "no csv header row");
    // One bad line makes this false, though the good records are already in `out`.
    return error.message.empty();
}

}  // namespace input_parts
