// An attempt as text: its trace line and its result file.
#include "search/engine.h"
#include "state/shared_state.h"

// Both functions turn the attempt left in slot w into text and change nothing there. Clue digits
// are read from the grid at the stored clue cells, so the clues must already be placed.
// Single-character fields rely on rows and columns being 0 to 8 and digits 0 to 9.
std::string format_trace_line(std::uint64_t n, std::uint8_t w) {
    const worker_slot& s = slot[w];
    std::string line = std::to_string(n) + ' ' + std::to_string(s.layout_kind) + ' ' +
                       std::to_string(s.outcome) + ' ' + std::to_string(s.remaining);
    for (std::uint8_t i = 0; i < clue_total; ++i) {
        const std::uint8_t r = s.clue_row[i], c = s.clue_col[i];
        line += ' ';
        line += static_cast<char>('0' + r);
        line += ',';
        line += static_cast<char>('0' + c);
        line += ',';
        line += static_cast<char>('0' + s.grid[r][c]);
    }
    line += ' ';
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) line += static_cast<char>('0' + s.grid[r][c]);
    }
    return line;
}

std::string format_result_file(std::uint8_t w) {
    const worker_slot& s = slot[w];
    std::string text;
    const auto put = [&](int value) {
        text += std::to_string(value);
        text += ",\n";
    };
    for (std::uint8_t n = 0; n < clue_total; ++n) {
        const std::uint8_t r = s.clue_row[n], c = s.clue_col[n];
        put(r);
        put(c);
        put(s.grid[r][c]);
    }
    put(clue_total);
    put(s.layout_kind);
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) put(s.grid[r][c]);
    }
    return text;
}
