/*
 * Reads the whole input as a single result and appends its one puzzle to `out`, or passes on why
 * the read failed.
 */
#include "puzzle/input_parts.h"
#include "puzzle/result_reader.h"

namespace input_parts {

bool read_result_file(std::string_view bytes, const std::string& source,
                      std::vector<puzzle_entry>& out, input_error& error) {
    result_puzzle p;
    read_error e;
    if (!read_result(bytes, p, e)) {
        std::string reason = e.message;
        const std::string prefix = "line " + std::to_string(e.line) + ": ";
        // The line number goes to `fail` as its own argument, so the message's matching prefix is
        // dropped.
        if (e.line != 0 && reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
        return fail(error, source, e.line, reason);
    }
    out.push_back(puzzle_of(p));
    return true;
}

}  // namespace input_parts
