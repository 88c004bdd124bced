// Checking a collection record on its own terms, without trusting whoever wrote it.
#pragma once

#include <string>

#include "collection/collection_format.h"
#include "search/engine.h"

// The record holds a puzzle of the count its method names (20 for a searched record and for
// one climbed on the builders' layouts) whose cells are its pattern's, for a climb on a
// maker's pattern, or else form its kind's symmetric pattern (symmetry_fault: any orbit of
// the kind); its solution agrees with the clues, and the clues have that solution and no
// other (counted by plain backtracking), and its rating, difficulty, scale, hardest, score and
// minimal fields are the puzzle's (the difficulty of a record written before the ladder in the
// older words, for the check's techniques). On failure `reason` says which check fails and
// where. A score is also taken when it is the one collections held before the rating counted
// in rounds (steps one at a time, in scan order), so that their shards still merge; merge
// writes the current one.
bool check_collection_record(const collection_record& record, std::string& reason);

// Sets the record's score to the puzzle's current one (a checked record may hold the older).
void update_score(collection_record& record);

// The solve check from the puzzle's givens in row order, in engine slot `w`, which it leaves as
// that check leaves it. Its profile is the counts a record states for the givens of a searched
// or climbed puzzle in row order (check_collection_record compares them).
solve_check_result check_in_row_order(const cell_grid& puzzle, std::uint8_t kind, std::uint8_t w);
