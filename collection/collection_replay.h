// Replaying a collection's records from what each states of its making (seed, method and
// attempts), to compare them whole: the one check that also covers the columns that the
// puzzle alone does not decide.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "collection/collection_format.h"

// Finds again the puzzle of `record` on slot w, as `replay --seed SEED --at ATTEMPTS` (with
// --method for a climbed record) finds it: a search runs the stream's worker to attempt
// `attempts`, which must be a solved one; a climb climbs from the stream's seed until the
// puzzle found at check `attempts`. Returns "" when the record is what that gives, column
// for column, `attempts` included; otherwise what differs ("the stream solves no puzzle at
// attempt 28896", "the replay has passes 4, the record 5"). A score of the older form that
// the record checks take is compared as the current one. Needs prepare_stream_searches.
std::string replay_difference(const collection_record& record, std::uint8_t w);

// replay_difference of every record, on `threads` threads (slots 0 to threads - 1), each
// taking the next record in turn; what comes back is in the records' order.
std::vector<std::string> replay_differences(const std::vector<collection_record>& records, unsigned threads);
