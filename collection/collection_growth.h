// A finished collection grown by a later run. Stream j of a run is the same search whatever
// the run's count, so a run of N streams with the arguments of an earlier run of M < N
// streams begins where that one ended: it keeps the earlier file's records, finds streams M
// to N-1, and writes the file that a run of N streams writes at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "collection/collection_format.h"
#include "collection/collection_run.h"

// What the output of a run already holds. `other` when there is nothing to keep: no file,
// not a regular file, empty, not a csv or jsonl collection, or the collection of a run with
// another first seed; the output is then replaced as any output is. `grow` when it is a
// collection of this run's first seed whose every record this run would have made: those
// records are in `kept`. `refused` when it is one of this first seed that this run cannot
// take up: a record past this run's count (it would be dropped), of another method, kind,
// difficulty or shard, or one that fails its checks; `error` then names the file, line
// and reason.
enum class output_growth : std::uint8_t { other, grow, refused };
output_growth collection_to_grow(const run_plan& plan, const std::string& out, std::vector<collection_record>& kept,
                                 std::string& error);

// The first seed of the collection at `out`, for a run that names none: given the same
// command with a larger count, it grows that collection.
bool collection_first_seed(const std::string& out, std::int32_t& first_seed);

// The method of the collection at `out` when it is one of first seed `first_seed` (its
// first record's; a collection holds one method), and for a climbed one the shape it climbed
// (`shape`, from its method field), for a run that names neither: growing a collection keeps
// the method it was made with.
bool collection_method(const std::string& out, std::int32_t first_seed, stream_method& method, climb_shape& shape);

// Collections of runs with consecutive first seeds, as one run: stream j of first seed S is
// stream j + k of first seed S - k, the same search, so the records of runs whose streams
// follow one another are streams of the run with the earliest first seed. Renumbers every
// record's stream from that first seed and returns it: the one nearest behind the records'
// seeds, counting the 32-bit wrap (the seeds lie on a circle; the run starts after the
// widest gap between them). Records of a single run keep their streams.
std::int32_t join_runs(std::vector<collection_record>& records);
