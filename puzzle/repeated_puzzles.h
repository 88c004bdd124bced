// Puzzles met more than once: a collection whose streams repeat a puzzle, or a book made of
// inputs that share one, is worth a warning, since the reader gets the same grid twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "puzzle/puzzle_input.h"

class repeat_finder {
public:
    // Notes the puzzle `e` read from `source`. Returns "" the first time a puzzle is seen;
    // for a repeat, the warning that names both places, e.g.
    //   "c.csv:37: stream 35 repeats the puzzle of stream 0 (c.csv:2)"
    //   "b.txt:4: the puzzle repeats the one at a.txt:9"
    std::string note(const std::string& source, const puzzle_entry& e);

    std::size_t distinct() const { return seen_.size(); }

private:
    struct place {
        std::string source;
        std::size_t line;
        std::int64_t stream;
    };
    std::unordered_map<std::string, place> seen_;
};
