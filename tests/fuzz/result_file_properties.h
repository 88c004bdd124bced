// What must hold for any bytes handed to the result-file reader and to `check`, whatever
// they are. The fuzz target calls this on every input it makes; the tests call it on the
// kept corpus, so every input that ever broke it stays a test.
#pragma once

#include <string>
#include <string_view>

// Runs the reader and every check on `bytes` and returns the first property that fails, as
// one line, or "" when all hold.
std::string result_file_property_violation(std::string_view bytes);
