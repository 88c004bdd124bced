// Checking a collection record on its own terms, without trusting whoever wrote it.
#pragma once

#include <string>

#include "collection/collection_format.h"

// The record holds a puzzle of 20 clues whose cells form its kind's symmetric pattern, its
// solution agrees with the clues, and the clues have that solution and no other (counted
// by plain backtracking), and its rating is the puzzle's. On failure `reason` says which check fails and where.
bool check_collection_record(const collection_record& record, std::string& reason);
