/*
 * Turns the text of a pattern, which says where the givens of a puzzle lie but not their digits,
 * into a bit set of 81 cells. Reading goes line by line into one flat row-major list of cells;
 * only a full list of 81 is packed into bits, and the result must then pass a minimum count of
 * givens and the hopeless-layout test. The other functions take a packed pattern and give its
 * number of givens and its layout kind.
 */
#include "collection/climb_pattern.h"

#include <vector>

#include "collection/hopeless_layout.h"
#include "puzzle/layout_symmetry.h"
#include "text/text.h"

namespace {

// The line `text` (its line end taken off) as cells, appended to `cells`; false with the
// reason for a character that is neither a given nor an empty cell.
bool read_cells_of_line(std::string_view text, std::vector<bool>& cells, std::string& reason) {
    // Cells before a bad character are already appended when this fails, so the caller has to drop
    // the list. Columns count bytes from 1.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch != 'x' && ch != 'X' && ch != '.') {
            reason = "'" + escape_bytes(text.substr(i, 1)) + "' at column " + std::to_string(i + 1) +
                     " is neither x (a given) nor . (an empty cell)";
            return false;
        }
        cells.push_back(ch != '.');
    }
    return true;
}

}  // namespace

int pattern_cells(const cell_pattern& pattern) {
    int n = 0;
    for (int i = 0; i < 81; ++i) n += pattern_has(pattern, i) ? 1 : 0;
    return n;
}

std::uint8_t pattern_kind(const cell_pattern& pattern) {
    cell_grid cells = {};
    for (int i = 0; i < 81; ++i) cells[static_cast<std::size_t>(i)] = pattern_has(pattern, i) ? 1 : 0;
    const int kind = layout_kind_of(cells);
    // A negative kind is folded into 0, so callers cannot tell the two apart.
    return static_cast<std::uint8_t>(kind < 0 ? 0 : kind);
}

bool read_climb_pattern(std::string_view bytes, const std::string& name, cell_pattern& pattern, std::string& error) {
    const std::string& shown = name;
    const std::string form = "a pattern is nine rows of nine cells (x a given, . an empty cell) or one line of 81";
    std::vector<bool> cells;
    int rows = 0;
    std::size_t line = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        // Without a final newline, find gives npos and the min cuts it to the size; `at` then
        // passes the end and the loop stops.
        const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
        std::string_view text = bytes.substr(at, end - at);
        at = end + 1;
        ++line;
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        // Blank lines are skipped but still counted, so line numbers in errors match the text.
        if (text.empty()) continue;
        std::string reason;
        if (!read_cells_of_line(text, cells, reason)) {
            error = shown + ":" + std::to_string(line) + ": " + reason;
            return false;
        }
        if (text.size() == 81 && rows == 0 && cells.size() == 81) {
            // Counts as all nine rows, so a further non-empty line is refused below.
            rows = 9;
            continue;
        }
        if (text.size() != 9 || rows >= 9) {
            error = shown + ":" + std::to_string(line) + ": " +
                    (rows >= 9 ? std::string("more than the pattern's 81 cells") : counted(static_cast<long long>(text.size()), "cell", "cells") + " on the line") +
                    ": " + form;
            return false;
        }
        ++rows;
    }
    if (cells.size() != 81) {
        error = shown + ": " + counted(rows, "row", "rows") + " of cells: " + form;
        return false;
    }
    // Errors up to here leave the caller's pattern as it was; the two checks below fail with it
    // already overwritten.
    pattern = {};
    clue givens[81];
    std::size_t n = 0;
    for (std::uint8_t i = 0; i < 81; ++i) {
        if (!cells[i]) continue;
        // Cell 70, for example, is bit 6 of word 1.
        pattern[i / 64] |= std::uint64_t{1} << (i % 64);
        givens[n++] = {static_cast<std::uint8_t>(i / 9), static_cast<std::uint8_t>(i % 9), 1};
    }
    if (n < min_climb_givens) {
        error = shown + ": the pattern has " + counted(static_cast<long long>(n), "given", "givens") +
                ", and no puzzle with fewer than 17 has one solution";
        return false;
    }
    const std::string hopeless = hopeless_layout_reason(std::span<const clue>(givens, n));
    if (!hopeless.empty()) {
        error = shown + ": in the pattern, " + hopeless;
        return false;
    }
    return true;
}
