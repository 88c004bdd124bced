// Stand-in until the real reader lands
// Names only; every puzzle is rated "beyond".
#include "puzzle/rating.h"

namespace {
const char* const names[] = {"singles", "pairs", "triples", "x-wing", "beyond"};
}

const char* rating_name(rating_level level) { return names[static_cast<int>(level)]; }

bool parse_rating_name(std::string_view text, rating_level& out) {
    for (int i = 0; i < 5; ++i) {
        if (text == names[i]) {
            out = static_cast<rating_level>(i);
            return true;
        }
    }
    return false;
}

puzzle_rating rate_puzzle(const std::uint8_t (&)[81]) { return {}; }
