// Every input kept in the fuzz corpus, run through both fuzz targets' properties in the
// ordinary (and checked) builds: the result file with `check`, and the puzzle reader in every
// format (read whole and in pieces). The corpus holds each input that ever broke a reader or
// check, by name, and in found/ the inputs of a fuzzing search cut down to the fewest that
// reach all it reached (libFuzzer's -merge=1, inputs of at most 600 bytes).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/fuzz/puzzle_input_properties.h"
#include "tests/fuzz/result_file_properties.h"
#include "tests/scratch_folder.h"

namespace {

TEST(FuzzCorpus, EveryKeptInputKeepsTheProperties) {
    int inputs = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CLUE20_FUZZ_CORPUS)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = read_file(entry.path().string());
        EXPECT_EQ(result_file_property_violation(bytes), "");
        EXPECT_EQ(puzzle_input_property_violation(bytes), "");
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "the corpus folder is missing";
}

}  // namespace
