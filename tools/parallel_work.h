// Work over a list on several threads, with the results taken in list order: what lets
// solve, check, book and transform use every core and still write the same bytes in the
// same order as on one thread.
#pragma once

#include <cstddef>
#include <functional>

#include "tools/cli.h"

// The threads a command runs when --threads is not given: one a hardware thread.
unsigned default_thread_count();

// The value of the command's --threads, whose range its table holds, or default_thread_count()
// when it is not given.
unsigned threads_option(const parsed_args& args);

// Calls work(i, t) once for every i in [0, n) on `threads` threads (the calling thread is
// thread 0 of them; t is the thread's number, for scratch space of its own) and returns when
// every call has returned. Threads take the next indices in blocks as they come free, so which
// thread runs an index is not fixed: work(i, t) must write only what belongs to index i (or to
// thread t). One thread, or n of at most one, runs everything on the calling thread in order.
void parallel_for(std::size_t n, unsigned threads, const std::function<void(std::size_t, unsigned)>& work);

// Runs a list in windows of `window` items: each window's items are worked on all threads by
// `work` (as parallel_for), then handed in list order to `take` on the calling thread, which
// writes them out. While one window is taken the next is worked on, so `work` and `take`
// run at once on items of two neighbouring windows: a caller keeps two windows of results,
// item i's at i % (2 * window). Memory stays that of two windows, whatever the list's length;
// `take` returning false (the output failed) stops the rest.
bool windowed_for(std::size_t n, std::size_t window, unsigned threads,
                  const std::function<void(std::size_t, unsigned)>& work,
                  const std::function<bool(std::size_t)>& take);
