// What must hold for any bytes handed to the puzzle reader, in every format: the fuzz target
// calls this on every input it makes, the tests on mutations of good inputs.
#pragma once

#include <string>
#include <string_view>

// Reads `bytes` as each format, whole and a piece at a time, and returns the first property
// that fails, as one line, or "" when all hold.
std::string puzzle_input_property_violation(std::string_view bytes);
