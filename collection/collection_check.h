// Checking a collection record on its own terms, without trusting whoever wrote it.
#pragma once

#include <string>

#include "collection/collection_format.h"

// The record holds a puzzle of record_min_givens to record_max_givens clues whose cells form
// its kind's symmetric pattern (symmetry_fault: any orbit of the kind; kind 4 a pattern of no
// symmetry), its
// solution agrees with the clues, and the clues have that solution and no other (counted
// by plain backtracking), and its rating, score and minimal fields are the puzzle's. On
// failure `reason` says which check fails and where. A score is also taken when it is the
// one collections held before the rating counted in rounds (steps one at a time, in scan
// order), so that their shards still merge; merge writes the current one.
// The given counts a collection's puzzle may have: no puzzle with one solution has fewer
// than 17, and generate makes none with more than 40.
inline constexpr int record_min_givens = 17;
inline constexpr int record_max_givens = 40;

bool check_collection_record(const collection_record& record, std::string& reason);

// Sets the record's score to the puzzle's current one (a checked record may hold the older).
void update_score(collection_record& record);
