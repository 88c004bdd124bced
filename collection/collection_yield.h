// What the search yields, as measured: how many attempts a puzzle that a filter keeps takes,
// for the time estimates of a run, and when a filter is too rare to estimate at all.
#pragma once

#include <string>

#include "collection/collection_stream.h"

// Solves of the measured sample that `filter` keeps.
int measured_hits(const stream_filter& filter);

// Below this many of the measured solves, a filter's yield is too rare to time a run by.
inline constexpr int rare_hits = 5;

// Attempts a kept puzzle takes on average, from the measured yield.
double attempts_per_kept_puzzle(const stream_filter& filter);

// Said when a run starts whose filter keeps few or none of the measured solves, since no
// estimate of the time left can be trusted then; "" for a filter common enough.
std::string rare_filter_notice(const stream_filter& filter);
