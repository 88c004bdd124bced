// What the search yields, as measured: how many attempts a puzzle that a filter keeps takes,
// for the time estimates of a run, and when a filter is too rare to estimate at all.
#pragma once

#include <string>

#include "collection/collection_run.h"
#include "collection/collection_stream.h"

// Solves of the measured sample that `filter` keeps.
int measured_hits(const stream_filter& filter);

// Below this many of the measured solves, a filter's yield is too rare to time a run by.
inline constexpr int rare_hits = 5;

// Attempts a kept puzzle takes on average, from the measured yield.
double attempts_per_kept_puzzle(const stream_filter& filter);

// Said when a run starts whose filter keeps few or none of the measured solves: that its
// estimate is rough, or that no puzzle it keeps has been seen and the run may never end;
// "" for a filter common enough.
std::string rare_filter_notice(const stream_filter& filter);

// Expected seconds until the last of `streams_left` streams is found, `threads` searching
// them one stream a thread, each thread making `per_thread_rate` attempts a second, when a
// stream takes `attempts_per_stream` attempts on average. Attempts succeed independently, so
// a stream's wait has no memory: while more streams are left than threads, one ends every
// mean / threads on average; the last `threads` run side by side, and the time until the
// last of k such streams ends is the mean times 1 + 1/2 + ... + 1/k, not the mean of one.
double seconds_until_last_stream(double streams_left, unsigned threads, double attempts_per_stream,
                                 double per_thread_rate);

// Why the check cannot promise a puzzle the human technique ladder rates hard for the plan
// (its method, kinds and shape), from the measured figures; "" where it can. A searched
// stream keeps what its attempts solve, so hard is as rare as the search's figures say; a
// climb aims at it.
std::string hard_unreachable_reason(const run_plan& plan);
