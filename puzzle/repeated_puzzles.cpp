#include "puzzle/repeated_puzzles.h"

std::string repeat_finder::note(const std::string& source, const puzzle_entry& e) {
    const std::string key(reinterpret_cast<const char*>(e.givens.data()), e.givens.size());
    const auto [it, fresh] = seen_.try_emplace(key, place{source, e.line, e.stream});
    if (fresh) return "";
    const place& first = it->second;
    const std::string here = source + ":" + std::to_string(e.line) + ": ";
    const std::string there = first.source + ":" + std::to_string(first.line);
    if (e.stream >= 0 && first.stream >= 0) {
        return here + "stream " + std::to_string(e.stream) + " repeats the puzzle of stream " +
               std::to_string(first.stream) + " (" + there + ")";
    }
    return here + "the puzzle repeats the one at " + there;
}
