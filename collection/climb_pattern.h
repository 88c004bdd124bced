// A maker's own pattern of givens for a climb (`generate --pattern FILE`): which cells hold
// givens, whatever their digits. The file is nine rows of nine cells, `x` for a given and
// `.` for an empty cell, or one line of all 81 cells row by row; blank lines, a final line
// end and a carriage return before each line end are allowed, and `X` reads as `x`.
#pragma once

#include <string>
#include <string_view>

#include "collection/collection_format.h"

// Reads the pattern from the bytes of the file `name`. False with `error` naming the file
// and the line ("name:3: ...") for a malformed file, or the file and why no puzzle on those
// cells can have one solution: fewer than 17 givens, or two clue-free rows in one band or
// columns in one stack (collection/hopeless_layout.h).
bool read_climb_pattern(std::string_view bytes, const std::string& name, cell_pattern& pattern, std::string& error);

// The layout kind whose symmetry the pattern's cells have (puzzle/layout_symmetry.h), which
// its records carry; 0 for a pattern with none of the four.
std::uint8_t pattern_kind(const cell_pattern& pattern);

// The pattern's cells, counted.
int pattern_cells(const cell_pattern& pattern);
